/*
 * Wraps calendar arithmetic on std::chrono and holds the program's clock. Now() returns a fixed
 * time when SetFixed gave one, or when LUMETRA_NOW parsed at the first call gave one; otherwise it
 * converts the current time with localtime_r. A mutex guards the fixed time and the one-time
 * environment read. Because SetFixed marks the environment as read, a later environment value
 * never overrides it. ParseLocalTime checks the day against DaysInMonth and fills the weekday with
 * DayOfWeek.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
std::optional<LocalTime> g_fixed;
// Set after the environment has been looked at once, or by SetFixed, so the variable is read at
// most once per run.
bool g_envRead = false;

}  // namespace

// The weekday is left out of the comparison.
bool operator==(const LocalTime& a, const LocalTime& b) {
    return a.nYear == b.nYear && a.nMonth == b.nMonth && a.nDay == b.nDay && a.nHour == b.nHour &&
           a.nMinute == b.nMinute && a.nSecond == b.nSecond;
}

bool IsLeapYear(int nYear) {
    return std::chrono::year{nYear}.is_leap();
}

int DaysInMonth(int nYear, int nMonth) {
    if (nMonth < 1 || nMonth > 12) return 0;
    // The last day of the month, leap years included: February 2024 gives 29.
    const std::chrono::year_month_day_last last{std::chrono::year{nYear} /
                                                std::chrono::month{static_cast<unsigned>(nMonth)} / std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

int DayOfWeek(int nYear, int nMonth, int nDay) {
    const unsigned m = (nMonth >= 1 && nMonth <= 12) ? static_cast<unsigned>(nMonth) : 1u;
    // Days beyond the month's end count on into the next month, as the calendar arithmetic does.
    const std::chrono::sys_days first{std::chrono::year{nYear} / std::chrono::month{m} / std::chrono::day{1}};
    // c_encoding counts 0 for Sunday. For 2024-01-31, the first of the month is a Monday; 30 days
    // on is a Wednesday, so the result is 3. A month outside 1..12 is treated as January.
    return static_cast<int>(std::chrono::weekday{first + std::chrono::days{nDay - 1}}.c_encoding());
}

std::chrono::year_month_day CalendarDate(int nYear, int nMonth, int nDay) {
    return std::chrono::year_month_day{std::chrono::year{nYear}, std::chrono::month{static_cast<unsigned>(nMonth)},
                                       std::chrono::day{static_cast<unsigned>(nDay)}};
}

std::chrono::year_month_day AddDays(const std::chrono::year_month_day& date, int nDays) {
    // Going through sys_days rolls over into the next month and year: 2024-02-28 plus 2 days gives
    // 2024-03-01.
    return std::chrono::year_month_day{std::chrono::sys_days{date} + std::chrono::days{nDays}};
}

std::optional<LocalTime> ParseLocalTime(const std::string& strText) {
    LocalTime t;
    int consumed = 0;
    // %n stores how many characters were consumed without adding to the count of conversions, so a
    // full date and time gives n == 6.
    int n = std::sscanf(strText.c_str(), "%d-%d-%d %d:%d:%d%n", &t.nYear, &t.nMonth, &t.nDay, &t.nHour, &t.nMinute,
                        &t.nSecond, &consumed);
    if (n != 6) {
        // Resetting clears the fields the failed first scan filled. "2024-05-06" matches only 3
        // fields there, so the date-only scan runs again and the time stays at 00:00:00.
        t = LocalTime();
        consumed = 0;
        n = std::sscanf(strText.c_str(), "%d-%d-%d%n", &t.nYear, &t.nMonth, &t.nDay, &consumed);
        if (n != 3) return std::nullopt;
    }
    // Trailing text is refused: "2024-05-06x" consumes 10 of its 11 characters.
    if (static_cast<size_t>(consumed) != strText.size()) return std::nullopt;
    // DaysInMonth returns 0 for a bad month, so month 13 fails here for any day. "2023-02-29"
    // fails because 28 < 29.
    if (t.nYear < 1 || t.nYear > 9999 || DaysInMonth(t.nYear, t.nMonth) < t.nDay || t.nDay < 1 || t.nHour < 0 ||
        t.nHour > 23 || t.nMinute < 0 || t.nMinute > 59 || t.nSecond < 0 || t.nSecond > 59)
        return std::nullopt;
    t.nDayOfWeek = DayOfWeek(t.nYear, t.nMonth, t.nDay);
    return t;
}

LocalTime CClock::Now() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_envRead) {
            g_envRead = true;
            // The variable is read only when no fixed time is set yet. Text that does not parse
            // leaves g_fixed empty, so the real clock is used from then on.
            if (const char* env = std::getenv("LUMETRA_NOW"); env && !g_fixed) g_fixed = ParseLocalTime(env);
        }
        // The lock ends with this block, so reading the real clock below runs unlocked.
        if (g_fixed) return *g_fixed;
    }
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    LocalTime t;
    // struct tm counts years from 1900 and months from 0, so both are shifted to calendar numbers.
    t.nYear = tm.tm_year + 1900;
    t.nMonth = tm.tm_mon + 1;
    t.nDay = tm.tm_mday;
    t.nHour = tm.tm_hour;
    t.nMinute = tm.tm_min;
    t.nSecond = tm.tm_sec;
    t.nDayOfWeek = tm.tm_wday;
    return t;
}

void CClock::SetFixed(std::optional<LocalTime> fixed) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Marking the environment as read means that passing nullopt returns to the real clock, and
    // LUMETRA_NOW is never consulted afterwards.
    g_envRead = true;
    g_fixed = fixed;
}

}  // namespace platform
