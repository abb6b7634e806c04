// The texts of the header panels: totals, amounts, numbers, periods, the Previous/Next limits and
// the period steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "graph/GraphDef.h"
#include "graph/GraphText.h"
#include "graph/HeaderLayout.h"
#include "graph/HeaderText.h"
#include "graph/TimeRange.h"
#include "platform/ResourceModule.h"
#include "support/Conditions.h"

using namespace graph;

namespace {

using testsupport::Condition;

// Pins the date at 14 May 2013 so that the number-text cases differ only in the numbers picked.
logdata::stGRAPHCOND WithNumbers(std::initializer_list<int> numbers) {
    return Condition(2013, 5, 14, numbers);
}

// A language module in place of English for one test.
class CModuleScope {
public:
    // A parse failure is reported through the expectation together with the parser's message, and
    // whatever Parse returned is installed as the current resources.
    explicit CModuleScope(const char* strText) {
        std::string strError;
        auto module = platform::CResourceModule::Parse(strText, &strError);
        EXPECT_NE(module, nullptr) << strError;
        platform::SetCurrentResources(module);
    }
    // Clears the current resources when the scope ends, so later tests fall back to the English
    // texts (see the Year case under the strftime module).
    ~CModuleScope() { platform::SetCurrentResources(nullptr); }
};

// NaN and infinity drive the cases where values that are no numbers must come out as "---".
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// bWhole asks for a count with no fraction part. nScale is the rounding unit: 100 gives two
// decimals, 1000 gives three. strFraction keeps its leading point.
struct stTOTALCASE {
    double dValue;
    bool bWhole;
    int nScale;
    const char* strInteger;
    const char* strFraction;
};

class TotalTexts : public testing::TestWithParam<stTOTALCASE> {};

// Both halves are checked because the header shows them in separate controls, and a carry from
// rounding must reach the integer half.
TEST_P(TotalTexts, IntegerAndFraction) {
    const auto& c = GetParam();
    const stTOTALTEXT text = TotalText(c.dValue, c.bWhole, c.nScale);
    EXPECT_EQ(text.strInteger, c.strInteger) << c.dValue;
    EXPECT_EQ(text.strFraction, c.strFraction) << c.dValue;
}

// Rounding carries into the integer part: 999.999 at scale 100 becomes 1000.00, giving "1,000" and
// ".00". A minus sign goes only on the integer half. For fractional cases the dashes start where
// value × nScale reaches 1e12: 1e10 × 100 and 1e9 × 1000 both do, while 9,999,999,999.99 × 100
// stays below it. Counts show dashes from 1e12 itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, TotalTexts,
    testing::Values(
        // energy: two decimals, half up
        stTOTALCASE{1234.567, false, 100, "1,234", ".57"}, stTOTALCASE{0.0, false, 100, "0", ".00"},
        stTOTALCASE{1234.05, false, 100, "1,234", ".05"}, stTOTALCASE{0.005, false, 100, "0", ".01"},
        stTOTALCASE{0.004, false, 100, "0", ".00"}, stTOTALCASE{999.999, false, 100, "1,000", ".00"},
        stTOTALCASE{-1234.567, false, 100, "-1,234", ".57"},
        stTOTALCASE{9999999999.99, false, 100, "9,999,999,999", ".99"},
        stTOTALCASE{10000000000.0, false, 100, "---", ""}, stTOTALCASE{-10000000000.0, false, 100, "---", ""},
        // count: a whole number after rounding at the second decimal
        stTOTALCASE{12345.6, true, 100, "12,345", ""}, stTOTALCASE{12.999, true, 100, "13", ""},
        stTOTALCASE{0.0, true, 100, "0", ""}, stTOTALCASE{999999999999.0, true, 100, "999,999,999,999", ""},
        stTOTALCASE{1000000000000.0, true, 100, "---", ""},
        // digital: three decimals
        stTOTALCASE{12.3456, false, 1000, "12", ".346"}, stTOTALCASE{12.5, false, 1000, "12", ".500"},
        stTOTALCASE{-3.25, false, 1000, "-3", ".250"}, stTOTALCASE{1000000000.0, false, 1000, "---", ""},
        // values that are no numbers, or far too large
        stTOTALCASE{kNaN, false, 100, "---", ""}, stTOTALCASE{kNaN, true, 100, "---", ""},
        stTOTALCASE{kInf, false, 100, "---", ""}, stTOTALCASE{-kInf, false, 1000, "---", ""},
        stTOTALCASE{1e300, false, 100, "---", ""}, stTOTALCASE{-1e300, true, 100, "---", ""}));

// nDecimals is the most decimals shown; trailing zeros are dropped, so 1234.5 at five decimals
// gives "1,234.5" and zero gives "0".
struct stAMOUNTCASE {
    double dValue;
    int nDecimals;
    const char* strText;
};

class AmountTexts : public testing::TestWithParam<stAMOUNTCASE> {};

TEST_P(AmountTexts, RoundedGroupedOrDashes) {
    const auto& c = GetParam();
    EXPECT_EQ(AmountText(c.dValue, c.nDecimals), c.strText) << c.dValue;
}

// 12345678.123456 keeps only four of its five decimals because "12345678.1234" already fills the
// 13 characters allowed before grouping. 0.000005 rounds half up to 0.00001, while 0.000004 rounds
// to "0".
INSTANTIATE_TEST_SUITE_P(Cases, AmountTexts,
                         testing::Values(stAMOUNTCASE{1.2345678, 5, "1.23457"}, stAMOUNTCASE{1234.5, 5, "1,234.5"},
                                         stAMOUNTCASE{0.0, 5, "0"}, stAMOUNTCASE{0.0, 4, "0"},
                                         stAMOUNTCASE{-1.5, 5, "-1.5"}, stAMOUNTCASE{0.000004, 5, "0"},
                                         stAMOUNTCASE{0.000005, 5, "0.00001"},
                                         // at most 13 characters before the grouping
                                         stAMOUNTCASE{12345678.123456, 5, "12,345,678.1234"},
                                         stAMOUNTCASE{999999999999.0, 4, "999,999,999,999"},
                                         // 13 digits and more
                                         stAMOUNTCASE{1000000000000.0, 4, "---"},
                                         stAMOUNTCASE{-1000000000000.0, 4, "---"}, stAMOUNTCASE{1e300, 4, "---"},
                                         stAMOUNTCASE{kNaN, 5, "---"}, stAMOUNTCASE{kInf, 4, "---"},
                                         stAMOUNTCASE{-kInf, 5, "---"}));

// The amount is the first argument times the price: 1234.5 × 11 = 13579.5, shown through the
// amount rules above. The label is a fixed resource text, and the currency is passed through even
// when empty.
TEST(ChargeTexts, PriceTimesTotalWithLabelAndCurrency) {
    // 100000000000 × 11 = 1.1e12 passes 999,999,999,999, so the result is dashes.
    const stCHARGETEXTS texts = ChargeTexts(1234.5, 11.0, "JPY");
    EXPECT_EQ(texts.strAmount, "13,579.5");
    EXPECT_EQ(texts.strLabel, "Electricity rate (estimate)");
    EXPECT_EQ(texts.strCurrency, "JPY");
    EXPECT_EQ(ChargeTexts(0.0, 11.0, "").strAmount, "0");
    // above 999999999999
    EXPECT_EQ(ChargeTexts(100000000000.0, 11.0, "").strAmount, "---");
    EXPECT_EQ(ChargeTexts(kNaN, 11.0, "").strAmount, "---");
}

// Numbers are written with two digits and joined by commas. The tooltip starts a new "\r\n" line
// whenever the tens digit changes, so 01 and 02 share a line and 11 starts the next.
TEST(NumberTexts, ListTitleTooltipAndLabel) {
    const logdata::stGRAPHCOND cond = WithNumbers({1, 2, 11});
    stNUMBERTEXTS texts = NumberTexts(&cond);
    EXPECT_EQ(texts.strList, "01,02,11");
    EXPECT_EQ(texts.strTitle, "01,02,11");
    EXPECT_EQ(texts.strTooltip, "01,02,\r\n11");
    EXPECT_EQ(texts.strLabel, "Select \nindividually");

    // Each number here has its own tens digit, so each one after the 0x group gets its own line.
    const logdata::stGRAPHCOND decades = WithNumbers({0, 9, 10, 35, 99});
    texts = NumberTexts(&decades);
    EXPECT_EQ(texts.strTooltip, "00,09,\r\n10,\r\n35,\r\n99");

    // A favorite's name replaces the number list in the title and changes the label. The tooltip
    // still lists the numbers.
    logdata::stGRAPHCOND office = WithNumbers({1, 2, 11});
    office.strFavorite = "Office";
    texts = NumberTexts(&office);
    EXPECT_EQ(texts.strLabel, "Favorites");
    EXPECT_EQ(texts.strTitle, "Office");
    EXPECT_EQ(texts.strTooltip, "01,02,\r\n11");

    // ten CJK characters as a favorite's name
    office.strFavorite = "東京本社第一工場電力";
    // A multibyte name reaches the title unchanged, with no cut inside a character.
    EXPECT_EQ(NumberTexts(&office).strTitle, "東京本社第一工場電力");
    // an empty favorite name counts as numbers picked one by one
    office.strFavorite.clear();
    EXPECT_EQ(NumberTexts(&office).strLabel, "Select \nindividually");

    // With no numbers, title and tooltip are empty but the label stays the one-by-one label. A
    // null record gives all texts empty.
    const logdata::stGRAPHCOND none = WithNumbers({});
    texts = NumberTexts(&none);
    EXPECT_EQ(texts.strTitle, "");
    EXPECT_EQ(texts.strTooltip, "");
    EXPECT_EQ(texts.strLabel, "Select \nindividually");

    texts = NumberTexts(nullptr);
    EXPECT_EQ(texts.strLabel, "");
    EXPECT_EQ(texts.strTitle, "");
    EXPECT_EQ(texts.strTooltip, "");
}

// wSelect is indexed by number, and any nonzero entry counts as picked (0xFFFF and 1 both do).
TEST(NumberTexts, NinetyNineNumbersOrMoreAreAllItems) {
    logdata::stGRAPHCOND cond = WithNumbers({});
    for (int n = 1; n <= 98; ++n) cond.wSelect[static_cast<size_t>(n)] = 0xFFFF;
    stNUMBERTEXTS texts = NumberTexts(&cond);
    // 98 numbers of two digits and 97 commas
    EXPECT_EQ(texts.strTitle.size(), 293u);
    EXPECT_EQ(texts.strTitle.substr(0, 9), "01,02,03,");
    EXPECT_EQ(texts.strTitle.substr(texts.strTitle.size() - 6), ",97,98");

    // At 99 numbers the title switches to the all-items text, while strList still holds 99 × 2 +
    // 98 = 296 characters.
    cond.wSelect[99] = 1;
    texts = NumberTexts(&cond);
    EXPECT_EQ(texts.strTitle, "Selection of all items");
    EXPECT_EQ(texts.strList.size(), 296u);

    cond.wSelect[0] = 1;  // all 100
    texts = NumberTexts(&cond);
    EXPECT_EQ(texts.strTitle, "Selection of all items");
    // The tooltip still lists every number: "00," to "09," is 30 characters, "\r\n" adds 2 and
    // "10,1" adds 4, which makes 36.
    EXPECT_EQ(texts.strTooltip.substr(0, 36), "00,01,02,03,04,05,06,07,08,09,\r\n10,1");
}

// With no module installed, the third argument 1 gives the English layout. A month graph reads
// only year and month, and a year graph reads only the year.
TEST(PeriodTexts, EnglishByPeriodKind) {
    logdata::stGRAPHCOND cond = Condition(2013, 5, 14);
    EXPECT_EQ(PeriodText(TermType::Day, &cond, 1), "2013 / 05/ 14");
    EXPECT_EQ(PeriodText(TermType::Month, &cond, 1), "2013 / 05");
    EXPECT_EQ(PeriodText(TermType::Year, &cond, 1), "2013");
    // a month graph does not look at the day, a year graph not at the month
    cond = Condition(2013, 2, 31);
    EXPECT_EQ(PeriodText(TermType::Month, &cond, 1), "2013 / 02");
    cond = Condition(1980, 13, 40);
    EXPECT_EQ(PeriodText(TermType::Year, &cond, 1), "1980");
    // not a date, or no record: no text
    cond = Condition(1899, 12, 31);
    EXPECT_EQ(PeriodText(TermType::Day, &cond, 1), "");
    cond = Condition(2013, 13, 1);
    EXPECT_EQ(PeriodText(TermType::Day, &cond, 1), "");
    EXPECT_EQ(PeriodText(TermType::Day, nullptr, 1), "");
}

TEST(PeriodTexts, JapaneseIsPrintfChineseIsStrftime) {
    logdata::stGRAPHCOND cond = Condition(2013, 5, 4);
    {
        // Entries 225, 226 and 227 hold the day, month and year formats. With argument 0 they are
        // applied printf-style to year, month and day as integers, so "%d月" leaves 5 unpadded.
        CModuleScope scope("STRING 225 \"%d年%02d月%02d日\"\nSTRING 226 \"%d年%d月\"\nSTRING 227 \"%d年\"\n");
        EXPECT_EQ(PeriodText(TermType::Day, &cond, 0), "2013年05月04日");
        EXPECT_EQ(PeriodText(TermType::Month, &cond, 0), "2013年5月");
        EXPECT_EQ(PeriodText(TermType::Year, &cond, 0), "2013年");
    }
    {
        // With argument 2 the formats are strftime-style, so %m pads the month to "05". The
        // missing 227 falls back to English.
        CModuleScope scope("STRING 225 \"%Y年%m月%d日\"\nSTRING 226 \"%Y年%m月\"\n");
        EXPECT_EQ(PeriodText(TermType::Day, &cond, 2), "2013年05月04日");
        EXPECT_EQ(PeriodText(TermType::Month, &cond, 2), "2013年05月");
        EXPECT_EQ(PeriodText(TermType::Year, &cond, 2), "2013");  // the English entry fills the gap
    }
    {
        // a damaged module: a format that would read a text, or too many numbers
        CModuleScope scope("STRING 225 \"%s\"\nSTRING 226 \"%d%d%d%d\"\nSTRING 227 \"%n\"\n");
        // A format asking for a text, four integers where at most three are given, or "%n" is
        // refused. The result is empty, not the English text.
        EXPECT_EQ(PeriodText(TermType::Day, &cond, 0), "");
        EXPECT_EQ(PeriodText(TermType::Month, &cond, 0), "");
        EXPECT_EQ(PeriodText(TermType::Year, &cond, 0), "");
    }
}

// A module's number formats with a huge width or precision would build enormous texts (or take minutes)
// for every cell: they are refused like formats of the wrong kind, and the English one is used.
TEST(ModuleFormats, WideFieldsAreRefused) {
    logdata::stGRAPHCOND cond = Condition(2013, 5, 4);
    CModuleScope scope(
        "STRING 221 \"%999999999.2f\"\nSTRING 223 \"Cond%40d\"\nSTRING 225 \"%d年%02d月%.40d日\"\n"
        "STRING 226 \"%33d年%d月\"\nSTRING 227 \"%32d\"\n");
    // The third argument is the fallback format, used when the module's format is refused; here
    // width 999999999 is refused and "%.2f" gives "1234.50".
    EXPECT_EQ(FormatDoubleSafe(GraphString(IDS_FMT_POWER), 1234.5, "%.2f"), "1234.50");
    EXPECT_EQ(FormatDoubleSafe("%.999999999f", 0.25, "%.2f"), "0.25");
    // Width 40 is refused, so "Cond%d" gives "Cond2".
    EXPECT_EQ(FormatIntSafe(GraphString(IDS_COND_NAME), 2, "Cond%d"), "Cond2");
    // Precision 40 in entry 225 and width 33 in entry 226 are refused, leaving both period texts
    // empty.
    EXPECT_EQ(PeriodText(TermType::Day, &cond, 0), "");
    EXPECT_EQ(PeriodText(TermType::Month, &cond, 0), "");
    // Width 32 is accepted: 28 spaces plus the four digits fill 32 characters.
    EXPECT_EQ(PeriodText(TermType::Year, &cond, 0), std::string(28, ' ') + "2013");  // within the bound
}

// Each period kind has its own pair of captions for the Previous and Next buttons.
TEST(MoveButtons, CaptionsByPeriodKind) {
    EXPECT_EQ(MoveButtonCaptions(TermType::Day).strPrevious, "Previous day");
    EXPECT_EQ(MoveButtonCaptions(TermType::Day).strNext, "Next day");
    EXPECT_EQ(MoveButtonCaptions(TermType::Month).strPrevious, "Previous month");
    EXPECT_EQ(MoveButtonCaptions(TermType::Month).strNext, "Next month");
    EXPECT_EQ(MoveButtonCaptions(TermType::Year).strPrevious, "Previous year");
    EXPECT_EQ(MoveButtonCaptions(TermType::Year).strNext, "Next year");
}

// bPrevious and bNext are the expected enabled states of the two buttons.
struct stLIMITCASE {
    TermType nTermType;
    int nYear, nMonth, nDay;
    bool bPrevious;
    bool bNext;
};

class MoveLimitCases : public testing::TestWithParam<stLIMITCASE> {};

TEST_P(MoveLimitCases, EnabledPreviousAndNext) {
    const auto& c = GetParam();
    // "Now" is fixed at 14 May 2024, 10:30, so the limits do not depend on the real clock.
    const platform::LocalTime now{2024, 5, 14, 10, 30, 0, 2};
    const stMOVELIMITS limits = MoveLimits(c.nTermType, Condition(c.nYear, c.nMonth, c.nDay), now);
    EXPECT_EQ(limits.bPrevious, c.bPrevious);
    EXPECT_EQ(limits.bNext, c.bNext);
}

// Next is off for the current period and for later ones (15 May as well). Previous is off for the
// period holding 1 January 1980, so 15 January 1980 on a month graph and any day of 1980 on a year
// graph have no Previous.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveLimitCases,
    testing::Values(
        // day: today has no Next; 1980-01-01 no Previous
        stLIMITCASE{TermType::Day, 2024, 5, 14, true, false}, stLIMITCASE{TermType::Day, 2024, 5, 13, true, true},
        stLIMITCASE{TermType::Day, 2024, 5, 15, true, false}, stLIMITCASE{TermType::Day, 1980, 1, 1, false, true},
        stLIMITCASE{TermType::Day, 1980, 1, 2, true, true},
        // month: the first of this month and any day of it are the current period
        stLIMITCASE{TermType::Month, 2024, 5, 1, true, false}, stLIMITCASE{TermType::Month, 2024, 5, 31, true, false},
        stLIMITCASE{TermType::Month, 2024, 4, 30, true, true}, stLIMITCASE{TermType::Month, 1980, 1, 15, false, true},
        stLIMITCASE{TermType::Month, 1980, 2, 1, true, true},
        // year
        stLIMITCASE{TermType::Year, 2024, 1, 1, true, false}, stLIMITCASE{TermType::Year, 2023, 12, 31, true, true},
        stLIMITCASE{TermType::Year, 1980, 6, 1, false, true}, stLIMITCASE{TermType::Year, 1981, 1, 1, true, true}));

// The nNew fields are the expected date after stepping by nStep periods.
struct stSTEPCASE {
    TermType nTermType;
    int nYear, nMonth, nDay;
    int nStep;
    int nNewYear, nNewMonth, nNewDay;
};

class PeriodSteps : public testing::TestWithParam<stSTEPCASE> {};

TEST_P(PeriodSteps, CalendarDates) {
    const auto& c = GetParam();
    logdata::stGRAPHCOND cond = Condition(c.nYear, c.nMonth, c.nDay);
    // StepPeriod changes the record in place; ASSERT stops the case before comparing fields when
    // the step is refused.
    ASSERT_TRUE(StepPeriod(cond, c.nTermType, c.nStep));
    EXPECT_EQ(cond.nYear, c.nNewYear);
    EXPECT_EQ(cond.nMonth, c.nNewMonth);
    EXPECT_EQ(cond.nDay, c.nNewDay);
}

INSTANTIATE_TEST_SUITE_P(Cases, PeriodSteps,
                         testing::Values(stSTEPCASE{TermType::Day, 2024, 2, 28, 1, 2024, 2, 29},
                                         stSTEPCASE{TermType::Day, 2024, 3, 1, -1, 2024, 2, 29},
                                         stSTEPCASE{TermType::Day, 2023, 12, 31, 1, 2024, 1, 1},
                                         // the days a clock change shortens or lengthens still step to the next date
                                         stSTEPCASE{TermType::Day, 2024, 3, 31, 1, 2024, 4, 1},
                                         stSTEPCASE{TermType::Day, 2024, 4, 1, -1, 2024, 3, 31},
                                         stSTEPCASE{TermType::Day, 2024, 10, 27, 1, 2024, 10, 28},
                                         stSTEPCASE{TermType::Day, 2024, 10, 28, -1, 2024, 10, 27},
                                         // months from day 1
                                         stSTEPCASE{TermType::Month, 2024, 1, 31, 1, 2024, 2, 1},
                                         stSTEPCASE{TermType::Month, 2024, 3, 15, -1, 2024, 2, 1},
                                         stSTEPCASE{TermType::Month, 2024, 12, 1, 1, 2025, 1, 1},
                                         stSTEPCASE{TermType::Month, 2024, 1, 1, -1, 2023, 12, 1},
                                         // years from 1 January
                                         stSTEPCASE{TermType::Year, 2024, 5, 14, 1, 2025, 1, 1},
                                         stSTEPCASE{TermType::Year, 2024, 2, 29, -1, 2023, 1, 1}));

// Berlin's 31 March 2024 is a 23-hour day. Stepping one day forward and back must still give 1
// April and 31 March.
TEST(PeriodSteps, LocalTimeZoneDoesNotMatter) {
    // The old TZ is saved and later restored or removed, with tzset after each change so the C
    // library rereads the zone and other tests keep their own.
    const char* pOld = std::getenv("TZ");
    const std::string strOld = pOld ? pOld : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    logdata::stGRAPHCOND cond = Condition(2024, 3, 31);
    ASSERT_TRUE(StepPeriod(cond, TermType::Day, 1));
    EXPECT_EQ(cond.nDay, 1);
    EXPECT_EQ(cond.nMonth, 4);
    ASSERT_TRUE(StepPeriod(cond, TermType::Day, -1));
    EXPECT_EQ(cond.nDay, 31);
    if (pOld) {
        setenv("TZ", strOld.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

// A refused step returns false and leaves the record as it was: stepping back from 1900-01-01,
// stepping from month 13, stepping forward from 9999-12-31, or an unknown period kind.
TEST(PeriodSteps, RefusedOutsideTheCalendar) {
    logdata::stGRAPHCOND cond = Condition(1900, 1, 1);
    EXPECT_FALSE(StepPeriod(cond, TermType::Day, -1));
    EXPECT_EQ(cond.nYear, 1900);
    EXPECT_EQ(cond.nDay, 1);
    cond = Condition(2013, 13, 1);
    EXPECT_FALSE(StepPeriod(cond, TermType::Month, 1));
    EXPECT_EQ(cond.nMonth, 13);
    cond = Condition(9999, 12, 31);
    EXPECT_FALSE(StepPeriod(cond, TermType::Day, 1));
    cond = Condition(2013, 5, 14);
    EXPECT_FALSE(StepPeriod(cond, static_cast<TermType>(7), 1));
    EXPECT_EQ(cond.nDay, 14);
}

// Only day graphs show range buttons. At 60-minute slots none are shown, at 30 minutes four, and
// at 15 minutes eight. TimeRangeButtonIds lists twelve IDs in all.
TEST(TimeRangeButtons, ShownByPeriodAndInterval) {
    EXPECT_EQ(TimeRangeButtonsShown(TermType::Day, 60), std::vector<int>{});
    EXPECT_EQ(TimeRangeButtonsShown(TermType::Day, 30), (std::vector<int>{1283, 1284, 1285, 1328}));
    EXPECT_EQ(TimeRangeButtonsShown(TermType::Day, 15),
              (std::vector<int>{1278, 1279, 1280, 1281, 1282, 1329, 1330, 1331}));
    EXPECT_EQ(TimeRangeButtonsShown(TermType::Month, 15), std::vector<int>{});
    EXPECT_EQ(TimeRangeButtonsShown(TermType::Year, 1), std::vector<int>{});
    EXPECT_EQ(TimeRangeButtonIds().size(), 12u);
}
