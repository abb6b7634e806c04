// The calendar's arithmetic: keeping the day within the month, the grid of a month and the headings.
#include <gtest/gtest.h>

#include "condition/CalendarMonth.h"

namespace {

using condition::stDATE;

TEST(ClipDateTest, AChangedYearOrMonthKeepsTheDayWhereTheMonthAllows) {
    struct stCASE {
        stDATE current;
        int nYear, nMonth, nDay;
        stDATE expected;
    };
    const stCASE cases[] = {
        {{2024, 3, 31}, 0, 4, 0, {2024, 4, 30}},     // 31 March, month to April
        {{2008, 2, 29}, 2009, 0, 0, {2009, 2, 28}},  // 29 February 2008, year to 2009
        {{2008, 2, 29}, 2012, 0, 0, {2012, 2, 29}}, {{2000, 1, 31}, 1900, 2, 0, {1900, 2, 28}},  // 1900 is no leap year
        {{1999, 1, 31}, 2000, 2, 0, {2000, 2, 29}},                                              // 2000 is one
        {{2024, 5, 15}, 0, 0, 3, {2024, 5, 3}},     {{2024, 5, 15}, 0, 0, 0, {2024, 5, 15}},
        {{2024, 1, 31}, 0, 6, 0, {2024, 6, 30}},    {{2024, 1, 31}, 0, 12, 0, {2024, 12, 31}},
    };
    for (const stCASE& c : cases) {
        const auto date = condition::ClipDate(c.current, c.nYear, c.nMonth, c.nDay);
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(*date, c.expected) << c.nYear << "-" << c.nMonth << "-" << c.nDay;
    }
    // Refused: years before 1900, months outside 1..12.
    EXPECT_FALSE(condition::ClipDate({2024, 5, 1}, 1899, 0, 0).has_value());
    EXPECT_FALSE(condition::ClipDate({2024, 5, 1}, 0, 13, 0).has_value());
    EXPECT_FALSE(condition::ClipDate({2024, 5, 1}, 0, -1, 0).has_value());
    EXPECT_FALSE(condition::ClipDate({2024, 5, 1}, 0, 0, -4).has_value());
}

TEST(MonthCellsTest, DaysFollowTheWeekdayOfTheFirst) {
    struct stCASE {
        int nYear, nMonth;
        int nFirstCell;  // the cell of day 1
        int nLastCell;   // the cell of the last day
    };
    const stCASE cases[] = {
        {2024, 6, 6, 35},   // June 2024 starts on a Saturday: six rows
        {2026, 8, 6, 36},   // August 2026: Saturday, 31 days
        {2015, 2, 0, 27},   // February 2015: Sunday, four full rows
        {2024, 2, 4, 32},   // February 2024: Thursday, 29 days
        {2024, 12, 0, 30},  // December 2024: Sunday
    };
    for (const stCASE& c : cases) {
        const condition::MonthCells cells = condition::FillMonthCells(c.nYear, c.nMonth, 0);
        SCOPED_TRACE(std::to_string(c.nYear) + "-" + std::to_string(c.nMonth));
        for (int i = 0; i < c.nFirstCell; ++i) EXPECT_EQ(cells[static_cast<size_t>(i)], 0);
        EXPECT_EQ(cells[static_cast<size_t>(c.nFirstCell)], 1);
        EXPECT_EQ(cells[static_cast<size_t>(c.nLastCell)], c.nLastCell - c.nFirstCell + 1);
        for (int i = c.nLastCell + 1; i < condition::CALENDAR_CELLS; ++i) EXPECT_EQ(cells[static_cast<size_t>(i)], 0);
        EXPECT_EQ(condition::CellOfDay(cells, 1), c.nFirstCell);
    }
    const condition::MonthCells june = condition::FillMonthCells(2024, 6, 0);
    EXPECT_EQ(condition::CellOfDay(june, 30), 35);
    EXPECT_EQ(condition::CellOfDay(june, 31), -1);
    EXPECT_EQ(condition::CellOfDay(june, 0), -1);
    // A first column other than Sunday shifts the lead: June 2024 from Monday has five empty cells.
    EXPECT_EQ(condition::CellOfDay(condition::FillMonthCells(2024, 6, 1), 1), 5);
}

TEST(MonthCellsTest, HeadingsStartOnTheFirstColumnsDay) {
    EXPECT_EQ(condition::HeadingStringId(0, 0), 41);
    EXPECT_EQ(condition::HeadingStringId(6, 0), 47);
    EXPECT_EQ(condition::HeadingStringId(0, 1), 42);
    EXPECT_EQ(condition::HeadingStringId(6, 1), 41);
}

}  // namespace
