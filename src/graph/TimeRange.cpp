/*
 * Holds the fixed table of time-range buttons and the lookups over it: by command-line name and
 * day interval, by control id, and the slot window a button selects. The names offered for a
 * period are exactly those whose lookup returns that very table entry, so the offered names and
 * the name lookup stay in step.
 */
#include "graph/TimeRange.h"

#include "graph/GraphDef.h"

namespace graph {

namespace {

// Two entries are named "whole". FindTimeRange returns the first, whose interval 0 matches any
// period, so the 30-minute "whole" (1285) is reached only by its id.
constexpr stTIMERANGE kRanges[] = {
    {1282, "whole", 0, -1, 0, 0},  // "1 Day" (1285 on a day of half hours)
    {1278, "0-6", 15, 0, 4, 0},    {1279, "6-12", 15, 1, 4, 0},   {1280, "12-18", 15, 2, 4, 0},
    {1281, "18-24", 15, 3, 4, 0},  {1329, "3-9", 15, 0, 4, 12},   {1330, "9-15", 15, 1, 4, 12},
    {1331, "15-21", 15, 2, 4, 12}, {1283, "0-12", 30, 0, 2, 0},   {1284, "12-24", 30, 1, 2, 0},
    {1328, "6-18", 30, 0, 2, 12},  {1285, "whole", 30, -1, 0, 0},
};

}  // namespace

const stTIMERANGE* FindTimeRange(const std::string& strName, TermType eTermType, int nInterval) {
    for (const auto& range : kRanges) {
        if (strName != range.strName) continue;
        if (range.nInterval == 0) return &range;
        if (eTermType == TermType::Day && range.nInterval == nInterval) return &range;
    }
    return nullptr;
}

const stTIMERANGE* FindTimeRangeById(int nId) {
    for (const auto& range : kRanges) {
        if (range.nId == nId) return &range;
    }
    return nullptr;
}

void TimeRangeSlots(const stTIMERANGE& range, int nSlots, int& nStartSlot, int& nDispSlots) {
    if (range.nPart < 0 || range.nParts <= 0) {
        nStartSlot = 0;
        nDispSlots = nSlots;
        return;
    }
    // With 96 slots, "6-12" (part 1 of 4) gives 24 slots starting at slot 24. "3-9" (part 0,
    // offset 12) shows slots 12..35.
    nDispSlots = nSlots / range.nParts;
    nStartSlot = range.nOffset + range.nPart * nDispSlots;
}

std::string TimeRangeNames(TermType eTermType, int nInterval) {
    std::string strNames;
    for (const auto& range : kRanges) {
        if (FindTimeRange(range.strName, eTermType, nInterval) != &range) continue;
        if (!strNames.empty()) strNames += "|";
        strNames += range.strName;
    }
    return strNames;
}

std::string TimeRangeNames() {
    std::string strNames;
    for (const auto& range : kRanges) {
        // 1285 is skipped so that "whole" is listed only once.
        if (range.nId == 1285) continue;
        if (!strNames.empty()) strNames += "|";
        strNames += range.strName;
    }
    return strNames;
}

std::vector<int> TimeRangeButtonsShown(TermType eTermType, int nInterval) {
    if (eTermType != TermType::Day) return {};
    if (nInterval == 30) return {1283, 1284, 1285, 1328};
    if (nInterval == 15) return {1278, 1279, 1280, 1281, 1282, 1329, 1330, 1331};
    return {};
}

std::vector<int> TimeRangeButtonIds() {
    return {1278, 1279, 1280, 1281, 1282, 1283, 1284, 1285, 1328, 1329, 1330, 1331};
}

}  // namespace graph
