#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace logdata {

// The energy of one day of a condition per quarter hour, summed over its numbers: quarter k covers
// 00:00 + 15k minutes to 00:15 + 15k minutes (the reading at D+1 00:00 closes quarter 95 of day D).
// A number with hourly readings only puts the hour's energy in the hour's first quarter. Energy is
// kept in whole hundredths of a kWh, what the meters count, so that sums in any order are exact.
struct stDAYQUARTERS {
    std::int32_t nDate = 0;  // YYYYMMDD
    std::array<std::int64_t, 96> nHundredths{};
    std::array<std::uint8_t, 96> bHas{};

    bool Any() const;  // a quarter had a reading
};

// The quarter-hour energy of every day of a period that had readings, in date order, and whether a
// number of the condition had hourly readings only (then no window shorter than an hour can be told).
struct stQUARTERSERIES {
    std::vector<stDAYQUARTERS> arrDay;
    bool bHourly = false;
    bool bKept = false;  // the loader kept the quarters of this period (false: not asked for)

    // The day of a date, made (in date order) when it is not there yet.
    stDAYQUARTERS& Day(std::int32_t nDate);
    // Adds a number's quarters of a day (96 values in kWh, whole hundredths, and flags).
    void Add(std::int32_t nDate, const double* pdKwh, const std::uint8_t* pbHas);
    // Adds a number's quarters of a day. A day without a reading adds no day.
    void Add(const stDAYQUARTERS& quarters);
};

// The demand windows: 15, 30 (the default) or 60 minutes, aligned to the hour.
constexpr int DEFAULT_DEMAND_WINDOW = 30;
bool IsDemandWindow(int nMinutes);

// The highest average power of a period over windows of nWindowMin minutes.
struct stPEAKDEMAND {
    bool bFound = false;     // a window had a reading
    double dKw = 0;          // the window's energy / its length, in whole hundredths of a kW
    std::int32_t nDate = 0;  // YYYYMMDD of the window's start
    int nStartMin = 0;       // minutes after midnight of the window's start
    int nWindowMin = 30;     // the window used: the one asked for, or 60 for hourly readings
    int nBasisMin = 15;      // the length of the readings it was computed from: 15 or 60
    bool bWidened = false;   // hourly readings made the window longer than the one asked for
};

// The peak demand of a series. The window starts at each multiple of its length after midnight;
// a window's energy is the sum of its quarters that have a reading (a quarter without one adds
// nothing) and a window without any reading is no candidate. A tie goes to the earliest window.
// Hourly readings widen a window of 15 or 30 minutes to 60 minutes.
stPEAKDEMAND FindPeakDemand(const stQUARTERSERIES& series, int nWindowMin);

// "YYYY-MM-DD hh:mm" of the start of the peak window; empty when none was found.
std::string PeakDemandTime(const stPEAKDEMAND& peak);

}  // namespace logdata
