#pragma once
#include <functional>
#include <string>
#include <vector>

#include "graph/Canvas.h"
#include "graph/GraphDef.h"
#include "graph/GraphSeries.h"

namespace graph {

// The graph of the graph dialog: one or two series on a common axis of time slots, each as bars
// or lines, with a value scale, slot labels and an axis caption. It only draws; a Qt view
// (qt/CanvasView.h) attaches it to a widget, and the image renderer draws it into a picture.
class CGraphArea_Bar : public CGraphSeries {
public:
    CGraphArea_Bar(TermType eTermType, double dRateX, double dRateY);

    // Replaces the series at the index; with bRedraw the view is repainted at once.
    bool SetGraph(int nIndex, const stGRAPHDEF& def, bool bRedraw);
    // Widens dMax/dMin by the valid values of a series (or of one of its lines) over the visible slots.
    void GetMinMax(int nGraph, double& dMax, double& dMin, int nLine) const;
    // Value axis of every series after a load; the data kind of each condition.
    void CalcGraphScale(const std::vector<DataKind>& arrDataKind);

    stGRAPHDEF& GraphAt(int nIndex) { return m_arrGraph.at(static_cast<size_t>(nIndex)); }

    // Paint handling. The first paint marks a new client rectangle pending; a pending rectangle
    // is taken from the item rectangle of the next draw. MarkNewRect() is called after the
    // control has been moved or resized.
    void OnPaint() {
        if (!m_bPainted) m_bPainted = m_bNewRect = true;
    }
    void MarkNewRect() { m_bNewRect = true; }
    bool IsNewRectPending() const { return m_bNewRect; }
    void Draw(CCanvas& canvas, const stRECT& rcItem);

    // Pure geometry, for the drawing and for tests.
    static stRECT CalcPlotRect(const stRECT& rcClient, double dRateX, double dRateY, int nOffsetX, int nOffsetY);
    // Slot columns and the narrowed (or widened) plot; updates m_nSlots like the frame drawing.
    struct stLAYOUT {
        stRECT rcPlot;
        int nSlots = 0;
        int nSlotWidth = 0;
    };
    stLAYOUT CalcLayout();
    // The bar width ratio of the current view.
    double BarRatio() const;

    const stRECT& ClientRect() const { return m_rcClient; }
    const stRECT& PlotRect() const { return m_rcGraph; }
    void SetClientRect(const stRECT& rc);

    // Repaint request of SetGraph(..., true); set by the view that shows the control.
    std::function<void()> m_fnRedraw;

    // Written directly by the graph dialog, which then repaints the control.
    COLORREF m_crBack = RGB(255, 255, 255);
    int m_nSlots;
    int m_nDivY = 4;
    int m_nOffsetX = 12;
    int m_nOffsetY = 0;

private:
    void DrawFrame(CCanvas& canvas, const stLAYOUT& layout);
    void DrawScaleY(CCanvas& canvas, const stLAYOUT& layout);
    void DrawScaleX(CCanvas& canvas, const stLAYOUT& layout);
    void DrawGraph(CCanvas& canvas, const stLAYOUT& layout);
    // The mark of stGRAPHDEF::nMarkSlot above a bar whose top is at yTop, centred on x.
    void DrawMark(CCanvas& canvas, int x, int yTop, const stRECT& rcPlot);
    void DrawLine(CCanvas& canvas, const stLAYOUT& layout, const stGRAPHDEF& def, int nIndex, int nBars,
                  const double* pdValue, const std::uint8_t* pbValid, COLORREF cr, bool bHighlight);
    // First and one-past-last slot of a series drawn and scaled.
    void VisibleSlots(const stGRAPHDEF& def, int& nFirst, int& nEnd) const;

    stRECT m_rcClient;
    stRECT m_rcGraph;
    bool m_bPainted = false;
    bool m_bNewRect = false;
};

}  // namespace graph
