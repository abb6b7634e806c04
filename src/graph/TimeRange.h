#pragma once
#include <string>
#include <vector>

#include "graph/GraphDef.h"

namespace graph {

// The time-range buttons of a day graph: which part of the day is visible. A button's part,
// parts and offset give, for N slots of the day, V = N / parts slots starting at offset + part x V;
// a negative part (or no parts) is the whole day.
struct stTIMERANGE {
    int nId;              // control id of the button in the graph window
    const char* strName;  // as the command-line tool names it ("0-6", "whole")
    int nInterval;        // minutes per slot of the days that show the button (0: every day graph)
    int nPart;
    int nParts;
    int nOffset;
};

// The button of a name offered for a day of nInterval minutes ("whole" for every period), or
// nullptr when no such button is shown for it (hourly days and month and year graphs show none).
const stTIMERANGE* FindTimeRange(const std::string& strName, TermType eTermType, int nInterval);
// The button with a control id, or nullptr.
const stTIMERANGE* FindTimeRangeById(int nId);

// First slot and slot count of a range for a day of nSlots slots.
void TimeRangeSlots(const stTIMERANGE& range, int nSlots, int& nStartSlot, int& nDispSlots);

// The names the command-line tool accepts, for messages: "whole|0-6|6-12|...".
std::string TimeRangeNames();
// The names offered for a period and a day's interval in minutes ("whole" alone for hourly days and
// month and year graphs).
std::string TimeRangeNames(TermType eTermType, int nInterval);

// The time-range buttons of the graph window shown for a period and the minutes per slot of its
// first condition: none for month and year graphs and hourly days; the 30- or 15-minute set
// otherwise. Every other button of the window is hidden.
std::vector<int> TimeRangeButtonsShown(TermType eTermType, int nInterval);
// Every time-range button of the graph window.
std::vector<int> TimeRangeButtonIds();

}  // namespace graph
