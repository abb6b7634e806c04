// The legend columns of the graph window beside the graph area.
#include <gtest/gtest.h>

#include "graph/LegendLayout.h"

using namespace graph;

namespace {

// The template's sizes: colour box 12 x 13, label 40 x 13, so a column is 62 wide; the data grid
// ends at 1000, the graph area spans 239..568.
stLEGENDINPUT Input(int nCondCount, int nLines1, bool bLine1, int nLines2, bool bLine2) {
    stLEGENDINPUT in;
    in.nCondCount = nCondCount;
    in.nLines[0] = nLines1;
    in.nLines[1] = nLines2;
    in.bLine[0] = bLine1;
    in.bLine[1] = bLine2;
    in.nRight = 1000;
    in.nTop = 239;
    in.nBottom = 568;
    in.nColorWidth = 12;
    in.nColorHeight = 13;
    in.nLabelWidth = 40;
    in.nLabelHeight = 13;
    return in;
}

}  // namespace

TEST(LegendLayout, NoLegendGivesTheAreaTheWholeWidth) {
    const stLEGENDLAYOUT out = LayoutLegend(Input(2, 0, false, 0, false));
    EXPECT_FALSE(out.bBox[0]);
    EXPECT_FALSE(out.bBox[1]);
    EXPECT_EQ(out.nAreaRight, 1000);
    for (const auto& e : out.entries) EXPECT_FALSE(e.bShown);
    // a line graph without any line has no legend either
    EXPECT_FALSE(LayoutLegend(Input(1, 0, true, 0, false)).bBox[0]);
}

TEST(LegendLayout, OneLineConditionAtTheRightEdge) {
    // a bar condition 1 next to a line condition 2: one box, condition 2's, at the right edge
    const stLEGENDLAYOUT out = LayoutLegend(Input(2, 0, false, 3, true));
    EXPECT_FALSE(out.bBox[0]);
    ASSERT_TRUE(out.bBox[1]);
    EXPECT_EQ(out.rcBox[1], (stRECT{938, 239, 1000, 568}));
    EXPECT_EQ(out.nAreaRight, 933);
    ASSERT_TRUE(out.entries[0].bShown);
    EXPECT_EQ(out.entries[0].nCond, 1);
    EXPECT_EQ(out.entries[0].nLine, 0);
    EXPECT_EQ(out.entries[0].rcColor, (stRECT{943, 254, 955, 267}));
    EXPECT_EQ(out.entries[0].rcLabel, (stRECT{956, 254, 996, 267}));
    EXPECT_EQ(out.entries[2].rcColor.top, 280);
    EXPECT_FALSE(out.entries[3].bShown);

    // a single line graph
    const stLEGENDLAYOUT single = LayoutLegend(Input(1, 2, true, 0, false));
    EXPECT_TRUE(single.bBox[0]);
    EXPECT_EQ(single.rcBox[0], (stRECT{938, 239, 1000, 568}));
}

TEST(LegendLayout, TwoLegendsConditionTwoRightmost) {
    const stLEGENDLAYOUT out = LayoutLegend(Input(2, 3, true, 2, true));
    EXPECT_EQ(out.rcBox[1], (stRECT{938, 239, 1000, 568}));
    EXPECT_EQ(out.rcBox[0], (stRECT{876, 239, 938, 568}));
    EXPECT_EQ(out.nAreaRight, 871);
    // entries 0..2 are condition 1's lines, 3 and 4 condition 2's lines 0 and 1
    EXPECT_EQ(out.entries[2].nCond, 0);
    EXPECT_EQ(out.entries[2].nLine, 2);
    EXPECT_EQ(out.entries[3].nCond, 1);
    EXPECT_EQ(out.entries[3].nLine, 0);
    EXPECT_EQ(out.entries[3].rcColor, (stRECT{943, 254, 955, 267}));
    EXPECT_EQ(out.entries[4].nLine, 1);
    EXPECT_FALSE(out.entries[5].bShown);
    int nCond = -1, nLine = -1;
    EXPECT_FALSE(LegendEntryLine(Input(2, 3, true, 2, true), 5, nCond, nLine));
    EXPECT_FALSE(LegendEntryLine(Input(2, 3, true, 2, true), -1, nCond, nLine));
    EXPECT_FALSE(LegendEntryLine(Input(2, 3, true, 2, true), 20, nCond, nLine));
}

TEST(LegendLayout, TwentyLinesFitTheColumn) {
    const stLEGENDLAYOUT out = LayoutLegend(Input(1, 20, true, 0, false));
    ASSERT_TRUE(out.entries[19].bShown);
    EXPECT_EQ(out.entries[19].nLine, 19);
    EXPECT_LE(out.entries[19].rcLabel.bottom, 568);
}
