/*
 * Tests CGraphLoader, which reads logger CSV files under a data folder and fills per-condition
 * graph data for a day, month or year. That data is slot sums and presence flags, per-circuit
 * lines with labels, a rounded total and CO2. Each test builds stLOADSETTINGS and stGRAPHCOND,
 * whose wSelect holds a circuit bit word per logger number. It calls LoadGraphData, then reads
 * Data(i) or Result(). The fixture writes a two-day folder before each test. Other tests cover
 * progress steps matching ProgressRange, cancelling through the callback, RoundTotal, damaged
 * files and rows, and a linked logger folder.
 */
#include "logdata/GraphLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "logdata/LogFile.h"
#include "support/Conditions.h"
#include "support/Files.h"
#include "support/LocalTimes.h"
#include "support/LogWriter.h"
#include "support/TempDir.h"

using namespace logdata;
using testsupport::At;
using testsupport::CTempDir;
using testsupport::WriteFile;

namespace {

// The two-day data folder of the support library: number 1 an LX30-A (hourly, +1.25 kWh per hour), number 2
// an LX50-A with main unit power (+0.13/+0.07 per quarter), unit 1 power (+0.01 per quarter on
// circuit 1, nothing on circuit 2), unit 2 pulse input, unit 3 analog input.
class LoaderTest : public testing::Test {
protected:
    void SetUp() override { testsupport::WriteTwoDayFolder(m_tmp.Path()); }

    // The start folder does not exist, so data can come only from the data path. The default now
    // of 1 June 2024 puts all of May in the past.
    stLOADSETTINGS Settings(const platform::LocalTime& now = At(2024, 6, 1)) const {
        stLOADSETTINGS s;
        s.strDataPath = m_tmp.Path();
        s.strStartDir = m_tmp / "nowhere";
        s.dCO2Rate = 0.41;
        s.now = now;
        return s;
    }

    // Gives a condition for 2 May 2024 with nothing selected. Each test sets wSelect itself.
    static stGRAPHCOND Day(IntervalKind interval, DataKind kind = DataKind::Power, GraphType type = GraphType::Bar) {
        stGRAPHCOND c;
        c.nYear = 2024;
        c.nMonth = 5;
        c.nDay = 2;
        c.nIntervalKind = interval;
        c.nDataKind = kind;
        c.nGraphType = type;
        return c;
    }

    CTempDir m_tmp;
};

TEST_F(LoaderTest, SameTotalAtEveryInterval) {
    // Casting 0, 1 and 2 to IntervalKind gives 24, 48 and 96 slots, the slot count doubling each
    // step. The exact comparison on dTotal checks the rounded value, not a near one.
    for (int interval = 0; interval < 3; ++interval) {
        stGRAPHCOND c = Day(static_cast<IntervalKind>(interval));
        c.wSelect[1] = 1;
        c.wSelect[2] = 0xFFFF;
        CGraphLoader loader(Settings());
        ASSERT_TRUE(loader.LoadGraphData(TermType::Day, &c, 1, 1, nullptr));
        const stCONDDATA& d = loader.Data(0);
        EXPECT_EQ(d.nSlotCount, 24 * (1 << interval));
        // 24 x 1.25 + 96 x (0.13 + 0.07 + 0.01) = 50.16 kWh, kept with two decimals; 50.16 x 0.41 kg in t.
        EXPECT_EQ(d.dTotal, 50.16) << "interval " << interval;
        EXPECT_NEAR(d.dCO2, 0.0205656, 1e-12) << "interval " << interval;
    }
}

// The LX30A hour value lands in the first quarter of its hour. Slot 4 is the first quarter of hour
// 1, and slot 1 holds nothing.
TEST_F(LoaderTest, Lx30HourInFirstQuarterAtFifteenMinutes) {
    stGRAPHCOND c = Day(IntervalKind::Min15);
    c.wSelect[1] = 1;
    CGraphLoader loader(Settings());
    loader.LoadGraphData(TermType::Day, &c, 1, 1, nullptr);
    const stCONDDATA& d = loader.Data(0);
    EXPECT_EQ(d.bSlotHas[0], 1);
    EXPECT_EQ(d.bSlotHas[1], 0);
    EXPECT_DOUBLE_EQ(d.dSlotSum[4], 1.25);
}

// The fourth argument is 3 here. Labels read number-unit-circuit with a two-digit number, and
// lines run by number, then unit, then circuit, across both conditions. Hour 3 of main circuit 1
// sums four quarters of 0.13. Unit 1 circuit 2 gets a line but no bHas flags, because it has no
// readings.
TEST_F(LoaderTest, LinesOfBothConditionsAndTheirLabels) {
    stGRAPHCOND c[2] = {Day(IntervalKind::Min60, DataKind::Power, GraphType::Line),
                        Day(IntervalKind::Min60, DataKind::Power, GraphType::Line)};
    c[0].wSelect[2] = 0x0007;  // main unit circuits 1, 2 and unit 1 circuit 1
    c[1].wSelect[1] = 1;
    c[1].wSelect[2] = 0x0008;  // unit 1 circuit 2 (power unit, no readings)
    CGraphLoader loader(Settings());
    loader.LoadGraphData(TermType::Day, c, 2, 3, nullptr);
    ASSERT_EQ(loader.Data(0).nLineCount, 3);
    ASSERT_EQ(loader.Data(1).nLineCount, 2);
    EXPECT_EQ(loader.Data(0).lines[0].strLabel, "02-0-1");
    EXPECT_EQ(loader.Data(0).lines[1].strLabel, "02-0-2");
    EXPECT_EQ(loader.Data(0).lines[2].strLabel, "02-1-1");
    EXPECT_EQ(loader.Data(1).lines[0].strLabel, "01-0-1");
    EXPECT_EQ(loader.Data(1).lines[1].strLabel, "02-1-2");
    EXPECT_DOUBLE_EQ(loader.Data(0).lines[0].dValue[3], 4 * 0.13);
    EXPECT_FALSE(loader.Data(1).lines[1].bHas[3]);
}

// Numbers 2 to 9 give 3 count lines each, 24 in all, and the list stops at 20. Numbers 2 to 7 fill
// indexes 0 to 17, and number 8 adds "08-0-1" at 18 and "08-2-1" at 19.
TEST_F(LoaderTest, AtMostTwentyLinesPerLoad) {
    stGRAPHCOND c = Day(IntervalKind::Min60, DataKind::Count, GraphType::Line);
    // Count lines: number 1 one, number 2 three (main circuit 1, unit 2 both) - repeat with copies
    // of the folders to pass 20.
    for (int n = 3; n <= 9; ++n)
        std::filesystem::copy(testsupport::Logger(m_tmp.Path(), 2), testsupport::Logger(m_tmp.Path(), n),
                              std::filesystem::copy_options::recursive);
    for (int n = 2; n <= 9; ++n) c.wSelect[n] = 0xFFFF;
    CGraphLoader loader(Settings());
    loader.LoadGraphData(TermType::Day, &c, 1, 1, nullptr);
    EXPECT_EQ(loader.Data(0).nLineCount, 20);
    EXPECT_EQ(loader.Data(0).lines[19].strLabel, "08-2-1");
}

// Unit 3 is the analog unit, so a digital condition reads it and the total keeps three decimals.
TEST_F(LoaderTest, DigitalTotalRoundedToThreeDecimals) {
    stGRAPHCOND c = Day(IntervalKind::Min15, DataKind::Digital);
    c.wSelect[2] = 0x00C0;  // unit 3
    CGraphLoader loader(Settings());
    loader.LoadGraphData(TermType::Day, &c, 1, 1, nullptr);
    const stCONDDATA& d = loader.Data(0);
    EXPECT_DOUBLE_EQ(d.dSlotSum[0], -1 + 2.5);
    // Quarter k holds -1 + 0.001 k + 2.5: 96 x 1.5 + 0.001 x (0 + 1 + ... + 95) = 144 + 4.56.
    EXPECT_EQ(d.dTotal, 148.56);
}

struct ProgressCase {
    const char* name;
    TermType nTermType;
    platform::LocalTime now;
    // nUnits is the count of periods the load walks through: days for a month, months for a year,
    // one for a day.
    int nUnits;
};

class Progress : public LoaderTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, StepsFillTheRangeExactly) {
    const ProgressCase& p = GetParam();
    stGRAPHCOND c = Day(IntervalKind::Min60);
    c.wSelect[1] = 1;
    c.wSelect[2] = 0xFFFF;
    c.wSelect[2] = 0xFFFF;
    c.wSelect[40] = 1;       // no folder, no model: nothing to load
    c.wSelect[41] = 0x00C0;  // no folder: LX50-A without units of the kind
    // Numbers 40 and 41 have no folder, so they add no units. With the fourth argument 3, the
    // range is 200 steps per unit for the two conditions. With 2 it is 100 steps per unit.
    EXPECT_EQ(ProgressUnits(c, p.nTermType, p.now), p.nUnits);
    stGRAPHCOND both[2] = {c, c};
    EXPECT_EQ(ProgressRange(both, 2, 3, p.nTermType, p.now), 200 * p.nUnits);
    EXPECT_EQ(ProgressRange(both, 2, 2, p.nTermType, p.now), 100 * p.nUnits);
    long steps = 0;
    CGraphLoader loader(Settings(p.now));
    loader.LoadGraphData(p.nTermType, both, 2, 3, [&](int n) {
        steps += n;
        return true;
    });
    EXPECT_FALSE(loader.Cancelled());
    // The callback steps add up to exactly ProgressRange, so a bar driven by them ends full.
    EXPECT_EQ(steps, ProgressRange(both, 2, 3, p.nTermType, p.now));
}

// A month graph walks 31 days, but only 3 when now is 3 May. A year graph walks 12 months, but
// only 5 when now is in May of that year.
INSTANTIATE_TEST_SUITE_P(Cases, Progress,
                         testing::Values(ProgressCase{"Day", TermType::Day, At(2024, 6, 1), 1},
                                         ProgressCase{"Month", TermType::Month, At(2024, 6, 1), 31},
                                         ProgressCase{"CurrentMonth", TermType::Month, At(2024, 5, 3), 3},
                                         ProgressCase{"Year", TermType::Year, At(2025, 1, 1), 12},
                                         ProgressCase{"CurrentYear", TermType::Year, At(2024, 5, 3), 5}),
                         [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

TEST_F(LoaderTest, MonthOfTheCurrentMonthShowsFutureDaysEmpty) {
    stGRAPHCOND c = Day(IntervalKind::Min60);
    c.wSelect[1] = 1;
    // Slot k is day k + 1. Day 2 has 24 x 1.25 = 30. Slot 0 and slot 3 (4 May, after now) have no
    // data.
    CGraphLoader loader(Settings(At(2024, 5, 3, 12)));
    loader.LoadGraphData(TermType::Month, &c, 1, 1, nullptr);
    const stCONDDATA& d = loader.Data(0);
    EXPECT_EQ(d.nSlotCount, 31);
    EXPECT_DOUBLE_EQ(d.dSlotSum[1], 30.0);
    EXPECT_EQ(d.bSlotHas[1], 1);
    EXPECT_EQ(d.bSlotHas[0], 0);
    EXPECT_EQ(d.bSlotHas[3], 0);
}

// A digital load with only a power unit selected reads nothing. It still reports its 100 steps,
// and every slot stays empty.
TEST_F(LoaderTest, NumberWithoutUnitsOfTheKindLoadsNothing) {
    stGRAPHCOND c = Day(IntervalKind::Min60, DataKind::Digital);
    c.wSelect[2] = 0x000C;  // unit 1 is a power unit
    long steps = 0;
    CGraphLoader loader(Settings());
    loader.LoadGraphData(TermType::Day, &c, 1, 1, [&](int n) {
        steps += n;
        return true;
    });
    EXPECT_EQ(steps, 100);
    EXPECT_EQ(loader.Data(0).dTotal, 0);
    for (int k = 0; k < 24; ++k) EXPECT_EQ(loader.Data(0).bSlotHas[k], 0);
}

// With the data folder gone, paths fall back to the start folder, and only number 1 exists there.
// Number 5 gets its model only from byDevModel. The 30.0 total is number 1's 24 hours of 1.25.
TEST_F(LoaderTest, WordOneUsesTheTableWhenTheFolderIsMissing) {
    // The data folder is gone: paths are built under the start folder, which holds number 1 as
    // an LX30-A copy; number 5 has no folder and the table says LX30-A.
    std::filesystem::create_directories(m_tmp / "start");
    std::filesystem::copy(testsupport::Logger(m_tmp.Path(), 1), testsupport::Logger(m_tmp / "start", 1));
    stLOADSETTINGS s = Settings();
    s.strDataPath = m_tmp / "gone";
    s.strStartDir = m_tmp / "start";
    s.byDevModel[5] = Code(DevModel::LX30A);
    stGRAPHCOND c = Day(IntervalKind::Min60);
    c.wSelect[1] = 1;
    c.wSelect[5] = 1;
    CGraphLoader loader(s);
    loader.LoadGraphData(TermType::Day, &c, 1, 1, nullptr);
    EXPECT_DOUBLE_EQ(loader.Data(0).dTotal, 30.0);
}

// A term value out of range makes LoadGraphData return false. A callback that answers false on its
// third call stops the load: the call still returns true, Cancelled reports it, and no call
// follows.
TEST_F(LoaderTest, CancelAndBadPeriodKind) {
    stGRAPHCOND c = Day(IntervalKind::Min60);
    c.wSelect[1] = 1;
    c.wSelect[2] = 0xFFFF;
    CGraphLoader loader(Settings());
    EXPECT_FALSE(loader.LoadGraphData(static_cast<TermType>(3), &c, 1, 1, nullptr));
    int calls = 0;
    EXPECT_TRUE(loader.LoadGraphData(TermType::Month, &c, 1, 1, [&](int) { return ++calls < 3; }));
    EXPECT_TRUE(loader.Cancelled());
    EXPECT_EQ(calls, 3) << "no call after the cancel";
}

// Power keeps two decimals and Digital three. Rounding goes by the stored binary value, so 2.675,
// stored just below, gives 2.67.
TEST(RoundTotal, PrintedAndReadBack) {
    EXPECT_EQ(RoundTotal(1.005, DataKind::Power), 1.0) << "1.005 is stored just below 1.005";
    EXPECT_EQ(RoundTotal(2.675, DataKind::Power), 2.67);
    EXPECT_EQ(RoundTotal(1.23456, DataKind::Digital), 1.235);
    EXPECT_EQ(RoundTotal(-0.0004, DataKind::Digital), -0.0);
}

}  // namespace

namespace {

// Damaged logs under the real names: the load finishes, the values stay finite, nothing throws.
TEST(LoaderRobustness, DamagedFilesLoadWithoutHarm) {
    // The junk is a fixed byte sequence, so a failure repeats. The contents are: the junk, a
    // million commas, plus and minus 1e308 and inf, impossible dates and times with rows cut
    // short, a 3 MiB line, and NUL bytes in a field.
    CTempDir tmp;
    std::string junk;
    for (int i = 0; i < 50000; ++i) junk.push_back(static_cast<char>((i * 7919 + 13) & 0xFF));
    const std::string names = ",," + std::string("DT120,DT122") + std::string(15, ',') + "DT154\n";
    const std::string contents[] = {
        junk,
        std::string(1 << 20, ','),
        "h\n,\n,\n" + names + "2024/05/02,00:15:00,1e308,-1e308\n2024/05/02,00:30:00,1e308,inf\n",
        "h\n,\n,\n" + names + "2024/05/01,24:00:00,5,5\n99999/99/99,99:99:99,1,1\n2024/05/02\n,,,\n",
        "h\n,\n,\n" + names + std::string(3 << 20, '9') + "\n",
        std::string("h\n,\n,\n") + names + std::string("2024/05/02,00:15:00,\0\0\0,5\n", 26),
    };
    int i = 0;
    // Each content goes into its own logger number, as day-1, day-2, current and unit-1 files. The
    // loop leaves i at the count of numbers used.
    for (const std::string& c : contents) {
        const std::string folder = testsupport::Logger(tmp.Path(), 1 + i);
        WriteFile(folder + "/syunji_u0(240501_x_TRG).csv", c);
        WriteFile(folder + "/syunji_u0(240502_x_TRG).csv", c);
        WriteFile(folder + "/syunji_u0(CURRENT).csv", c);
        WriteFile(folder + "/syunji_u1(240502_x_TRG).csv", c);
        ++i;
    }
    stLOADSETTINGS s;
    s.strDataPath = tmp.Path();
    s.now = At(2024, 5, 2, 12);
    // Every term and data kind is loaded. The load must finish uncancelled and leave no NaN in any
    // slot.
    for (TermType term : {TermType::Day, TermType::Month, TermType::Year}) {
        for (DataKind kind : {DataKind::Power, DataKind::Count, DataKind::Digital}) {
            stGRAPHCOND c;
            c.nYear = 2024;
            c.nMonth = 5;
            c.nDay = 2;
            c.nIntervalKind = IntervalKind::Min15;
            c.nDataKind = kind;
            c.nGraphType = GraphType::Line;
            for (int n = 1; n <= i; ++n) c.wSelect[n] = 0xFFFF;
            CGraphLoader loader(s);
            ASSERT_TRUE(loader.LoadGraphData(term, &c, 1, 1, nullptr));
            EXPECT_FALSE(loader.Cancelled());
            const stCONDDATA& d = loader.Data(0);
            for (int k = 0; k < d.nSlotCount; ++k) EXPECT_FALSE(std::isnan(d.dSlotSum[k]));
        }
    }
}

TEST_F(LoaderTest, MonthGraphIgnoresTheDay) {
    stGRAPHCOND c = Day(IntervalKind::Min60);
    c.nMonth = 4;
    c.nDay = 31;  // no such day in April: a month graph does not care
    c.wSelect[1] = 1;
    CGraphLoader loader(Settings());
    loader.LoadGraphData(TermType::Month, &c, 1, 1, nullptr);
    EXPECT_EQ(loader.Data(0).nSlotCount, 30);
    c.nMonth = 5;
    loader.LoadGraphData(TermType::Month, &c, 1, 1, nullptr);
    EXPECT_EQ(loader.Data(0).nSlotCount, 31);
    EXPECT_DOUBLE_EQ(loader.Data(0).dTotal, 30.0);
}

}  // namespace

namespace {

// Damaged rows (a time that cannot be read, a row cut short, a line over the limit) are left out,
// counted, and the first one named with its file and line; the good rows still count.
TEST(LoaderResult, DamagedRowsAreCountedWithTheFirstPlace) {
    CTempDir tmp;
    const std::string folder = testsupport::Logger(tmp.Path(), 1);
    const std::string path = folder + "/syunji(240502_0100_TRG).csv";
    std::string rows = testsupport::Row("2024/05/02", "00:00:00", {{2, "100.00"}}, 13);  // line 5
    rows += testsupport::Row("2024/13/45", "01:00:00", {{2, "500.00"}}, 13);             // line 6: no such day
    rows += testsupport::Row("2024/05/02", "01:00:00", {{2, "101.25"}}, 13);             // line 7
    rows += "2024/05/02,02:00:00\n";                                                     // line 8: cut short
    rows += "2024/05/02,02:00:00," + std::string(2u << 20, '9') + "\n";                  // line 9: too long
    rows += testsupport::Row("2024/05/02", "02:00:00", {{2, "102.50"}}, 13);             // line 10
    WriteFile(path, testsupport::Header(testsupport::Lx30Names()) + rows);
    stLOADSETTINGS s;
    s.strDataPath = tmp.Path();
    s.now = At(2024, 6, 1);
    stGRAPHCOND c = testsupport::Condition(2024, 5, 2, {1});
    CGraphLoader loader(s);
    ASSERT_TRUE(loader.LoadGraphData(TermType::Day, &c, 1, 1, nullptr));
    const stLOADRESULT& r = loader.Result();
    EXPECT_EQ(r.eStatus, LoadStatus::Loaded);
    EXPECT_EQ(r.nSkippedRows, 3);
    EXPECT_EQ(r.strSkippedPath, path);
    EXPECT_EQ(r.nSkippedLine, 6u);
    EXPECT_EQ(r.nUnreadable, 0);
    // The day's start reading comes from the file of the day before: only 01:00 to 02:00 counts.
    EXPECT_DOUBLE_EQ(loader.Data(0).dTotal, 1.25) << "from the good rows";
    // The warning states the count, the path and the line of the first skipped row.
    EXPECT_EQ(LoadWarningText(r), "3 damaged rows skipped (first: " + path + " line 6)");
}

// A logger folder MTR00NN that is a symbolic link to a folder is read like a folder.
TEST(LoaderResult, LinkedLoggerFolderIsReadLikeAFolder) {
    CTempDir tmp;
    const std::string real = tmp / "elsewhere";
    std::filesystem::create_directories(real);
    WriteFile(real + "/syunji(240501_0100_TRG).csv",
              testsupport::Header(testsupport::Lx30Names()) +
                  testsupport::Row("2024/05/02", "00:00:00", {{2, "100.00"}}, 13));
    WriteFile(real + "/syunji(240502_0100_TRG).csv",
              testsupport::Header(testsupport::Lx30Names()) +
                  testsupport::Row("2024/05/02", "01:00:00", {{2, "101.25"}}, 13));
    std::filesystem::create_directories(tmp / "Log");
    std::filesystem::create_directory_symlink(real, tmp / "Log/MTR0001");
    DevModelTable models{};
    std::vector<int> numbers;
    // ScanNumbers follows the link, finds number 1 and reads its model from the linked files.
    EXPECT_EQ(ScanNumbers(tmp / "Log", models, numbers), 1);
    EXPECT_EQ(models[1], 1) << "LX30-A";
    stLOADSETTINGS s;
    s.strDataPath = tmp / "Log";
    s.now = At(2024, 6, 1);
    stGRAPHCOND c = testsupport::Condition(2024, 5, 2, {1});
    CGraphLoader loader(s);
    ASSERT_TRUE(loader.LoadGraphData(TermType::Day, &c, 1, 1, nullptr));
    EXPECT_EQ(loader.Result().eStatus, LoadStatus::Loaded);
    // 101.25 at 01:00 minus the 100.00 start reading at 00:00 gives 1.25.
    EXPECT_DOUBLE_EQ(loader.Data(0).dTotal, 1.25);
}

}  // namespace
