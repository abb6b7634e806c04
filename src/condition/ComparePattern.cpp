/*
 * Condition-dialog rules for comparative graphs: the page counts, OK checks and copy into the two
 * records first normalize the pattern, so Single counts as Both, and then follow from whether the
 * pattern shares numbers or period with condition 1.
 */
#include "condition/ComparePattern.h"

namespace condition {

Comparison NormalizePattern(Comparison ePattern) {
    switch (ePattern) {
        case Comparison::SamePeriod:
        case Comparison::SameNumbers:
        case Comparison::Both:
            return ePattern;
        case Comparison::Single:
            break;
    }
    // Single and any out-of-range value fall out of the switch and count as Both.
    return Comparison::Both;
}

EditMode NormalizeEditMode(EditMode eEditMode) {
    switch (eEditMode) {
        case EditMode::All:
        case EditMode::Period:
        case EditMode::Numbers:
            return eEditMode;
    }
    // Reached only by a value outside the enum's three names.
    return EditMode::All;
}

stDBLPAGES DblPageCounts(Comparison ePattern, EditMode eEditMode) {
    ePattern = NormalizePattern(ePattern);
    eEditMode = NormalizeEditMode(eEditMode);
    // A shared part needs one page: SameNumbers one number page, SamePeriod one date page; Period
    // mode shows no number pages and Numbers mode no date pages.
    const int nNoPages = ePattern == Comparison::SameNumbers ? 1 : 2;
    const int nDatePages = ePattern == Comparison::SamePeriod ? 1 : 2;
    return {eEditMode == EditMode::Period ? 0 : nNoPages, eEditMode == EditMode::Numbers ? 0 : nDatePages};
}

stDBLCHECK CheckDblNumbers(Comparison ePattern, bool bAnySelected1, bool bAnySelected2) {
    if (NormalizePattern(ePattern) == Comparison::SameNumbers)
        return bAnySelected1 ? stDBLCHECK{} : stDBLCHECK{DblProblem::NothingSelected, 0};
    if (!bAnySelected1) return {DblProblem::NothingSelectedInCondition, 1};
    if (!bAnySelected2) return {DblProblem::NothingSelectedInCondition, 2};
    return {};
}

stDBLCHECK CheckPointLimits(Comparison ePattern, stPOINTSIDE side1, stPOINTSIDE side2) {
    // Pattern 2 copies side 1 over side 2, so 12 points as lines count as 24 together against
    // MAX_LINES.
    if (NormalizePattern(ePattern) == Comparison::SameNumbers) side2 = side1;
    if (side1.bLine && side2.bLine) {
        if (side1.nPoints + side2.nPoints > logdata::MAX_LINES) return {DblProblem::TooManyLinesTogether, 0};
        return {};
    }
    // Reached only when at most one side is drawn as lines, so a lone line side is checked against
    // the limit alone.
    if (side1.bLine && side1.nPoints > logdata::MAX_LINES) return {DblProblem::TooManyLinesInCondition, 1};
    if (side2.bLine && side2.nPoints > logdata::MAX_LINES) return {DblProblem::TooManyLinesInCondition, 2};
    return {};
}

namespace {
constexpr int kDigital = logdata::Code(logdata::DataKind::Digital);
}

int PeriodIndication(int nClicked, bool bOtherDigital) {
    // Digital wins: once either condition shows digital values, the period pages are told digital.
    return nClicked == kDigital || bOtherDigital ? kDigital : nClicked;
}

int InitialPeriodIndication(int nDataKind1, int nDataKind2) {
    return nDataKind1 == kDigital || nDataKind2 == kDigital ? kDigital : nDataKind1;
}

void ApplyDblChoice(Comparison ePattern, EditMode eEditMode, const stDBLCHOICE& choice, logdata::stGRAPHCOND& cond1,
                    logdata::stGRAPHCOND& cond2, logdata::TermType& eTermType) {
    ePattern = NormalizePattern(ePattern);
    eEditMode = NormalizeEditMode(eEditMode);
    logdata::stGRAPHCOND* conds[2] = {&cond1, &cond2};
    if (eEditMode != EditMode::Period) {
        for (int i = 0; i < 2; ++i) {
            // Pattern 2 compares the same numbers: condition 1's page and radios serve both.
            const stDBLSIDE& side = choice.side[ePattern == Comparison::SameNumbers ? 0 : i];
            conds[i]->wSelect = side.wSelect;
            conds[i]->strFavorite = side.strFavorite;
            // Codes that name no kind or type fall back to Power and Bar rather than leaving the
            // record unchanged.
            conds[i]->nDataKind = logdata::DataKindFromCode(side.nDataKind).value_or(logdata::DataKind::Power);
            conds[i]->nGraphType = logdata::GraphTypeFromCode(side.nGraphType).value_or(logdata::GraphType::Bar);
        }
    }
    if (eEditMode != EditMode::Numbers) {
        eTermType = choice.eTermType;
        for (int i = 0; i < 2; ++i) {
            // Pattern 1 compares in one period: condition 2 takes condition 1's date.
            const stDBLSIDE& side = choice.side[ePattern == Comparison::SamePeriod ? 0 : i];
            conds[i]->nYear = side.nYear;
            conds[i]->nMonth = side.nMonth;
            conds[i]->nDay = side.nDay;
            // Only a day period keeps the checked interval; month and year periods, or an unknown
            // code, store Min60.
            conds[i]->nIntervalKind =
                choice.eTermType == logdata::TermType::Day
                    ? logdata::IntervalKindFromCode(choice.nIntervalKind).value_or(logdata::IntervalKind::Min60)
                    : logdata::IntervalKind::Min60;
        }
    }
}

}  // namespace condition
