// The texts of the peak demand and of a time-of-use charge's breakdown.
#include <gtest/gtest.h>

#include "graph/DemandText.h"

using namespace graph;

namespace {

// Builds a found peak; a widened peak gets a 60-minute basis, otherwise 15, and the cases below
// show how a widened peak is worded differently.
logdata::stPEAKDEMAND Peak(double dKw, std::int32_t nDate, int nStartMin, int nWindow, bool bWidened) {
    logdata::stPEAKDEMAND p;
    p.bFound = true;
    p.dKw = dKw;
    p.nDate = nDate;
    p.nStartMin = nStartMin;
    p.nWindowMin = nWindow;
    p.nBasisMin = bWidened ? 60 : 15;
    p.bWidened = bWidened;
    return p;
}

TEST(DemandTextTest, PeakTexts) {
    struct stCASE {
        logdata::stPEAKDEMAND peak;
        const char* pszValue;
        const char* pszWhen;
    } cases[] = {
        {Peak(0.84, 20240502, 0, 30, false), "Peak demand 0.84 kW", "2024-05-02 00:00, 30-minute window"},
        {Peak(1234.5, 20240131, 23 * 60 + 45, 15, false), "Peak demand 1,234.5 kW",
         "2024-01-31 23:45, 15-minute window"},
        {Peak(2.09, 20240502, 60, 60, true), "Peak demand 2.09 kW", "2024-05-02 01:00, hourly readings: 60 minutes"},
        {Peak(3, 20241201, 720, 60, false), "Peak demand 3 kW", "2024-12-01 12:00, 60-minute window"},
        {logdata::stPEAKDEMAND(), "", ""},
    };
    // Values drop trailing zeros and group thousands (1234.5 gives 1,234.5, 3 gives 3), the start
    // minute becomes a clock time (23 * 60 + 45 is 23:45), a widened peak reads as hourly
    // readings, and a default peak gives two empty texts.
    for (const stCASE& c : cases) {
        const stPEAKTEXTS t = PeakDemandTexts(c.peak);
        EXPECT_EQ(t.strValue, c.pszValue);
        EXPECT_EQ(t.strWhen, c.pszWhen);
    }
}

TEST(DemandTextTest, BreakdownLinesNameEachBand) {
    logdata::stTARIFF tariff;
    tariff.arrBand = {{"Night", 12.5, {}}, {"", 25, {}}, {"Peak", 40, {}}};
    logdata::stTARIFFCHARGE charge;
    charge.arrBand = {{12.5, 156.25}, {1234.56, 30864}, {0, 0}};
    charge.dBasicAmount = 1250;
    const logdata::stPEAKDEMAND peak = Peak(1.25, 20240502, 0, 60, true);
    // A band without a name is called by its 1-based position, Band 2; the basic-charge line takes
    // the peak's kW.
    EXPECT_EQ(ChargeBreakdownLines(tariff, charge, &peak),
              (std::vector<std::string>{"Night: 12.5 kWh, 156.25", "Band 2: 1,234.56 kWh, 30,864", "Peak: 0 kWh, 0",
                                        "Basic charge: 1.25 kW, 1,250"}));
    charge.dBasicAmount = 0;
    // A zero basic amount drops the basic-charge line.
    EXPECT_EQ(ChargeBreakdownLines(tariff, charge, &peak).size(), 3u);
}

TEST(DemandTextTest, FillTextTakesArgumentsInOrder) {
    // Each % directive, whatever its letter, takes the next argument in order; %% gives %, a
    // missing argument gives nothing, and a lone trailing % stays as it is.
    EXPECT_EQ(FillText("%s: %s kWh, %s", {"A", "1", "2"}), "A: 1 kWh, 2");
    EXPECT_EQ(FillText("100%% %d", {"7"}), "100% 7");
    EXPECT_EQ(FillText("%s and %s", {"one"}), "one and ");
    EXPECT_EQ(FillText("trailing %", {}), "trailing %");
}

}  // namespace
