#pragma once
#include <string>

#include "graph/GraphDef.h"
#include "logdata/GraphCond.h"
#include "platform/Clock.h"

namespace graph {

// The texts of the header panels above the graph: pure functions, no window system. The panels
// only write what these return into their controls; the command-line tool prints the same.

// String numbers of the header texts.
enum : int {
    IDS_FMT_PERIOD_DAY = 225,
    IDS_FMT_PERIOD_MONTH = 226,
    IDS_FMT_PERIOD_YEAR = 227,
    IDS_LABEL_INDIVIDUAL = 231,
    IDS_LABEL_FAVORITES = 232,
    IDS_TITLE_ALL_ITEMS = 233,
    IDS_PREVIOUS_DAY = 240,
    IDS_NEXT_DAY = 243,
    IDS_CHARGE_LABEL = 246,
};

// Captions of the Previous and Next buttons by period kind ("Previous day"/"Next day", ...).
struct stMOVECAPTIONS {
    std::string strPrevious;
    std::string strNext;
};
stMOVECAPTIONS MoveButtonCaptions(TermType nTermType);

// Whether a condition may step back and forth: back while its period starts after 1980-01-01,
// forth while it starts before the current period (today, the first of this month, 1 January of
// this year by period kind).
struct stMOVELIMITS {
    bool bPrevious = false;
    bool bNext = false;
};
stMOVELIMITS MoveLimits(TermType nTermType, const logdata::stGRAPHCOND& cond, const platform::LocalTime& now);

// Moves a condition's period by nStep days, months (from day 1) or years (from 1 January), on
// calendar dates. False, and the record unchanged, for a record whose date is not a date or a
// result outside the years 1900..9999.
bool StepPeriod(logdata::stGRAPHCOND& cond, TermType nTermType, int nStep);

// The number texts of a condition.
struct stNUMBERTEXTS {
    std::string strLabel;    // "Favorites", or "Select \nindividually"
    std::string strTitle;    // the favorite's name, the list, or "Selection of all items" at 99 or more
    std::string strTooltip;  // the list with one line per decade ("01,02,\r\n11")
    std::string strList;     // the list ("01,02,11")
};
// Every text empty without a record.
stNUMBERTEXTS NumberTexts(const logdata::stGRAPHCOND* pCond);

// The period of a condition: strftime-style for English and Chinese (nLanguage 1, 2), printf-style
// with integer year, month and day for Japanese (0). Empty without a record, for a date that is not
// one, or for a format that does not fit.
std::string PeriodText(TermType nTermType, const logdata::stGRAPHCOND* pCond, int nLanguage);

// A large total: the integer part with thousands separators and the fraction (".57"), rounded half
// up at 1/nScale (100 or 1000); a whole-number total (a count) has no fraction. "---" and no
// fraction beyond 999999999999 (999999999999 / nScale with a fraction), and for a value that is not
// a number.
struct stTOTALTEXT {
    std::string strInteger;
    std::string strFraction;
};
stTOTALTEXT TotalText(double dValue, bool bWhole, int nScale);

// An amount (CO2 with 5 decimals, the charge with 4): printed with that many decimals, read back and
// shown with at most 13 characters and grouping; "---" when that has 13 or more digits, and for a
// value that is not a finite number.
std::string AmountText(double dValue, int nDecimals);

// The charge of an energy total: the amount (price x total, 4 decimals), the label and the
// currency unit.
struct stCHARGETEXTS {
    std::string strAmount;
    std::string strLabel;
    std::string strCurrency;
};
stCHARGETEXTS ChargeTexts(double dTotal, double dPrice, const std::string& strCurrency);

}  // namespace graph
