#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/Kinds.h"

// The tidy form of the readings: one row per slot a graph counts, with the value the loader derives
// for it (wraps and the day-start reading applied), so that sums of rows are the graphs' sums.
namespace exporter {

// A calendar day as days since 1970-01-01, for arithmetic on days.
using DayNumber = std::int32_t;
DayNumber DayOf(int nYear, int nMonth, int nDay);
DayNumber DayOf(const std::chrono::year_month_day& date);
std::chrono::year_month_day DateOf(DayNumber nDay);

// One tidy reading of a meter. Meter, model and site are those of the folder it came from.
struct stTIDYROW {
    DayNumber nDay = 0;          // the day of the slot's start (the logger's wall clock)
    std::int16_t nMinute = 0;    // the slot's start, minutes after midnight, as a day graph labels it
    std::int16_t nSlotMin = 15;  // 15 (LX50-A) or 60 (LX30-A)
    std::int8_t nUnit = 0;       // 0 the main unit (and the LX30-A), 1..7 the expansion units
    std::int8_t nCircuit = 1;    // 1 or 2
    logdata::DataKind eKind = logdata::DataKind::Power;
    std::int32_t nSource = -1;  // the file that gave the reading closing the slot (index into the folder's names)
    double dValue = 0;
};

// Orders rows by slot start, kind, unit and circuit (the key of a row within its meter).
bool RowLess(const stTIDYROW& a, const stTIDYROW& b);

// "power", "count", "digital".
std::string_view KindName(logdata::DataKind eKind);
// "YYYY-MM-DD hh:mm:00" of the slot's start.
std::string SlotStartText(const stTIDYROW& row);
// "YYYY-MM-DD".
std::string DayText(DayNumber nDay);
// A double as the shortest text that reads back exactly.
std::string ValueText(double dValue);

// The readings of one logger folder: its meter number, model and the names its rows point at.
struct stFOLDERROWS {
    int nMeter = 0;
    logdata::DevModel eModel = logdata::DevModel::None;
    std::vector<std::string> arrSource;  // file names, by folder entry
    std::vector<stTIDYROW> rows;
};

}  // namespace exporter
