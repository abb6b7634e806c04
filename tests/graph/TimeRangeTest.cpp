/*
 * Tests map the time-range buttons to slots and check the rules behind slot tables and graph
 * views. Buttons are looked up by name for a period kind and slot interval, or by control ID, and
 * TimeRangeSlots turns a found range into a first slot and a slot count. The remaining tests cover
 * the slot label rule, picture formats chosen by file extension, the clamping in
 * logdata::VisibleSlots, and how CSingleGraph keeps the scale computed at load when its view
 * changes.
 */
#include <gtest/gtest.h>

#include "graph/GraphDef.h"
#include "graph/GraphText.h"
#include "graph/ImageFormat.h"
#include "graph/SingleGraph.h"
#include "graph/TimeRange.h"
#include "logdata/GraphScale.h"

using namespace graph;

// nSlots is the slot count of the period. nStart and nDisp are the expected first slot and number
// of slots, and a negative nStart means FindTimeRange must return null.
struct stRANGECASE {
    const char* strName;
    TermType nTermType;
    int nInterval;
    int nSlots;
    int nStart;  // -1: the button is not offered
    int nDisp;
};

class TimeRanges : public testing::TestWithParam<stRANGECASE> {};

TEST_P(TimeRanges, SlotsOfTheButton) {
    const auto& c = GetParam();
    const stTIMERANGE* pRange = FindTimeRange(c.strName, c.nTermType, c.nInterval);
    if (c.nStart < 0) {
        EXPECT_EQ(pRange, nullptr);
        return;
    }
    ASSERT_NE(pRange, nullptr);
    int nStart = -1, nDisp = -1;
    // nStart and nDisp start at -1 so a call that leaves them unset fails the comparison.
    TimeRangeSlots(*pRange, c.nSlots, nStart, nDisp);
    EXPECT_EQ(nStart, c.nStart);
    EXPECT_EQ(nDisp, c.nDisp);
}

// At 15-minute slots an hour is four slots, so "6-12" starts at 6 × 4 = 24 and spans 24. At 30
// minutes "6-18" starts at 12 and spans 12 hours of two slots. "whole" always spans the nSlots
// given.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeRanges,
    testing::Values(
        stRANGECASE{"0-6", TermType::Day, 15, 96, 0, 24}, stRANGECASE{"6-12", TermType::Day, 15, 96, 24, 24},
        stRANGECASE{"12-18", TermType::Day, 15, 96, 48, 24}, stRANGECASE{"18-24", TermType::Day, 15, 96, 72, 24},
        stRANGECASE{"3-9", TermType::Day, 15, 96, 12, 24}, stRANGECASE{"9-15", TermType::Day, 15, 96, 36, 24},
        stRANGECASE{"15-21", TermType::Day, 15, 96, 60, 24}, stRANGECASE{"0-12", TermType::Day, 30, 48, 0, 24},
        stRANGECASE{"12-24", TermType::Day, 30, 48, 24, 24}, stRANGECASE{"6-18", TermType::Day, 30, 48, 12, 24},
        stRANGECASE{"whole", TermType::Day, 15, 96, 0, 96}, stRANGECASE{"whole", TermType::Day, 30, 48, 0, 48},
        stRANGECASE{"whole", TermType::Day, 60, 24, 0, 24}, stRANGECASE{"whole", TermType::Month, 1, 31, 0, 31},
        // buttons a day of that interval does not show
        stRANGECASE{"0-6", TermType::Day, 60, 24, -1, 0}, stRANGECASE{"0-6", TermType::Day, 30, 48, -1, 0},
        stRANGECASE{"0-12", TermType::Day, 15, 96, -1, 0}, stRANGECASE{"0-6", TermType::Month, 15, 31, -1, 0},
        stRANGECASE{"1-2", TermType::Day, 15, 96, -1, 0}));

// Names are joined with '|'. Filtering by period kind and interval keeps only the buttons offered
// there, and a 60-minute day or a month offers only "whole".
TEST(TimeRanges, ButtonsByIdAndNames) {
    const stTIMERANGE* p1329 = FindTimeRangeById(1329);
    ASSERT_NE(p1329, nullptr);
    EXPECT_STREQ(p1329->strName, "3-9");
    EXPECT_EQ(FindTimeRangeById(1000), nullptr);
    EXPECT_EQ(TimeRangeNames(), "whole|0-6|6-12|12-18|18-24|3-9|9-15|15-21|0-12|12-24|6-18");
    EXPECT_EQ(TimeRangeNames(TermType::Day, 15), "whole|0-6|6-12|12-18|18-24|3-9|9-15|15-21");
    EXPECT_EQ(TimeRangeNames(TermType::Day, 30), "whole|0-12|12-24|6-18");
    EXPECT_EQ(TimeRangeNames(TermType::Day, 60), "whole");
    EXPECT_EQ(TimeRangeNames(TermType::Month, 15), "whole");
}

namespace {

// The slot labels of tables (the data grid, lumetra-cli's CSV) come from one rule.
TEST(SlotLabels, StartTimeOfADaySlotNumberOfADayOrMonth) {
    // A day slot's label is its start time: slot 5 × 15 minutes = 75 minutes gives 01:15, and slot
    // 47 × 30 = 1410 minutes gives 23:30. Month and year slots are numbered from one.
    EXPECT_EQ(SlotLabel(TermType::Day, 15, 0), "00:00");
    EXPECT_EQ(SlotLabel(TermType::Day, 15, 5), "01:15");
    EXPECT_EQ(SlotLabel(TermType::Day, 30, 47), "23:30");
    EXPECT_EQ(SlotLabel(TermType::Day, 60, 23), "23:00");
    EXPECT_EQ(SlotLabel(TermType::Month, 1, 0), "1");
    EXPECT_EQ(SlotLabel(TermType::Month, 1, 30), "31");
    EXPECT_EQ(SlotLabel(TermType::Year, 1, 11), "12");
}

// Only the last extension counts, its case is ignored, and a bare extension is not a name.
TEST(ImageFormats, ByExtensionWithoutRegardToCase) {
    EXPECT_EQ(ImageFormatOf("graph.png"), ImageFormat::Png);
    EXPECT_EQ(ImageFormatOf("GRAPH.PNG"), ImageFormat::Png);
    EXPECT_EQ(ImageFormatOf("a/b.Bmp"), ImageFormat::Bmp);
    EXPECT_EQ(ImageFormatOf(".png"), ImageFormat::None) << "a name needs something before its extension";
    EXPECT_EQ(ImageFormatOf("graph.jpg"), ImageFormat::None);
    EXPECT_EQ(ImageFormatOf("graph.png.txt"), ImageFormat::None);
    EXPECT_EQ(ImageFormatOf(""), ImageFormat::None);
}

// One visible-slot rule for drawing and scaling: a day view from its first slot, never past the
// series' own slots nor slot 95; month and year graphs all their slots.
TEST(VisibleSlotRule, DayViewsMonthsAndClamps) {
    struct stCASE {
        TermType eTerm;
        int nStart, nDisp, nCount, nFirst, nSlots;
    };
    // For a day, the start is clamped into 0..nCount (-5 becomes 0, 200 becomes 96 with no slots
    // left), and the count is cut to what remains (90 + 24 of 96 leaves 6). Month and year ignore
    // start and width and take every slot up to 96, so 200 gives 96.
    const stCASE cases[] = {
        {TermType::Day, 0, 24, 24, 0, 24},   {TermType::Day, 24, 24, 96, 24, 24},  {TermType::Day, 72, 24, 96, 72, 24},
        {TermType::Day, 0, 96, 24, 0, 24},   {TermType::Day, 90, 24, 96, 90, 6},   {TermType::Day, -5, 24, 96, 0, 24},
        {TermType::Day, 200, 24, 96, 96, 0}, {TermType::Month, 24, 24, 30, 0, 30}, {TermType::Year, 0, 0, 12, 0, 12},
        {TermType::Month, 0, 0, 200, 0, 96},
    };
    for (const stCASE& c : cases) {
        int nFirst = -1, nSlots = -1;
        logdata::VisibleSlots(c.eTerm, c.nStart, c.nDisp, c.nCount, nFirst, nSlots);
        EXPECT_EQ(nFirst, c.nFirst) << c.nStart << "+" << c.nDisp << " of " << c.nCount;
        EXPECT_EQ(nSlots, c.nSlots) << c.nStart << "+" << c.nDisp << " of " << c.nCount;
    }
}

// lumetra-cli's scale and the picture come from the window's own path after a load.
TEST(SingleGraphScale, AsTheWindowScalesAfterALoad) {
    // The count value 7 in slot 3 sets the scale, and slot 30 lies past the day's 24 slots so its
    // 500 is never seen. SetView then moves the area and grid but keeps the scale of the load.
    logdata::stGRAPHCOND cond;
    cond.nDataKind = logdata::DataKind::Count;
    logdata::stCONDDATA data;
    data.nSlotCount = 24;
    data.dSlotSum[3] = 7;
    data.bSlotHas[3] = 1;
    data.dSlotSum[30] = 500;  // beyond the day's 24 slots: never seen
    data.bSlotHas[30] = 1;
    CSingleGraph graph(cond, TermType::Day, data);
    EXPECT_EQ(graph.Scale().dRange, 8.0) << "count 7 on 4 divisions";
    EXPECT_EQ(graph.Scale().dMin, 0.0);
    EXPECT_EQ(graph.m_area.m_nDispSlots, 24);
    graph.SetView(6, 6);
    EXPECT_EQ(graph.m_area.m_nStartSlot, 6);
    EXPECT_EQ(graph.m_grid.m_nDispSlots, 6);
    EXPECT_EQ(graph.Scale().dRange, 8.0) << "a view keeps the scale of the load";
}

}  // namespace
