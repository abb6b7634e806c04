// What the graph window tells assistive tools, without Qt: the data grid as a table (the rows and
// columns the grid draws, nothing else) and the highest value of the part of the graph shown.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GraphTestData.h"
#include "graph/GraphSummary.h"

using namespace graph;

namespace {

// A day of 96 quarter hours whose slot k holds k / 4 (06:00 holds 6.00).
CTestSeries QuarterHours() {
    std::vector<double> v;
    for (int k = 0; k < 96; ++k) v.push_back(k / 4.0);
    return CTestSeries::Bars(96, v);
}

TEST(GridTableTest, ListsTheSlotsOfTheViewAndTheRowsTheGridDraws) {
    CTestSeries bars = QuarterHours();
    CTestSeries empty = CTestSeries::Bars(0, {});
    empty.def.strName = "Cond2";
    CDataGrid grid(TermType::Day, 0.9999, 0.9999);
    grid.m_nInterval = 15;
    grid.m_nMaxGraph = 2;
    const stGRAPHDEF defBars = bars.Def();
    const stGRAPHDEF defEmpty = empty.Def();
    grid.AddGraph(&defBars);
    grid.AddGraph(&defEmpty);

    // The view "6 - 12": 24 quarter hours from 06:00; the series without slots is no row.
    grid.m_nStartSlot = 24;
    grid.m_nDispSlots = 24;
    stGRIDTABLE table = GridTable(grid);
    EXPECT_EQ(table.strCorner, "Hour");
    ASSERT_EQ(table.arrColumns.size(), 24u);
    EXPECT_EQ(table.arrColumns.front(), "06:00");
    EXPECT_EQ(table.arrColumns[1], "06:15");
    EXPECT_EQ(table.arrColumns.back(), "11:45");
    ASSERT_EQ(table.arrRows.size(), 1u);
    EXPECT_EQ(table.arrRows[0], "kWh(Cond1)");
    EXPECT_EQ(table.arrCells[0].front(), "6.00");
    EXPECT_EQ(table.arrCells[0].back(), "11.75");

    // The whole day of bars: the grid stays empty, and so does the table.
    grid.m_nStartSlot = 0;
    grid.m_nDispSlots = 96;
    table = GridTable(grid);
    EXPECT_TRUE(table.arrColumns.empty());
    EXPECT_TRUE(table.arrRows.empty());
}

TEST(GridTableTest, AWholeDayOfLinesIsListedByTheHourWithTheHighlightedLine) {
    CTestSeries lines = CTestSeries::Bars(96, {});
    std::vector<double> first, second;
    for (int k = 0; k < 96; ++k) {
        first.push_back(k);
        second.push_back(1000 + k);
    }
    lines.AddLine(first);
    lines.AddLine(second, {8});
    lines.def.strUnit = "";
    lines.def.strKind = "Count";
    CDataGrid grid(TermType::Day, 0.9999, 0.9999);
    grid.m_nInterval = 15;
    grid.m_nDispSlots = 96;
    const stGRAPHDEF def = lines.Def();
    grid.AddGraph(&def);

    // No line highlighted: a row without title or values, as the grid draws it.
    stGRIDTABLE table = GridTable(grid);
    ASSERT_EQ(table.arrColumns.size(), 24u);
    EXPECT_EQ(table.arrColumns[2], "02:00");
    ASSERT_EQ(table.arrRows.size(), 1u);
    EXPECT_EQ(table.arrRows[0], "");
    EXPECT_EQ(table.arrCells[0][2], "");

    // Line 2 highlighted: hour h is its slot 4h; slot 8 (02:00) has no value.
    grid.SetSelect(0, 1, "02-0-1");
    table = GridTable(grid);
    EXPECT_EQ(table.arrRows[0], "02-0-1");
    EXPECT_EQ(table.arrCells[0][1], "1004");
    EXPECT_EQ(table.arrCells[0][2], "---");
}

TEST(GraphPeakTest, TheHighestValueOfThePartShown) {
    CTestSeries bars = QuarterHours();
    bars.values[90] = 500;  // outside the view
    bars.values[40] = 99;   // inside, but not valid
    bars.valid[40] = 0;
    bars.values[41] = std::numeric_limits<double>::quiet_NaN();
    CGraphArea_Bar area(TermType::Day, 0.92, 0.85);
    area.m_nInterval = 15;
    const stGRAPHDEF def = bars.Def();
    area.AddGraph(&def);

    area.m_nStartSlot = 24;
    area.m_nDispSlots = 24;
    stGRAPHPEAK peak = GraphPeak(area);
    ASSERT_TRUE(peak.bFound);
    EXPECT_EQ(peak.nSlot, 47);
    EXPECT_EQ(PeakSlotText(area, peak), "11:45");
    EXPECT_EQ(PeakValueText(area, peak), "11.75");

    area.m_nStartSlot = 0;
    area.m_nDispSlots = 96;
    peak = GraphPeak(area);
    EXPECT_EQ(peak.nSlot, 90);
    EXPECT_EQ(PeakValueText(area, peak), "500.00");
    // Equal values: the first slot.
    for (double& v : bars.values) v = 2;
    peak = GraphPeak(area);
    EXPECT_EQ(peak.nSlot, 0);
}

TEST(GraphPeakTest, LinesAreSearchedOneByOneAndNoValueIsNoPeak) {
    CTestSeries lines = CTestSeries::Bars(24, {});
    lines.AddLine({1, 2, 3});
    lines.AddLine({0, 7, 1}, {1});
    lines.AddLine({0, 0, 4});
    CGraphArea_Bar area(TermType::Day, 0.92, 0.85);
    area.m_nInterval = 60;
    area.m_nDispSlots = 24;
    const stGRAPHDEF def = lines.Def();
    area.AddGraph(&def);
    const stGRAPHPEAK peak = GraphPeak(area);
    ASSERT_TRUE(peak.bFound);
    EXPECT_EQ(peak.nLine, 2);
    EXPECT_EQ(peak.nSlot, 2);
    EXPECT_EQ(PeakSlotText(area, peak), "02:00");

    CTestSeries none = CTestSeries::Bars(24, {});
    CGraphArea_Bar empty(TermType::Month, 0.92, 0.85);
    const stGRAPHDEF defNone = none.Def();
    empty.AddGraph(&defNone);
    EXPECT_FALSE(GraphPeak(empty).bFound);
    EXPECT_EQ(PeakSlotText(empty, GraphPeak(empty)), "");
}

}  // namespace
