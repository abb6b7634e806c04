/*
 * Lays out the legend of the graph window. LayoutLegend decides which of the first two conditions
 * get a group box. It stacks one box width per legend leftward from the data grid's right edge and
 * moves the graph area's right edge to 5 pixels left of the boxes. It then asks LegendEntryLine,
 * for each of the GRAPH_MAX_LINES entries, which condition and line that entry shows.
 */
#include "graph/LegendLayout.h"

#include <algorithm>

namespace graph {

namespace {

bool HasLegend(const stLEGENDINPUT& in, int i) {
    return i < in.nCondCount && in.bLine[i] && in.nLines[i] > 0;
}

}  // namespace

bool LegendEntryLine(const stLEGENDINPUT& in, int j, int& nCond, int& nLine) {
    if (j < 0 || j >= GRAPH_MAX_LINES) return false;
    int nFirst = 0;
    for (int i = 0; i < std::min(in.nCondCount, 2); ++i) {
        if (!HasLegend(in, i)) continue;
        const int nCount = std::min(in.nLines[i], GRAPH_MAX_LINES);
        if (j < nFirst + nCount) {
            nCond = i;
            nLine = j - nFirst;
            return true;
        }
        nFirst += nCount;
    }
    return false;
}

stLEGENDLAYOUT LayoutLegend(const stLEGENDINPUT& in) {
    stLEGENDLAYOUT out;
    // A box holds a colour box and a label plus 10 pixels of margin, e.g. 20 + 60 + 10 = 90.
    const int w = in.nColorWidth + in.nLabelWidth + 10;
    const bool bHas[2] = {HasLegend(in, 0), HasLegend(in, 1)};
    int nLeft = in.nRight;
    if (bHas[0] && bHas[1]) {
        out.rcBox[1] = {in.nRight - w, in.nTop, in.nRight, in.nBottom};
        out.rcBox[0] = {in.nRight - 2 * w, in.nTop, in.nRight - w, in.nBottom};
        nLeft = in.nRight - 2 * w;
    } else if (bHas[0] || bHas[1]) {
        const int i = bHas[0] ? 0 : 1;
        out.rcBox[i] = {in.nRight - w, in.nTop, in.nRight, in.nBottom};
        nLeft = in.nRight - w;
    }
    out.bBox[0] = bHas[0];
    out.bBox[1] = bHas[1];
    out.nAreaRight = bHas[0] || bHas[1] ? nLeft - 5 : in.nRight;

    for (int j = 0; j < GRAPH_MAX_LINES; ++j) {
        stLEGENDENTRY& e = out.entries[j];
        if (!LegendEntryLine(in, j, e.nCond, e.nLine)) continue;
        const stRECT& box = out.rcBox[e.nCond];
        const int x = box.left + 5;
        // Rows start 15 pixels below the box top and are one label height apart.
        const int y = box.top + 15 + e.nLine * in.nLabelHeight;
        e.bShown = true;
        e.rcColor = {x, y, x + in.nColorWidth, y + in.nColorHeight};
        e.rcLabel = {x + in.nColorWidth + 1, y, x + in.nColorWidth + 1 + in.nLabelWidth, y + in.nLabelHeight};
    }
    return out;
}

}  // namespace graph
