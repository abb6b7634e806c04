#pragma once
#include <string>

#include "condition/ConditionEdit.h"
#include "condition/Favorites.h"
#include "logdata/GraphCond.h"

// The rules of a comparative graph's condition dialog without Qt: which pages a pattern and an
// edit mode show, what OK refuses, which indication the period pages are told, and how the
// values on the screen become the two condition records.
namespace condition {

// The comparative dialog always compares: Single (or a value that names no pattern) counts as Both.
Comparison NormalizePattern(Comparison ePattern);
// A value that names no edit mode counts as All.
EditMode NormalizeEditMode(EditMode eEditMode);

struct stDBLPAGES {
    int nNoPages = 0;    // number pages (condition 1's, then condition 2's)
    int nDatePages = 0;  // period pages (two are linked: condition 2's follows condition 1's kind)
    bool operator==(const stDBLPAGES&) const = default;
};
stDBLPAGES DblPageCounts(Comparison ePattern, EditMode eEditMode);

// What OK refuses in a comparative dialog; the dialog chooses the words.
enum class DblProblem {
    None,
    NothingSelected,             // the one number page of pattern 2 has no number selected
    NothingSelectedInCondition,  // condition nCond's number page has no number selected
    TooManyLinesInCondition,     // condition nCond alone would draw more than MAX_LINES lines
    TooManyLinesTogether,        // both conditions as lines would draw more than MAX_LINES together
};
// The problem and the condition it names (0 when it names none).
struct stDBLCHECK {
    DblProblem problem = DblProblem::None;
    int nCond = 0;
    bool operator==(const stDBLCHECK&) const = default;
};

// Numbers check: with two number pages a page without any selected number is refused for its
// condition (condition 1 first); the one page of pattern 2 without a number is refused as such.
stDBLCHECK CheckDblNumbers(Comparison ePattern, bool bAnySelected1, bool bAnySelected2);

// One condition as the point limit sees it: drawn as lines, and its CountPoints.
struct stPOINTSIDE {
    bool bLine = false;
    int nPoints = 0;
};
// Line graphs may show 20 lines in all: both conditions as lines over 20 together are refused
// together; one condition as lines over 20 is refused for that condition. In pattern 2 condition 2 is condition 1 again
// (same numbers, indication and graph type), whatever side 2 says.
stDBLCHECK CheckPointLimits(Comparison ePattern, stPOINTSIDE side1, stPOINTSIDE side2);

// The indication the period pages are told when a condition's indication radio is clicked:
// digital conversion values (2) when the click chose them or the other condition shows them.
int PeriodIndication(int nClicked, bool bOtherDigital);
// At the start: 2 when either condition's indication is digital, else condition 1's.
int InitialPeriodIndication(int nDataKind1, int nDataKind2);

// One condition's values on the screen at OK.
struct stDBLSIDE {
    SelectWords wSelect{};  // number page
    std::string strFavorite;
    int nDataKind = 0;  // indication radios
    int nGraphType = 0;
    int nYear = 2000, nMonth = 1, nDay = 1;  // period page
};
struct stDBLCHOICE {
    stDBLSIDE side[2];  // side[1] is not read where the pattern shares with condition 1
    logdata::TermType eTermType = logdata::TermType::Day;  // condition 1's period page
    int nIntervalKind = 0;                                 // the checked interval radio
};

// Copies the values of the mode into the records, by pattern: numbers, favorite name, indication
// and graph type (All and Numbers) from each condition's page and radios, or in pattern 2 from
// condition 1's into both; the period kind and condition 1's date (All and Period), condition 2's
// date from its own page or in pattern 1 condition 1's; the interval 0 unless a day, condition
// 2's always condition 1's.
void ApplyDblChoice(Comparison ePattern, EditMode eEditMode, const stDBLCHOICE& choice, logdata::stGRAPHCOND& cond1,
                    logdata::stGRAPHCOND& cond2, logdata::TermType& eTermType);

}  // namespace condition
