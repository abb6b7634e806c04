/*
 * Builds the texts and the move limits of a header condition block: number lists, period texts,
 * totals, amounts and charges, plus StepPeriod for the previous and next buttons. Dates are
 * checked against years 1900..9999 and month and day ranges before use. A text that would not fit,
 * or whose resource format fails the safety check, comes back empty. Totals are rounded by hand
 * from a scaled integer rather than by printf, and CO2 and charge amounts go through AmountText,
 * which shows "---" once 13 digits are reached.
 */
#include "graph/HeaderText.h"

#include <locale.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <tuple>

#include "graph/GraphDef.h"
#include "graph/GraphText.h"
#include "platform/ResourceModule.h"
#include "platform/TextHelpers.h"

namespace graph {

namespace {

// Longest period text, as the panel's buffer holds it.
constexpr size_t kPeriodTextMax = 128;

// Only the ranges are checked, not the length of the month, so 31 February passes here.
bool IsDate(int nYear, int nMonth, int nDay) {
    return nYear >= 1900 && nYear <= 9999 && nMonth >= 1 && nMonth <= 12 && nDay >= 1 && nDay <= 31;
}

// The first day of a condition's period (day 1 of a month, 1 January of a year).
std::tuple<int, int, int> PeriodStart(TermType nTermType, const logdata::stGRAPHCOND& cond) {
    // Periods compare as (year, month, day) tuples, so the fields a term ignores are fixed at 1.
    if (nTermType == TermType::Year) return {cond.nYear, 1, 1};
    if (nTermType == TermType::Month) return {cond.nYear, cond.nMonth, 1};
    return {cond.nYear, cond.nMonth, cond.nDay};
}

locale_t CLocale() {
    // The C locale is created once and kept, so period texts use the C locale's names and not the
    // user's locale.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Digits grouped by three from the right with ",".
std::string Grouped(const std::string& strDigits) {
    // 1234567 becomes 1,234,567: a comma follows each digit that has a non-zero multiple of three
    // digits to its right.
    std::string out;
    const size_t n = strDigits.size();
    for (size_t i = 0; i < n; ++i) {
        out += strDigits[i];
        const size_t nLeft = n - i - 1;
        if (nLeft > 0 && nLeft % 3 == 0) out += ',';
    }
    return out;
}

}  // namespace

stMOVECAPTIONS MoveButtonCaptions(TermType nTermType) {
    // The previous and next captions for day, month and year sit at consecutive string numbers, so
    // the term picks offset 0, 1 or 2.
    int nOffset = nTermType == TermType::Month ? 1 : nTermType == TermType::Year ? 2 : 0;
    return {GraphString(IDS_PREVIOUS_DAY + nOffset), GraphString(IDS_NEXT_DAY + nOffset)};
}

stMOVELIMITS MoveLimits(TermType nTermType, const logdata::stGRAPHCOND& cond, const platform::LocalTime& now) {
    // Today's period is found with the same rule, so a month term compares only year and month.
    const auto start = PeriodStart(nTermType, cond);
    logdata::stGRAPHCOND current;
    current.nYear = now.nYear;
    current.nMonth = now.nMonth;
    current.nDay = now.nDay;
    const auto currentStart = PeriodStart(nTermType, current);
    stMOVELIMITS limits;
    // Going back stops at the period that starts on 1 January 1980; going forward stops at the
    // period that holds today.
    limits.bPrevious = start > std::make_tuple(1980, 1, 1);
    limits.bNext = start < currentStart;
    return limits;
}

bool StepPeriod(logdata::stGRAPHCOND& cond, TermType nTermType, int nStep) {
    using namespace std::chrono;
    if (!IsDate(cond.nYear, cond.nMonth, cond.nDay)) return false;
    // Day numbers 29..31 a month lacks still count on from its last day, as the calendar does.
    year_month_day ymd{year{cond.nYear}, month{static_cast<unsigned>(cond.nMonth)},
                       day{static_cast<unsigned>(cond.nDay)}};
    if (nTermType == TermType::Month) {
        // A month step always lands on day 1, so 31 May plus one month gives 1 June.
        ymd = (year_month{ymd.year(), ymd.month()} + months{nStep}) / 1;
    } else if (nTermType == TermType::Year) {
        // A year step always lands on 1 January.
        ymd = (ymd.year() + years{nStep}) / January / 1;
    } else if (nTermType == TermType::Day) {
        // Day steps go through sys_days so that month and year ends roll over: 2013-12-31 plus one
        // day is 2014-01-01.
        ymd = year_month_day{sys_days{ymd} + days{nStep}};
    } else {
        return false;
    }
    const int nYear = static_cast<int>(ymd.year());
    // A result outside 1900..9999 leaves cond unchanged and returns false.
    if (!ymd.ok() || nYear < 1900 || nYear > 9999) return false;
    cond.nYear = nYear;
    cond.nMonth = static_cast<int>(static_cast<unsigned>(ymd.month()));
    cond.nDay = static_cast<int>(static_cast<unsigned>(ymd.day()));
    return true;
}

stNUMBERTEXTS NumberTexts(const logdata::stGRAPHCOND* pCond) {
    stNUMBERTEXTS texts;
    if (pCond == nullptr) return texts;
    int nSelected = 0;
    int nPrevTens = -1;
    for (int n = 0; n < logdata::METER_COUNT; ++n) {
        // A non-zero wSelect entry marks a chosen number, printed with two digits.
        if (pCond->wSelect[static_cast<size_t>(n)] == 0) continue;
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02d", n);
        if (nSelected > 0) {
            texts.strList += ",";
            // The tooltip breaks the line whenever the tens digit changes, so 01, 02 and 11 become
            // "01,02," then a CRLF and "11".
            texts.strTooltip += n / 10 != nPrevTens ? ",\r\n" : ",";
        }
        texts.strList += buf;
        texts.strTooltip += buf;
        nPrevTens = n / 10;
        ++nSelected;
    }
    // A favorite's name takes precedence over the list; otherwise 99 or more selected numbers show
    // the all-items text.
    if (!pCond->strFavorite.empty()) {
        texts.strTitle = pCond->strFavorite;
        texts.strLabel = GraphString(IDS_LABEL_FAVORITES);
    } else {
        texts.strTitle = nSelected >= 99 ? GraphString(IDS_TITLE_ALL_ITEMS) : texts.strList;
        texts.strLabel = GraphString(IDS_LABEL_INDIVIDUAL);
    }
    return texts;
}

std::string PeriodText(TermType nTermType, const logdata::stGRAPHCOND* pCond, int nLanguage) {
    if (pCond == nullptr) return {};
    // Month periods are formatted as day 1 and year periods as 1 January.
    const int nDay = nTermType == TermType::Day ? pCond->nDay : 1;
    const int nMonth = nTermType == TermType::Year ? 1 : pCond->nMonth;
    if (!IsDate(pCond->nYear, nMonth, nDay)) return {};
    const int nFormat = nTermType == TermType::Month  ? IDS_FMT_PERIOD_MONTH
                        : nTermType == TermType::Year ? IDS_FMT_PERIOD_YEAR
                                                      : IDS_FMT_PERIOD_DAY;
    const std::string strFormat = GraphString(nFormat);
    char buf[kPeriodTextMax + 1] = {};
    // Japanese uses printf formats that take year, month and day; the other languages use strftime
    // formats.
    if (nLanguage == 0) {
        // The Japanese formats take the year, the month and the day as integers; a format that
        // would read anything else is not used.
        if (!platform::IsSafeFormat(strFormat, "di", 0, 3)) return {};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
        const int n = std::snprintf(buf, sizeof buf, strFormat.c_str(), pCond->nYear, nMonth, nDay);
#pragma GCC diagnostic pop
        // Output that would be cut short gives an empty text rather than a partial one.
        if (n < 0 || static_cast<size_t>(n) > kPeriodTextMax) return {};
        return buf;
    }
    std::tm tm{};
    tm.tm_year = pCond->nYear - 1900;
    tm.tm_mon = nMonth - 1;
    tm.tm_mday = nDay;
    // tm_wday and tm_yday are filled by hand, so weekday and day-of-year conversions work without
    // mktime.
    tm.tm_wday = platform::DayOfWeek(pCond->nYear, nMonth, nDay);
    int nYday = nDay - 1;
    for (int m = 1; m < nMonth; ++m) nYday += platform::DaysInMonth(pCond->nYear, m);
    tm.tm_yday = nYday;
    tm.tm_isdst = -1;
    // strftime_l returns 0 when the text does not fit, which gives an empty string.
    const size_t n = strftime_l(buf, kPeriodTextMax, strFormat.c_str(), &tm, CLocale());
    return std::string(buf, n);
}

stTOTALTEXT TotalText(double dValue, bool bWhole, int nScale) {
    stTOTALTEXT text;
    // Any scale other than 1000 uses hundredths.
    const std::int64_t d = nScale == 1000 ? 1000 : 100;
    // The limit keeps the printed total to at most twelve digits.
    const double dLimit = bWhole ? 999999999999.0 : 999999999999.0 / static_cast<double>(d);
    // A value that is not a number has no text either.
    if (!(dValue <= dLimit && dValue >= -dLimit)) {
        text.strInteger = "---";
        return text;
    }
    // One extra digit is kept and rounded half up on the magnitude: 12.345678 at d 100 gives
    // 12345, dropped 5, so n is 1235, which prints "12" and ".35".
    std::int64_t n = static_cast<std::int64_t>(std::trunc(10.0 * static_cast<double>(d) * std::fabs(dValue)));
    const std::int64_t nDropped = n % 10;
    n = n / 10 + (nDropped >= 5 ? 1 : 0);
    const std::string strDigits = std::to_string(n / d);
    text.strInteger = (dValue < 0 ? "-" : "") + Grouped(strDigits);
    if (!bWhole) {
        text.strFraction = d == 1000 ? platform::FormatPrintf(".%03d", static_cast<int>(n % d))
                                     : platform::FormatPrintf(".%02d", static_cast<int>(n % d));
    }
    return text;
}

std::string AmountText(double dValue, int nDecimals) {
    if (!std::isfinite(dValue)) return "---";
    const std::string strPrinted = platform::FormatPrintf("%.*f", nDecimals, dValue);
    // The value is printed with the requested decimals first, so FormatNumber receives the value
    // already rounded to them.
    const std::string strText = platform::FormatNumber(platform::ParseDouble(strPrinted), 13, true);
    int nDigits = 0;
    for (char c : strText) nDigits += c >= '0' && c <= '9';
    return nDigits >= 13 ? "---" : strText;
}

stCHARGETEXTS ChargeTexts(double dTotal, double dPrice, const std::string& strCurrency) {
    // The charge is price times total, written with four decimals.
    return {AmountText(dPrice * dTotal, 4), GraphString(IDS_CHARGE_LABEL), strCurrency};
}

}  // namespace graph
