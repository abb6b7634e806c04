/*
 * Draws one or two series as bars or lines over a plot of time slots. Draw recomputes the plot
 * rectangle on every call. CalcLayout fixes the slot count and width, then the frame, value scale,
 * slot scale and graph are painted on it in that order. DrawGraph skips any series that lacks a
 * finite positive dRange and a finite dMin, which CalcGraphScale produces. Values become y
 * positions through ValueToY, clamped to the plot. Drawing and GetMinMax both take their slot
 * ranges from logdata::VisibleSlots.
 */
#include "graph/GraphArea_Bar.h"

#include <algorithm>
#include <cmath>

#include "graph/GraphText.h"
#include "logdata/GraphScale.h"

namespace graph {

namespace {

// Truncation of a drawing coordinate that can never overflow an int, whatever the value.
int TruncCoord(double d) {
    // Out-of-range and NaN values are handled before the cast, since converting such a double to
    // int is undefined.
    if (std::isnan(d)) return 0;
    if (d > 1e9) return 1000000000;
    if (d < -1e9) return -1000000000;
    return static_cast<int>(d);
}

// Where a value lies on the plot, clamped to its edges.
enum class Edge { None, Top, Bottom };
struct stYPOS {
    int y;
    Edge eEdge;
};

// y is measured up from the bottom at dPerUnit pixels per unit. For example, with a height of 200,
// dRange 100 and dMin 0, a value of 25 lies 50 pixels above the bottom. The negated test also
// sends NaN to the top, and eEdge records the clamping for DrawLine.
stYPOS ValueToY(double dValue, double dMin, double dPerUnit, const stRECT& rcPlot) {
    double dY = rcPlot.bottom - std::trunc((dValue - dMin) * dPerUnit);
    if (!(dY >= rcPlot.top)) return {rcPlot.top, Edge::Top};  // also +inf values
    if (dY > rcPlot.bottom) return {rcPlot.bottom, Edge::Bottom};
    return {static_cast<int>(dY), Edge::None};
}

bool HasUsableScale(const stGRAPHDEF& def) {
    // This check keeps the division by dRange in the drawing finite and positive.
    return std::isfinite(def.dRange) && def.dRange > 0 && std::isfinite(def.dMin);
}

}  // namespace

CGraphArea_Bar::CGraphArea_Bar(TermType eTermType, double dRateX, double dRateY)
    : CGraphSeries(eTermType, dRateX, dRateY), m_nSlots(DefaultSlotCount(eTermType)) {}

bool CGraphArea_Bar::SetGraph(int nIndex, const stGRAPHDEF& def, bool bRedraw) {
    if (!ReplaceGraph(nIndex, def)) return false;
    // Without a redraw callback, the series is replaced silently.
    if (bRedraw && m_fnRedraw) m_fnRedraw();
    return true;
}

void CGraphArea_Bar::GetMinMax(int nGraph, double& dMax, double& dMin, int nLine) const {
    if (nGraph < 0 || nGraph >= static_cast<int>(m_arrGraph.size())) return;
    const stGRAPHDEF& def = m_arrGraph[static_cast<size_t>(nGraph)];
    // Calls with a bad index, or for a disabled series or one without values, leave dMax and dMin
    // untouched.
    if (def.nEnable != 1 || def.pdValue == nullptr) return;
    const double* pdValue = def.pdValue;
    const std::uint8_t* pbValid = def.pbValid;
    // nLine picks a sub-line only within both nSubCount and GRAPH_MAX_LINES; otherwise the series'
    // own arrays are used.
    if (def.nSubCount > 0 && nLine >= 0 && nLine < std::min(def.nSubCount, GRAPH_MAX_LINES)) {
        pdValue = def.pdSubValue[nLine];
        pbValid = def.pbSubValid[nLine];
    }
    int nFirst = 0, nEnd = 0;
    VisibleSlots(def, nFirst, nEnd);
    logdata::GetMinMax(pdValue, pbValid, nFirst, nEnd - nFirst, dMax, dMin);
}

void CGraphArea_Bar::CalcGraphScale(const std::vector<DataKind>& arrDataKind) {
    // Only the first two series are scaled.
    const int nSeries = std::min(static_cast<int>(m_arrGraph.size()), 2);
    if (nSeries <= 0) return;
    logdata::stSCALESERIES series[2];
    for (int i = 0; i < nSeries; ++i) {
        const stGRAPHDEF& def = m_arrGraph[static_cast<size_t>(i)];
        auto& s = series[i];
        s.nEnable = def.nEnable;
        s.nCount = def.nCount;
        s.nGraphType = def.nGraphType;
        // A series without a data kind is scaled as Power.
        s.nDataKind = i < static_cast<int>(arrDataKind.size()) ? arrDataKind[static_cast<size_t>(i)] : DataKind::Power;
        s.pdValue = def.pdValue;
        s.pbValid = def.pbValid;
        // The clamp limits logdata to GRAPH_MAX_LINES sub-line pointers.
        s.nSubCount = std::clamp(def.nSubCount, 0, GRAPH_MAX_LINES);
        s.ppdSubValue = def.pdSubValue;
        s.ppbSubValid = def.pbSubValid;
        s.dRange = def.dRange;
        s.dMin = def.dMin;
    }
    logdata::CalcGraphScale(series, nSeries, m_nTermType, m_nStartSlot, m_nDispSlots, m_nDivY);
    // Only the range and the minimum are copied back.
    for (int i = 0; i < nSeries; ++i) {
        m_arrGraph[static_cast<size_t>(i)].dRange = series[i].dRange;
        m_arrGraph[static_cast<size_t>(i)].dMin = series[i].dMin;
    }
}

stRECT CGraphArea_Bar::CalcPlotRect(const stRECT& rcClient, double dRateX, double dRateY, int nOffsetX, int nOffsetY) {
    const double dW = rcClient.Width();
    const double dH = rcClient.Height();
    stRECT rc;
    // The plot takes the fraction dRateX of the width and dRateY of the height, centred, then
    // shifted by the offsets. For example, a client from 0 to 1000 with dRateX 0.8 gives 100 to
    // 900, or 112 to 912 with the default offset of 12.
    rc.left = TruncCoord(rcClient.left + dW * (1 - dRateX) / 2) + nOffsetX;
    rc.right = TruncCoord(rcClient.left + dW * (1 - (1 - dRateX) / 2)) + nOffsetX;
    rc.top = TruncCoord(rcClient.top + dH * (1 - dRateY) / 2) + nOffsetY;
    rc.bottom = TruncCoord(rcClient.top + dH * (1 - (1 - dRateY) / 2)) + nOffsetY;
    return rc;
}

void CGraphArea_Bar::SetClientRect(const stRECT& rc) {
    m_rcClient = rc;
    m_rcGraph = CalcPlotRect(m_rcClient, m_dRateX, m_dRateY, m_nOffsetX, m_nOffsetY);
}

double CGraphArea_Bar::BarRatio() const {
    // Views of 48 and 96 slots use wider bars relative to the slot.
    if (m_nDispSlots == 48) return 0.7;
    if (m_nDispSlots == 96) return 0.8;
    return 0.6;
}

CGraphArea_Bar::stLAYOUT CGraphArea_Bar::CalcLayout() {
    int nColumns = 0;
    if (m_nTermType == TermType::Day) {
        nColumns = m_nDispSlots;
    } else {
        for (const auto& def : m_arrGraph) nColumns = std::max(nColumns, def.nCount);
    }
    // A count of zero keeps the previous m_nSlots, and the term default is used when that is zero
    // too.
    if (nColumns > 0) m_nSlots = std::min(nColumns, GRAPH_MAX_SLOTS);
    if (m_nSlots <= 0) m_nSlots = DefaultSlotCount(m_nTermType);

    stLAYOUT layout;
    layout.rcPlot = m_rcGraph;
    layout.nSlots = m_nSlots;
    const int nWidth = std::max(0, m_rcGraph.Width());
    int w = nWidth / m_nSlots;
    // w is rounded up when the width does not divide evenly and left + (w + 1) * slots stays below
    // the client right minus left. For example, 800 / 24 gives 33, and 34 would make the plot 816
    // wide.
    if (nWidth % m_nSlots != 0 && static_cast<long long>(m_rcGraph.left) + static_cast<long long>(w + 1) * m_nSlots <
                                      static_cast<long long>(m_rcClient.right) - m_rcGraph.left) {
        ++w;
    }
    layout.nSlotWidth = w;
    // The right edge becomes exactly slots * w, so the plot may end narrower or wider than
    // m_rcGraph.
    layout.rcPlot.right = m_rcGraph.left + m_nSlots * w;
    return layout;
}

void CGraphArea_Bar::Draw(CCanvas& canvas, const stRECT& rcItem) {
    if (m_bNewRect) {
        m_bNewRect = false;
        m_rcClient = rcItem;
    }
    // The plot is rebuilt on every draw, so changes to the offsets or ratios show at the next
    // paint; the client rectangle changes only when one is pending.
    m_rcGraph = CalcPlotRect(m_rcClient, m_dRateX, m_dRateY, m_nOffsetX, m_nOffsetY);
    canvas.FillRect(m_rcClient, m_crBack);
    stLAYOUT layout = CalcLayout();
    DrawFrame(canvas, layout);
    DrawScaleY(canvas, layout);
    DrawScaleX(canvas, layout);
    DrawGraph(canvas, layout);
}

void CGraphArea_Bar::DrawFrame(CCanvas& canvas, const stLAYOUT& layout) {
    // With no divisions, neither the frame nor the grid lines are drawn, and the division by
    // m_nDivY is avoided.
    if (m_nDivY <= 0) return;
    const stRECT& rc = layout.rcPlot;
    canvas.FrameRect(rc, RGB(0, 0, 0));
    const double dStep = static_cast<double>(rc.Height()) / m_nDivY;
    // The lines at the bottom and the top are left to the outline.
    for (int i = 1; i < m_nDivY; ++i) {
        int y = rc.bottom - TruncCoord(i * dStep);
        canvas.Line(rc.left, y, rc.right, y, RGB(0, 0, 0), true);
    }
}

void CGraphArea_Bar::DrawScaleY(CCanvas& canvas, const stLAYOUT& layout) {
    const stRECT& rc = layout.rcPlot;
    for (const auto& def : m_arrGraph) {
        if (!std::isfinite(def.dRange) || !std::isfinite(def.dMin)) continue;
        // The unit caption shares the labels' exponent h, so the two match.
        const int h = ScaleExponent(def.dRange, def.dMin);
        if (def.nScalePos >= 0 && m_nDivY > 0) {
            std::vector<std::string> labels = ScaleLabels(def.dRange, def.dMin, m_nDivY, h);
            for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
                stSIZE size = canvas.TextExtent(labels[static_cast<size_t>(i)]);
                // Label i is centred on grid line i, counted up from the bottom; nScalePos 0 puts
                // it left of the plot, any other value to the right.
                int y = rc.bottom - TruncCoord(static_cast<double>(i) * rc.Height() / m_nDivY) - size.cy / 2;
                int x = def.nScalePos == 0 ? rc.left - size.cx - 3 : rc.right + 3;
                canvas.Text(x, y, labels[static_cast<size_t>(i)]);
            }
        }
        if (def.nUnitPos >= 0) {
            std::string strCaption = UnitCaption(def.strUnit, h);
            stSIZE size = canvas.TextExtent(strCaption);
            if (def.nUnitPos == 0) {
                // nUnitPos 0 puts the caption at the client's left edge; any other value
                // right-aligns it to the client.
                canvas.Text(1, rc.top - size.cy - size.cy / 2, strCaption);
            } else {
                canvas.Text(m_rcClient.right - size.cx - 1, rc.top - size.cy - 5, strCaption);
            }
        }
    }
}

void CGraphArea_Bar::DrawScaleX(CCanvas& canvas, const stLAYOUT& layout) {
    const stRECT& rc = layout.rcPlot;
    const int w = layout.nSlotWidth;
    int nStep = 1;
    // A day of 48 slots is labelled every second slot, and each label is centred over its nStep
    // slots.
    if (m_nTermType == TermType::Day) nStep = std::max(1, m_nDispSlots / 24);
    for (int k = 0; k < layout.nSlots; ++k) {
        if (k % nStep != 0) continue;
        const std::string strLabel = m_nTermType == TermType::Day
                                         ? DaySlotLabel(m_nStartSlot, m_nInterval, m_nDispSlots, k)
                                         : SlotLabel(m_nTermType, 1, k);
        stSIZE size = canvas.TextExtent(strLabel);
        int x = rc.left + k * w + std::max(0, nStep * w - size.cx) / 2;
        canvas.Text(x, rc.bottom + 3, strLabel);
        // The dividers below the plot run only at labelled slots past the first.
        if (k > 0) canvas.Line(rc.left + k * w, rc.top, rc.left + k * w, rc.bottom + 10, RGB(0, 0, 0), false);
    }

    // Day views of 24 slots or fewer get no caption.
    int nCaption = 0;
    if (m_nTermType == TermType::Month) {
        nCaption = IDS_AXIS_DAY;
    } else if (m_nTermType == TermType::Year) {
        nCaption = IDS_AXIS_MONTH;
    } else if (m_nDispSlots > 24) {
        nCaption = IDS_AXIS_HOUR;
    }
    if (nCaption != 0) {
        std::string strCaption = "[" + GraphString(nCaption) + "]";
        stSIZE size = canvas.TextExtent(strCaption);
        canvas.Text(m_rcClient.right - size.cx, rc.bottom + size.cy, strCaption);
    }
}

void CGraphArea_Bar::VisibleSlots(const stGRAPHDEF& def, int& nFirst, int& nEnd) const {
    int nSlots = 0;
    logdata::VisibleSlots(m_nTermType, m_nStartSlot, m_nDispSlots, def.nCount, nFirst, nSlots);
    nEnd = nFirst + nSlots;
}

void CGraphArea_Bar::DrawGraph(CCanvas& canvas, const stLAYOUT& layout) {
    int nBars = 0;
    for (const auto& def : m_arrGraph) {
        if (def.nGraphType == GraphType::Bar) ++nBars;
    }
    const stRECT& rc = layout.rcPlot;
    const int w = layout.nSlotWidth;
    const double r = BarRatio();
    bool bHighlightLeft = false;

    // Pass 0 draws bars, and pass 1 draws lines with their unselected sub-lines. Pass 2 draws only
    // the selected sub-line, so it lies on top, and runs only if pass 1 met one.
    for (int nPass = 0; nPass < 3; ++nPass) {
        if (nPass == 2 && !bHighlightLeft) break;
        for (int i = 0; i < static_cast<int>(m_arrGraph.size()); ++i) {
            const stGRAPHDEF& def = m_arrGraph[static_cast<size_t>(i)];
            if (def.nEnable != 1 || def.nCount <= 0 || def.pdValue == nullptr || !HasUsableScale(def)) continue;
            const double dPerUnit = rc.Height() / def.dRange;
            int nFirst = 0, nEnd = 0;
            VisibleSlots(def, nFirst, nEnd);
            // Day slots are placed relative to the start slot; other terms start at column 0.
            const int nOrigin = m_nTermType == TermType::Day ? m_nStartSlot : 0;

            if (def.nGraphType == GraphType::Bar) {
                if (nPass != 0) continue;
                // Bars grow from the zero line, clamped to the plot, so negative values hang below
                // it, and zero clamps to the bottom when dMin is above zero.
                const int y0 = ValueToY(0.0, def.dMin, dPerUnit, rc).y;
                for (int nSlot = nFirst; nSlot < nEnd; ++nSlot) {
                    const int j = nSlot - nOrigin;
                    if (j >= layout.nSlots) break;
                    double v = def.pdValue[nSlot];
                    // Invalid or NaN values draw as zero-height bars.
                    if ((def.pbValid != nullptr && def.pbValid[nSlot] == 0) || std::isnan(v)) v = 0.0;
                    const int y = ValueToY(v, def.dMin, dPerUnit, rc).y;
                    int F = rc.left + j * w;
                    int E = F + w;
                    if (nBars > 1) {
                        // With several bars, each slot is split into nBars sub-columns, offset by
                        // the series index i.
                        F = rc.left + j * w + i * (w / nBars);
                        E = F + w / nBars;
                    }
                    stRECT bar;
                    // The bar keeps ratio r of its column, centred. For example, w = 30 and r =
                    // 0.6 gives 6 to 24.
                    bar.left = TruncCoord(F + (E - F) * (1 - r) / 2);
                    bar.right = TruncCoord(F + (E - F) * (1 - (1 - r) / 2));
                    bar.top = std::min(y, y0);
                    bar.bottom = std::max(y, y0);
                    if (!bar.IsEmpty()) canvas.FillRect(bar, def.crColor);
                    // The mark is placed at the bar's top, which is min(y, y0), the zero line for
                    // a negative value.
                    if (nSlot == def.nMarkSlot) DrawMark(canvas, (bar.left + bar.right) / 2, bar.top, rc);
                }
                continue;
            }

            if (nPass == 0) continue;
            if (def.bMulti == 1) {
                const int nLines = std::clamp(def.nSubCount, 0, GRAPH_MAX_LINES);
                for (int k = 0; k < nLines; ++k) {
                    const bool bSelected = k == def.nSelect;
                    if (nPass == 1 && bSelected) {
                        bHighlightLeft = true;
                        continue;
                    }
                    if (nPass == 2 && !bSelected) continue;
                    // A null sub-line array is skipped so it is never indexed.
                    if (def.pdSubValue[k] == nullptr) continue;
                    DrawLine(canvas, layout, def, i, nBars, def.pdSubValue[k], def.pbSubValid[k], def.crSubColor[k],
                             bSelected);
                }
            } else if (nPass == 1) {
                DrawLine(canvas, layout, def, i, nBars, def.pdValue, def.pbValid, def.crColor, false);
            }
        }
    }
    // The outline is redrawn last, over any bars or lines drawn on it.
    canvas.FrameRect(rc, RGB(0, 0, 0));
}

void CGraphArea_Bar::DrawMark(CCanvas& canvas, int x, int yTop, const stRECT& rcPlot) {
    // A small triangle pointing down at the bar, 4 rows of 7, 5, 3 and 1 pixels, kept in the plot.
    const int yBottom = std::max(yTop - 2, rcPlot.top + 4);
    for (int nRow = 0; nRow < 4; ++nRow) {
        stRECT row;
        row.left = x - 3 + nRow;
        row.right = x + 4 - nRow;
        row.top = yBottom - 4 + nRow;
        row.bottom = row.top + 1;
        canvas.FillRect(row, PEAK_MARK_COLOR);
    }
}

void CGraphArea_Bar::DrawLine(CCanvas& canvas, const stLAYOUT& layout, const stGRAPHDEF& def, int nIndex, int nBars,
                              const double* pdValue, const std::uint8_t* pbValid, COLORREF cr, bool bHighlight) {
    const stRECT& rc = layout.rcPlot;
    const int w = layout.nSlotWidth;
    const int nThin = bHighlight ? 4 : 2;
    // A highlighted line is drawn thicker in both its segments and its dots.
    const int nThick = bHighlight ? 8 : 6;
    const double dPerUnit = rc.Height() / def.dRange;
    int nFirst = 0, nEnd = 0;
    VisibleSlots(def, nFirst, nEnd);
    const int nOrigin = m_nTermType == TermType::Day ? m_nStartSlot : 0;

    bool bHavePrev = false;
    int xPrev = 0, yPrev = 0;
    Edge ePrev = Edge::None;
    for (int nSlot = nFirst; nSlot < nEnd; ++nSlot) {
        const int j = nSlot - nOrigin;
        if (j >= layout.nSlots) break;
        // Invalid and NaN slots are skipped without ending the line, so the next valid point joins
        // the previous one.
        if (pbValid != nullptr && pbValid[nSlot] == 0) continue;
        const double v = pdValue[nSlot];
        if (std::isnan(v)) continue;
        int F = rc.left + j * w;
        // Points use the same sub-column offset as the bars, so they sit at the centre of their
        // series' column.
        if (nBars > 1) F += nIndex * (w / nBars);
        const int x = F + w / 2;
        const stYPOS pos = ValueToY(v, def.dMin, dPerUnit, rc);
        // No segment is drawn between two points clamped to the same edge, so runs beyond the
        // scale do not trace the border.
        if (bHavePrev && !(pos.eEdge != Edge::None && pos.eEdge == ePrev)) {
            canvas.WideLine(xPrev, yPrev, x, pos.y, nThin, cr);
        }
        // Each point also gets a dot of width nThick, so a lone valid point stays visible.
        canvas.WideLine(x, pos.y, x, pos.y, nThick, cr);
        bHavePrev = true;
        xPrev = x;
        yPrev = pos.y;
        ePrev = pos.eEdge;
    }
}

}  // namespace graph
