#pragma once
#include <string>
#include <vector>

#include "graph/Canvas.h"
#include "graph/GraphDef.h"
#include "graph/GraphSeries.h"

namespace graph {

// The table of values under the graph: one row per series with the value of every slot, under a
// header row of slot labels, split into stacked blocks. Draws onto a CCanvas like the graph area.
class CDataGrid : public CGraphSeries {
public:
    CDataGrid(TermType eTermType, double dRateX, double dRateY);

    bool SetGraph(int nIndex, const stGRAPHDEF& def) { return ReplaceGraph(nIndex, def); }

    // The rectangles are taken once, at the first draw after the first paint.
    void OnPaint();
    void Draw(CCanvas& canvas, const stRECT& rcItem);

    // The shape of the table for the current records and view (also what Draw uses).
    struct stSHAPE {
        bool bDrawn = false;  // false: a whole day of bars, the control stays empty
        int nColumns = 0;
        int nBlocks = 0;
        int nRows = 0;
        int nCells = 0;
        int nSlotsLaid = 0;  // S: slots laid out
        double dLimit = 0;   // T: values outside [-T, T] show "---"
    };
    stSHAPE CalcShape() const;
    // Text of the header cell j (0 = title) of block b, and of the value cell for series i.
    std::string HeaderText(const stSHAPE& shape, int nSlot, bool bTitle) const;
    std::string TitleText(int nGraph) const;
    std::string CellText(const stSHAPE& shape, int nGraph, int nSlot) const;

    const stRECT& ClientRect() const { return m_rcClient; }
    const stRECT& TableRect() const { return m_rcGraph; }

    // Written directly by the graph dialog.
    COLORREF m_crBack = RGB(240, 240, 240);  // the face colour of buttons
    int m_nColumns;
    int m_nBlocks = 0;
    int m_nRows = 0;
    int m_nCells = 0;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;

private:
    void DrawGrid(CCanvas& canvas);
    // The line shown for a series: its own arrays, or those of its selected line; false when none.
    bool ShownArrays(const stGRAPHDEF& def, const double*& pdValue, const std::uint8_t*& pbValid) const;

    stRECT m_rcClient;
    stRECT m_rcGraph;
    bool m_bFirstPaint = false;
    bool m_bNewRect = false;
};

}  // namespace graph
