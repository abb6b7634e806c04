#pragma once
#include "graph/Canvas.h"
#include "graph/GraphDef.h"

namespace graph {

// The legend of the graph window: one column of colour boxes and labels per condition drawn as
// lines, at the right edge of the data grid, spanning the height of the graph area. Pure geometry.

struct stLEGENDINPUT {
    int nCondCount = 1;
    int nLines[2] = {0, 0};          // lines of each condition (a bar graph has none)
    bool bLine[2] = {false, false};  // the condition is drawn as lines
    int nRight = 0;                  // right edge of the data grid
    int nTop = 0;                    // top and bottom of the graph area
    int nBottom = 0;
    int nColorWidth = 0;  // a colour box and a label, as the template sizes them
    int nColorHeight = 0;
    int nLabelWidth = 0;
    int nLabelHeight = 0;
};

struct stLEGENDENTRY {
    bool bShown = false;
    int nCond = -1;  // the condition and its line shown by the entry
    int nLine = -1;
    stRECT rcColor;
    stRECT rcLabel;
};

struct stLEGENDLAYOUT {
    bool bBox[2] = {false, false};  // group box of condition 1 and of condition 2
    stRECT rcBox[2];
    stLEGENDENTRY entries[GRAPH_MAX_LINES];
    int nAreaRight = 0;  // the graph area's new right edge
};

// A condition has a legend when it is drawn as lines and has at least one line. With one legend
// its box stands at the right edge; with two, condition 2's at the right edge and condition 1's
// left of it. Entry j is line j of the lines of both conditions, condition 1's first.
stLEGENDLAYOUT LayoutLegend(const stLEGENDINPUT& in);

// The condition and line of legend entry j; false when no line belongs to it.
bool LegendEntryLine(const stLEGENDINPUT& in, int j, int& nCond, int& nLine);

}  // namespace graph
