#pragma once
#include "graph/DataGrid.h"
#include "graph/GraphArea_Bar.h"
#include "graph/GraphDisplay.h"
#include "logdata/GraphCond.h"
#include "logdata/GraphLoader.h"
#include "logdata/GraphScale.h"

namespace graph {

// The graph controls of one loaded condition as the graph window shows them right after a load:
// the window's fresh record (colour of condition 1, unit "kWh", name "Cond1") in a graph area and
// a data grid, filled from the loaded data, viewed whole and scaled. The picture of the
// command-line tool and the scale it writes both come from here, so they can never disagree with
// each other or with the window.
class CSingleGraph {
public:
    CSingleGraph(const logdata::stGRAPHCOND& cond, TermType eTermType, const logdata::stCONDDATA& data);
    CSingleGraph(const CSingleGraph&) = delete;
    CSingleGraph& operator=(const CSingleGraph&) = delete;

    // Shows part of a day, as a time-range button does (the scale stays that of the whole day).
    void SetView(int nStartSlot, int nDispSlots);

    // The value axis of the condition after the load.
    logdata::stAXISSCALE Scale() const;

    CGraphArea_Bar m_area;
    CDataGrid m_grid;
    CGraphDisplay m_display;

private:
    logdata::stGRAPHCOND m_cond;  // the display keeps a pointer to it
};

}  // namespace graph
