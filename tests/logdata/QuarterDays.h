#pragma once
// Days of quarter-hour energy written as the cases read them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "logdata/PeakDemand.h"

namespace testsupport {

// One day's quarters from (quarter, kWh) pairs; the other quarters have no reading.
inline logdata::stDAYQUARTERS Day(std::int32_t nDate, const std::vector<std::pair<int, double>>& quarters) {
    logdata::stDAYQUARTERS d;
    d.nDate = nDate;
    for (auto [k, v] : quarters) {
        d.nHundredths[static_cast<std::size_t>(k)] = std::llround(v * 100.0);
        d.bHas[static_cast<std::size_t>(k)] = 1;
    }
    return d;
}

}  // namespace testsupport
