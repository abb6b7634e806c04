/*
 * Builds the graph controls for one loaded condition. The constructor gives the area and the grid
 * the same graph definition, hands the display a pointer to the object's own copy of the
 * condition, and then shows the data. SetView narrows the visible slots, and Scale reads back the
 * first graph's axis.
 */
#include "graph/SingleGraph.h"

#include "graph/GraphText.h"

namespace graph {

CSingleGraph::CSingleGraph(const logdata::stGRAPHCOND& cond, TermType eTermType, const logdata::stCONDDATA& data)
    : m_area(eTermType, 0.92, 0.85), m_grid(eTermType, 0.9999, 0.9999), m_display(m_area, m_grid), m_cond(cond) {
    stGRAPHDEF def;
    def.crColor = GRAPH_COLOR_COND1;
    def.strUnit = GraphString(IDS_UNIT_KWH);
    def.strName = FormatIntSafe(GraphString(IDS_COND_NAME), 1, "Cond%d");
    m_area.AddGraph(&def);
    m_grid.AddGraph(&def);
    m_display.SetConditions(eTermType, &m_cond, nullptr);
    m_display.ShowLoadedData(1, &data, nullptr);
}

void CSingleGraph::SetView(int nStartSlot, int nDispSlots) {
    // Only day graphs have slots to narrow; a zero or negative count leaves the view as it is.
    if (m_area.m_nTermType != TermType::Day || nDispSlots <= 0) return;
    m_area.m_nStartSlot = m_grid.m_nStartSlot = nStartSlot;
    m_area.m_nDispSlots = m_grid.m_nDispSlots = nDispSlots;
}

logdata::stAXISSCALE CSingleGraph::Scale() const {
    logdata::stAXISSCALE scale;
    if (m_area.GetCount() > 0) {
        scale.dRange = m_area.GetGraph(0).dRange;
        scale.dMin = m_area.GetGraph(0).dMin;
    }
    return scale;
}

}  // namespace graph
