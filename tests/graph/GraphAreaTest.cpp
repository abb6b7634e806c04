#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "GraphTestData.h"
#include "graph/GraphArea_Bar.h"
#include "support/graph/RecordingCanvas.h"

using namespace graph;

namespace {

// The graph area as the graph window sizes it: 571 x 203 dialog units.
constexpr stRECT kClient{0, 0, 856, 329};

// Where the plot of kClient lies (rates 0.92 and 0.85, 12 pixels to the right):
//   left   trunc(856 * 0.04)  = 34, + 12 = 46      top    trunc(329 * 0.075) = 24
//   right  trunc(856 * 0.96)  = 821, + 12 = 833    bottom trunc(329 * 0.925) = 304
// 787 pixels across; the slot columns are whole pixels and the plot ends after the last column,
// never widened here (left + (w + 1) * slots is not below 856 - 46 = 810 for any of these):
//   24 slots: 787 / 24 = 32 a column, right 46 + 768 = 814
//   96 slots: 787 / 96 =  8 a column, right 46 + 768 = 814
// 280 pixels high: the four divisions are 70 pixels, at y 234, 164 and 94.
constexpr int kLeft = 46, kTop = 24, kBottom = 304;
constexpr int kRight24 = 814;

struct CAreaFixture {
    CGraphArea_Bar area;
    CRecordingCanvas canvas;
    explicit CAreaFixture(TermType eTermType) : area(eTermType, 0.92, 0.85) {}
    void Draw(const stRECT& rc = kClient) {
        canvas.Clear();
        area.MarkNewRect();
        area.Draw(canvas, rc);
    }
    void DayView(int nStart, int nDisp, int nInterval) {
        area.m_nStartSlot = nStart;
        area.m_nDispSlots = nDisp;
        area.m_nInterval = nInterval;
    }
};

std::vector<stCANVASOP> FillsOf(const CRecordingCanvas& canvas, COLORREF cr) {
    std::vector<stCANVASOP> result;
    for (const auto& op : canvas.OpsOf(stCANVASOP::FILL)) {
        if (op.crColor == cr) result.push_back(op);
    }
    return result;
}

// Texts drawn right below the plot (the slot labels).
std::vector<std::string> SlotLabels(const CRecordingCanvas& canvas, int nPlotBottom) {
    std::vector<std::string> result;
    for (const auto& op : canvas.OpsOf(stCANVASOP::TEXT)) {
        if (op.y1 == nPlotBottom + 3) result.push_back(op.strText);
    }
    return result;
}

}  // namespace

TEST(GraphAreaGeometry, PlotRectLeavesFourAndSevenAndAHalfPercentAndShiftsRight) {
    stRECT rc = CGraphArea_Bar::CalcPlotRect(kClient, 0.92, 0.85, 12, 0);
    EXPECT_EQ(rc.left, 34 + 12);
    EXPECT_EQ(rc.right, 821 + 12);
    EXPECT_EQ(rc.top, 24);
    EXPECT_EQ(rc.bottom, 304);
    // An offset client keeps its origin.
    stRECT moved = CGraphArea_Bar::CalcPlotRect({100, 50, 956, 379}, 0.92, 0.85, 12, 0);
    EXPECT_EQ(moved.left, rc.left + 100);
    EXPECT_EQ(moved.top, rc.top + 50);
}

struct stWIDTHCASE {
    int nClientWidth;
    double dRateX;
    int nOffsetX;
    int nPlotWidth;  // before the slot columns narrow or widen it
    int nSlotWidth;
    int nLeft, nRight;  // of the plot after it
};

class GraphAreaSlotWidth : public testing::TestWithParam<stWIDTHCASE> {};

TEST_P(GraphAreaSlotWidth, NarrowsOrWidensThePlotToWholeColumns) {
    const auto& c = GetParam();
    CGraphArea_Bar area(TermType::Day, c.dRateX, 0.85);
    area.m_nOffsetX = c.nOffsetX;
    area.m_nDispSlots = 24;
    area.SetClientRect({0, 0, c.nClientWidth, 300});
    ASSERT_EQ(area.PlotRect().Width(), c.nPlotWidth);
    auto layout = area.CalcLayout();
    EXPECT_EQ(layout.nSlots, 24);
    EXPECT_EQ(layout.nSlotWidth, c.nSlotWidth);
    EXPECT_EQ(layout.rcPlot.left, c.nLeft);
    EXPECT_EQ(layout.rcPlot.right, c.nRight);
}

INSTANTIATE_TEST_SUITE_P(Cases, GraphAreaSlotWidth,
                         testing::Values(
                             // left trunc(26.16) + 12 = 38, right trunc(627.84) + 12 = 639: 601 pixels, 25 a column,
                             // the plot narrows to 600 (left 38 + 624 is not below 654 - 38) and ends at 38 + 600
                             stWIDTHCASE{654, 0.92, 12, 601, 25, 38, 638},
                             // left trunc(199.5) - 190 = 9, right trunc(800.5) - 190 = 610: 601 pixels with room on the
                             // right (9 + 624 < 1000 - 9), 26 a column, the plot widens to 624 and ends at 9 + 624
                             stWIDTHCASE{1000, 0.601, -190, 601, 26, 9, 633},
                             // left 212 - 200, right 788 - 200: an exact multiple stays as it is
                             stWIDTHCASE{1000, 0.576, -200, 576, 24, 12, 588}));

struct stSCALECASE {
    const char* name;
    double dRange;
    double dMin;
    const char* strUnit;
    std::vector<std::string> labels;
    std::string strCaption;
};

class GraphAreaScaleLabels : public testing::TestWithParam<stSCALECASE> {};

TEST_P(GraphAreaScaleLabels, LabelsAndCaptionOnTheLeft) {
    const auto& c = GetParam();
    CAreaFixture f(TermType::Day);
    f.DayView(0, 24, 60);
    CTestSeries s = CTestSeries::Bars(24, {});
    s.def.dRange = c.dRange;
    s.def.dMin = c.dMin;
    s.def.strUnit = c.strUnit;
    s.def.nScalePos = 0;
    s.def.nUnitPos = 0;
    stGRAPHDEF def = s.Def();
    ASSERT_EQ(f.area.AddGraph(&def), 0);
    f.Draw();
    // Label i centred on division i: half a text height (6) above y 304, 234, 164, 94 and 24.
    const int yLabel[] = {298, 228, 158, 88, 18};
    ASSERT_EQ(c.labels.size(), 5u);
    for (size_t i = 0; i < c.labels.size(); ++i) {
        const stCANVASOP* op = f.canvas.FindText(c.labels[i]);
        ASSERT_NE(op, nullptr) << c.labels[i];
        // Ends 3 pixels left of the plot (46): 43 less 6 pixels a character of the test canvas.
        EXPECT_EQ(op->x1, 43 - 6 * static_cast<int>(c.labels[i].size())) << c.labels[i];
        EXPECT_EQ(op->y1, yLabel[i]) << c.labels[i];
    }
    // The caption at the top left, x = 1, one and a half text heights above the plot: 24 - 18.
    bool bFound = false;
    for (const auto& op : f.canvas.OpsOf(stCANVASOP::TEXT)) {
        if (op.x1 == 1 && op.y1 == 6) {
            EXPECT_EQ(op.strText, c.strCaption);
            bFound = true;
        }
    }
    EXPECT_TRUE(bFound);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphAreaScaleLabels,
    testing::Values(stSCALECASE{"fresh", 18, 0, "kWh", {"0.0", "4.5", "9.0", "13.5", "18.0"}, "kWh"},
                    stSCALECASE{"max123", 130, 0, "kWh", {"0.0", "32.5", "65.0", "97.5", "130.0"}, "kWh"},
                    stSCALECASE{"max12345", 13000, 0, "kWh", {"0.00", "3.25", "6.50", "9.75", "13.00"}, "x1000 kWh"},
                    stSCALECASE{"count7", 8, 0, "", {"0", "2", "4", "6", "8"}, ""},
                    stSCALECASE{"bigCount", 40000, 0, "", {"0", "10", "20", "30", "40"}, "x1000 "},
                    stSCALECASE{"digital", 10, -5, "", {"-5.0", "-2.5", "0.0", "2.5", "5.0"}, ""},
                    stSCALECASE{"tiny", 0.0004, 0, "", {"0.0000", "0.0001", "0.0002", "0.0003", "0.0004"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GraphAreaScale, SecondSeriesScaleAndCaptionOnTheRight) {
    CAreaFixture f(TermType::Day);
    f.DayView(0, 24, 60);
    CTestSeries power = CTestSeries::Bars(24, {1, 2});
    power.def.nScalePos = power.def.nUnitPos = 0;
    CTestSeries count = CTestSeries::Bars(24, {3}, GRAPH_COLOR_COND2);
    count.def.strUnit = "";
    count.def.dRange = 40000;
    count.def.nScalePos = count.def.nUnitPos = 1;
    stGRAPHDEF d1 = power.Def(), d2 = count.Def();
    ASSERT_EQ(f.area.AddGraph(&d1), 0);
    ASSERT_EQ(f.area.AddGraph(&d2), 1);
    f.Draw();
    // 3 pixels right of the plot (814), at the top division (24 less half a text height).
    const stCANVASOP* op = f.canvas.FindText("40");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->x1, 817);
    EXPECT_EQ(op->y1, 18);
    // Six characters (36 pixels) ending one pixel before the client's right edge 856; a text
    // height and 5 pixels above the plot's top 24.
    const stCANVASOP* caption = f.canvas.FindText("x1000 ");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->x1, 819);
    EXPECT_EQ(caption->y1, 7);
    EXPECT_NE(f.canvas.FindText("kWh"), nullptr);
}

TEST(GraphAreaFrame, OutlineAndThreeDottedDivisions) {
    CAreaFixture f(TermType::Day);
    f.DayView(0, 24, 60);
    f.Draw();
    const stRECT rc{kLeft, kTop, kRight24, kBottom};
    auto dotted = f.canvas.OpsOf(stCANVASOP::DOTTED_LINE);
    ASSERT_EQ(dotted.size(), 3u);
    const int yDivision[] = {234, 164, 94};  // 304 less 70, 140 and 210
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dotted[i].y1, yDivision[i]);
        EXPECT_EQ(dotted[i].y2, yDivision[i]);
        EXPECT_EQ(dotted[i].x1, kLeft);
        EXPECT_EQ(dotted[i].x2, kRight24);
    }
    auto frames = f.canvas.OpsOf(stCANVASOP::FRAME);
    ASSERT_EQ(frames.size(), 2u);  // before the scales and again after the bars
    EXPECT_EQ(frames[0].Rect(), rc);
    EXPECT_EQ(frames[1].Rect(), rc);
}

TEST(GraphAreaBars, TwoConditionsSplitEachColumn) {
    CAreaFixture f(TermType::Day);
    f.DayView(0, 24, 60);
    CTestSeries c1 = CTestSeries::Bars(24, {9, 9});
    CTestSeries c2 = CTestSeries::Bars(24, {4.5, 0}, GRAPH_COLOR_COND2);
    stGRAPHDEF d1 = c1.Def(), d2 = c2.Def();
    ASSERT_EQ(f.area.AddGraph(&d1), 0);
    ASSERT_EQ(f.area.AddGraph(&d2), 1);
    f.Draw();
    EXPECT_EQ(f.area.CalcLayout().nSlotWidth, 32);
    auto blue = FillsOf(f.canvas, RGB(0, 0, 255));
    auto green = FillsOf(f.canvas, RGB(0, 192, 0));
    ASSERT_EQ(blue.size(), 2u);
    ASSERT_EQ(green.size(), 1u);  // the empty slot gives an empty bar
    // Column 0 starts at 46; its left half (16 pixels) holds a bar of 60%: from 46 + trunc(3.2)
    // to 46 + trunc(12.8).
    EXPECT_EQ(blue[0].x1, 49);
    EXPECT_EQ(blue[0].x2, 58);
    // Column 1 of condition 1 starts one column (32) further.
    EXPECT_EQ(blue[1].x1, 81);
    EXPECT_EQ(blue[1].x2, 90);
    // Condition 2 in the right half, from 46 + 16.
    EXPECT_EQ(green[0].x1, 65);
    EXPECT_EQ(green[0].x2, 74);
    // Heights: 9 of 18 is half the plot (140 of 280), 4.5 a quarter (70); bars stand on the
    // zero line, the bottom 304.
    EXPECT_EQ(blue[0].y1, 164);
    EXPECT_EQ(blue[0].y2, 304);
    EXPECT_EQ(green[0].y1, 234);
    EXPECT_EQ(green[0].y2, 304);
}

TEST(GraphAreaBars, DigitalBarsStandOnTheZeroLineInTheMiddle) {
    CAreaFixture f(TermType::Day);
    f.DayView(0, 24, 60);
    // The scale of digital values from -3 to 5: range 10, origin -5; 7 lies above the scale.
    CTestSeries s = CTestSeries::Bars(24, {-3, 5, 7});
    s.def.dRange = 10;
    s.def.dMin = -5;
    stGRAPHDEF d = s.Def();
    ASSERT_EQ(f.area.AddGraph(&d), 0);
    f.Draw();
    // 280 pixels for 10: 28 a unit. Zero lies 5 above the origin: 304 - 140 = 164.
    auto bars = FillsOf(f.canvas, RGB(0, 0, 255));
    ASSERT_EQ(bars.size(), 3u);
    // Below zero the bar hangs from the zero line down to its value: -3 lies 2 above the
    // origin, 304 - 56 = 248.
    EXPECT_EQ(bars[0].y1, 164);
    EXPECT_EQ(bars[0].y2, 248);
    // Above zero it rises to its value (5 is the top, 24); a value above the scale stops there.
    EXPECT_EQ(bars[1].y1, 24);
    EXPECT_EQ(bars[1].y2, 164);
    EXPECT_EQ(bars[2].y1, 24);
    EXPECT_EQ(bars[2].y2, 164);
}

TEST(GraphAreaBars, WholeDayOfQuarterHoursHasEightyPercentBarsAndHourLabels) {
    CAreaFixture f(TermType::Day);
    f.DayView(0, 96, 15);
    CTestSeries s = CTestSeries::Bars(96, std::vector<double>(96, 1.0));
    stGRAPHDEF d = s.Def();
    ASSERT_EQ(f.area.AddGraph(&d), 0);
    f.Draw();
    auto layout = f.area.CalcLayout();
    EXPECT_EQ(layout.nSlots, 96);
    EXPECT_EQ(layout.nSlotWidth, 8);
    auto bars = FillsOf(f.canvas, RGB(0, 0, 255));
    ASSERT_EQ(bars.size(), 96u);
    // 80% of 8 pixels: from 46 + trunc(0.8) to 46 + trunc(7.2); the last column starts at 46 + 95 * 8.
    EXPECT_EQ(bars[0].x1, 46);
    EXPECT_EQ(bars[0].x2, 53);
    EXPECT_EQ(bars[95].x1, 806);
    EXPECT_EQ(bars[95].x2, 813);

    std::vector<std::string> expected;
    for (int h = 0; h < 24; ++h) expected.push_back(std::to_string(h));
    EXPECT_EQ(SlotLabels(f.canvas, kBottom), expected);
    // Label "1" is centred over its four columns (32 pixels from 46 + 32): 78 + (32 - 6) / 2.
    const stCANVASOP* one = f.canvas.FindText("1");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->x1, 91);
    EXPECT_EQ(one->y1, 307);
    // A separator at every labelled column but the first, from the top 24 to 10 pixels below the
    // bottom 304.
    auto lines = f.canvas.OpsOf(stCANVASOP::LINE);
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[0].x1, 78);
    EXPECT_EQ(lines[0].x2, 78);
    EXPECT_EQ(lines[0].y1, 24);
    EXPECT_EQ(lines[0].y2, 314);
    EXPECT_EQ(lines[22].x1, 782);  // column 92
    // The caption's six characters end at the client's right edge 856, a text height below the plot.
    const stCANVASOP* caption = f.canvas.FindText("[Hour]");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->x1, 820);
    EXPECT_EQ(caption->y1, 316);
}

struct stVIEWCASE {
    const char* name;
    int nStart;
    int nDisp;
    int nInterval;
    std::vector<std::string> firstLabels;
    size_t nLabels;
    bool bCaption;
};

class GraphAreaDayViews : public testing::TestWithParam<stVIEWCASE> {};

TEST_P(GraphAreaDayViews, SlotLabelsOfTheView) {
    const auto& c = GetParam();
    CAreaFixture f(TermType::Day);
    f.DayView(c.nStart, c.nDisp, c.nInterval);
    CTestSeries s = CTestSeries::Bars(c.nDisp == 24 && c.nInterval == 60 ? 24 : 96, {});
    stGRAPHDEF d = s.Def();
    ASSERT_EQ(f.area.AddGraph(&d), 0);
    f.Draw();
    auto labels = SlotLabels(f.canvas, kBottom);
    ASSERT_EQ(labels.size(), c.nLabels);
    for (size_t i = 0; i < c.firstLabels.size(); ++i) EXPECT_EQ(labels[i], c.firstLabels[i]);
    EXPECT_EQ(f.canvas.FindText("[Hour]") != nullptr, c.bCaption);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphAreaDayViews,
    testing::Values(stVIEWCASE{"hourlyDay", 0, 24, 60, {"00:00", "01:00", "02:00"}, 24, false},
                    stVIEWCASE{"view0to6", 0, 24, 15, {"00:00", "00:15", "00:30", "00:45", "01:00"}, 24, false},
                    stVIEWCASE{"view12to18", 48, 24, 15, {"12:00", "12:15"}, 24, false},
                    stVIEWCASE{"view3to9", 12, 24, 15, {"03:00", "03:15"}, 24, false},
                    stVIEWCASE{"view6to18", 12, 24, 30, {"06:00", "06:30", "07:00"}, 24, false},
                    stVIEWCASE{"halfHourDay", 0, 48, 30, {"00", "01", "02"}, 24, true},
                    stVIEWCASE{"quarterHourDay", 0, 96, 15, {"0", "1", "2"}, 24, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GraphAreaSlotLabels, MonthAndYearNumberTheirSlots) {
    CAreaFixture month(TermType::Month);
    CTestSeries feb = CTestSeries::Bars(28, {});
    CTestSeries mar = CTestSeries::Bars(31, {}, GRAPH_COLOR_COND2);
    stGRAPHDEF d1 = feb.Def(), d2 = mar.Def();
    ASSERT_EQ(month.area.AddGraph(&d1), 0);
    ASSERT_EQ(month.area.AddGraph(&d2), 1);
    month.Draw();
    auto layout = month.area.CalcLayout();
    EXPECT_EQ(layout.nSlots, 31);  // the longer month
    // 787 / 31 = 25 a column: the plot ends at 46 + 775.
    EXPECT_EQ(layout.nSlotWidth, 25);
    EXPECT_EQ(layout.rcPlot.right, 821);
    auto labels = SlotLabels(month.canvas, kBottom);
    ASSERT_EQ(labels.size(), 31u);
    EXPECT_EQ(labels.front(), "1");
    EXPECT_EQ(labels.back(), "31");
    EXPECT_NE(month.canvas.FindText("[Day]"), nullptr);

    CAreaFixture year(TermType::Year);
    CTestSeries y = CTestSeries::Bars(12, {});
    stGRAPHDEF dy = y.Def();
    ASSERT_EQ(year.area.AddGraph(&dy), 0);
    year.Draw();
    auto yearLabels = SlotLabels(year.canvas, kBottom);
    ASSERT_EQ(yearLabels.size(), 12u);
    EXPECT_EQ(yearLabels.front(), "1");
    EXPECT_EQ(yearLabels.back(), "12");
    // 787 / 12 = 65 a column: label "1" centred over 46 .. 111, at 46 + (65 - 6) / 2.
    const stCANVASOP* january = year.canvas.FindText("1");
    ASSERT_NE(january, nullptr);
    EXPECT_EQ(january->x1, 75);
    EXPECT_NE(year.canvas.FindText("[Month]"), nullptr);
}

TEST(GraphAreaLines, ClampedPointsAtOneEdgeAreNotJoinedAndGapsAreBridged) {
    CAreaFixture f(TermType::Day);
    f.DayView(0, 24, 60);
    CTestSeries s = CTestSeries::Bars(24, {});
    s.def.dRange = 10;
    // slot 0 inside, 1 and 2 above the top, 3 inside, 4 missing, 5 inside, 6 and 7 below the bottom
    s.AddLine({5, 50, 60, 5, 0, 5, -3, -4}, {4});
    stGRAPHDEF d = s.Def();
    d.nSelect = -1;
    ASSERT_EQ(f.area.AddGraph(&d), 0);
    f.Draw();
    // Points in the middle of their 32-pixel columns: x = 46 + 32 j + 16, so 62, 94, 126, 158,
    // 190, 222, 254; the scale of 10 over 280 pixels puts 5 at 304 - 140.

    std::vector<stCANVASOP> thin, dots;
    for (const auto& op : f.canvas.OpsOf(stCANVASOP::WIDE_LINE)) {
        (op.nWidth == 2 ? thin : dots).push_back(op);
        EXPECT_EQ(op.crColor, g_crLineColor[0]);
    }
    ASSERT_EQ(dots.size(), 7u);  // every point with a value gets a dot
    for (const auto& dot : dots) {
        EXPECT_EQ(dot.nWidth, 6);
        EXPECT_EQ(dot.x1, dot.x2);
        EXPECT_EQ(dot.y1, dot.y2);
    }
    // Segments: 0-1, 2-3 (1-2 both at the top: not joined), 3-5 over the gap, 5-6 (6-7 both at the bottom).
    ASSERT_EQ(thin.size(), 4u);
    EXPECT_EQ(thin[0].x1, 62);
    EXPECT_EQ(thin[0].y1, 164);
    EXPECT_EQ(thin[0].x2, 94);
    EXPECT_EQ(thin[0].y2, 24);  // clamped to the top
    EXPECT_EQ(thin[1].x1, 126);
    EXPECT_EQ(thin[1].y1, 24);
    EXPECT_EQ(thin[1].x2, 158);
    EXPECT_EQ(thin[1].y2, 164);
    EXPECT_EQ(thin[2].x1, 158);
    EXPECT_EQ(thin[2].x2, 222);
    EXPECT_EQ(thin[3].x1, 222);
    EXPECT_EQ(thin[3].x2, 254);
    EXPECT_EQ(thin[3].y2, 304);  // clamped to the bottom
}

TEST(GraphAreaLines, HighlightedLineIsDrawnLastAndWider) {
    CAreaFixture f(TermType::Day);
    f.DayView(0, 24, 60);
    CTestSeries s = CTestSeries::Bars(24, {});
    s.AddLine({1, 2});
    s.AddLine({3, 4});
    s.AddLine({5, 6});
    stGRAPHDEF d = s.Def();
    ASSERT_EQ(f.area.AddGraph(&d), 0);
    f.area.SetSelect(0, 1, "07-0-2");
    EXPECT_EQ(f.area.GetGraph(0).nSelect, 1);
    EXPECT_EQ(f.area.GetGraph(0).strSelect, "07-0-2");
    f.Draw();
    auto wide = f.canvas.OpsOf(stCANVASOP::WIDE_LINE);
    ASSERT_FALSE(wide.empty());
    // The last ops are line 1's: thin 4, thick 8.
    EXPECT_EQ(wide.back().crColor, g_crLineColor[1]);
    EXPECT_EQ(wide.back().nWidth, 8);
    EXPECT_EQ(wide[wide.size() - 2].nWidth, 4);
    for (const auto& op : wide) {
        if (op.crColor != g_crLineColor[1]) {
            EXPECT_TRUE(op.nWidth == 2 || op.nWidth == 6);
        }
    }
    // A line index beyond the lines clears the highlight.
    f.area.SetSelect(0, 3, "x");
    EXPECT_EQ(f.area.GetGraph(0).nSelect, -1);
}

TEST(GraphAreaSeries, AddSetAndSelectKeepTheirLimits) {
    CGraphArea_Bar area(TermType::Day, 0.92, 0.85);
    stGRAPHDEF def;
    EXPECT_EQ(area.AddGraph(nullptr), 0);
    EXPECT_EQ(area.AddGraph(&def), 0);
    EXPECT_EQ(area.AddGraph(&def), 1);
    EXPECT_EQ(area.AddGraph(&def), -1);
    EXPECT_EQ(area.GetCount(), 2);

    int nRedraws = 0;
    area.m_fnRedraw = [&] { ++nRedraws; };
    def.nCount = 31;
    EXPECT_TRUE(area.SetGraph(1, def, false));
    EXPECT_EQ(nRedraws, 0);
    EXPECT_TRUE(area.SetGraph(1, def, true));
    EXPECT_EQ(nRedraws, 1);
    EXPECT_FALSE(area.SetGraph(2, def, true));
    EXPECT_FALSE(area.SetGraph(-1, def, true));
    EXPECT_EQ(nRedraws, 1);

    // A bar series (bMulti 0) ignores SetSelect; a bad index changes nothing and redraws nothing.
    area.SetSelect(0, 0, "07-0-1");
    EXPECT_EQ(area.GetGraph(0).nSelect, -1);
    area.SetSelect(5, 0, "07-0-1");
    EXPECT_EQ(area.GetCount(), 2);
    EXPECT_EQ(area.GetGraph(0).nSelect, -1);
    EXPECT_EQ(area.GetGraph(1).nSelect, -1);
    EXPECT_EQ(nRedraws, 1);

    // A fresh record has the values the graph window starts from.
    stGRAPHDEF fresh;
    EXPECT_EQ(fresh.nEnable, 0);
    EXPECT_EQ(fresh.nScalePos, -1);
    EXPECT_EQ(fresh.nUnitPos, -1);
    EXPECT_EQ(fresh.dRange, 18.0);
    EXPECT_EQ(fresh.dMin, 0.0);
    EXPECT_EQ(fresh.nSelect, -1);
}

TEST(GraphAreaSeries, NotLoadedSeriesDrawsItsScaleButNoBars) {
    CAreaFixture f(TermType::Day);
    f.DayView(0, 24, 60);
    CTestSeries s = CTestSeries::Bars(24, {5, 5});
    s.def.nEnable = 0;
    s.def.nScalePos = s.def.nUnitPos = 0;
    stGRAPHDEF d = s.Def();
    ASSERT_EQ(f.area.AddGraph(&d), 0);
    f.Draw();
    EXPECT_TRUE(FillsOf(f.canvas, RGB(0, 0, 255)).empty());
    EXPECT_NE(f.canvas.FindText("13.5"), nullptr);
}

TEST(GraphAreaColors, LineColourTable) {
    EXPECT_EQ(g_crLineColor[0], RGB(255, 128, 0));
    EXPECT_EQ(g_crLineColor[5], RGB(92, 148, 99));
    EXPECT_EQ(g_crLineColor[7], g_crLineColor[17]);
    EXPECT_EQ(g_crLineColor[16], RGB(0, 0, 64));
    EXPECT_EQ(g_crLineColor[20], RGB(255, 255, 192));
    EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
    EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
}

// Damaged logs can give values of any size or sign and NaN; the control can be made tiny.
struct stBADCASE {
    const char* name;
    double dValue;
    double dRange;
    double dMin;
    stRECT rcClient;
    int nDispSlots;
    int nCount;
};

class GraphAreaBadInput : public testing::TestWithParam<stBADCASE> {};

TEST_P(GraphAreaBadInput, DrawsWithoutCrashing) {
    const auto& c = GetParam();
    for (GraphType nType : {GraphType::Bar, GraphType::Line}) {
        CAreaFixture f(TermType::Day);
        f.DayView(0, c.nDispSlots, 15);
        CTestSeries s = CTestSeries::Bars(c.nCount, std::vector<double>(96, c.dValue));
        s.def.dRange = c.dRange;
        s.def.dMin = c.dMin;
        s.def.nScalePos = s.def.nUnitPos = 0;
        s.def.nGraphType = nType;
        if (nType == GraphType::Line) s.AddLine(std::vector<double>(96, c.dValue));
        stGRAPHDEF d = s.Def();
        ASSERT_EQ(f.area.AddGraph(&d), 0);
        f.Draw(c.rcClient);
        EXPECT_FALSE(f.canvas.Ops().empty());
        for (const auto& op : f.canvas.OpsOf(stCANVASOP::FILL)) {
            if (op.crColor == RGB(0, 0, 255)) {
                EXPECT_LE(op.y2 - op.y1, std::max(0, c.rcClient.Height()));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GraphAreaBadInput,
                         testing::Values(stBADCASE{"nan", std::nan(""), 18, 0, kClient, 96, 96},
                                         stBADCASE{"inf", HUGE_VAL, 18, 0, kClient, 96, 96},
                                         stBADCASE{"minusInf", -HUGE_VAL, 18, 0, kClient, 96, 96},
                                         stBADCASE{"huge", 1e300, 1e300, 0, kClient, 24, 24},
                                         stBADCASE{"hugeNegative", -1e300, 1e300, -1e300, kClient, 24, 24},
                                         stBADCASE{"nanRange", 3, std::nan(""), 0, kClient, 24, 24},
                                         stBADCASE{"zeroRange", 3, 0, 0, kClient, 24, 24},
                                         stBADCASE{"infRange", 3, HUGE_VAL, -HUGE_VAL, kClient, 24, 24},
                                         stBADCASE{"zeroSize", 3, 18, 0, stRECT{0, 0, 0, 0}, 24, 24},
                                         stBADCASE{"tiny", 3, 18, 0, stRECT{0, 0, 3, 2}, 96, 96},
                                         stBADCASE{"inverted", 3, 18, 0, stRECT{50, 50, 10, 10}, 24, 24},
                                         stBADCASE{"noView", 3, 18, 0, kClient, 0, 24},
                                         stBADCASE{"oddView", 3, 18, 0, kClient, 7, 24},
                                         stBADCASE{"countTooLarge", 3, 18, 0, kClient, 96, 100000},
                                         stBADCASE{"negativeCount", 3, 18, 0, kClient, 24, -5}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

TEST(GraphAreaBars, PeakSlotIsMarkedAboveItsBar) {
    CAreaFixture f(TermType::Day);
    f.DayView(0, 24, 60);
    CTestSeries c1 = CTestSeries::Bars(24, {9, 18});
    stGRAPHDEF d1 = c1.Def();
    d1.nMarkSlot = 0;
    ASSERT_EQ(f.area.AddGraph(&d1), 0);
    f.Draw();
    // The bar of slot 0 runs from x 46 + trunc(6.4) = 52 to 46 + trunc(25.6) = 71 (centre 61) and up
    // to y 164: four rows of 7, 5, 3 and 1 pixels end two pixels above it.
    const auto marks = FillsOf(f.canvas, PEAK_MARK_COLOR);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].x1, 58);
    EXPECT_EQ(marks[0].x2, 65);
    EXPECT_EQ(marks[0].y1, 158);
    EXPECT_EQ(marks[3].x1, 61);
    EXPECT_EQ(marks[3].x2, 62);
    EXPECT_EQ(marks[3].y2, 162);
    // A bar at the top of the plot keeps its mark inside it (the plot's top is 24).
    d1.nMarkSlot = 1;
    f.area.SetGraph(0, d1, false);
    f.Draw();
    const auto top = FillsOf(f.canvas, PEAK_MARK_COLOR);
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[0].y1, 24);
    // No mark without a marked slot.
    d1.nMarkSlot = -1;
    f.area.SetGraph(0, d1, false);
    f.Draw();
    EXPECT_TRUE(FillsOf(f.canvas, PEAK_MARK_COLOR).empty());
}

}  // namespace
