#pragma once
// Condition records as the tests start from them. Header only: the tests that include it link the
// log data library themselves.
#include <cstddef>
#include <initializer_list>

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

}  // namespace testsupport
