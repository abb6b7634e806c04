/*
 * Keeps the list of series shared by the graph area and the data grid. It adds copies up to
 * m_nMaxGraph, replaces them by index, and sets the highlighted line of multi-line series.
 */
#include "graph/GraphSeries.h"

#include <new>

namespace graph {

int CGraphSeries::AddGraph(const stGRAPHDEF* pDef) {
    if (pDef == nullptr) return 0;
    // A full list returns -1 without calling m_fnLackOfMemory.
    if (static_cast<int>(m_arrGraph.size()) >= m_nMaxGraph) return -1;
    try {
        m_arrGraph.push_back(*pDef);
    } catch (const std::bad_alloc&) {
        if (m_fnLackOfMemory) m_fnLackOfMemory("System error [Lack of memory]");
        return -1;
    }
    return static_cast<int>(m_arrGraph.size()) - 1;
}

bool CGraphSeries::ReplaceGraph(int nIndex, const stGRAPHDEF& def) {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_arrGraph.size())) return false;
    m_arrGraph[static_cast<size_t>(nIndex)] = def;
    return true;
}

void CGraphSeries::SetSelect(int nGraph, int nLine, const std::string& strLabel) {
    if (nGraph < 0 || nGraph >= static_cast<int>(m_arrGraph.size())) return;
    stGRAPHDEF& def = m_arrGraph[static_cast<size_t>(nGraph)];
    // A series without per-line values keeps its highlight fields untouched.
    if (def.bMulti != 1) return;
    def.nSelect = (nLine < 0 || nLine >= def.nSubCount) ? -1 : nLine;
    def.strSelect = strLabel;
}

}  // namespace graph
