#pragma once
// Condition records as the tests start from them. Header only: the tests that include it link the
// log data library themselves.
#include <cstddef>
#include <initializer_list>

#include "condition/ConditionEdit.h"
#include "logdata/GraphCond.h"

namespace testsupport {

// A record of the date (a day, or the month or year it lies in) with the numbers selected as
// LX30-A numbers (1) and everything else as a fresh record has it: 60 minutes, electric power, bars.
inline logdata::stGRAPHCOND Condition(int nYear, int nMonth, int nDay, std::initializer_list<int> numbers = {}) {
    logdata::stGRAPHCOND cond;
    cond.nYear = nYear;
    cond.nMonth = nMonth;
    cond.nDay = nDay;
    for (int n : numbers) cond.wSelect[static_cast<std::size_t>(n)] = 1;
    return cond;
}

// The comparison a test names by its pattern code: 0 a single graph, 1..3 the comparison patterns.
// A code outside them shows how the program takes a value that names none.
inline condition::Comparison Pattern(int nCode) {
    return static_cast<condition::Comparison>(nCode);
}

// The conditions of a graph: one record, or two compared by pattern nPattern.
inline condition::ConditionEdit GraphConditions(logdata::TermType eTerm, const logdata::stGRAPHCOND& cond1,
                                                const logdata::stGRAPHCOND* pCond2 = nullptr, int nPattern = 0) {
    condition::ConditionEdit edit;
    edit.term = eTerm;
    edit.comparison = pCond2 ? Pattern(nPattern) : condition::Comparison::Single;
    edit.cond[0] = cond1;
    if (pCond2) edit.cond[1] = *pCond2;
    return edit;
}

}  // namespace testsupport
