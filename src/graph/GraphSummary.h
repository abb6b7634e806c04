#pragma once
#include <string>
#include <vector>

#include "graph/DataGrid.h"
#include "graph/GraphArea_Bar.h"

namespace graph {

// What the graph window shows, as words for assistive tools: the data grid as a table and the
// highest value the graph area draws. Plain functions over the same records and texts the
// drawing uses, so a screen reader reads what the eye sees.

// The data grid as a table: one row per series the grid lists, one column per slot it lists.
struct stGRIDTABLE {
    std::string strCorner;                           // the title cell ("Hour", "Day", "Month")
    std::vector<std::string> arrColumns;             // slot labels
    std::vector<std::string> arrRows;                // series titles (legend label of a line graph)
    std::vector<std::vector<std::string>> arrCells;  // [row][column]: the cell texts, "---" without a value
};
stGRIDTABLE GridTable(const CDataGrid& grid);

// The highest value of the slots the graph area shows (the visible part of a day), over every
// series and, for a line graph, every line. bFound false when no slot has a value.
struct stGRAPHPEAK {
    bool bFound = false;
    int nGraph = -1;
    int nLine = -1;  // -1: the series' own values
    int nSlot = -1;  // index into the series' slots
    double dValue = 0;
};
stGRAPHPEAK GraphPeak(const CGraphArea_Bar& area);

// The label of the peak's slot and its value as the grid writes them ("10:00", "12.34").
std::string PeakSlotText(const CGraphArea_Bar& area, const stGRAPHPEAK& peak);
std::string PeakValueText(const CGraphArea_Bar& area, const stGRAPHPEAK& peak);

}  // namespace graph
