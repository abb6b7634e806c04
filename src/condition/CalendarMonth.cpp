/*
 * Calendar arithmetic for the period page: ClipDate keeps a changed date valid, FillMonthCells
 * lays a month into the 42-cell grid, and CellOfDay and HeadingStringId read that layout.
 */
#include "condition/CalendarMonth.h"

#include <algorithm>

#include "platform/Clock.h"

namespace condition {

std::optional<stDATE> ClipDate(const stDATE& current, int nYear, int nMonth, int nDay) {
    stDATE date{nYear ? nYear : current.nYear, nMonth ? nMonth : current.nMonth, nDay ? nDay : current.nDay};
    if (date.nYear < 1900 || date.nMonth < 1 || date.nMonth > 12) return std::nullopt;
    // Cutting before the range check turns day 31 moved to February 2023 into 28 instead of
    // refusing the date.
    date.nDay = std::min(date.nDay, platform::DaysInMonth(date.nYear, date.nMonth));
    if (date.nDay < 1 || date.nDay > 31) return std::nullopt;
    return date;
}

MonthCells FillMonthCells(int nYear, int nMonth, int nFirstDay) {
    MonthCells cells{};
    const int nLength = platform::DaysInMonth(nYear, nMonth);
    if (nLength <= 0) return cells;
    const int nWeekday = platform::DayOfWeek(nYear, nMonth, 1);
    // With the 1st on a Sunday (0) and Monday first (1), -1 wraps to 6 leading empty cells.
    int nLead = nWeekday - nFirstDay;
    if (nWeekday < nFirstDay) nLead += 7;
    for (int d = 1; d <= nLength && nLead + d - 1 < CALENDAR_CELLS; ++d) cells[static_cast<size_t>(nLead + d - 1)] = d;
    return cells;
}

int CellOfDay(const MonthCells& cells, int nDay) {
    if (nDay <= 0) return -1;
    for (int i = 0; i < CALENDAR_CELLS; ++i)
        if (cells[static_cast<size_t>(i)] == nDay) return i;
    return -1;
}

int HeadingStringId(int nHeading, int nFirstDay) {
    // The second modulo keeps a negative sum within 0..6.
    return 41 + ((nHeading + nFirstDay) % 7 + 7) % 7;
}

}  // namespace condition
