/*
 * Checks the platform calendar helpers against fixed dates: month lengths under the Gregorian leap
 * rule, weekday numbers counted from Sunday as zero, stepping by days across month and year ends,
 * and parsing of date and time text that refuses impossible values. Each test stands alone; the
 * tables are checked in loops that stream the input into any failure message.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(Calendar, MonthLengthsAndLeapYears) {
    struct stCASE {
        int nYear, nMonth, nDays;
    };
    // 1900 and 2100 divide by 100 but not by 400, so their February has 28 days, while 2000
    // divides by 400 and has 29; months 0 and 13 give 0 days instead of failing.
    const stCASE cases[] = {
        {2024, 2, 29}, {2023, 2, 28}, {1900, 2, 28},  {2000, 2, 29}, {2100, 2, 28},
        {2024, 1, 31}, {2024, 4, 30}, {2024, 12, 31}, {2024, 0, 0},  {2024, 13, 0},
    };
    for (const stCASE& c : cases) EXPECT_EQ(DaysInMonth(c.nYear, c.nMonth), c.nDays) << c.nYear << "-" << c.nMonth;
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
}

TEST(Calendar, DayOfWeekSundayIsZero) {
    EXPECT_EQ(DayOfWeek(2024, 5, 1), 3);    // a Wednesday
    EXPECT_EQ(DayOfWeek(2024, 5, 5), 0);    // a Sunday
    EXPECT_EQ(DayOfWeek(2000, 2, 29), 2);   // a Tuesday
    EXPECT_EQ(DayOfWeek(1970, 1, 1), 4);    // a Thursday
    EXPECT_EQ(DayOfWeek(2023, 12, 30), 6);  // a Saturday
}

TEST(Calendar, DaysAcrossMonthAndYearEnds) {
    struct stCASE {
        int y, m, d, nDays, ry, rm, rd;
    };
    // Each row is a start date, the days to add and the expected date; minus one from 1 March
    // lands on 29 February only in a leap year.
    const stCASE cases[] = {
        {2024, 3, 1, -1, 2024, 2, 29}, {2023, 3, 1, -1, 2023, 2, 28}, {2024, 1, 1, -1, 2023, 12, 31},
        {2023, 12, 31, 1, 2024, 1, 1}, {2024, 2, 28, 1, 2024, 2, 29}, {2024, 2, 29, 1, 2024, 3, 1},
        {2024, 5, 31, 1, 2024, 6, 1},  {2024, 5, 15, 0, 2024, 5, 15},
    };
    for (const stCASE& c : cases) {
        const std::chrono::year_month_day r = AddDays(CalendarDate(c.y, c.m, c.d), c.nDays);
        EXPECT_EQ(r, CalendarDate(c.ry, c.rm, c.rd)) << c.y << "-" << c.m << "-" << c.d << " " << c.nDays;
    }
    // CalendarDate still returns a value for an impossible date, so only ok() tells 29 February
    // 2023 or 31 April apart from a real day.
    EXPECT_TRUE(CalendarDate(2024, 2, 29).ok());
    EXPECT_FALSE(CalendarDate(2023, 2, 29).ok());
    EXPECT_FALSE(CalendarDate(2024, 4, 31).ok());
}

TEST(Calendar, ParseLocalTimeOnlyRealDates) {
    std::optional<LocalTime> t = ParseLocalTime("2024-02-29 23:59:58");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->nDay, 29);
    EXPECT_EQ(t->nSecond, 58);
    // The parser fills in the weekday itself, numbered as DayOfWeek numbers it, with Sunday as
    // zero.
    EXPECT_EQ(t->nDayOfWeek, 4);  // a Thursday
    EXPECT_FALSE(ParseLocalTime("2023-02-29").has_value());
    EXPECT_FALSE(ParseLocalTime("2024-06-31").has_value());
    EXPECT_FALSE(ParseLocalTime("2024-06-01 24:00:00").has_value());
    EXPECT_FALSE(ParseLocalTime("2024-06-01 x").has_value());
}

}  // namespace
