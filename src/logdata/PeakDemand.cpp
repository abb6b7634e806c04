/*
 * Collects each day's quarter-hour energy and finds the highest average power over windows aligned
 * to the hour. Add turns kWh into whole hundredths and merges them into the day that Day finds or
 * inserts, so arrDay stays in date order. FindPeakDemand scans every aligned window of every day,
 * and PeakDemandTime formats the start of the window it picked.
 */
#include "logdata/PeakDemand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace logdata {

stDAYQUARTERS& stQUARTERSERIES::Day(std::int32_t nDate) {
    // Days come in date order from each number, so the search nearly always ends at the back.
    auto it = std::lower_bound(arrDay.begin(), arrDay.end(), nDate,
                               [](const stDAYQUARTERS& d, std::int32_t n) { return d.nDate < n; });
    // An existing day is returned as is; a new one goes in at the lower bound, which keeps the
    // dates sorted.
    if (it != arrDay.end() && it->nDate == nDate) return *it;
    stDAYQUARTERS day;
    day.nDate = nDate;
    return *arrDay.insert(it, day);
}

bool stDAYQUARTERS::Any() const {
    return std::ranges::any_of(bHas, [](std::uint8_t b) { return b != 0; });
}

void stQUARTERSERIES::Add(std::int32_t nDate, const double* pdKwh, const std::uint8_t* pbHas) {
    stDAYQUARTERS quarters;
    quarters.nDate = nDate;
    for (std::size_t k = 0; k < 96; ++k) {
        if (!pbHas[k]) continue;
        // llround rounds halves away from zero: 1.234 kWh becomes 123 hundredths.
        quarters.nHundredths[k] = std::llround(pdKwh[k] * 100.0);
        quarters.bHas[k] = 1;
    }
    Add(quarters);
}

void stQUARTERSERIES::Add(const stDAYQUARTERS& quarters) {
    // Returning here keeps a day with no reading from entering arrDay.
    if (!quarters.Any()) return;
    stDAYQUARTERS& day = Day(quarters.nDate);
    for (std::size_t k = 0; k < 96; ++k) {
        // The numbers' hundredths add up exactly, and a quarter counts as read if any number read
        // it.
        day.nHundredths[k] += quarters.bHas[k] ? quarters.nHundredths[k] : 0;
        day.bHas[k] |= quarters.bHas[k] ? 1 : 0;
    }
}

bool IsDemandWindow(int nMinutes) {
    return nMinutes == 15 || nMinutes == 30 || nMinutes == 60;
}

stPEAKDEMAND FindPeakDemand(const stQUARTERSERIES& series, int nWindowMin) {
    stPEAKDEMAND peak;
    if (!IsDemandWindow(nWindowMin)) nWindowMin = DEFAULT_DEMAND_WINDOW;
    peak.nBasisMin = series.bHourly ? 60 : 15;
    peak.nWindowMin = std::max(nWindowMin, peak.nBasisMin);
    peak.bWidened = peak.nWindowMin != nWindowMin;
    const int nQuarters = peak.nWindowMin / 15;
    // Hundredths of kWh times windows per hour gives hundredths of kW: 250 in a 30-minute window
    // gives 500, that is 5.00 kW.
    const long long nPerHour = 60 / peak.nWindowMin > 0 ? 60 / peak.nWindowMin : 1;
    long long nBest = -1;
    for (const stDAYQUARTERS& day : series.arrDay) {
        for (int w = 0; w < 96; w += nQuarters) {
            long long nSum = 0;
            bool bAny = false;
            for (int q = w; q < w + nQuarters; ++q) {
                if (!day.bHas[static_cast<std::size_t>(q)]) continue;
                nSum += day.nHundredths[static_cast<std::size_t>(q)];
                bAny = true;
            }
            // The strict comparison keeps the earliest window on a tie; with nBest at -1, a window
            // of zero energy can still win.
            if (!bAny || nSum * nPerHour <= nBest) continue;
            nBest = nSum * nPerHour;
            peak.bFound = true;
            peak.nDate = day.nDate;
            // Quarter 34 starts at 510 minutes, 08:30.
            peak.nStartMin = w * 15;
        }
    }
    if (peak.bFound) peak.dKw = static_cast<double>(nBest) / 100.0;
    return peak;
}

std::string PeakDemandTime(const stPEAKDEMAND& peak) {
    if (!peak.bFound) return {};
    char buf[32];
    // nDate is split by division into year, month and day, and nStartMin into hours and minutes.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", peak.nDate / 10000, peak.nDate / 100 % 100,
                  peak.nDate % 100, peak.nStartMin / 60, peak.nStartMin % 60);
    return buf;
}

}  // namespace logdata
