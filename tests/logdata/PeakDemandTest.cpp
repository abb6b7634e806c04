/*
 * Checks FindPeakDemand, which finds the highest mean demand over fixed windows of a
 * stQUARTERSERIES, and PeakDemandTime, which formats where that window starts. A parameterised
 * table feeds day lists, reading intervals and window lengths through FindPeakDemand and compares
 * every reported field. Standalone tests cover peaks of zero, two Add calls on one date summed
 * before the search, Add's ordering and skipping, and MonthPeaks.
 */
#include "logdata/PeakDemand.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "QuarterDays.h"
#include "logdata/Tariff.h"

using namespace logdata;

namespace {

using testsupport::Day;

// One table case: nWindow is the window asked for, while nWindowUsed and nBasis are the window and
// reading interval in minutes that the result must report.
struct stPEAKCASE {
    const char* pszName;
    std::vector<stDAYQUARTERS> days;
    bool bHourly;
    int nWindow;
    bool bFound;
    double dKw;
    const char* pszAt;
    int nWindowUsed;
    int nBasis;
};

class PeakDemandTable : public testing::TestWithParam<stPEAKCASE> {};

TEST_P(PeakDemandTable, Peak) {
    const stPEAKCASE& c = GetParam();
    stQUARTERSERIES series;
    series.arrDay = c.days;
    series.bHourly = c.bHourly;
    const stPEAKDEMAND peak = FindPeakDemand(series, c.nWindow);
    EXPECT_EQ(peak.bFound, c.bFound);
    // Demand is kWh times 60 over the window length. In aligned30 the window 00:00-00:30 holds 0.1
    // + 0.5 = 0.6 kWh, which gives 1.2 kW.
    EXPECT_EQ(peak.dKw, c.dKw);
    EXPECT_EQ(PeakDemandTime(peak), c.pszAt);
    EXPECT_EQ(peak.nWindowMin, c.nWindowUsed);
    EXPECT_EQ(peak.nBasisMin, c.nBasis);
    // A widened window is expected only for hourly data asked for a window other than 60 minutes.
    EXPECT_EQ(peak.bWidened, c.bHourly && c.nWindow != 60);
}

// 00:00 0.1, 00:15 0.5, 00:30 0.5, 00:45 0.1: the windows start on the hour and the half hour, so
// the half hour 00:15-00:45 (1.0 kWh) is never one.
const std::vector<stDAYQUARTERS> kAligned = {Day(20240502, {{0, 0.1}, {1, 0.5}, {2, 0.5}, {3, 0.1}})};
// 23:30-24:00 of 1 May and 00:00-00:30 of 2 May both hold 2.0 kWh.
const std::vector<stDAYQUARTERS> kMidnightTie = {Day(20240501, {{94, 1.0}, {95, 1.0}}),
                                                 Day(20240502, {{0, 1.0}, {1, 1.0}})};
const std::vector<stDAYQUARTERS> kMidnightLater = {Day(20240501, {{94, 1.0}, {95, 1.0}}),
                                                   Day(20240502, {{0, 1.01}, {1, 1.0}})};
// 01:00-01:15 1.0, 01:15-01:30 missing, 01:30 and 01:45 0.6 each.
const std::vector<stDAYQUARTERS> kMissing = {Day(20240502, {{4, 1.0}, {6, 0.6}, {7, 0.6}})};
// Hourly readings in the hour's first quarter: 05:00-06:00 3.0 kWh, 06:00-07:00 2.5 kWh.
const std::vector<stDAYQUARTERS> kHourly = {Day(20240502, {{20, 3.0}, {24, 2.5}})};

// In missingQuarterAddsNothing, 01:00-01:30 counts only 1.0 kWh (2.0 kW) and loses to 01:30-02:00
// at 1.2 kWh (2.4 kW). In badWindowIsThirty, a window of 45 is reported as 30. Empty input yields
// bFound false and an empty time, while window and basis are still reported.
INSTANTIATE_TEST_SUITE_P(
    Demand, PeakDemandTable,
    testing::Values(stPEAKCASE{"aligned30", kAligned, false, 30, true, 1.2, "2024-05-02 00:00", 30, 15},
                    stPEAKCASE{"aligned15", kAligned, false, 15, true, 2.0, "2024-05-02 00:15", 15, 15},
                    stPEAKCASE{"aligned60", kAligned, false, 60, true, 1.2, "2024-05-02 00:00", 60, 15},
                    stPEAKCASE{"midnightTieEarliest", kMidnightTie, false, 30, true, 4.0, "2024-05-01 23:30", 30, 15},
                    stPEAKCASE{"midnightLaterWins", kMidnightLater, false, 30, true, 4.02, "2024-05-02 00:00", 30, 15},
                    stPEAKCASE{"midnightHour", kMidnightTie, false, 60, true, 2.0, "2024-05-01 23:00", 60, 15},
                    stPEAKCASE{"missingQuarterAddsNothing", kMissing, false, 30, true, 2.4, "2024-05-02 01:30", 30, 15},
                    stPEAKCASE{"missingQuarterAlone", kMissing, false, 15, true, 4.0, "2024-05-02 01:00", 15, 15},
                    stPEAKCASE{"hourlyWidens30", kHourly, true, 30, true, 3.0, "2024-05-02 05:00", 60, 60},
                    stPEAKCASE{"hourlyWidens15", kHourly, true, 15, true, 3.0, "2024-05-02 05:00", 60, 60},
                    stPEAKCASE{"hourly60", kHourly, true, 60, true, 3.0, "2024-05-02 05:00", 60, 60},
                    stPEAKCASE{"badWindowIsThirty", kAligned, false, 45, true, 1.2, "2024-05-02 00:00", 30, 15},
                    stPEAKCASE{"nothing", {}, false, 30, false, 0.0, "", 30, 15},
                    stPEAKCASE{"dayWithoutReadings", {Day(20240502, {})}, false, 30, false, 0.0, "", 30, 15}),
    [](const testing::TestParamInfo<stPEAKCASE>& info) { return info.param.pszName; });

// With every reading zero the peak is still found, at quarter 10 (02:30), the first window holding
// readings, not at midnight.
TEST(PeakDemandTest, ZeroDemandIsStillAPeak) {
    stQUARTERSERIES series;
    series.arrDay = {Day(20240502, {{10, 0.0}, {11, 0.0}})};
    const stPEAKDEMAND peak = FindPeakDemand(series, 30);
    EXPECT_TRUE(peak.bFound);
    EXPECT_EQ(peak.dKw, 0.0);
    EXPECT_EQ(PeakDemandTime(peak), "2024-05-02 02:30");
}

TEST(PeakDemandTest, SitePeakIsThePeakOfTheSumNotTheSumOfPeaks) {
    // Number A: 2.0 kWh from 10:00 to 10:30; number B: 2.0 kWh from 14:00 to 14:30; both 0.75 kWh
    // in each quarter from 12:00 to 12:30. Each number alone peaks at 4.0 kW, the site at 12:00 with
    // 6.0 kW (not 8.0).
    double a[96] = {}, b[96] = {};
    // Every quarter is marked present, so the zeros in a and b count as readings.
    std::uint8_t has[96];
    for (std::uint8_t& h : has) h = 1;
    a[40] = a[41] = 1.0;
    b[56] = b[57] = 1.0;
    a[48] = a[49] = b[48] = b[49] = 0.75;
    stQUARTERSERIES series;
    // Both calls use one date and merge into one day. At 12:00 each quarter sums to 1.5 kWh, so
    // 3.0 kWh over 30 minutes gives 6.0 kW.
    series.Add(20240502, a, has);
    series.Add(20240502, b, has);
    ASSERT_EQ(series.arrDay.size(), 1u);
    const stPEAKDEMAND peak = FindPeakDemand(series, 30);
    EXPECT_EQ(peak.dKw, 6.0);
    EXPECT_EQ(PeakDemandTime(peak), "2024-05-02 12:00");
}

// Add keeps days sorted by date, drops a day with no quarter marked, and sums a repeated date into
// the day already held.
TEST(PeakDemandTest, AddKeepsDatesInOrderAndSkipsEmptyDays) {
    double v[96] = {};
    std::uint8_t has[96] = {}, none[96] = {};
    v[3] = 0.25;
    has[3] = 1;
    stQUARTERSERIES series;
    series.Add(20240503, v, has);
    series.Add(20240501, v, has);
    series.Add(20240502, v, none);
    series.Add(20240503, v, has);
    ASSERT_EQ(series.arrDay.size(), 2u);
    EXPECT_EQ(series.arrDay[0].nDate, 20240501);
    EXPECT_EQ(series.arrDay[1].nDate, 20240503);
    // 0.25 kWh added twice to quarter 3 gives 50 hundredths. Quarter 2 was never marked, so it
    // stays absent.
    EXPECT_EQ(series.arrDay[1].nHundredths[3], 50);
    EXPECT_EQ(series.arrDay[1].bHas[2], 0);
}

TEST(PeakDemandTest, MonthAndYearPeaks) {
    stQUARTERSERIES series;
    series.arrDay = {Day(20240110, {{40, 1.5}, {41, 1.5}}), Day(20240125, {{60, 2.0}}),
                     Day(20240301, {{8, 2.5}, {9, 2.5}}), Day(20240331, {{90, 0.5}})};
    // One peak per month that has readings: January and March, with no entry for February.
    const std::vector<stPEAKDEMAND> months = MonthPeaks(series, 30);
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(months[0].dKw, 6.0);
    // Quarters 40-41 on 10 January hold 3.0 kWh, giving 6.0 kW. The lone 2.0 kWh quarter on the
    // 25th gives only 4.0 kW.
    EXPECT_EQ(PeakDemandTime(months[0]), "2024-01-10 10:00");
    EXPECT_EQ(months[1].dKw, 10.0);
    EXPECT_EQ(PeakDemandTime(months[1]), "2024-03-01 02:00");
    const stPEAKDEMAND year = FindPeakDemand(series, 30);
    EXPECT_EQ(year.dKw, 10.0);
    // nDate is yyyymmdd, so dividing by 100 and taking the remainder by 100 leaves the month.
    EXPECT_EQ(year.nDate / 100 % 100, 3);  // the month it fell in
}

}  // namespace
