// lumetra-cli's peak demand and time-of-use charge, as automation reads them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/LogWriter.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

using testsupport::ShellQuote;

// Night 22-08 every day and Sundays all day at 12.5; Day 08-17 and 21-22 on weekdays, 08-22 on
// Saturdays at 25; Peak 17-21 on weekdays at 40.
const char* const kTariff =
    "1|basic=0|band=Night,12.5,c000ff,c000ff,ffffff|band=Day,25,21ff00,3fff00,0|band=Peak,40,1e0000,0,0|holidays=";

// Each test gets its own temporary folder with a fresh log folder written under Log. It runs the
// program with that folder as its working directory.
class CliDemandTest : public testing::Test {
protected:
    // Numbers 1 (LX30-A, 1.25 kWh an hour) and 2 (LX50-A, 0.13 + 0.07 kWh a quarter hour on the main
    // unit, 0.01 on unit 1) on Thursday 2024-05-02.
    void SetUp() override { testsupport::WriteTwoDayFolder(m_tmp / "Log"); }

    struct stRUN {
        int nStatus;
        Json json;
        std::string strOut, strErr;
    };
    // Runs through /bin/sh -c so that the shell splits the quoting inside args; the program and
    // data paths are quoted. --now is fixed so that the result does not depend on the clock, and
    // LUMETRA_NO_CACHE is set for every run. Standard output is parsed as JSON only on status 0
    // without --csv; otherwise json stays null. Output that is not JSON throws and fails the test.
    stRUN Run(const std::string& args) {
        testsupport::stRUNOPTIONS options;
        options.strCwd = m_tmp.Path();
        options.setEnv = {{"LUMETRA_NO_CACHE", "1"}};
        const testsupport::stRUNRESULT r =
            testsupport::RunCommand({"/bin/sh", "-c",
                                     ShellQuote(testsupport::ProgramPath("lumetra-cli")) + " graph --data " +
                                         ShellQuote(m_tmp / "Log") + " --now '2024-06-01 00:00:00' " + args},
                                    options);
        stRUN run{r.nStatus, Json(), r.strOut, r.strErr};
        if (r.nStatus == 0 && args.find("--csv") == std::string::npos) run.json = Json::parse(r.strOut);
        return run;
    }

    testsupport::CTempDir m_tmp;
};

// pszArgs follows the fixed part of the command, and demand is the whole expected object.
struct stDEMANDCASE {
    const char* pszArgs;
    Json demand;  // null: no "demand" key
};

class CliDemandTable : public CliDemandTest, public testing::WithParamInterface<stDEMANDCASE> {};

TEST_P(CliDemandTable, DemandObject) {
    const stRUN r = Run(GetParam().pszArgs);
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    const Json& c = r.json["conditions"][0];
    if (GetParam().demand.is_null()) {
        EXPECT_FALSE(c.contains("demand")) << c.dump();
    } else {
        EXPECT_EQ(c["demand"], GetParam().demand);
    }
    // No case passes --tariff, so no breakdown may appear.
    EXPECT_FALSE(c.contains("charge_breakdown"));
}

// kw and at may be null (nullptr) while window_min and basis are still given.
Json Demand(Json kw, Json at, int nWindow, int nBasis) {
    return Json{{"kw", kw}, {"at", at}, {"window_min", nWindow}, {"basis", nBasis}};
}

// Demand in kW is the energy of the window scaled to an hour. 0.42 kWh in 30 minutes gives 0.84,
// and 0.2 kWh in 15 minutes gives 0.8. The LX30-A's 1.25 kWh plus 4 x 0.21 of the LX50-A gives
// 2.09 over 60 minutes, even with --interval 15. For 2024-05-01, kw and at are null while
// window_min and basis are still reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliDemandTable,
    testing::Values(
        // quarter hours of 0.21 kWh: 0.42 kWh in half an hour; every window alike, the first one wins
        stDEMANDCASE{"--select 2:0xFFFF --period day --date 2024-05-02", Demand(0.84, "2024-05-02 00:00", 30, 15)},
        stDEMANDCASE{"--select 2:0x3 --period day --date 2024-05-02 --demand-window 15",
                     Demand(0.8, "2024-05-02 00:00", 15, 15)},
        // an LX30-A has hourly readings: the 60-minute demand, also of the site with an LX50-A
        stDEMANDCASE{"--select 1 --period day --date 2024-05-02", Demand(1.25, "2024-05-02 00:00", 60, 60)},
        stDEMANDCASE{"--select 1,2:0xFFFF --period day --date 2024-05-02 --interval 15",
                     Demand(2.09, "2024-05-02 00:00", 60, 60)},
        stDEMANDCASE{"--select 2:0xFFFF --period day --date 2024-05-01", Demand(nullptr, nullptr, 30, 15)},
        // months and years: the peak of every day of the period, with and without a window asked for
        stDEMANDCASE{"--select 2:0xFFFF --period month --date 2024-05-02", Demand(0.84, "2024-05-02 00:00", 30, 15)},
        stDEMANDCASE{"--select 2:0xFFFF --period month --date 2024-05-02 --demand-window 15",
                     Demand(0.84, "2024-05-02 00:00", 15, 15)},
        stDEMANDCASE{"--select 1,2:0xFFFF --period year --date 2024-05-02", Demand(2.09, "2024-05-02 00:00", 60, 60)},
        stDEMANDCASE{"--select 1,2:0xFFFF --period year --date 2024-05-02 --demand-window 60",
                     Demand(2.09, "2024-05-02 00:00", 60, 60)},
        // nothing for counts and digital values
        stDEMANDCASE{"--select 1,2:0xFFFF --period day --date 2024-05-02 --kind count", nullptr},
        stDEMANDCASE{"--select 2:0xFFFF --period month --date 2024-05-02 --kind digital --demand-window 15", nullptr}));

TEST_F(CliDemandTest, TariffChargeAndItsBreakdown) {
    // 1.25 kWh every hour of a Thursday: 10 night hours, 10 day hours, 4 peak hours.
    const stRUN r = Run("--select 1 --period day --date 2024-05-02 --tariff '" + std::string(kTariff) + "'");
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    const Json& c = r.json["conditions"][0];
    // The total is 24 hours x 1.25 kWh.
    EXPECT_EQ(c["total"], 30);
    // 12.5 x 12.5 + 12.5 x 25 + 5 x 40
    EXPECT_EQ(c["charge"], 668.75);
    // The header carries the charge as text, next to the number under charge.
    EXPECT_EQ(c["header"]["charge"], "668.75");
    // Each band's amount is its kWh times its price. energy is their sum, and basic stays 0 as the
    // tariff says.
    EXPECT_EQ(c["charge_breakdown"],
              Json::parse(R"({"bands":[{"name":"Night","price":12.5,"kwh":12.5,"amount":156.25},)"
                          R"({"name":"Day","price":25,"kwh":12.5,"amount":312.5},)"
                          R"({"name":"Peak","price":40,"kwh":5,"amount":200}],"energy":668.75,"basic":0})"));
}

TEST_F(CliDemandTest, CsvTellsTheTariffsChargeAndThePeak) {
    const stRUN r = Run("--select 1 --period day --date 2024-05-02 --csv - --tariff '" + std::string(kTariff) + "'");
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    // These rows come in this order right before the unit row: the charge, the peak demand in kW,
    // then its time.
    EXPECT_NE(r.strOut.find("\ncharge,668.75\npeak_demand_kw,1.25\npeak_demand_at,2024-05-02 00:00\nunit,"),
              std::string::npos)
        << r.strOut;
    // Without a tariff or a window the table is as it was: the flat charge, no peak rows.
    const stRUN flat = Run("--select 1 --period day --date 2024-05-02 --csv -");
    EXPECT_NE(flat.strOut.find("\ncharge,330\nunit,"), std::string::npos) << flat.strOut;
    EXPECT_EQ(flat.strOut.find("peak_demand"), std::string::npos);
}

TEST_F(CliDemandTest, BasicChargeOnTheMonthsPeak) {
    std::string strTariff = kTariff;
    // Replaces the 7 characters of basic=0 with basic=1000. If that text were missing, find would
    // return npos and replace would throw.
    strTariff.replace(strTariff.find("basic=0"), 7, "basic=1000");
    const stRUN r = Run("--select 1 --period month --date 2024-05-02 --tariff '" + strTariff + "'");
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    const Json& c = r.json["conditions"][0];
    EXPECT_EQ(c["demand"], Demand(1.25, "2024-05-02 00:00", 60, 60));
    // 668.75 for the energy, 1.25 kW x 1000 for the peak
    EXPECT_EQ(c["charge"], 1918.75);
    EXPECT_EQ(c["charge_breakdown"]["basic"], 1250);
    // Above 999, the header groups thousands with a comma.
    EXPECT_EQ(c["header"]["charge"], "1,918.75");
    // A day graph has no basic charge.
    const stRUN day = Run("--select 1 --period day --date 2024-05-02 --tariff '" + strTariff + "'");
    EXPECT_EQ(day.json["conditions"][0]["charge"], 668.75);
}

// With --compare 3 the second condition takes its own numbers (number 2 with mask 0xFFFF) and its
// own date. It reports a null peak with a 30-minute window and a 15-minute basis, and a charge of
// 0.
TEST_F(CliDemandTest, ComparisonHasBothConditionsDemand) {
    const stRUN r =
        Run("--select 1 --period day --date 2024-05-02 --compare 3 --select2 2:0xFFFF --date2 2024-05-01 "
            "--tariff '" +
            std::string(kTariff) + "'");
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    EXPECT_EQ(r.json["conditions"][0]["demand"], Demand(1.25, "2024-05-02 00:00", 60, 60));
    EXPECT_EQ(r.json["conditions"][0]["charge"], 668.75);
    EXPECT_EQ(r.json["conditions"][1]["demand"], Demand(nullptr, nullptr, 30, 15));
    EXPECT_EQ(r.json["conditions"][1]["charge"], 0);
}

TEST_F(CliDemandTest, WithoutTariffTheChargeIsTheFlatOne) {
    // --price 11 gives the flat charge 30 kWh x 11 = 330. --demand-window does not change it, and
    // the header shows it without decimals.
    const stRUN r = Run("--select 1 --period day --date 2024-05-02 --price 11 --demand-window 15");
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    EXPECT_EQ(r.json["conditions"][0]["charge"], 330);
    EXPECT_EQ(r.json["conditions"][0]["header"]["charge"], "330");
}

struct stBADCASE {
    const char* pszArgs;
    const char* pszSays;
};

class CliDemandBadArgs : public CliDemandTest, public testing::WithParamInterface<stBADCASE> {};

// Bad arguments exit with status 2 and print the expected phrase on standard error as one line,
// the only newline being the last character. Nothing goes to standard output.
TEST_P(CliDemandBadArgs, StatusTwoAndOneLine) {
    const stRUN r = Run(std::string("--select 1 --period day --date 2024-05-02 ") + GetParam().pszArgs);
    EXPECT_EQ(r.nStatus, 2);
    EXPECT_NE(r.strErr.find(GetParam().pszSays), std::string::npos) << r.strErr;
    EXPECT_EQ(r.strErr.find('\n'), r.strErr.size() - 1) << r.strErr;
    EXPECT_EQ(r.strOut, "");
}

// Each case names the option or the fault: a 45-minute window, an empty tariff, text that is no
// tariff, an hour left uncovered, an hour in two bands, a negative or too large price, and a
// holiday that is no date (2023 has no 29 February).
INSTANTIATE_TEST_SUITE_P(
    Cases, CliDemandBadArgs,
    testing::Values(
        stBADCASE{"--demand-window 45", "--demand-window"}, stBADCASE{"--tariff ''", "--tariff"},
        stBADCASE{"--tariff 'flat 11'", "is no tariff"},
        stBADCASE{"--tariff '1|basic=0|band=A,11,ffffff,ffffff,fffffe|holidays='",
                  "hour 0 of Sundays and holidays is covered by no band"},
        stBADCASE{"--tariff '1|basic=0|band=A,11,ffffff,ffffff,ffffff|band=B,5,1,0,0|holidays='",
                  "hour 0 of weekdays is covered by two bands (the second is band 2)"},
        stBADCASE{"--tariff '1|basic=0|band=A,-11,ffffff,ffffff,ffffff|holidays='",
                  "the price of band 1 is negative or too large"},
        stBADCASE{"--tariff '1|basic=0|band=A,1000000000000000000000000000000000000000,ffffff,ffffff,ffffff|holidays='",
                  "the price of band 1 is negative or too large"},
        stBADCASE{"--tariff '1|basic=0|band=A,11,ffffff,ffffff,ffffff|holidays=20230229'",
                  "the holiday 20230229 is no date"}));

}  // namespace
