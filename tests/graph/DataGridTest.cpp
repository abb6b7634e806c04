/*
 * Checks the data grid for day, month and year terms by painting it onto a recording canvas and
 * reading the recorded operations back as rows of texts, alongside direct calls to CalcShape,
 * CellText and the series setters. CGridFixture owns one grid and one canvas: its Draw clears the
 * canvas, calls OnPaint, then Draw, and its Rows groups cell texts and title labels by the top
 * edge of their row. Tests set the view fields m_nStartSlot, m_nDispSlots and m_nInterval and add
 * series through AddGraph before drawing. The last tests pin the series limits, when the client
 * rect is taken, and drawing with degenerate sizes and values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "GraphTestData.h"
#include "graph/DataGrid.h"
#include "support/graph/RecordingCanvas.h"

using namespace graph;

namespace {

// The data grid as the graph window sizes it: 660 x 54 dialog units.
constexpr stRECT kClient{0, 0, 990, 87};

struct CGridFixture {
    CDataGrid grid;
    CRecordingCanvas canvas;
    explicit CGridFixture(TermType eTermType) : grid(eTermType, 0.9999, 0.9999) {}
    // The canvas is cleared first so Ops holds only this draw, and OnPaint comes before Draw
    // because, as the rects test below shows, the grid takes its client rect at the first Draw
    // after the first OnPaint.
    void Draw() {
        canvas.Clear();
        grid.OnPaint();
        grid.Draw(canvas, kClient);
    }
    // Texts per row (by the top of their cell or text), top to bottom, left to right.
    std::vector<std::vector<std::string>> Rows() const {
        // Keyed by the top edge so the map yields rows top to bottom; each entry keeps its x so
        // the sort below can order a row left to right.
        std::map<int, std::vector<std::pair<int, std::string>>> rows;
        for (const auto& op : canvas.Ops()) {
            // Cell texts are recorded with their cell's rectangle, so y1 is the row's top and all
            // texts of one row share a key.
            if (op.eKind == stCANVASOP::TEXT_IN_RECT) rows[op.y1].push_back({op.x1, op.strText});
        }
        // Title labels are plain texts inside a row: file them under the row whose cells hold them.
        for (const auto& op : canvas.OpsOf(stCANVASOP::TEXT)) {
            // A label that lies inside no frame stays at -1 and so forms a row of its own ahead of
            // every other row.
            int nRow = -1;
            for (const auto& frame : canvas.OpsOf(stCANVASOP::FRAME)) {
                // The loop does not stop at a hit, so the last recorded frame holding the label's
                // origin decides its row; in the hourly test the title label at y 26 falls in the
                // frame from 22 to 43 and joins the texts keyed 22.
                if (op.y1 >= frame.y1 && op.y1 < frame.y2 && op.x1 >= frame.x1 && op.x1 < frame.x2) nRow = frame.y1;
            }
            rows[nRow].push_back({op.x1, op.strText});
        }
        std::vector<std::vector<std::string>> result;
        for (auto& [y, cells] : rows) {
            // Pairs sort by x first; only equal x would fall back to comparing the texts.
            std::sort(cells.begin(), cells.end());
            std::vector<std::string> texts;
            for (auto& cell : cells) texts.push_back(cell.second);
            result.push_back(texts);
        }
        return result;
    }
};

// Prepends a row title: Seq("Hour", Hours(0, 1)) gives Hour, 00:00, 01:00.
std::vector<std::string> Seq(const std::string& strFirst, std::vector<std::string> rest) {
    rest.insert(rest.begin(), strFirst);
    return rest;
}

// Both ends are inclusive and zero-padded, so Hours(0, 11) yields the twelve headers 00:00 to
// 11:00; the 8-byte buffer fits the five characters and the terminator.
std::vector<std::string> Hours(int nFrom, int nTo) {
    std::vector<std::string> result;
    char buf[8];
    for (int h = nFrom; h <= nTo; ++h) {
        std::snprintf(buf, sizeof buf, "%02d:00", h);
        result.push_back(buf);
    }
    return result;
}

// Inclusive on both ends, without padding: Numbers(1, 3) gives 1, 2, 3.
std::vector<std::string> Numbers(int nFrom, int nTo) {
    std::vector<std::string> result;
    for (int i = nFrom; i <= nTo; ++i) result.push_back(std::to_string(i));
    return result;
}

}  // namespace

TEST(DataGridDay, HourlyDayInTwoBlocksWithBlueSwatch) {
    CGridFixture f(TermType::Day);
    // Twenty-four hourly slots split into two blocks of twelve: thirteen cells a row (a title cell
    // and twelve values) and two rows a block (a header and one series row), so four rows in all.
    f.grid.m_nDispSlots = 24;
    f.grid.m_nInterval = 60;
    std::vector<double> v(24);
    // Each value ends in .126 so the two-decimal text shows rounding: 0.126 becomes 0.13 and
    // 11.126 becomes 11.13.
    for (int i = 0; i < 24; ++i) v[static_cast<size_t>(i)] = i + 0.126;
    CTestSeries s = CTestSeries::Bars(24, v);
    stGRAPHDEF d = s.Def();
    ASSERT_EQ(f.grid.AddGraph(&d), 0);
    f.Draw();
    auto shape = f.grid.CalcShape();
    EXPECT_EQ(shape.nBlocks, 2);
    EXPECT_EQ(shape.nCells, 13);
    EXPECT_EQ(shape.nRows, 2);

    auto rows = f.Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], Seq("Hour", Hours(0, 11)));
    EXPECT_EQ(rows[1].front(), "kWh");
    EXPECT_EQ(rows[1][1], "0.13");
    EXPECT_EQ(rows[1].back(), "11.13");
    EXPECT_EQ(rows[2], Seq("Hour", Hours(12, 23)));
    EXPECT_EQ(rows[3].back(), "23.13");

    // Cell geometry: 989 / 13 = 76 wide, rows 86 / 4 = 21 high from a top margin of 1.
    auto frames = f.canvas.OpsOf(stCANVASOP::FRAME);
    ASSERT_FALSE(frames.empty());
    // The first frame is the header's title cell: one column wide, from the top margin 1 down to 1
    // + 21.
    EXPECT_EQ(frames[0].Rect(), (stRECT{0, 1, 76, 22}));
    // The swatch: 2 pixels inside the title cell, 5% of 76 wide, 20% to 80% of 21 high, blue.
    bool bSwatch = false;
    for (const auto& op : f.canvas.OpsOf(stCANVASOP::FILL)) {
        if (op.crColor == GRAPH_COLOR_COND1) {
            // Worked: 20% of 21 truncates to 4 and 80% to 16, giving y 26 to 38 inside the series
            // row that starts at 22; the swatch is 3 pixels wide.
            EXPECT_EQ(op.Rect(), (stRECT{2, 22 + 4, 2 + (39 - 36), 22 + 16}));
            bSwatch = true;
            break;
        }
    }
    EXPECT_TRUE(bSwatch);
    const stCANVASOP* label = f.canvas.FindText("kWh");
    ASSERT_NE(label, nullptr);
    // The title starts after the swatch's left 2 and width 3 plus a 2-pixel gap, and is centred
    // vertically with a text height of 12: (21 - 12) / 2 = 4 below the row top 22.
    EXPECT_EQ(label->x1, 2 + 3 + 2);
    EXPECT_EQ(label->y1, 22 + (21 - 12) / 2);
}

TEST(DataGridDay, TwoConditionsTitledWithTheirNames) {
    CGridFixture f(TermType::Day);
    f.grid.m_nDispSlots = 24;
    f.grid.m_nInterval = 60;
    CTestSeries c1 = CTestSeries::Bars(24, {1});
    CTestSeries c2 = CTestSeries::Bars(24, {2}, GRAPH_COLOR_COND2);
    c2.def.strName = "Cond2";
    stGRAPHDEF d1 = c1.Def(), d2 = c2.Def();
    ASSERT_EQ(f.grid.AddGraph(&d1), 0);
    ASSERT_EQ(f.grid.AddGraph(&d2), 1);
    // The grid holds at most two series; a third add returns -1, and the six rows below show the
    // two already added remain.
    EXPECT_EQ(f.grid.AddGraph(&d2), -1);
    f.Draw();
    auto rows = f.Rows();
    ASSERT_EQ(rows.size(), 6u);
    // With two series each title carries the series name in parentheses after the unit, unlike the
    // plain kWh of a single series.
    EXPECT_EQ(rows[1].front(), "kWh(Cond1)");
    EXPECT_EQ(rows[2].front(), "kWh(Cond2)");
    EXPECT_EQ(rows[1][1], "1.00");
    EXPECT_EQ(rows[2][1], "2.00");
    int nBlue = 0, nGreen = 0;
    for (const auto& op : f.canvas.OpsOf(stCANVASOP::FILL)) {
        nBlue += op.crColor == GRAPH_COLOR_COND1;
        nGreen += op.crColor == GRAPH_COLOR_COND2;
    }
    EXPECT_EQ(nBlue, 2);  // one swatch per block
    EXPECT_EQ(nGreen, 2);
}

TEST(DataGridDay, WholeDayOfQuarterHourBarsLeavesTheGridEmpty) {
    CGridFixture f(TermType::Day);
    // A whole day of 96 quarter-hour bars is not tabulated: the grid draws nothing but its
    // background, a single FILL in m_crBack.
    f.grid.m_nDispSlots = 96;
    f.grid.m_nInterval = 15;
    CTestSeries s = CTestSeries::Bars(96, std::vector<double>(96, 1));
    stGRAPHDEF d = s.Def();
    ASSERT_EQ(f.grid.AddGraph(&d), 0);
    f.Draw();
    ASSERT_EQ(f.canvas.Ops().size(), 1u);  // the background only
    EXPECT_EQ(f.canvas.Ops()[0].eKind, stCANVASOP::FILL);
    EXPECT_EQ(f.canvas.Ops()[0].crColor, f.grid.m_crBack);
}

TEST(DataGridDay, WholeDayOfQuarterHourLinesShowsTheSelectedLineHourly) {
    CGridFixture f(TermType::Day);
    f.grid.m_nDispSlots = 96;
    f.grid.m_nInterval = 15;
    CTestSeries s = CTestSeries::Bars(96, {});
    std::vector<double> line0(96, 0.0), line1(96);
    for (int i = 0; i < 96; ++i) line1[static_cast<size_t>(i)] = i;  // slot number as value
    s.AddLine(line0);
    s.AddLine(line1);
    stGRAPHDEF d = s.Def();
    ASSERT_EQ(f.grid.AddGraph(&d), 0);
    f.grid.SetSelect(0, 1, "07-0-2");
    f.Draw();
    auto rows = f.Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], Seq("Hour", Hours(0, 11)));
    EXPECT_EQ(rows[1].front(), "07-0-2");
    EXPECT_EQ(rows[1][1], "0.00");
    EXPECT_EQ(rows[1][2], "4.00");
    EXPECT_EQ(rows[3].back(), "92.00");
    // The swatch takes the selected line's colour.
    bool bSwatch = false;
    // Any FILL in the selected line's colour counts as the swatch.
    for (const auto& op : f.canvas.OpsOf(stCANVASOP::FILL)) bSwatch = bSwatch || op.crColor == g_crLineColor[1];
    EXPECT_TRUE(bSwatch);
}

TEST(DataGridDay, MultiLineSeriesWithoutSelectedLineShowsNoTitleAndNoValues) {
    CGridFixture f(TermType::Day);
    f.grid.m_nDispSlots = 24;
    f.grid.m_nInterval = 60;
    CTestSeries s = CTestSeries::Bars(24, {});
    s.AddLine(std::vector<double>(24, 1.0));
    stGRAPHDEF d = s.Def();
    // A multi-line series with no line selected leaves no line to tabulate.
    d.nSelect = -1;
    ASSERT_EQ(f.grid.AddGraph(&d), 0);
    f.Draw();
    auto rows = f.Rows();
    ASSERT_EQ(rows.size(), 2u);  // header rows only carry texts
    EXPECT_EQ(rows[0].front(), "Hour");
}

// One view of a day: start slot, slots shown, interval in minutes, and the expected header texts
// that open block 1 and block 2 after the title.
struct stGRIDVIEWCASE {
    const char* name;
    int nStart, nDisp, nInterval;
    std::vector<std::string> firstBlock;
    std::vector<std::string> secondBlockStart;
};

class DataGridDayViews : public testing::TestWithParam<stGRIDVIEWCASE> {};

TEST_P(DataGridDayViews, HeaderTimesOfTheView) {
    const auto& c = GetParam();
    CGridFixture f(TermType::Day);
    f.grid.m_nStartSlot = c.nStart;
    f.grid.m_nDispSlots = c.nDisp;
    f.grid.m_nInterval = c.nInterval;
    // The data always covers 96 quarter hours; the view fields alone choose which slots and header
    // times appear.
    CTestSeries s = CTestSeries::Bars(96, std::vector<double>(96, 1));
    stGRAPHDEF d = s.Def();
    ASSERT_EQ(f.grid.AddGraph(&d), 0);
    f.Draw();
    auto rows = f.Rows();
    ASSERT_EQ(rows.size(), 4u);
    // Twelve header times plus the title cell in every case, since each view shows 24 slots.
    ASSERT_EQ(rows[0].size(), 13u);
    for (size_t i = 0; i < c.firstBlock.size(); ++i) EXPECT_EQ(rows[0][i + 1], c.firstBlock[i]);
    for (size_t i = 0; i < c.secondBlockStart.size(); ++i) EXPECT_EQ(rows[2][i + 1], c.secondBlockStart[i]);
}

// The start time is the start slot times the interval: 48 x 15 minutes is 12:00 and 12 x 30
// minutes is 06:00; block 2 begins twelve slots later, at 15:00 and 12:00.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataGridDayViews,
    testing::Values(stGRIDVIEWCASE{"view12to18", 48, 24, 15, {"12:00", "12:15"}, {"15:00", "15:15"}},
                    stGRIDVIEWCASE{"view0to6", 0, 24, 15, {"00:00", "00:15"}, {"03:00"}},
                    stGRIDVIEWCASE{"view6to18", 12, 24, 30, {"06:00", "06:30"}, {"12:00"}}),
    [](const auto& info) { return std::string(info.param.name); });

// nCells counts the title cell; bLastCellEmpty marks a month whose second block has one day fewer
// than the first.
struct stMONTHCASE {
    const char* name;
    int nDays;
    int nCells;
    bool bLastCellEmpty;
};

class DataGridMonth : public testing::TestWithParam<stMONTHCASE> {};

TEST_P(DataGridMonth, BlocksOfAMonth) {
    const auto& c = GetParam();
    CGridFixture f(TermType::Month);
    // Per case the cell count is half the days rounded up plus the title cell: 31 days give 16 + 1
    // = 17, and 28 days give 14 + 1 = 15.
    CTestSeries s = CTestSeries::Bars(c.nDays, std::vector<double>(static_cast<size_t>(c.nDays), 2.5));
    stGRAPHDEF d = s.Def();
    ASSERT_EQ(f.grid.AddGraph(&d), 0);
    f.Draw();
    auto shape = f.grid.CalcShape();
    EXPECT_EQ(shape.nCells, c.nCells);
    auto rows = f.Rows();
    ASSERT_EQ(rows.size(), 4u);
    // Days in block 1 are the cells less the title, so block 2 starts at day nFirst + 1.
    const int nFirst = c.nCells - 1;
    EXPECT_EQ(rows[0], Seq("Day", Numbers(1, nFirst)));
    EXPECT_EQ(rows[2], Seq("Day", Numbers(nFirst + 1, c.nDays)));
    // Block 2's series row holds its title and its days: for 31 days, 1 + 15.
    EXPECT_EQ(rows[3].size(), static_cast<size_t>(c.nDays - nFirst + 1));
    // Frames: per block a header row and a series row (title, swatch, cells).
    const size_t nCellFrames = 2u * 2u * static_cast<size_t>(c.nCells);
    const size_t nMissing = c.bLastCellEmpty ? 2u : 0u;  // the last cell of both rows of block 2
    // Worked for 31 days: 2 x 2 x 17 = 68 cell frames, less the 2 missing, plus 2, gives 68.
    EXPECT_EQ(f.canvas.OpsOf(stCANVASOP::FRAME).size(), nCellFrames - nMissing + 2u);
    // Title cell of a month is 15 pixels wider than the others' share.
    auto frames = f.canvas.OpsOf(stCANVASOP::FRAME);
    // For 17 cells: 989 / 17 = 58, plus 15 is 73; the other 16 cells share the remaining 916
    // pixels at 57 each.
    const int nTitle = 989 / c.nCells + 15;
    EXPECT_EQ(frames[0].Rect().Width(), nTitle);
    EXPECT_EQ(frames[1].Rect().Width(), (989 - nTitle) / (c.nCells - 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, DataGridMonth,
                         testing::Values(stMONTHCASE{"days31", 31, 17, true}, stMONTHCASE{"days30", 30, 16, false},
                                         stMONTHCASE{"days29", 29, 16, true}, stMONTHCASE{"days28", 28, 15, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataGridMonth, FebruaryAgainstMarchShowsDashesBeyondFebruary) {
    CGridFixture f(TermType::Month);
    CTestSeries feb = CTestSeries::Bars(28, std::vector<double>(28, 1));
    CTestSeries mar = CTestSeries::Bars(31, std::vector<double>(31, 2), GRAPH_COLOR_COND2);
    mar.def.strName = "Cond2";
    stGRAPHDEF d1 = feb.Def(), d2 = mar.Def();
    ASSERT_EQ(f.grid.AddGraph(&d1), 0);
    ASSERT_EQ(f.grid.AddGraph(&d2), 1);
    f.Draw();
    // The cell count follows the longer series, March's 31 days.
    EXPECT_EQ(f.grid.CalcShape().nCells, 17);
    auto rows = f.Rows();
    ASSERT_EQ(rows.size(), 6u);
    // Second block: days 17..31.
    ASSERT_EQ(rows[4].size(), 16u);
    EXPECT_EQ(rows[4][12], "1.00");  // day 28
    EXPECT_EQ(rows[4][13], "---");   // day 29
    EXPECT_EQ(rows[4][15], "---");   // day 31
    EXPECT_EQ(rows[5][15], "2.00");
}

TEST(DataGridYear, OneBlockOfTwelveMonths) {
    CGridFixture f(TermType::Year);
    CTestSeries s = CTestSeries::Bars(12, std::vector<double>(12, 99999999.99));
    // December is set to exactly 100000000, which the year grid shows as --- while 99999999.99
    // still shows.
    s.values[11] = 100000000.0;
    stGRAPHDEF d = s.Def();
    ASSERT_EQ(f.grid.AddGraph(&d), 0);
    f.Draw();
    auto rows = f.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], Seq("Month", Numbers(1, 12)));
    EXPECT_EQ(rows[1][1], "99999999.99");
    EXPECT_EQ(rows[1][12], "---");  // above the limit
}

// One cell-text case: the term, the series unit and kind, the slot-0 value, whether slot 0 is
// valid, and the expected text.
struct stVALUECASE {
    const char* name;
    TermType nTermType;
    const char* strUnit;
    const char* strKind;
    double dValue;
    bool bValid;
    const char* strText;
};

class DataGridValues : public testing::TestWithParam<stVALUECASE> {};

TEST_P(DataGridValues, CellText) {
    const auto& c = GetParam();
    CDataGrid grid(c.nTermType, 0.9999, 0.9999);
    grid.m_nDispSlots = 24;
    grid.m_nInterval = 60;
    // A slot count fitting the term (12, 31 or 24), with only slot 0 given a value.
    CTestSeries s = CTestSeries::Bars(c.nTermType == TermType::Year    ? 12
                                      : c.nTermType == TermType::Month ? 31
                                                                       : 24,
                                      {c.dValue});
    s.valid[0] = c.bValid;
    s.def.strUnit = c.strUnit;
    s.def.strKind = c.strKind;
    stGRAPHDEF d = s.Def();
    ASSERT_EQ(grid.AddGraph(&d), 0);
    // CellText is called without drawing, from the shape CalcShape computes; only the cell at 0, 0
    // is compared.
    EXPECT_EQ(grid.CellText(grid.CalcShape(), 0, 0), c.strText);
}

// Count values lose their fraction toward zero, Digital values drop trailing zeros, and kWh shows
// two decimals within a limit that depends on the term: in a month 999999.99 shows but 1000000 and
// -1000000 give ---, while in a day 999999.999 rounds to 1000000.00 and still shows; invalid
// slots, NaN and infinity give ---.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataGridValues,
    testing::Values(stVALUECASE{"countTruncates", TermType::Day, "", "Count", 12.9, true, "12"},
                    stVALUECASE{"negativeCountTowardZero", TermType::Day, "", "Count", -12.9, true, "-12"},
                    stVALUECASE{"digitalHalf", TermType::Day, "", "Digital", 12.5, true, "12.5"},
                    stVALUECASE{"digitalWhole", TermType::Day, "", "Digital", 3.0, true, "3"},
                    stVALUECASE{"digitalNegative", TermType::Day, "", "Digital", -0.25, true, "-0.25"},
                    stVALUECASE{"power", TermType::Day, "kWh", "kWh", 1.5, true, "1.50"},
                    stVALUECASE{"powerAtMonthLimit", TermType::Month, "kWh", "kWh", 999999.99, true, "999999.99"},
                    stVALUECASE{"powerAboveMonthLimit", TermType::Month, "kWh", "kWh", 1000000.0, true, "---"},
                    stVALUECASE{"belowMinusLimit", TermType::Month, "kWh", "kWh", -1000000.0, true, "---"},
                    stVALUECASE{"dayLimitIsWider", TermType::Day, "kWh", "kWh", 999999.999, true, "1000000.00"},
                    stVALUECASE{"invalidSlot", TermType::Day, "kWh", "kWh", 5, false, "---"},
                    stVALUECASE{"nan", TermType::Day, "kWh", "kWh", std::nan(""), true, "---"},
                    stVALUECASE{"inf", TermType::Year, "", "Count", HUGE_VAL, true, "---"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataGridValues, NotLoadedSeriesShowsEmptyCells) {
    CDataGrid grid(TermType::Day, 0.9999, 0.9999);
    grid.m_nDispSlots = 24;
    CTestSeries s = CTestSeries::Bars(24, {1});
    // A series with nEnable 0 gives an empty text rather than the --- of a bad value.
    s.def.nEnable = 0;
    stGRAPHDEF d = s.Def();
    ASSERT_EQ(grid.AddGraph(&d), 0);
    EXPECT_EQ(grid.CellText(grid.CalcShape(), 0, 0), "");
}

TEST(DataGridSeries, AddSetAndSelectKeepTheirLimits) {
    CDataGrid grid(TermType::Day, 0.9999, 0.9999);
    stGRAPHDEF def;
    // A null definition returns 0 but adds nothing, so the return value alone does not tell an add
    // from a no-op.
    EXPECT_EQ(grid.AddGraph(nullptr), 0);
    EXPECT_EQ(grid.GetCount(), 0);
    EXPECT_EQ(grid.AddGraph(&def), 0);
    EXPECT_EQ(grid.AddGraph(&def), 1);
    EXPECT_EQ(grid.AddGraph(&def), -1);
    EXPECT_EQ(grid.GetCount(), 2);

    // nSubCount 3 gives series 1 three lines, which the selection checks below rely on.
    def.nCount = 31;
    def.bMulti = 1;
    def.nSubCount = 3;
    EXPECT_TRUE(grid.SetGraph(1, def));
    EXPECT_EQ(grid.GetGraph(1).nCount, 31);
    EXPECT_FALSE(grid.SetGraph(2, def));
    EXPECT_FALSE(grid.SetGraph(-1, def));

    // Only a series with lines takes a selection; a line out of range clears it.
    grid.SetSelect(0, 0, "07-0-1");
    EXPECT_EQ(grid.GetGraph(0).nSelect, -1);
    EXPECT_EQ(grid.GetGraph(0).strSelect, "");
    grid.SetSelect(1, 2, "07-1-1");
    EXPECT_EQ(grid.GetGraph(1).nSelect, 2);
    EXPECT_EQ(grid.GetGraph(1).strSelect, "07-1-1");
    grid.SetSelect(1, 3, "07-1-2");
    EXPECT_EQ(grid.GetGraph(1).nSelect, -1);
    grid.SetSelect(1, -2, "");
    EXPECT_EQ(grid.GetGraph(1).nSelect, -1);
    // A series index beyond the held ones changes neither series.
    grid.SetSelect(1, 1, "07-0-2");
    grid.SetSelect(7, 0, "07-0-1");
    EXPECT_EQ(grid.GetCount(), 2);
    EXPECT_EQ(grid.GetGraph(0).nSelect, -1);
    EXPECT_EQ(grid.GetGraph(1).nSelect, 1);
    EXPECT_EQ(grid.GetGraph(1).strSelect, "07-0-2");
}

TEST(DataGridRects, TakenOnceAtTheFirstDrawAfterTheFirstPaint) {
    CDataGrid grid(TermType::Day, 0.9999, 0.9999);
    CRecordingCanvas canvas;
    grid.OnPaint();
    grid.Draw(canvas, kClient);
    EXPECT_EQ(grid.ClientRect(), kClient);
    // The table rect is the client less one pixel on the right and bottom: 990 x 87 becomes 989 x
    // 86, the size the cell geometry divides.
    EXPECT_EQ(grid.TableRect(), (stRECT{0, 0, 989, 86}));
    grid.OnPaint();
    // A later paint and draw with a smaller rect keeps the first client rect.
    grid.Draw(canvas, {0, 0, 500, 40});
    EXPECT_EQ(grid.ClientRect(), kClient);
}

TEST(DataGridBadInput, TinyAndEmptyGridsDrawWithoutCrashing) {
    for (TermType nType : {TermType::Day, TermType::Month, TermType::Year}) {
        // The rects cover empty, smaller than a cell, tall and narrow, and inverted; the counts
        // range from none to far more than the 96 values given, with an interval of 0 and values
        // near the double limits.
        for (stRECT rc : {stRECT{0, 0, 0, 0}, stRECT{0, 0, 5, 3}, stRECT{0, 0, 20, 200}, stRECT{10, 10, 0, 0}}) {
            for (int nCount : {0, 1, 31, 100000}) {
                CDataGrid grid(nType, 0.9999, 0.9999);
                grid.m_nDispSlots = 96;
                grid.m_nInterval = 0;
                CTestSeries s = CTestSeries::Bars(nCount, std::vector<double>(96, 1e308));
                s.AddLine(std::vector<double>(96, -1e308));
                stGRAPHDEF d = s.Def();
                ASSERT_EQ(grid.AddGraph(&d), 0);
                CRecordingCanvas canvas;
                grid.OnPaint();
                grid.Draw(canvas, rc);
                // Every combination must record at least one operation.
                EXPECT_FALSE(canvas.Ops().empty());
            }
        }
    }
}
