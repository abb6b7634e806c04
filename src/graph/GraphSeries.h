#pragma once
#include <functional>
#include <string>
#include <vector>

#include "graph/GraphDef.h"

namespace graph {

// What the graph area and the data grid both keep: the series they show (index 0 = condition 1)
// and the slots of the view, which the graph dialog writes to both alike.
class CGraphSeries {
public:
    // Appends a copy of *pDef unless m_nMaxGraph series are already held. The new index; 0 without
    // a record; -1 when the list is full or memory runs out, in which case m_fnLackOfMemory (when
    // set) is handed "System error [Lack of memory]" to show.
    int AddGraph(const stGRAPHDEF* pDef);
    // Highlights line nLine of a multi-line series (-1 when nLine is negative or not below
    // nSubCount) with its legend label, without repainting; a series without lines or an index
    // outside the list is left alone.
    void SetSelect(int nGraph, int nLine, const std::string& strLabel);

    int GetCount() const { return static_cast<int>(m_arrGraph.size()); }
    const stGRAPHDEF& GetGraph(int nIndex) const { return m_arrGraph.at(static_cast<size_t>(nIndex)); }

    // Shown when memory runs out while adding a series (the window shows it in a message box
    // with an OK button); AddGraph then returns -1.
    std::function<void(const std::string&)> m_fnLackOfMemory;

    // Written directly by the graph dialog.
    TermType m_nTermType;
    int m_nStartSlot = 0;
    int m_nDispSlots = 0;
    int m_nInterval = 1;
    int m_nMaxGraph = 2;
    double m_dRateX;
    double m_dRateY;
    float m_fFontSize = 10;
    std::string m_strFontName = "MS UI Gothic";

protected:
    CGraphSeries(TermType eTermType, double dRateX, double dRateY)
        : m_nTermType(eTermType), m_dRateX(dRateX), m_dRateY(dRateY) {}

    // Replaces the series at the index with a copy; false (nothing changed) for an index outside the list.
    bool ReplaceGraph(int nIndex, const stGRAPHDEF& def);

    std::vector<stGRAPHDEF> m_arrGraph;
};

}  // namespace graph
