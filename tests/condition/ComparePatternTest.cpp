// The rules of the comparative condition dialog: the pages of a pattern and mode, the numbers
// check and the point limit at OK, the indication told to the period pages, and how the values on
// the screen become the two records.
#include <gtest/gtest.h>

#include "condition/ComparePattern.h"
#include "condition/ResText.h"

namespace {

using condition::stDBLCHECK;
// Short names for the problems the two checks report; each expected stDBLCHECK pairs one with the
// condition it concerns (1 or 2), or 0 when it concerns neither side alone, and an empty
// stDBLCHECK means no problem.
constexpr condition::DblProblem Nothing = condition::DblProblem::NothingSelected;
constexpr condition::DblProblem NoneIn = condition::DblProblem::NothingSelectedInCondition;
constexpr condition::DblProblem LinesIn = condition::DblProblem::TooManyLinesInCondition;
constexpr condition::DblProblem Together = condition::DblProblem::TooManyLinesTogether;
using condition::stDBLCHOICE;
using condition::stDBLPAGES;
using condition::stPOINTSIDE;
using logdata::stGRAPHCOND;
using logdata::TermType;

// The tables name patterns and modes by their codes; a code outside the enumeration shows how the
// rules treat a value that names none.
condition::Comparison Pattern(int nCode) {
    return static_cast<condition::Comparison>(nCode);
}
condition::EditMode Mode(int nCode) {
    return static_cast<condition::EditMode>(nCode);
}

// The table shows the mode deciding which pages exist: mode 1 has no number pages, mode 2 no
// period pages. The pattern decides how many: pattern 1 gives two number pages and one period
// page, pattern 2 the reverse, pattern 3 two of each. For example, pattern 7 with mode 2 is read
// as pattern 3, giving {2, 0}.
TEST(ComparePatternTest, PagesOfEachPatternAndMode) {
    struct stCASE {
        int nPattern, nMode;
        stDBLPAGES expected;
    };
    const stCASE cases[] = {
        {1, 0, {2, 1}},
        {1, 1, {0, 1}},
        {1, 2, {2, 0}},  //
        {2, 0, {1, 2}},
        {2, 1, {0, 2}},
        {2, 2, {1, 0}},  //
        {3, 0, {2, 2}},
        {3, 1, {0, 2}},
        {3, 2, {2, 0}},
        // A pattern outside 1..3 is pattern 3; a mode outside 0..2 is mode 0.
        {0, 0, {2, 2}},
        {7, 2, {2, 0}},
        {2, 5, {1, 2}},
    };
    for (const stCASE& c : cases) {
        const stDBLPAGES pages = condition::DblPageCounts(Pattern(c.nPattern), Mode(c.nMode));
        // The failure message spells out both fields, so a wrong case shows which count differs.
        EXPECT_EQ(pages, c.expected) << "pattern " << c.nPattern << " mode " << c.nMode << ": " << pages.nNoPages
                                     << " number pages, " << pages.nDatePages << " period pages";
    }
    // NormalizePattern applies the same fallback as the page table: -1 becomes Both, and a valid
    // code such as 2 stays as it is.
    EXPECT_EQ(condition::NormalizePattern(Pattern(-1)), condition::Comparison::Both);
    EXPECT_EQ(condition::NormalizePattern(Pattern(2)), condition::Comparison::SameNumbers);
}

// ComparisonFromCode maps exactly the codes 0 to 3 and returns an empty optional for anything
// else, so callers must handle a code that names no comparison.
TEST(ComparePatternTest, ComparisonCodes) {
    // The codes the header panels, the command line and its JSON carry.
    EXPECT_EQ(condition::ComparisonFromCode(0), condition::Comparison::Single);
    EXPECT_EQ(condition::ComparisonFromCode(1), condition::Comparison::SamePeriod);
    EXPECT_EQ(condition::ComparisonFromCode(2), condition::Comparison::SameNumbers);
    EXPECT_EQ(condition::ComparisonFromCode(3), condition::Comparison::Both);
    for (int nCode : {-1, 4, 99}) EXPECT_FALSE(condition::ComparisonFromCode(nCode).has_value()) << nCode;
    // A default edit counts one condition; choosing SameNumbers makes it count two.
    condition::ConditionEdit edit;
    EXPECT_EQ(edit.CondCount(), 1);
    edit.comparison = condition::Comparison::SameNumbers;
    EXPECT_EQ(edit.CondCount(), 2);
}

// For patterns 1 and 3, condition 1 is checked before condition 2, so an empty condition 1 is
// reported even when condition 2 is also empty. Pattern 2 looks only at bAny1 and reports
// NothingSelected without a condition, because condition 2's flag has no page of its own.
TEST(ComparePatternTest, NumbersCheckNamesTheConditionWithoutNumbers) {
    struct stCASE {
        int nPattern;
        bool bAny1, bAny2;
        stDBLCHECK expected;
    };
    const stCASE cases[] = {
        {1, false, false, {NoneIn, 1}},
        {1, false, true, {NoneIn, 1}},
        {1, true, false, {NoneIn, 2}},
        {1, true, true, {}},
        {3, true, false, {NoneIn, 2}},
        {3, false, true, {NoneIn, 1}},
        // Pattern 2 has one number page for both conditions.
        {2, false, false, {Nothing, 0}},
        {2, false, true, {Nothing, 0}},
        {2, true, false, {}},
    };
    for (const stCASE& c : cases)
        EXPECT_EQ(condition::CheckDblNumbers(Pattern(c.nPattern), c.bAny1, c.bAny2), c.expected)
            << "pattern " << c.nPattern << " " << c.bAny1 << c.bAny2;
}

// Each stPOINTSIDE gives whether the side is drawn as lines and how many numbers it has; the limit
// is 20 lines. Pattern 2 judges side 1 alone, doubled: 11 lines become 22 and fail, while side 2's
// values are ignored. Pattern 1 limits each line side on its own and names that side. Pattern 3
// adds both sides: 12 + 9 = 21 fails, 12 + 8 = 20 passes.
TEST(ComparePatternTest, PointLimitOfLineGraphs) {
    struct stCASE {
        const char* pszWhat;
        int nPattern;
        stPOINTSIDE side1, side2;
        stDBLCHECK expected;
    };
    const stCASE cases[] = {
        // Pattern 2: the same 11 LX30-A numbers twice are 22 lines; 10 twice are 20.
        {"same 11 numbers as lines", 2, {true, 11}, {false, 0}, {Together, 0}},
        {"same 10 numbers as lines", 2, {true, 10}, {false, 0}, {}},
        {"same 21 numbers as bars", 2, {false, 21}, {true, 21}, {}},
        // Pattern 1: only the condition drawn as lines is limited.
        {"condition 1 lines of 21, condition 2 bars", 1, {true, 21}, {false, 30}, {LinesIn, 1}},
        {"condition 1 bars, condition 2 lines of 21", 1, {false, 30}, {true, 21}, {LinesIn, 2}},
        {"condition 1 lines of 20, condition 2 bars", 1, {true, 20}, {false, 30}, {}},
        {"both bars", 1, {false, 40}, {false, 40}, {}},
        // Pattern 3: both as lines count together.
        {"12 and 9 lines", 3, {true, 12}, {true, 9}, {Together, 0}},
        {"12 and 8 lines", 3, {true, 12}, {true, 8}, {}},
        {"21 and 0 lines", 3, {true, 21}, {true, 0}, {Together, 0}},
    };
    for (const stCASE& c : cases)
        EXPECT_EQ(condition::CheckPointLimits(Pattern(c.nPattern), c.side1, c.side2), c.expected) << c.pszWhat;
}

// PeriodIndication returns 2 whenever the second condition shows digital values and otherwise
// keeps the first condition's kind. InitialPeriodIndication returns 2 if either argument is 2 and
// otherwise the first: (0, 1) gives 0.
TEST(ComparePatternTest, PeriodPagesHearDigitalFromEitherCondition) {
    EXPECT_EQ(condition::PeriodIndication(0, false), 0);
    EXPECT_EQ(condition::PeriodIndication(1, false), 1);
    EXPECT_EQ(condition::PeriodIndication(2, false), 2);
    // Condition 1 shows electric power but condition 2 digital values: the kind stays locked.
    EXPECT_EQ(condition::PeriodIndication(0, true), 2);
    EXPECT_EQ(condition::PeriodIndication(1, true), 2);
    EXPECT_EQ(condition::InitialPeriodIndication(0, 2), 2);
    EXPECT_EQ(condition::InitialPeriodIndication(2, 1), 2);
    EXPECT_EQ(condition::InitialPeriodIndication(1, 0), 1);
    EXPECT_EQ(condition::InitialPeriodIndication(0, 1), 0);
}

// A format is used only if it has exactly two integer conversions (%d or %i). Any other shape
// falls back to the built-in text, filled with the same two numbers, so a faulty translation
// cannot misread the arguments.
TEST(ComparePatternTest, PointMessageTakesTwoNumbersOnlyFromAFormatThatHasTwo) {
    const char* pszFallback = "Selected points for condition %d are over %d.";
    EXPECT_EQ(condition::FormatTwoIntText("Cond %d: over %d", 2, 20, pszFallback), "Cond 2: over 20");
    // A language module's text with another conversion, or too few or too many, is not used.
    for (const char* pszBad : {"Cond %s over %d", "Cond %d", "%d %d %d", "no number"})
        EXPECT_EQ(condition::FormatTwoIntText(pszBad, 1, 20, pszFallback),
                  "Selected points for condition 1 are over 20.")
            << pszBad;
    // A literal %% counts as no conversion and prints as a single %, and %i is accepted like %d.
    EXPECT_EQ(condition::FormatTwoIntText("100%% of %d over %i", 1, 20, pszFallback), "100% of 1 over 20");
}

// Every field differs between side 0, side 1 and the old record, so each assertion can tell which
// of the three a value came from.
class ApplyDblChoiceTest : public ::testing::Test {
protected:
    ApplyDblChoiceTest() {
        // What the screen shows at OK: different on the two sides.
        m_choice.side[0].wSelect[3] = 1;
        m_choice.side[0].strFavorite = "Office";
        m_choice.side[0].nDataKind = 1;
        m_choice.side[0].nGraphType = 1;
        m_choice.side[0].nYear = 2023;
        m_choice.side[0].nMonth = 2;
        m_choice.side[0].nDay = 28;
        m_choice.side[1].wSelect[41] = 0x0033;
        m_choice.side[1].nDataKind = 2;
        m_choice.side[1].nGraphType = 0;
        m_choice.side[1].nYear = 2022;
        m_choice.side[1].nMonth = 12;
        m_choice.side[1].nDay = 31;
        m_choice.eTermType = TermType::Day;
        m_choice.nIntervalKind = 2;
        // The records before: another period and other numbers.
        m_old.nYear = 2010;
        m_old.nMonth = 7;
        m_old.nDay = 4;
        m_old.nIntervalKind = logdata::IntervalKind{1};
        m_old.wSelect[9] = 1;
        m_old.strFavorite = "Old";
        m_old.nDataKind = logdata::DataKind{0};
        m_old.nGraphType = logdata::GraphType{0};
    }
    stDBLCHOICE m_choice;
    stGRAPHCOND m_old;
};

// Compares the date and the interval code of one record; pszWhat names the record in any failure.
void ExpectDate(const stGRAPHCOND& cond, int y, int m, int d, int nInterval, const char* pszWhat) {
    EXPECT_EQ(cond.nYear, y) << pszWhat;
    EXPECT_EQ(cond.nMonth, m) << pszWhat;
    EXPECT_EQ(cond.nDay, d) << pszWhat;
    EXPECT_EQ(logdata::Code(cond.nIntervalKind), nInterval) << pszWhat;
}

// In pattern 1 the term type and interval come from the choice. Both records take side 0's date,
// and each record takes its own side's numbers, favorite, data kind and graph type. Selection 9 is
// cleared, which shows the selection is replaced as a whole rather than merged with the old one.
TEST_F(ApplyDblChoiceTest, PatternOneSharesThePeriodNotTheNumbers) {
    stGRAPHCOND c1 = m_old, c2 = m_old;
    TermType eTermType = TermType::Year;
    condition::ApplyDblChoice(Pattern(1), Mode(0), m_choice, c1, c2, eTermType);
    EXPECT_EQ(eTermType, TermType::Day);
    ExpectDate(c1, 2023, 2, 28, 2, "condition 1");
    ExpectDate(c2, 2023, 2, 28, 2, "condition 2 takes condition 1's date exactly");
    EXPECT_EQ(c1.wSelect[3], 1);
    EXPECT_EQ(c1.wSelect[9], 0);
    EXPECT_EQ(c1.strFavorite, "Office");
    EXPECT_EQ(logdata::Code(c1.nDataKind), 1);
    EXPECT_EQ(logdata::Code(c1.nGraphType), 1);
    EXPECT_EQ(c2.wSelect[41], 0x0033);
    EXPECT_EQ(c2.wSelect[3], 0);
    EXPECT_EQ(c2.strFavorite, "");
    EXPECT_EQ(logdata::Code(c2.nDataKind), 2);
    EXPECT_EQ(logdata::Code(c2.nGraphType), 0);
}

// In pattern 2, condition 2 keeps its own date from side 1 but still takes the shared interval.
// Both records take side 0's numbers and kinds, so side 1's selection 41 is dropped.
TEST_F(ApplyDblChoiceTest, PatternTwoSharesTheNumbersNotTheDate) {
    stGRAPHCOND c1 = m_old, c2 = m_old;
    TermType eTermType = TermType::Day;
    condition::ApplyDblChoice(Pattern(2), Mode(0), m_choice, c1, c2, eTermType);
    ExpectDate(c1, 2023, 2, 28, 2, "condition 1");
    ExpectDate(c2, 2022, 12, 31, 2, "condition 2 from its own page, condition 1's interval");
    for (const stGRAPHCOND* p : {&c1, &c2}) {
        EXPECT_EQ(p->wSelect[3], 1);
        EXPECT_EQ(p->wSelect[41], 0);
        EXPECT_EQ(p->strFavorite, "Office");
        EXPECT_EQ(logdata::Code(p->nDataKind), 1);
        EXPECT_EQ(logdata::Code(p->nGraphType), 1);
    }
}

// A Month term gives interval code 0 on both records even though the choice holds 2. Each side
// keeps its own date, numbers and data kind.
TEST_F(ApplyDblChoiceTest, PatternThreeKeepsEverythingApartButKindAndInterval) {
    stGRAPHCOND c1 = m_old, c2 = m_old;
    TermType eTermType = TermType::Day;
    m_choice.eTermType = TermType::Month;  // a month: no interval
    condition::ApplyDblChoice(Pattern(3), Mode(0), m_choice, c1, c2, eTermType);
    EXPECT_EQ(eTermType, TermType::Month);
    ExpectDate(c1, 2023, 2, 28, 0, "condition 1");
    ExpectDate(c2, 2022, 12, 31, 0, "condition 2");
    EXPECT_EQ(c1.wSelect[3], 1);
    EXPECT_EQ(c2.wSelect[41], 0x0033);
    EXPECT_EQ(logdata::Code(c1.nDataKind), 1);
    EXPECT_EQ(logdata::Code(c2.nDataKind), 2);
}

// Mode 1 applies the dates as mode 0 does, with pattern 1 still sharing side 0's date. The
// numbers, favorite and data kind stay as they were in the old record.
TEST_F(ApplyDblChoiceTest, PeriodOnlyLeavesTheNumbersAndNumbersOnlyThePeriod) {
    for (int nPattern : {1, 2, 3}) {
        stGRAPHCOND c1 = m_old, c2 = m_old;
        TermType eTermType = TermType::Year;
        condition::ApplyDblChoice(Pattern(nPattern), Mode(1), m_choice, c1, c2, eTermType);
        EXPECT_EQ(eTermType, TermType::Day);
        ExpectDate(c1, 2023, 2, 28, 2, "period only: condition 1");
        if (nPattern == 1)
            ExpectDate(c2, 2023, 2, 28, 2, "period only, pattern 1: condition 2");
        else
            ExpectDate(c2, 2022, 12, 31, 2, "period only: condition 2");
        for (const stGRAPHCOND* p : {&c1, &c2}) {
            EXPECT_EQ(p->wSelect, m_old.wSelect) << "pattern " << nPattern;
            EXPECT_EQ(p->strFavorite, "Old");
            EXPECT_EQ(logdata::Code(p->nDataKind), 0);
        }

        c1 = m_old;
        c2 = m_old;
        eTermType = TermType::Year;
        // Mode 2 leaves the term type, dates and interval untouched and applies only the numbers.
        condition::ApplyDblChoice(Pattern(nPattern), Mode(2), m_choice, c1, c2, eTermType);
        EXPECT_EQ(eTermType, TermType::Year) << "numbers only keeps the period kind";
        ExpectDate(c1, 2010, 7, 4, 1, "numbers only: condition 1");
        ExpectDate(c2, 2010, 7, 4, 1, "numbers only: condition 2");
        EXPECT_EQ(c1.wSelect[3], 1);
        // Pattern 2 gives condition 2 side 0's selection 3, while patterns 1 and 3 give it side
        // 1's selection 41.
        EXPECT_EQ(c2.wSelect[nPattern == 2 ? 3 : 41], nPattern == 2 ? 1 : 0x0033) << "pattern " << nPattern;
    }
}

}  // namespace
