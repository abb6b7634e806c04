/*
 * Tests for CGraphDisplay, which fills the stGRAPHDEF records of a bar graph area and a data grid
 * from loaded condition data, runs loads under a progress view and keeps line selections across
 * loads. CDisplayFixture builds the area, the grid and a display over both, with one record per
 * condition in each. Data() fabricates loaded condition data, so the definition tests can call
 * SetGraphDefs directly without touching files. The load tests drive LoadGraphData over an empty
 * or generated temporary folder through CScriptedProgress, which records every progress call and
 * can cancel. The last test checks PeakMarkSlot on its own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "graph/GraphDisplay.h"
#include "support/Conditions.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"
#include "support/graph/RecordingCanvas.h"

using namespace graph;

namespace {

// A progress view that records what the load showed and can cancel after a number of steps.
class CScriptedProgress : public CLoadProgressView {
public:
    // The check is against the running nSteps total, not each Step argument, so one Step of
    // several units can carry the count past this value.
    int nCancelAfter = -1;  // steps after which Cancel is pressed; -1 never
    std::string strCaption, strText;
    // Stays -1 until SetRange is called, so a test can tell whether a load ever set a range.
    int nRange = -1;
    int nSteps = 0;
    // Each load that starts is expected to call Open and Close exactly once; a load refused before
    // it starts leaves nOpened at 0.
    int nOpened = 0, nClosed = 0;
    // Starts true and can only turn false, so one Step made outside an Open..Close pair stays
    // visible even if every later Step falls inside one.
    bool bOpenDuringStep = true;

    void Open(const std::string& c, const std::string& t) override {
        strCaption = c;
        strText = t;
        ++nOpened;
    }
    void SetRange(int n) override { nRange = n; }
    void Step(int n) override {
        // A Step counts as inside the view only while more Opens than Closes have been recorded.
        bOpenDuringStep = bOpenDuringStep && nOpened > nClosed;
        nSteps += n;
        // Once the total reaches nCancelAfter, every later Step clears the flag again; nothing
        // here sets it back.
        if (nCancelAfter >= 0 && nSteps >= nCancelAfter) m_bContinue = false;
    }
    void Close() override { ++nClosed; }
    bool Continue() const override { return m_bContinue; }
    void SetContinue(bool b) override { m_bContinue = b; }

private:
    // Starts false, so a Continue() of true after a load can only come from the display calling
    // SetContinue(true).
    bool m_bContinue = false;
};

// Data path and start folder both point at the same folder, and a fixed "now" keeps period lengths
// off the real clock; with now on 15 June 2024, June counts as a current month of 15 days.
logdata::stLOADSETTINGS Settings(const std::string& strData) {
    logdata::stLOADSETTINGS s;
    s.strDataPath = strData;
    s.strStartDir = strData;
    s.now = platform::LocalTime{2024, 6, 15, 12, 0, 0, 6};
    return s;
}

// The graph window's pieces: two fresh records added to graph area and grid.
struct CDisplayFixture {
    CGraphArea_Bar area;
    CDataGrid grid;
    // Members are initialised in declaration order, so area and grid exist before display is built
    // over them.
    CGraphDisplay display;
    // The display gets pointers into this array through SetConditions, so tests can change a
    // condition's fields here before the next SetGraphDefs or load.
    logdata::stGRAPHCOND cond[2];
    explicit CDisplayFixture(TermType eTermType, int nConds = 1)
        : area(eTermType, 0.92, 0.85), grid(eTermType, 0.9999, 0.9999), display(area, grid) {
        // Record i of the area and record i of the grid both belong to condition i, which is how
        // the tests index them.
        for (int i = 0; i < nConds; ++i) {
            stGRAPHDEF def;
            def.crColor = i == 0 ? GRAPH_COLOR_COND1 : GRAPH_COLOR_COND2;
            def.strUnit = "kWh";
            def.strName = "Cond" + std::to_string(i + 1);
            area.AddGraph(&def);
            grid.AddGraph(&def);
            // Every condition starts on 1 May 2024, which is why month views count May's 31 days.
            cond[i] = testsupport::Condition(2024, 5, 1, {7});
        }
        // With one condition the second pointer is null, so the display sees condition one alone.
        display.SetConditions(eTermType, &cond[0], nConds == 2 ? &cond[1] : nullptr);
    }
};

// Loaded data of a condition with nLines lines labelled "07-0-1" ... and slot k = k of line j + j.
logdata::stCONDDATA Data(int nSlots, int nLines) {
    logdata::stCONDDATA d;
    d.nSlotCount = nSlots;
    for (int k = 0; k < nSlots; ++k) {
        // Slot k sums to k and is valid; the bar test reads pdValue[95] == 95 from this.
        d.dSlotSum[static_cast<size_t>(k)] = k;
        d.bSlotHas[static_cast<size_t>(k)] = 1;
    }
    d.nLineCount = nLines;
    for (int j = 0; j < nLines; ++j) {
        auto& line = d.lines[static_cast<size_t>(j)];
        // For j = 2: 2 / 2 = 1 and 2 % 2 + 1 = 1, giving "07-1-1", the label SelectLine(1, 2)
        // later expects.
        line.strLabel = "07-" + std::to_string(j / 2) + "-" + std::to_string(j % 2 + 1);
        for (int k = 0; k < nSlots; ++k) {
            line.dValue[static_cast<size_t>(k)] = k + j;
            line.bHas[static_cast<size_t>(k)] = 1;
        }
    }
    // Fixed totals let tests check that Total() and CO2() return exactly what was loaded.
    d.dTotal = 12.5;
    d.dCO2 = 0.005125;
    return d;
}

}  // namespace

// A day at quarter-hour intervals gives 96 slots; a bar record has no highlight (nSelect -1) and
// the grid record shares the area record's value array.
TEST(GraphDisplayDefs, FillsTheRecordOfABarCondition) {
    CDisplayFixture f(TermType::Day);
    f.cond[0].nIntervalKind = logdata::IntervalKind::Min15;
    f.display.SetGraphDefs(0, f.cond[0], Data(96, 0));
    const stGRAPHDEF& def = f.area.GetGraph(0);
    EXPECT_EQ(def.nEnable, 1);
    EXPECT_EQ(def.nCount, 96);
    EXPECT_EQ(def.nGraphType, GraphType::Bar);
    EXPECT_EQ(def.bMulti, 0);
    EXPECT_EQ(def.nScalePos, 0);
    EXPECT_EQ(def.nUnitPos, 0);
    EXPECT_EQ(def.strUnit, "kWh");
    EXPECT_EQ(def.strKind, "kWh");
    EXPECT_EQ(def.strName, "Cond1");
    EXPECT_EQ(def.crColor, GRAPH_COLOR_COND1);
    EXPECT_EQ(def.nSelect, -1);
    ASSERT_NE(def.pdValue, nullptr);
    EXPECT_EQ(def.pdValue[95], 95.0);
    EXPECT_EQ(def.pbValid[95], 1);
    EXPECT_EQ(f.grid.GetGraph(0).pdValue, def.pdValue);  // both point at the shown sums
    EXPECT_EQ(f.display.Total(0), 12.5);
    EXPECT_EQ(f.display.CO2(0), 0.005125);
}

// One row: the kinds of both conditions and what condition two's record must show, where
// nScalePos2 is expected for both scale and unit position.
struct stKINDCASE {
    const char* name;
    DataKind nKind1, nKind2;
    int nScalePos2;
    const char* strUnit2;
    const char* strKind2;
};

class GraphDisplayKinds : public testing::TestWithParam<stKINDCASE> {};

// Condition one is set first because condition two's scale side depends on it: -1 when the kinds
// match, 1 (a scale of its own) when they differ.
TEST_P(GraphDisplayKinds, UnitKindAndScaleSideOfConditionTwo) {
    const auto& c = GetParam();
    CDisplayFixture f(TermType::Month, 2);
    f.cond[0].nDataKind = c.nKind1;
    f.cond[1].nDataKind = c.nKind2;
    f.display.SetGraphDefs(0, f.cond[0], Data(31, 0));
    f.display.SetGraphDefs(1, f.cond[1], Data(31, 0));
    const stGRAPHDEF& def = f.area.GetGraph(1);
    EXPECT_EQ(def.nScalePos, c.nScalePos2);
    EXPECT_EQ(def.nUnitPos, c.nScalePos2);
    EXPECT_EQ(def.strUnit, c.strUnit2);
    EXPECT_EQ(def.strKind, c.strKind2);
    EXPECT_EQ(def.nCount, 31);  // May
}

// The last row uses a value outside the named kinds; the expected kWh unit shows it is treated as
// power, which differs from Count and so takes side 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphDisplayKinds,
    testing::Values(stKINDCASE{"samePower", DataKind::Power, DataKind::Power, -1, "kWh", "kWh"},
                    stKINDCASE{"powerAndCount", DataKind::Power, DataKind::Count, 1, "", "Count"},
                    stKINDCASE{"countAndDigital", DataKind::Count, DataKind::Digital, 1, "", "Digital"},
                    stKINDCASE{"sameDigital", DataKind::Digital, DataKind::Digital, -1, "", "Digital"},
                    stKINDCASE{"unknownKindAsPower", DataKind::Count, static_cast<DataKind>(7), 1, "kWh", "kWh"}),
    [](const auto& info) { return std::string(info.param.name); });

// Condition two's line colours continue the palette after condition one's three lines, at indexes
// 3 and 4.
TEST(GraphDisplayDefs, LineColoursOfConditionTwoFollowConditionOne) {
    CDisplayFixture f(TermType::Day, 2);
    f.cond[0].nGraphType = f.cond[1].nGraphType = logdata::GraphType::Line;
    f.display.SetGraphDefs(0, f.cond[0], Data(24, 3));
    f.display.SetGraphDefs(1, f.cond[1], Data(24, 2));
    const stGRAPHDEF& d1 = f.area.GetGraph(0);
    const stGRAPHDEF& d2 = f.area.GetGraph(1);
    EXPECT_EQ(d1.nSubCount, 3);
    EXPECT_EQ(d2.nSubCount, 2);
    EXPECT_EQ(d1.bMulti, 1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(d1.crSubColor[k], g_crLineColor[k]);
    EXPECT_EQ(d2.crSubColor[0], g_crLineColor[3]);
    EXPECT_EQ(d2.crSubColor[1], g_crLineColor[4]);
    EXPECT_EQ(d2.pdSubValue[1][5], 6.0);
    // A fresh two-condition line graph highlights line 0 of condition 1 only; the grid shows line 0 of both.
    EXPECT_EQ(d1.nSelect, 0);
    EXPECT_EQ(d1.strSelect, "07-0-1");
    EXPECT_EQ(d2.nSelect, -1);
    EXPECT_EQ(f.grid.GetGraph(0).nSelect, 0);
    EXPECT_EQ(f.grid.GetGraph(1).nSelect, 0);
    EXPECT_EQ(f.grid.GetGraph(1).strSelect, "07-0-1");

    // Reloading condition 2 alone keeps its colours after condition 1's lines.
    f.display.SetGraphDefs(1, f.cond[1], Data(24, 2));
    // Index 3 again shows the offset still follows condition one's three lines when condition two
    // is loaded on its own.
    EXPECT_EQ(f.area.GetGraph(1).crSubColor[0], g_crLineColor[3]);
}

TEST(GraphDisplayDefs, RememberedLinesSurviveALoadAndFallBackWhenGone) {
    CDisplayFixture f(TermType::Day, 2);
    f.cond[0].nGraphType = f.cond[1].nGraphType = logdata::GraphType::Line;
    f.display.SetGraphDefs(0, f.cond[0], Data(24, 3));
    f.display.SetGraphDefs(1, f.cond[1], Data(24, 3));
    // A click on condition 2's line 2 moves the graph highlight there; condition 1's grid line stays.
    f.display.SelectLine(1, 2);
    EXPECT_EQ(f.area.GetGraph(0).nSelect, -1);
    EXPECT_EQ(f.area.GetGraph(1).nSelect, 2);
    EXPECT_EQ(f.area.GetGraph(1).strSelect, "07-1-1");
    EXPECT_EQ(f.grid.GetGraph(1).nSelect, 2);
    EXPECT_EQ(f.grid.GetGraph(0).nSelect, 0);

    // Next period: both kept.
    f.display.SetGraphDefs(0, f.cond[0], Data(24, 3));
    f.display.SetGraphDefs(1, f.cond[1], Data(24, 3));
    EXPECT_EQ(f.area.GetGraph(0).nSelect, -1);
    EXPECT_EQ(f.area.GetGraph(1).nSelect, 2);
    EXPECT_EQ(f.grid.GetGraph(1).nSelect, 2);

    // Condition 2 now has one line: no valid remembered line anywhere -> line 0 of the condition loaded.
    f.display.SetGraphDefs(1, f.cond[1], Data(24, 1));
    EXPECT_EQ(f.area.GetGraph(1).nSelect, 0);
    EXPECT_EQ(f.grid.GetGraph(1).nSelect, 0);
    EXPECT_EQ(f.display.GridSelect(1), 0);

    // Bars: no highlight at all.
    f.cond[0].nGraphType = logdata::GraphType::Bar;
    f.display.SetGraphDefs(0, f.cond[0], Data(24, 0));
    EXPECT_EQ(f.area.GetGraph(0).nSelect, -1);
    EXPECT_EQ(f.grid.GetGraph(0).nSelect, -1);
}

// Month view with condition one in May and condition two in June, both loaded by mask 3.
TEST(GraphDisplayLoad, ProgressCaptionRangeAndViewOfALoad) {
    testsupport::CTempDir data;
    CDisplayFixture f(TermType::Month, 2);
    f.cond[1].nMonth = 6;  // the current month: 15 units, May 31 units
    CScriptedProgress progress;
    ASSERT_EQ(f.display.LoadGraphData(3, Settings(data.Path()), progress), 1);
    EXPECT_EQ(progress.strCaption, "Loading data files ...");
    EXPECT_EQ(progress.strText, "Loading graph data ...");
    // 100 progress units per day: May's 31 days plus the 15 June days up to "now".
    EXPECT_EQ(progress.nRange, 100 * (31 + 15));
    EXPECT_EQ(progress.nOpened, 1);
    EXPECT_EQ(progress.nClosed, 1);
    EXPECT_TRUE(progress.bOpenDuringStep);
    EXPECT_TRUE(progress.Continue());
    EXPECT_FALSE(f.display.IsBusy());
    // The view spans 31 slots, May's length, with an interval of 1.
    EXPECT_EQ(f.area.m_nDispSlots, 31);
    EXPECT_EQ(f.grid.m_nDispSlots, 31);
    EXPECT_EQ(f.area.m_nInterval, 1);
    EXPECT_EQ(f.area.GetGraph(0).nEnable, 1);
    // June's record still counts all 30 days, though only 15 were loaded for progress.
    EXPECT_EQ(f.area.GetGraph(1).nCount, 30);
    // No data: the fresh scale stays.
    EXPECT_EQ(f.area.GetGraph(0).dRange, 18.0);
}

// A day load resets a scrolled or zoomed view: start slot 0, all 48 half-hour slots shown,
// interval 30 in both area and grid.
TEST(GraphDisplayLoad, DayViewIsResetAfterALoad) {
    testsupport::CTempDir data;
    CDisplayFixture f(TermType::Day);
    f.cond[0].nIntervalKind = logdata::IntervalKind::Min30;
    f.area.m_nStartSlot = f.grid.m_nStartSlot = 12;
    f.area.m_nDispSlots = f.grid.m_nDispSlots = 24;
    CScriptedProgress progress;
    ASSERT_EQ(f.display.LoadGraphData(1, Settings(data.Path()), progress), 1);
    EXPECT_EQ(progress.nRange, 100);
    EXPECT_EQ(f.area.m_nStartSlot, 0);
    EXPECT_EQ(f.area.m_nDispSlots, 48);
    EXPECT_EQ(f.area.m_nInterval, 30);
    EXPECT_EQ(f.grid.m_nStartSlot, 0);
    EXPECT_EQ(f.grid.m_nInterval, 30);
}

// A day window that shows a load of the hourly data, its condition then switched to quarter hours
// for the next load.
class GraphDisplayReload : public ::testing::Test {
protected:
    // The first load is hourly (24 slots, interval 60); switching to Min15 afterwards means any
    // completed reload would change nCount and the view, so comparing with "before" shows whether
    // the reload took effect.
    void SetUp() override {
        CScriptedProgress first;
        ASSERT_EQ(f.display.LoadGraphData(1, Settings(data.Path()), first), 1);
        before = f.area.GetGraph(0);
        f.cond[0].nIntervalKind = logdata::IntervalKind::Min15;
    }

    testsupport::CTempDir data;
    CDisplayFixture f{TermType::Day};
    stGRAPHDEF before;
};

TEST_F(GraphDisplayReload, CancelLeavesTheShownDataAsItWas) {
    CScriptedProgress cancelling;
    // Cancel is triggered once 10 of the 100 steps have been reported.
    cancelling.nCancelAfter = 10;
    // A cancel still returns 1, unlike the failure case below, which returns 0.
    EXPECT_EQ(f.display.LoadGraphData(1, Settings(data.Path()), cancelling), 1);
    EXPECT_FALSE(cancelling.Continue());
    EXPECT_EQ(cancelling.nClosed, 1);
    EXPECT_LT(cancelling.nSteps, 100);  // stopped early
    EXPECT_EQ(f.area.GetGraph(0).nCount, before.nCount);
    EXPECT_EQ(f.area.m_nDispSlots, 24);
    EXPECT_EQ(f.area.m_nInterval, 60);
    EXPECT_FALSE(f.display.IsBusy());
}

// A progress view whose stepping fails part way, as a load that runs out of memory would.
class CFailingProgress : public CScriptedProgress {
public:
    // The base Step runs first, so the steps are counted and the continue flag is left alone
    // before the throw.
    void Step(int n) override {
        CScriptedProgress::Step(n);
        if (nSteps >= 10) throw std::runtime_error("failed");
    }
};

// An exception thrown from the progress view ends the load with 0, a Failed status whose reason is
// the exception text, a closed view, the old data kept and busy cleared.
TEST_F(GraphDisplayReload, ALoadThatBreaksOffByItselfIsAFailureNotACancel) {
    CFailingProgress failing;
    // The window must not take the half load for a finished one, nor for a cancel.
    EXPECT_EQ(f.display.LoadGraphData(1, Settings(data.Path()), failing), 0);
    EXPECT_TRUE(failing.Continue()) << "the user cancelled nothing";
    EXPECT_EQ(f.display.LastResult().eStatus, logdata::LoadStatus::Failed);
    EXPECT_EQ(f.display.LastResult().strReason, "failed");
    EXPECT_EQ(failing.nClosed, 1);
    EXPECT_EQ(f.area.GetGraph(0).nCount, before.nCount);
    EXPECT_EQ(f.area.m_nDispSlots, 24);
    EXPECT_FALSE(f.display.IsBusy());
}

TEST(GraphDisplayLoad, RefusesABadPeriodKindOrAMissingCondition) {
    testsupport::CTempDir data;
    CDisplayFixture f(TermType::Day);
    CScriptedProgress progress;
    // A period kind outside the named ones is refused before any progress view is opened.
    f.display.SetConditions(static_cast<TermType>(3), &f.cond[0], nullptr);
    EXPECT_EQ(f.display.LoadGraphData(1, Settings(data.Path()), progress), 0);
    EXPECT_EQ(progress.nOpened, 0);
    // Loading with no first condition is refused as well.
    f.display.SetConditions(TermType::Day, nullptr, nullptr);
    EXPECT_EQ(f.display.LoadGraphData(1, Settings(data.Path()), progress), 0);
}

// Each row gives the loaded values and the expected scale: range, minimum, five tick labels at
// quarter steps and the unit caption; e.g. a largest value of 123 gives a range of 130, so ticks
// fall every 32.5, and 12345 gives 13000, shown in thousands with two decimals.
TEST(GraphDisplayScale, ScaleExamplesFromLoadedValues) {
    struct stCASE {
        DataKind nKind;
        std::vector<double> values;
        double dRange, dMin;
        std::vector<std::string> labels;
        std::string strCaption;
    };
    const std::vector<stCASE> cases = {
        {DataKind::Power, {0, 0, 0}, 18, 0, {"0.0", "4.5", "9.0", "13.5", "18.0"}, "kWh"},
        {DataKind::Power, {1, 123, 5}, 130, 0, {"0.0", "32.5", "65.0", "97.5", "130.0"}, "kWh"},
        {DataKind::Power, {12345}, 13000, 0, {"0.00", "3.25", "6.50", "9.75", "13.00"}, "x1000 kWh"},
        {DataKind::Count, {7, 2}, 8, 0, {"0", "2", "4", "6", "8"}, ""},
        {DataKind::Count, {3}, 4, 0, {"0", "1", "2", "3", "4"}, ""},
        {DataKind::Digital, {-3, 5, 1}, 10, -5, {"-5.0", "-2.5", "0.0", "2.5", "5.0"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dRange);
        CDisplayFixture f(TermType::Day);
        f.cond[0].nDataKind = c.nKind;
        logdata::stCONDDATA d = Data(24, 0);
        // All slots are cleared first so only the listed values take part in the scale.
        for (int k = 0; k < 24; ++k) d.bSlotHas[static_cast<size_t>(k)] = 0;
        for (size_t k = 0; k < c.values.size(); ++k) {
            d.dSlotSum[k] = c.values[k];
            d.bSlotHas[k] = 1;
        }
        f.display.SetGraphDefs(0, f.cond[0], d);
        // The view is set by hand because no load ran to set it.
        f.area.m_nDispSlots = 24;
        f.area.m_nInterval = 60;
        f.area.CalcGraphScale({c.nKind});
        EXPECT_DOUBLE_EQ(f.area.GetGraph(0).dRange, c.dRange);
        EXPECT_DOUBLE_EQ(f.area.GetGraph(0).dMin, c.dMin);
        CRecordingCanvas canvas;
        f.area.MarkNewRect();
        f.area.Draw(canvas, {0, 0, 856, 329});
        for (const auto& label : c.labels) EXPECT_NE(canvas.FindText(label), nullptr) << label;
        std::vector<std::string> captions;
        for (const auto& op : canvas.OpsOf(stCANVASOP::TEXT)) {
            // Only texts drawn at x1 == 1 are collected; each row expects exactly one, the unit
            // caption, empty for Count and Digital.
            if (op.x1 == 1) captions.push_back(op.strText);
        }
        EXPECT_EQ(captions, std::vector<std::string>{c.strCaption});
    }
}

// Puts NaN, infinities or near-limit values into slot 3 for every kind and paints both area and
// grid; the area must still draw something.
TEST(GraphDisplayScale, DamagedValuesNeverBreakTheScale) {
    for (double v : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e308, -1e308}) {
        SCOPED_TRACE(v);
        for (DataKind nKind : {DataKind::Power, DataKind::Count, DataKind::Digital}) {
            CDisplayFixture f(TermType::Day);
            f.cond[0].nDataKind = nKind;
            logdata::stCONDDATA d = Data(24, 0);
            d.dSlotSum[3] = v;
            f.display.SetGraphDefs(0, f.cond[0], d);
            f.area.m_nDispSlots = 24;
            f.area.CalcGraphScale({nKind});
            CRecordingCanvas canvas;
            f.area.MarkNewRect();
            f.area.Draw(canvas, {0, 0, 856, 329});
            CRecordingCanvas gridCanvas;
            f.grid.m_nDispSlots = 24;
            f.grid.OnPaint();
            f.grid.Draw(gridCanvas, {0, 0, 990, 87});
            EXPECT_FALSE(canvas.Ops().empty());
        }
    }
}

// Mask 2 loads condition two alone; condition one's record, with its selected line and its
// sub-value arrays, must come through unchanged.
TEST(GraphDisplayLoad, LoadingConditionTwoAloneKeepsConditionOne) {
    testsupport::CTempDir data;
    CDisplayFixture f(TermType::Day, 2);
    f.cond[0].nGraphType = logdata::GraphType::Line;
    f.cond[0].nDataKind = logdata::DataKind::Count;
    f.display.SetGraphDefs(0, f.cond[0], Data(24, 2));
    f.display.SelectLine(0, 1);
    const stGRAPHDEF before = f.area.GetGraph(0);

    CScriptedProgress progress;
    ASSERT_EQ(f.display.LoadGraphData(2, Settings(data.Path()), progress), 1);
    EXPECT_EQ(progress.nRange, 100);  // one condition of a day
    const stGRAPHDEF& after = f.area.GetGraph(0);
    EXPECT_EQ(after.nSelect, 1);
    EXPECT_EQ(after.nSubCount, before.nSubCount);
    EXPECT_EQ(after.pdSubValue[1], before.pdSubValue[1]);
    EXPECT_EQ(after.pdSubValue[1][3], 4.0);
    EXPECT_EQ(f.area.GetGraph(1).nEnable, 1);
    EXPECT_EQ(f.area.GetGraph(1).nScalePos, 1);  // power beside count: a scale of its own

    // An empty mask loads nothing and keeps the view.
    f.area.m_nStartSlot = 12;
    // Mask 0 still returns 1 but leaves the scrolled start slot and the shown slot count as they
    // were.
    ASSERT_EQ(f.display.LoadGraphData(0, Settings(data.Path()), progress), 1);
    EXPECT_EQ(f.area.m_nStartSlot, 12);
    EXPECT_EQ(f.area.m_nDispSlots, 24);
}

// A load requested while another is running returns 0 at once and opens no second view.
TEST(GraphDisplayLoad, ASecondLoadWhileBusyIsIgnored) {
    testsupport::CTempDir data;
    CDisplayFixture f(TermType::Day);
    // A progress view that asks for another load from inside the first, as a second click on
    // "Next" would while the loader lets window messages through.
    class CReentrant : public CScriptedProgress {
    public:
        CGraphDisplay* pDisplay = nullptr;
        std::string strData;
        int nInner = -1;
        void Step(int n) override {
            CScriptedProgress::Step(n);
            // Only the first Step starts an inner load, so the outer load is not recursed into
            // again.
            if (nInner < 0) {
                CScriptedProgress inner;
                nInner = pDisplay->LoadGraphData(1, Settings(strData), inner);
            }
        }
    } progress;
    progress.pDisplay = &f.display;
    progress.strData = data.Path();
    ASSERT_EQ(f.display.LoadGraphData(1, Settings(data.Path()), progress), 1);
    EXPECT_EQ(progress.nInner, 0);
    EXPECT_EQ(progress.nOpened, 1);
    EXPECT_FALSE(f.display.IsBusy());
}

// The display side over the real loader, on a generated data folder.
TEST(GraphDisplayLoad, GeneratedSampleDayShowsWhatTheLoaderRead) {
    testsupport::CTempDir data;
    const testsupport::stRUNRESULT sample =
        testsupport::WriteSampleLogs(data / "Log", {"--days", "2", "--end", "2024-05-02", "--seed", "1"});
    ASSERT_EQ(sample.nStatus, 0) << sample.strErr;

    CDisplayFixture f(TermType::Day);
    // A day condition on 1 May, one of the generated days.
    f.cond[0] = testsupport::Condition(2024, 5, 1, {12, 13});  // hourly
    CScriptedProgress progress;
    auto settings = Settings(data.Path() + "/Log");
    // "now" is 3 May, after both generated days.
    settings.now = platform::LocalTime{2024, 5, 3, 12, 0, 0, 5};
    ASSERT_EQ(f.display.LoadGraphData(1, settings, progress), 1);
    EXPECT_EQ(progress.nSteps, 100);  // one step per number 00..99

    const stGRAPHDEF& def = f.area.GetGraph(0);
    double dSum = 0, dMax = 0;
    int nValid = 0;
    for (int k = 0; k < 24; ++k) {
        if (!def.pbValid[k]) continue;
        ++nValid;
        dSum += def.pdValue[k];
        dMax = std::max(dMax, def.pdValue[k]);
    }
    ASSERT_GT(nValid, 0);
    // Total() must match the sum of the valid shown slots within rounding.
    EXPECT_NEAR(f.display.Total(0), dSum, 0.005);
    // The scale covers the largest value with at most two significant digits of headroom.
    EXPECT_GE(def.dRange, dMax);
    // Upper bound from the comment above: the range stays within about 20 percent of the largest
    // value.
    EXPECT_LT(def.dRange, dMax * 1.2 + 0.1);
    EXPECT_EQ(def.dMin, 0.0);

    // The grid shows the same values with two decimals.
    f.grid.OnPaint();
    CRecordingCanvas canvas;
    f.grid.Draw(canvas, {0, 0, 990, 87});
    char buf[32];
    // Every valid slot's value must appear in the grid formatted with two decimals.
    for (int k = 0; k < 24; ++k) {
        if (!def.pbValid[k]) continue;
        std::snprintf(buf, sizeof buf, "%.2f", def.pdValue[k]);
        EXPECT_NE(canvas.FindText(buf), nullptr) << k;
    }
}

// The bar marked as the peak demand's: its window's slot in a day graph, its day in a month graph,
// its month in a year graph, and none for a peak outside the shown period.
TEST(PeakMarkSlotTest, TheSlotOfThePeakInEachPeriod) {
    struct stCASE {
        TermType eTerm;
        logdata::IntervalKind eInterval;
        std::int32_t nPeakDate;
        int nStartMin;
        bool bFound;
        int nSlot;
    };
    // Expected slots: in a day view the slot is the peak's start minute divided by the interval,
    // e.g. 13:30 gives 13 hourly and 27 half-hourly, 23:45 gives 95 at quarter hours; in a month
    // view the day minus one; in a year view the month minus one. A peak outside the shown period,
    // or with bFound false, gives -1.
    const stCASE cases[] = {
        {TermType::Day, logdata::IntervalKind::Min60, 20240502, 13 * 60 + 30, true, 13},
        {TermType::Day, logdata::IntervalKind::Min30, 20240502, 13 * 60 + 30, true, 27},
        {TermType::Day, logdata::IntervalKind::Min15, 20240502, 23 * 60 + 45, true, 95},
        {TermType::Day, logdata::IntervalKind::Min60, 20240501, 13 * 60, true, -1},  // another day
        {TermType::Day, logdata::IntervalKind::Min60, 20240502, 0, false, -1},       // no reading
        {TermType::Month, logdata::IntervalKind::Min60, 20240501, 0, true, 0},
        {TermType::Month, logdata::IntervalKind::Min60, 20240531, 12 * 60, true, 30},
        {TermType::Month, logdata::IntervalKind::Min60, 20240601, 0, true, -1},  // the next month
        {TermType::Month, logdata::IntervalKind::Min60, 20230502, 0, true, -1},  // the same month a year before
        {TermType::Year, logdata::IntervalKind::Min60, 20240101, 0, true, 0},
        {TermType::Year, logdata::IntervalKind::Min60, 20241231, 23 * 60, true, 11},
        {TermType::Year, logdata::IntervalKind::Min60, 20250101, 0, true, -1},
        {TermType::Year, logdata::IntervalKind::Min60, 20240815, 0, false, -1},
    };
    for (const stCASE& c : cases) {
        logdata::stGRAPHCOND cond;
        // Every case views 2 May 2024, so the day, month and year periods differ only by the term.
        cond.nYear = 2024;
        cond.nMonth = 5;
        cond.nDay = 2;
        cond.nIntervalKind = c.eInterval;
        logdata::stPEAKDEMAND peak;
        peak.bFound = c.bFound;
        peak.nDate = c.nPeakDate;
        peak.nStartMin = c.nStartMin;
        EXPECT_EQ(PeakMarkSlot(c.eTerm, cond, peak), c.nSlot) << logdata::Code(c.eTerm) << " " << c.nPeakDate;
    }
}
