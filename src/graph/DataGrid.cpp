/*
 * Draws a table of series values onto a canvas: a header row of slot labels and one row per
 * series, stacked in one or two blocks. Draw takes the client rectangle once, after the first
 * paint, and derives the table rectangle with the bar graph's plot geometry. It then fills the
 * background and calls DrawGrid. DrawGrid gets the columns, blocks, rows and cells from CalcShape,
 * copies them into the public fields and lays out the cells. HeaderText, TitleText and CellText
 * supply the text of each cell; CellText reads values through ShownArrays, which picks the
 * selected line of a multi-line series.
 */
#include "graph/DataGrid.h"

#include <algorithm>
#include <cmath>

#include "graph/GraphArea_Bar.h"
#include "graph/GraphText.h"

namespace graph {

// m_nColumns holds the term's default slot count only until the first DrawGrid overwrites it from
// CalcShape.
CDataGrid::CDataGrid(TermType eTermType, double dRateX, double dRateY)
    : CGraphSeries(eTermType, dRateX, dRateY), m_nColumns(DefaultSlotCount(eTermType)) {}

// Only the first paint sets m_bNewRect, and nothing else in this class sets it, so the rectangles
// are taken once.
void CDataGrid::OnPaint() {
    if (!m_bFirstPaint) {
        m_bFirstPaint = true;
        m_bNewRect = true;
    }
}

void CDataGrid::Draw(CCanvas& canvas, const stRECT& rcItem) {
    // After this branch runs, m_rcClient and m_rcGraph keep their values, so offsets or ratios
    // changed later do not move the table.
    if (m_bNewRect) {
        m_bNewRect = false;
        m_rcClient = rcItem;
        m_rcGraph = CGraphArea_Bar::CalcPlotRect(m_rcClient, m_dRateX, m_dRateY, m_nOffsetX, m_nOffsetY);
    }
    // The background is filled before DrawGrid, so a shape with bDrawn false leaves just the
    // filled client rectangle.
    canvas.FillRect(m_rcClient, m_crBack);
    DrawGrid(canvas);
}

CDataGrid::stSHAPE CDataGrid::CalcShape() const {
    stSHAPE shape;
    shape.bDrawn = true;
    // Month gives 31 columns in two blocks and Year gives 12 in one; Day uses the displayed slots,
    // or 24 hourly columns when there are more.
    if (m_nTermType == TermType::Month) {
        shape.nColumns = 31;
        shape.nBlocks = 2;
        shape.dLimit = 999999.99;
    } else if (m_nTermType == TermType::Year) {
        shape.nColumns = 12;
        shape.nBlocks = 1;
        shape.dLimit = 99999999.99;
    } else {
        shape.nBlocks = 2;
        shape.dLimit = 999999.99999;
        if (m_nDispSlots <= 24) {
            // A negative m_nDispSlots gives zero columns rather than a negative count.
            shape.nColumns = std::max(0, m_nDispSlots);
        } else {
            // A whole day of 30- or 15-minute slots: hourly columns, for line graphs only.
            bool bLine = false;
            for (const auto& def : m_arrGraph) bLine = bLine || def.nGraphType == GraphType::Line;
            // With no line series the shape is still returned in full, and DrawGrid stores it
            // before returning without drawing.
            shape.bDrawn = bLine;
            shape.nColumns = 24;
        }
    }
    // There is one header row plus one row per series.
    shape.nRows = static_cast<int>(m_arrGraph.size()) + 1;
    if (m_nTermType == TermType::Day) {
        // Day lays out exactly its columns; other terms lay out the longest series, capped at
        // GRAPH_MAX_SLOTS.
        shape.nSlotsLaid = shape.nColumns;
    } else {
        for (const auto& def : m_arrGraph) shape.nSlotsLaid = std::max(shape.nSlotsLaid, def.nCount);
        shape.nSlotsLaid = std::min(shape.nSlotsLaid, GRAPH_MAX_SLOTS);
    }
    // nCells is one title cell plus the slots per block, rounded up. For Month, (31 + 2 - 1) / 2 +
    // 1 = 17, so block 0 shows slots 0 to 15 and block 1 shows 16 to 30. For Year, 12 / 1 + 1 =
    // 13.
    shape.nCells = (shape.nSlotsLaid + shape.nBlocks - 1) / shape.nBlocks + 1;
    return shape;
}

std::string CDataGrid::HeaderText(const stSHAPE& shape, int nSlot, bool bTitle) const {
    if (bTitle) {
        // Title cells name the slot axis; other cells are labelled by slot.
        if (m_nTermType == TermType::Month) return GraphString(IDS_AXIS_DAY);
        if (m_nTermType == TermType::Year) return GraphString(IDS_AXIS_MONTH);
        return GraphString(IDS_AXIS_HOUR);
    }
    if (m_nTermType != TermType::Day) return SlotLabel(m_nTermType, 1, nSlot);
    (void)shape;
    // A whole day of 30- or 15-minute slots is listed by the hour.
    if (m_nDispSlots <= 24) return SlotLabel(TermType::Day, m_nInterval, m_nStartSlot + nSlot);
    // With more than 24 displayed slots, column nSlot is hour nSlot, with the start slot ignored.
    return SlotLabel(TermType::Day, 60, nSlot);
}

bool CDataGrid::ShownArrays(const stGRAPHDEF& def, const double*& pdValue, const std::uint8_t*& pbValid) const {
    if (def.bMulti == 1) {
        // The selection must fall within both nSubCount and GRAPH_MAX_LINES before the sub-arrays
        // are indexed; otherwise the cell is left blank.
        if (def.nSelect < 0 || def.nSelect >= def.nSubCount || def.nSelect >= GRAPH_MAX_LINES) return false;
        pdValue = def.pdSubValue[def.nSelect];
        pbValid = def.pbSubValid[def.nSelect];
    } else {
        pdValue = def.pdValue;
        pbValid = def.pbValid;
    }
    // A null pbValid still succeeds, and CellText then takes every value as valid.
    return pdValue != nullptr;
}

std::string CDataGrid::TitleText(int nGraph) const {
    const stGRAPHDEF& def = m_arrGraph.at(static_cast<size_t>(nGraph));
    std::string strLabel;
    if (def.bMulti == 1) {
        // A multi-line series without a valid selection gets an empty title, and DrawGrid then
        // draws only the frame of its title cell.
        if (def.nSelect < 0 || def.nSelect >= def.nSubCount) return {};
        strLabel = def.strSelect;
    } else {
        strLabel = def.strKind;
    }
    // With exactly two series, the series name is appended so the two rows can be told apart.
    if (m_arrGraph.size() == 2) strLabel += "(" + def.strName + ")";
    return strLabel;
}

std::string CDataGrid::CellText(const stSHAPE& shape, int nGraph, int nSlot) const {
    const stGRAPHDEF& def = m_arrGraph.at(static_cast<size_t>(nGraph));
    const double* pdValue = nullptr;
    const std::uint8_t* pbValid = nullptr;
    // A disabled series or one without values gets an empty cell, which is drawn white and framed
    // but holds no text.
    if (def.nEnable == 0 || !ShownArrays(def, pdValue, pbValid)) return {};
    // This compares the column against the count before the column is mapped to an array index.
    if (nSlot >= def.nCount) return "---";
    long long nIndex = nSlot;
    if (m_nTermType == TermType::Day) {
        if (m_nDispSlots > 24) {
            // The slot that starts at hour nSlot.
            nIndex = m_nInterval > 0 ? static_cast<long long>(nSlot) * (60 / m_nInterval) : nSlot;
        } else {
            nIndex = static_cast<long long>(m_nStartSlot) + nSlot;
        }
    }
    // The mapped index must lie within the series count and the array cap.
    if (nIndex < 0 || nIndex >= std::min(def.nCount, GRAPH_MAX_SLOTS)) return "---";
    const auto k = static_cast<size_t>(nIndex);
    if (pbValid != nullptr && pbValid[k] == 0) return "---";
    const double v = pdValue[k];
    // The negated comparison sends NaN to "---" as well, since every comparison with NaN is false.
    if (!(v >= -shape.dLimit && v <= shape.dLimit)) return "---";  // also NaN
    return GridValueText(v, GridKindOf(def.strUnit, def.strKind));
}

void CDataGrid::DrawGrid(CCanvas& canvas) {
    const stSHAPE shape = CalcShape();
    // The public fields are refreshed on every draw, before the bDrawn check.
    m_nColumns = shape.nColumns;
    m_nBlocks = shape.nBlocks;
    m_nRows = shape.nRows;
    m_nCells = shape.nCells;
    if (!shape.bDrawn) return;

    const int W = std::max(0, m_rcGraph.Width());
    const int H = std::max(0, m_rcGraph.Height());
    int nTitleWidth = 0;
    int w = 0;
    int nLeft = 0;
    if (m_nTermType == TermType::Month) {
        // For Month the title column is wider: W / nCells + 15. For example, with W = 850 and 17
        // cells the title is 65 wide and each value cell is 785 / 16 = 49 wide. The one spare
        // pixel is split as margin.
        nTitleWidth = W / m_nCells + 15;
        w = m_nCells > 1 ? std::max(0, W - nTitleWidth) / (m_nCells - 1) : 0;
        nLeft = std::max(0, W - (m_nCells - 1) * w - nTitleWidth) / 2;
    } else {
        // Other terms use equal cells, with the remainder of W split into left and right margins.
        w = W / m_nCells;
        nTitleWidth = w;
        nLeft = (W - m_nCells * w) / 2;
    }
    // The height is divided across every row of every block, and nTop centres the rows vertically.
    // Rows skipped below do not advance y, so the rows after them move up.
    const int h = H / (m_nBlocks * m_nRows);
    const int nTop = (H - m_nBlocks * m_nRows * h) / 2;

    int y = m_rcClient.top + nTop;
    const int x0 = m_rcClient.left + nLeft;
    for (int b = 0; b < m_nBlocks; ++b) {
        for (int r = 0; r < m_nRows; ++r) {
            const stGRAPHDEF* pDef = r > 0 ? &m_arrGraph[static_cast<size_t>(r - 1)] : nullptr;
            if (pDef != nullptr) {
                // Series with no slots are skipped, as are non-line series in an hourly day view.
                if (pDef->nCount < 1) continue;
                if (m_nTermType == TermType::Day && m_nDispSlots > 24 && pDef->nGraphType != GraphType::Line) continue;
            }
            for (int j = 0; j < m_nCells; ++j) {
                // Cell j of block b shows slot (nCells - 1) * b + j - 1; the title cell takes the
                // block's first slot, but its text ignores it.
                const int s = (m_nCells - 1) * b + (j == 0 ? 0 : j - 1);
                // The break ends the row at the last column; the continue leaves cells past the
                // laid-out slots undrawn.
                if (s >= m_nColumns) break;
                if (s >= shape.nSlotsLaid) continue;
                stRECT rc;
                rc.left = j == 0 ? x0 : x0 + nTitleWidth + (j - 1) * w;
                rc.right = j == 0 ? x0 + nTitleWidth : rc.left + w;
                rc.top = y;
                rc.bottom = y + h;
                if (pDef == nullptr) {
                    canvas.FrameRect(rc, RGB(0, 0, 0));
                    canvas.TextInRect(rc, HeaderText(shape, s, j == 0));
                } else if (j == 0) {
                    canvas.FrameRect(rc, RGB(0, 0, 0));
                    std::string strLabel = TitleText(r - 1);
                    if (!strLabel.empty()) {
                        const double dW = rc.Width();
                        stRECT sw;
                        sw.left = rc.left + 2;
                        // The swatch is about 5% of the cell width, taken as the difference of two
                        // truncated positions. For dW = 65 and left = 0 that is 34 - 30 = 4.
                        sw.right =
                            sw.left + (static_cast<int>(0.525 * dW + rc.left) - static_cast<int>(0.475 * dW + rc.left));
                        // The swatch covers the middle 60% of the cell height.
                        sw.top = rc.top + static_cast<int>(0.2 * rc.Height());
                        sw.bottom = rc.top + static_cast<int>(0.8 * rc.Height());
                        const bool bLine = pDef->bMulti == 1;
                        const bool bSelected = bLine && pDef->nSelect >= 0 && pDef->nSelect < pDef->nSubCount &&
                                               pDef->nSelect < GRAPH_MAX_LINES;
                        // A multi-line series fills its swatch with the selected line's colour
                        // only when the selection is valid; otherwise only the swatch outline is
                        // drawn.
                        if (!bLine || bSelected) {
                            canvas.FillRect(sw, bLine ? pDef->crSubColor[pDef->nSelect] : pDef->crColor);
                        }
                        canvas.FrameRect(sw, RGB(0, 0, 0));
                        stSIZE size = canvas.TextExtent(strLabel);
                        // The label starts 2 pixels right of the swatch and is centred vertically
                        // in the cell.
                        canvas.Text(sw.right + 2, rc.top + (rc.Height() - size.cy) / 2, strLabel);
                    }
                } else {
                    canvas.FillRect(rc, RGB(255, 255, 255));
                    canvas.FrameRect(rc, RGB(0, 0, 0));
                    std::string strText = CellText(shape, r - 1, s);
                    if (!strText.empty()) canvas.TextInRect(rc, strText);
                }
            }
            y += h;
        }
    }
}

}  // namespace graph
