#include "condition/ComparePattern.h"

namespace condition {

int NormalizePattern(int nPattern) {
    return nPattern >= PATTERN_SAME_PERIOD && nPattern <= PATTERN_BOTH ? nPattern : PATTERN_BOTH;
}

int NormalizeEditMode(int nEditMode) {
    return nEditMode >= EDIT_ALL && nEditMode <= EDIT_NUMBERS ? nEditMode : EDIT_ALL;
}

stDBLPAGES DblPageCounts(int nPattern, int nEditMode) {
    nPattern = NormalizePattern(nPattern);
    nEditMode = NormalizeEditMode(nEditMode);
    const int nNoPages = nPattern == PATTERN_SAME_NUMBERS ? 1 : 2;
    const int nDatePages = nPattern == PATTERN_SAME_PERIOD ? 1 : 2;
    return {nEditMode == EDIT_PERIOD ? 0 : nNoPages, nEditMode == EDIT_NUMBERS ? 0 : nDatePages};
}

stDBLCHECK CheckDblNumbers(int nPattern, bool bAnySelected1, bool bAnySelected2) {
    if (NormalizePattern(nPattern) == PATTERN_SAME_NUMBERS)
        return bAnySelected1 ? stDBLCHECK{} : stDBLCHECK{DblProblem::NothingSelected, 0};
    if (!bAnySelected1) return {DblProblem::NothingSelectedInCondition, 1};
    if (!bAnySelected2) return {DblProblem::NothingSelectedInCondition, 2};
    return {};
}

stDBLCHECK CheckPointLimits(int nPattern, stPOINTSIDE side1, stPOINTSIDE side2) {
    if (NormalizePattern(nPattern) == PATTERN_SAME_NUMBERS) side2 = side1;
    if (side1.bLine && side2.bLine) {
        if (side1.nPoints + side2.nPoints > logdata::MAX_LINES) return {DblProblem::TooManyLinesTogether, 0};
        return {};
    }
    if (side1.bLine && side1.nPoints > logdata::MAX_LINES) return {DblProblem::TooManyLinesInCondition, 1};
    if (side2.bLine && side2.nPoints > logdata::MAX_LINES) return {DblProblem::TooManyLinesInCondition, 2};
    return {};
}

namespace {
constexpr int kDigital = logdata::Code(logdata::DataKind::Digital);
}

int PeriodIndication(int nClicked, bool bOtherDigital) {
    return nClicked == kDigital || bOtherDigital ? kDigital : nClicked;
}

int InitialPeriodIndication(int nDataKind1, int nDataKind2) {
    return nDataKind1 == kDigital || nDataKind2 == kDigital ? kDigital : nDataKind1;
}

void ApplyDblChoice(int nPattern, int nEditMode, const stDBLCHOICE& choice, logdata::stGRAPHCOND& cond1,
                    logdata::stGRAPHCOND& cond2, int& nTermType) {
    nPattern = NormalizePattern(nPattern);
    nEditMode = NormalizeEditMode(nEditMode);
    logdata::stGRAPHCOND* conds[2] = {&cond1, &cond2};
    if (nEditMode != EDIT_PERIOD) {
        for (int i = 0; i < 2; ++i) {
            // Pattern 2 compares the same numbers: condition 1's page and radios serve both.
            const stDBLSIDE& side = choice.side[nPattern == PATTERN_SAME_NUMBERS ? 0 : i];
            conds[i]->wSelect = side.wSelect;
            conds[i]->strFavorite = side.strFavorite;
            conds[i]->nDataKind = logdata::DataKindFromCode(side.nDataKind).value_or(logdata::DataKind::Power);
            conds[i]->nGraphType = logdata::GraphTypeFromCode(side.nGraphType).value_or(logdata::GraphType::Bar);
        }
    }
    if (nEditMode != EDIT_NUMBERS) {
        nTermType = choice.nTermType;
        for (int i = 0; i < 2; ++i) {
            // Pattern 1 compares in one period: condition 2 takes condition 1's date.
            const stDBLSIDE& side = choice.side[nPattern == PATTERN_SAME_PERIOD ? 0 : i];
            conds[i]->nYear = side.nYear;
            conds[i]->nMonth = side.nMonth;
            conds[i]->nDay = side.nDay;
            conds[i]->nIntervalKind =
                choice.nTermType == logdata::Code(logdata::TermType::Day)
                    ? logdata::IntervalKindFromCode(choice.nIntervalKind).value_or(logdata::IntervalKind::Min60)
                    : logdata::IntervalKind::Min60;
        }
    }
}

}  // namespace condition
