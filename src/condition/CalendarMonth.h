#pragma once
#include <array>
#include <optional>

// The arithmetic of the period page's calendar: choosing a year or month keeps the day where the
// month allows it, and a month fills a 7 x 6 grid of day cells below seven weekday headings.
namespace condition {

struct stDATE {
    int nYear = 2000;
    int nMonth = 1;
    int nDay = 1;
    bool operator==(const stDATE&) const = default;
};

constexpr int CALENDAR_CELLS = 42;
using MonthCells = std::array<int, CALENDAR_CELLS>;  // day shown per cell, 0 for an empty cell

// The calendar's date after a change: a year, month or day of 0 keeps the current one; the day
// is cut to the month's length. Nothing for a year below 1900 or a month outside 1..12.
std::optional<stDATE> ClipDate(const stDATE& current, int nYear, int nMonth, int nDay);

// Days 1..length of the month in consecutive cells, after as many empty cells as the first day's
// weekday lies after the first column's weekday nFirstDay (0 Sunday).
MonthCells FillMonthCells(int nYear, int nMonth, int nFirstDay);

// The cell that shows the day, -1 when none does.
int CellOfDay(const MonthCells& cells, int nDay);

// The string number of weekday heading i (strings 41 "S" .. 47 "S", Sunday first).
int HeadingStringId(int nHeading, int nFirstDay);

// The years the period page offers: 1980 up to the current year.
constexpr int FIRST_YEAR = 1980;

}  // namespace condition
