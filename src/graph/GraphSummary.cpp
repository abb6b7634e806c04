/*
 * Builds text forms of what the data grid and the graph area draw, using their own shape, header
 * and cell-text routines so the words match the drawing. GridTable asks the grid for its shape and
 * copies its texts. GraphPeak scans the records' value pointers over the slots the area shows, and
 * the two peak text functions format its result.
 */
#include "graph/GraphSummary.h"

#include <algorithm>
#include <cmath>

#include "graph/GraphText.h"

namespace graph {

stGRIDTABLE GridTable(const CDataGrid& grid) {
    stGRIDTABLE table;
    const CDataGrid::stSHAPE shape = grid.CalcShape();
    // A grid that is not drawn gives an empty table.
    if (!shape.bDrawn) return table;
    table.strCorner = grid.HeaderText(shape, 0, true);
    // Lists only columns that are both on screen and laid out with a slot.
    const int nColumns = std::min(shape.nColumns, shape.nSlotsLaid);
    for (int s = 0; s < nColumns; ++s) table.arrColumns.push_back(grid.HeaderText(shape, s, false));
    for (int i = 0; i < grid.GetCount(); ++i) {
        const stGRAPHDEF& def = grid.GetGraph(i);
        // The rows the grid leaves out: a series without slots, bars over a whole day of short slots.
        if (def.nCount < 1) continue;
        if (grid.m_nTermType == TermType::Day && grid.m_nDispSlots > 24 && def.nGraphType != GraphType::Line) continue;
        table.arrRows.push_back(grid.TitleText(i));
        std::vector<std::string>& row = table.arrCells.emplace_back();
        for (int s = 0; s < nColumns; ++s) row.push_back(grid.CellText(shape, i, s));
    }
    return table;
}

namespace {

// The slots the area draws: the visible part of a day, every slot of a month or a year.
void VisibleSlots(const CGraphArea_Bar& area, const stGRAPHDEF& def, int& nFirst, int& nEnd) {
    nFirst = 0;
    nEnd = std::min(def.nCount, GRAPH_MAX_SLOTS);
    // In a day graph the range narrows to the view. A start of 8 with 12 shown slots on a 24-slot
    // series gives slots 8 to 19. Both ends are clamped, so a view past the data gives an empty
    // range.
    if (area.m_nTermType == TermType::Day && area.m_nDispSlots > 0) {
        nFirst = std::clamp(area.m_nStartSlot, 0, nEnd);
        nEnd = std::clamp(area.m_nStartSlot + area.m_nDispSlots, nFirst, nEnd);
    }
}

}  // namespace

stGRAPHPEAK GraphPeak(const CGraphArea_Bar& area) {
    stGRAPHPEAK peak;
    auto consider = [&](int nGraph, int nLine, const double* pdValue, const std::uint8_t* pbValid, int nFirst,
                        int nEnd) {
        if (pdValue == nullptr) return;
        for (int k = nFirst; k < nEnd; ++k) {
            // A null has-data pointer counts every slot as having a value; non-finite values are
            // skipped.
            if (pbValid != nullptr && pbValid[k] == 0) continue;
            const double v = pdValue[k];
            if (!std::isfinite(v)) continue;
            // Strict greater-than keeps the first maximum reached, so on ties the earlier series,
            // line and slot win.
            if (!peak.bFound || v > peak.dValue) peak = {true, nGraph, nLine, k, v};
        }
    };
    for (int i = 0; i < area.GetCount(); ++i) {
        const stGRAPHDEF& def = area.GetGraph(i);
        if (def.nEnable == 0) continue;
        int nFirst = 0, nEnd = 0;
        VisibleSlots(area, def, nFirst, nEnd);
        if (def.bMulti == 1) {
            for (int j = 0; j < std::min(def.nSubCount, GRAPH_MAX_LINES); ++j)
                consider(i, j, def.pdSubValue[j], def.pbSubValid[j], nFirst, nEnd);
        } else {
            consider(i, -1, def.pdValue, def.pbValid, nFirst, nEnd);
        }
    }
    return peak;
}

std::string PeakSlotText(const CGraphArea_Bar& area, const stGRAPHPEAK& peak) {
    if (!peak.bFound) return {};
    // The area's interval turns a day slot into its time label.
    return SlotLabel(area.m_nTermType, area.m_nInterval, peak.nSlot);
}

std::string PeakValueText(const CGraphArea_Bar& area, const stGRAPHPEAK& peak) {
    if (!peak.bFound) return {};
    const stGRAPHDEF& def = area.GetGraph(peak.nGraph);
    return GridValueText(peak.dValue, GridKindOf(def.strUnit, def.strKind));
}

}  // namespace graph
