// Which days an export sends again: the plan of a logger folder from its ledger, its files and now.
#include <gtest/gtest.h>

#include <filesystem>

#include "export/ExportPlan.h"
#include "export/LogInventory.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using exporter::DayNumber;
using exporter::DayOf;

platform::LocalTime At(int nDay, int nHour) {
    return platform::LocalTime{2024, 5, nDay, nHour, 0, 0, 0};
}

struct stCASE {
    const char* pszName;
    // What happens after the first export (of files 05-01, 05-02 and CURRENT at 05-03 12:00).
    const char* pszTouch;   // a file rewritten with other bytes, or ""
    const char* pszRemove;  // a file removed, or ""
    const char* pszAdd;     // a file added, or ""
    platform::LocalTime now;
    std::vector<int> days;  // days of May sent again
};

class ExportPlanTest : public testing::TestWithParam<stCASE> {};

TEST_P(ExportPlanTest, SendsTheDaysTheChangedFilesEnter) {
    const stCASE& c = GetParam();
    testsupport::CTempDir tmp;
    const std::string strFolder = tmp / "MTR0001";
    for (const char* pszFile :
         {"syunji(240501_010000_TRG).csv", "syunji(240502_010000_TRG).csv", "syunji(CURRENT).csv", "notes.txt"})
        testsupport::WriteFile(strFolder + "/" + pszFile, "x\n");
    const platform::LocalTime first = At(3, 12);
    std::vector<exporter::stLEDGERENTRY> ledger;
    {
        const exporter::CLogInventory inventory(tmp.Path(), 1);
        ASSERT_EQ(inventory.Files().size(), 3u) << "the notes are no log file";
        const exporter::stFOLDERPLAN plan = exporter::PlanFolder({}, inventory, first);
        EXPECT_TRUE(plan.bFull);
        EXPECT_EQ(plan.arrNew.size(), 3u);
        ledger = exporter::LedgerAfter({}, inventory, plan, {}, first);
    }
    if (*c.pszTouch) testsupport::WriteFile(strFolder + "/" + c.pszTouch, "x\nmore\n");
    if (*c.pszRemove) std::filesystem::remove(strFolder + "/" + c.pszRemove);
    if (*c.pszAdd) testsupport::WriteFile(strFolder + "/" + c.pszAdd, "x\n");
    const exporter::CLogInventory inventory(tmp.Path(), 1);
    const exporter::stFOLDERPLAN plan = exporter::PlanFolder(ledger, inventory, c.now);
    EXPECT_FALSE(plan.bFull);
    std::vector<DayNumber> expected;
    for (int d : c.days) expected.push_back(DayOf(2024, 5, d));
    EXPECT_EQ(plan.days, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportPlanTest,
    testing::Values(stCASE{"Unchanged", "", "", "", At(3, 12), {}},
                    // A dated file enters its day and, with its last reading, the first slot of the next.
                    stCASE{"DatedFileGrew", "syunji(240501_010000_TRG).csv", "", "", At(3, 12), {1, 2}},
                    stCASE{"DatedFileRemoved", "", "syunji(240501_010000_TRG).csv", "", At(3, 12), {1, 2}},
                    stCASE{"SplitFileAdded", "", "", "syunji(240502_120000_SET).csv", At(3, 12), {2, 3}},
                    stCASE{"CurrentFileGrew", "syunji(CURRENT).csv", "", "", At(3, 12), {3}},
                    // Later the same day: today's slots up to the new now count.
                    stCASE{"LaterSameDay", "", "", "", At(3, 18), {3}},
                    // The next day: yesterday's current file no longer counts, today's slots do.
                    stCASE{"NextDay", "", "", "", At(4, 1), {3, 4}}),
    [](const testing::TestParamInfo<stCASE>& info) { return std::string(info.param.pszName); });

// A folder whose expansion units changed type is sent again whole.
TEST(ExportPlanLayoutTest, AnotherLayoutIsReplacedWhole) {
    testsupport::CTempDir tmp;
    testsupport::WriteFile(tmp / "MTR0011/syunji_u0(240501_001500_TRG).csv", "x\n");
    const exporter::CLogInventory inventory(tmp.Path(), 11);
    std::vector<exporter::stLEDGERENTRY> ledger =
        exporter::LedgerAfter({}, inventory, exporter::PlanFolder({}, inventory, At(3, 12)), {}, At(3, 12));
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_FALSE(exporter::PlanFolder(ledger, inventory, At(3, 12)).bFull);
    ledger[0].strLayout = "LX50-A 1=1 2=0 3=0 4=0 5=0 6=0 7=0";
    EXPECT_TRUE(exporter::PlanFolder(ledger, inventory, At(3, 12)).bFull);
}

}  // namespace
