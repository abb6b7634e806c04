#include "logdata/LogFile.h"
#include "platform/TextHelpers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <utility>

#include "support/Files.h"
#include "support/LocalTimes.h"
#include "support/LogWriter.h"
#include "support/TempDir.h"

using namespace logdata;
using testsupport::At;
using testsupport::CTempDir;
using testsupport::WriteFile;

namespace {

std::string DateText(int y, int m, int d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", y, m, d);
    return buf;
}

std::string Yymmdd(int y, int m, int d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", y % 100, m, d);
    return buf;
}

std::string Money(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

void NextDay(int& y, int& m, int& d) {
    if (++d > platform::DaysInMonth(y, m)) {
        d = 1;
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
}

// Rows of an LX50-A unit for the file dated (y, m, d): slot k (0..95) at 00:15 + 15k, the value
// text of circuit 1 and 2 from the function (an empty optional row is left out). The values stand
// at fields f1 and f2 of nFields: the main unit's power at 2, 3 of 20; an expansion unit's digital
// values at 20, 21 (or counts at 22, 23) of 24.
using SlotFn = std::function<bool(int k, std::string& c1, std::string& c2)>;

std::string Lx50Rows(int y, int m, int d, const SlotFn& fn, int f1 = 2, int f2 = 3, int nFields = 20) {
    std::string s;
    for (int k = 0; k < 96; ++k) {
        std::string c1, c2;
        if (!fn(k, c1, c2)) continue;
        int ny = y, nm = m, nd = d;
        int minutes = 15 * (k + 1);
        if (k == 95) {
            NextDay(ny, nm, nd);
            minutes = 0;
        }
        char tm[16];
        std::snprintf(tm, sizeof tm, "%02d:%02d:00", minutes / 60, minutes % 60);
        s += testsupport::Row(DateText(ny, nm, nd), tm, {{f1, c1}, {f2, c2}}, nFields);
    }
    return s;
}

class LogFileTest : public testing::Test {
protected:
    std::string Folder(int number) const { return testsupport::Logger(m_tmp.Path(), number); }

    void Lx30(int number, int y, int m, int d, const std::string& rows, const char* kind = "TRG") {
        WriteFile(Folder(number) + "/syunji(" + Yymmdd(y, m, d) + "_0100_" + kind + ").csv",
                  testsupport::Header(testsupport::Lx30Names()) + rows);
    }
    void Lx50(int number, int unit, int y, int m, int d, const std::string& rows, const char* kind = "TRG",
              const char* tag = "001500") {
        WriteFile(Folder(number) + "/syunji_u" + std::to_string(unit) + "(" + Yymmdd(y, m, d) + "_" + tag + "_" + kind +
                      ").csv",
                  testsupport::Header(testsupport::Lx50Names(unit)) + rows);
    }

    std::unique_ptr<CLogFile> Make(DevModel model, DataKind kind, std::uint16_t mask, const platform::LocalTime& now) {
        auto f = std::make_unique<CLogFile>();
        f->m_eModel = model;
        f->m_eDataKind = kind;
        f->m_wLoadMask = mask;
        f->SetNow(now);
        return f;
    }

    // Logger 1, an LX50-A main unit, on 2024-05-02: start readings 10.00 and 20.00 (in the file of
    // 05-01), then every quarter hour 0.25 kWh more on circuit 1 and 0.50 kWh more on circuit 2.
    void WriteGrowingDay();

    CTempDir m_tmp;
};

// Cumulative power that grows by 0.25 kWh per quarter hour from a base.
SlotFn Growing(double base, double step = 0.25) {
    return [=](int k, std::string& c1, std::string& c2) {
        c1 = Money(base + step * (k + 1));
        c2 = Money(2 * base + 2 * step * (k + 1));
        return true;
    };
}

// Only slot k, with the given texts.
SlotFn OnlySlot(int nSlot, const std::string& strC1, const std::string& strC2) {
    return [=](int k, std::string& c1, std::string& c2) {
        c1 = strC1;
        c2 = strC2;
        return k == nSlot;
    };
}

// The day's start reading at D 00:00 is the last row of the file dated D - 1.
std::string StartRow(int unit, int y, int m, int d, const std::string& c1, const std::string& c2) {
    return testsupport::Row(DateText(y, m, d), "00:00:00", {{2, c1}, {3, c2}}, unit == 0 ? 20 : 24);
}

void LogFileTest::WriteGrowingDay() {
    Lx50(1, 0, 2024, 5, 1, StartRow(0, 2024, 5, 2, "10.00", "20.00"));
    Lx50(1, 0, 2024, 5, 2, Lx50Rows(2024, 5, 2, Growing(10.0)));
}

TEST_F(LogFileTest, Lx30HourLiesInFirstQuarterAndHalfHour) {
    // Start 100.00 at D 00:00 in the file dated D-1; 101.50 at 01:00 in the file dated D. The file
    // dated D also holds a 00:00 row of day D, which must not serve as the start reading.
    Lx30(7, 2024, 5, 9, testsupport::Row("2024/05/10", "00:00:00", {{2, "100.00"}}, 13));
    Lx30(7, 2024, 5, 10,
         testsupport::Row("2024/05/10", "00:00:00", {{2, "50.00"}}, 13) +
             testsupport::Row("2024/05/10", "01:00:00", {{2, "101.50"}}, 13) +
             testsupport::Row("2024/05/10", "02:00:00", {{2, "101.51"}}, 13));
    auto f = Make(DevModel::LX30A, DataKind::Power, 1, At(2024, 6, 1));
    f->ReadDay(m_tmp.Path(), 7, 2024, 5, 10);
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dVal24[0], 1.5);
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dVal48[0], 1.5);
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dVal96[0], 1.5);
    for (int k : {1, 2, 3}) EXPECT_FALSE(f->m_dayTotal.bHas96[k]) << k;
    EXPECT_FALSE(f->m_dayTotal.bHas48[1]);
    EXPECT_EQ(f->m_dayTotal.dVal24[1], 0.01) << "differences in whole hundredths";
    EXPECT_EQ(f->m_dayTotal.dVal96[4], 0.01);
    EXPECT_FALSE(f->m_dayTotal.bHas24[2]);
    EXPECT_DOUBLE_EQ(f->m_day[0].dTotal, 1.51);
    EXPECT_TRUE(f->m_day[0].bHas24[0]);
    EXPECT_TRUE(f->m_dayTotal.bAny);
}

struct DiffCase {
    const char* name;
    DataKind nKind;
    const char* prev;
    const char* cur;
    bool bHas;
    double dValue;
};

class SlotDifference : public LogFileTest, public testing::WithParamInterface<DiffCase> {};

TEST_P(SlotDifference, FromConsecutiveReadings) {
    const DiffCase& c = GetParam();
    // Main unit of an LX50-A: power at field 2, count at field 19.
    const int field = c.nKind == DataKind::Count ? 19 : 2;
    Lx50(3, 0, 2024, 5, 1, testsupport::Row("2024/05/02", "00:00:00", {{field, c.prev}}, 20));
    Lx50(3, 0, 2024, 5, 2, testsupport::Row("2024/05/02", "00:15:00", {{field, c.cur}}, 20));
    auto f = Make(DevModel::LX50A, c.nKind, 1, At(2024, 6, 1));
    f->ReadDay(m_tmp.Path(), 3, 2024, 5, 2);
    EXPECT_EQ(f->m_dayTotal.bHas96[0], c.bHas ? 1 : 0);
    EXPECT_EQ(f->m_dayTotal.dVal96[0], c.dValue);
    EXPECT_EQ(f->m_day[0].dVal96[0], c.dValue);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlotDifference,
                         testing::Values(DiffCase{"Power", DataKind::Power, "100.00", "101.51", true, 1.51},
                                         DiffCase{"PowerWraps", DataKind::Power, "9999999.50", "0.25", true, 0.75},
                                         DiffCase{"CountWraps", DataKind::Count, "999990", "5", true, 15},
                                         DiffCase{"Count", DataKind::Count, "10", "25", true, 15},
                                         DiffCase{"ZeroNextToPositive", DataKind::Power, "0", "5.00", false, 0},
                                         DiffCase{"ZeroAfterPositive", DataKind::Power, "5.00", "0", false, 0},
                                         DiffCase{"NegativeReading", DataKind::Power, "-1", "5", false, 0},
                                         DiffCase{"DashMeansNoReading", DataKind::Power, "-", "5", false, 0},
                                         DiffCase{"TextConvertedAsFarAsNumeric", DataKind::Power, "1.00kWh", "2.5x",
                                                  true, 1.5},
                                         DiffCase{"NonNumericIsZero", DataKind::Power, "abc", "2", false, 0},
                                         DiffCase{"CountJumpTooLargeIsZero", DataKind::Count, "1", "1000001", true, 0}),
                         [](const testing::TestParamInfo<DiffCase>& info) { return std::string(info.param.name); });

TEST_F(LogFileTest, Lx50QuarterHoursAddUpToHalfHoursAndHours) {
    WriteGrowingDay();
    auto f = Make(DevModel::LX50A, DataKind::Power, 0x3, At(2024, 6, 1));
    f->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    for (int k = 0; k < 96; ++k) ASSERT_DOUBLE_EQ(f->m_dayTotal.dVal96[k], 0.75) << k;
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dVal48[5], 1.5);
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dVal24[23], 3.0);
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dTotal, 72.0);
    EXPECT_DOUBLE_EQ(f->m_day[0].dTotal, 24.0);
    EXPECT_DOUBLE_EQ(f->m_day[1].dTotal, 48.0);
    EXPECT_FALSE(f->m_day[2].bAny);

    // Only circuit 2 wanted: circuit 1 holds nothing.
    auto g = Make(DevModel::LX50A, DataKind::Power, 0x2, At(2024, 6, 1));
    g->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    EXPECT_FALSE(g->m_day[0].bAny);
    EXPECT_DOUBLE_EQ(g->m_dayTotal.dTotal, 48.0);
}

TEST_F(LogFileTest, FutureSlotsHoldNothing) {
    WriteGrowingDay();
    auto f = Make(DevModel::LX50A, DataKind::Power, 0x1, At(2024, 5, 2, 0, 40));
    f->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    EXPECT_TRUE(f->m_dayTotal.bHas96[0]);  // 00:15
    EXPECT_TRUE(f->m_dayTotal.bHas96[1]);  // 00:30
    EXPECT_FALSE(f->m_dayTotal.bHas96[2]) << "00:45 lies after 00:40";
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dTotal, 0.5);
}

TEST_F(LogFileTest, CompleteTrgFilesSpareTheOtherKinds) {
    // TRG of D resolves every slot and TRG of D-1 gives the start: a SET file of D with other
    // values is not read.
    WriteGrowingDay();
    Lx50(1, 0, 2024, 5, 2, Lx50Rows(2024, 5, 2, Growing(10.0, 1.0)), "SET");
    auto f = Make(DevModel::LX50A, DataKind::Power, 0x1, At(2024, 6, 1));
    f->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dTotal, 24.0);
}

TEST_F(LogFileTest, MissingSlotsComeFromTheNextKindsInOrder) {
    Lx50(1, 0, 2024, 5, 1, StartRow(0, 2024, 5, 2, "10.00", "20.00"), "POW");
    // TRG lacks slot 10; MOD and POW both have it with different readings: MOD comes first.
    Lx50(1, 0, 2024, 5, 2, Lx50Rows(2024, 5, 2, [](int k, std::string& a, std::string& b) {
             if (k == 10) return false;
             return Growing(10.0)(k, a, b);
         }));
    // POW: 12.50 is 0.25 more than the expected 12.75 - 0.5, so slot 10 would get 0 and slot 11 more.
    Lx50(1, 0, 2024, 5, 2, Lx50Rows(2024, 5, 2, OnlySlot(10, "12.50", "-")), "POW");
    Lx50(1, 0, 2024, 5, 2, Lx50Rows(2024, 5, 2, OnlySlot(10, "12.75", "-")), "MOD");
    auto f = Make(DevModel::LX50A, DataKind::Power, 0x1, At(2024, 6, 1));
    f->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    EXPECT_TRUE(f->m_day[0].bHas96[0]) << "start from the POW file dated D-1";
    EXPECT_DOUBLE_EQ(f->m_day[0].dVal96[10], 0.25);
    EXPECT_DOUBLE_EQ(f->m_day[0].dVal96[11], 0.25);
    EXPECT_DOUBLE_EQ(f->m_day[0].dTotal, 24.0);
}

TEST_F(LogFileTest, DashRowsCountAsResolved) {
    // A "-" row resolves its slot: with all 96 slots resolved in TRG, a SET file that holds the
    // reading is not consulted, so the slot and the one after it stay without data.
    Lx50(1, 0, 2024, 5, 1, StartRow(0, 2024, 5, 2, "10.00", "20.00"));
    Lx50(1, 0, 2024, 5, 2, Lx50Rows(2024, 5, 2, [](int k, std::string& a, std::string& b) {
             Growing(10.0)(k, a, b);
             if (k == 4) a = "-";
             return true;
         }));
    Lx50(1, 0, 2024, 5, 2, Lx50Rows(2024, 5, 2, Growing(10.0)), "SET");
    auto f = Make(DevModel::LX50A, DataKind::Power, 0x1, At(2024, 6, 1));
    f->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    EXPECT_FALSE(f->m_day[0].bHas96[4]);
    EXPECT_FALSE(f->m_day[0].bHas96[5]);
    EXPECT_DOUBLE_EQ(f->m_day[0].dTotal, 23.5);
}

TEST_F(LogFileTest, FirstReadingOfASlotWins) {
    Lx50(1, 0, 2024, 5, 1, StartRow(0, 2024, 5, 2, "10.00", "20.00"));
    // Two TRG files of D in name order: "a" before "b"; both hold slot 0.
    Lx50(1, 0, 2024, 5, 2, testsupport::Row("2024/05/02", "00:15:00", {{2, "11.00"}}, 20), "TRG", "a");
    Lx50(1, 0, 2024, 5, 2, testsupport::Row("2024/05/02", "00:15:00", {{2, "15.00"}}, 20), "TRG", "b");
    auto f = Make(DevModel::LX50A, DataKind::Power, 0x1, At(2024, 6, 1));
    f->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dVal96[0], 1.0);
}

// The start of the day is the first reading at D 00:00 in the file of D - 1; a "-" there is no
// reading and leaves the start to a later row.
TEST_F(LogFileTest, FirstStartReadingWins) {
    Lx50(1, 0, 2024, 5, 1,
         StartRow(0, 2024, 5, 2, "10.00", "-") + StartRow(0, 2024, 5, 2, "12.00", "20.00") +
             StartRow(0, 2024, 5, 2, "13.00", "18.00"));
    Lx50(1, 0, 2024, 5, 2, testsupport::Row("2024/05/02", "00:15:00", {{2, "11.00"}, {3, "21.00"}}, 20));
    auto f = Make(DevModel::LX50A, DataKind::Power, 0x3, At(2024, 6, 1));
    f->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    EXPECT_DOUBLE_EQ(f->m_day[0].dVal96[0], 1.0);
    EXPECT_DOUBLE_EQ(f->m_day[1].dVal96[0], 1.0);
}

// A row cut short after circuit 1's reading gives circuit 2 none: circuit 2's slot stays open and
// comes from the next kind of file, while the rows after the cut one still give each circuit its
// own readings.
TEST_F(LogFileTest, ARowCutAfterTheFirstReadingLeavesTheSecondCircuitOpen) {
    Lx50(1, 0, 2024, 5, 1, StartRow(0, 2024, 5, 2, "10.00", "20.00"));
    std::string rows = Lx50Rows(2024, 5, 2, Growing(10.0));
    const std::size_t nAt = rows.find("2024/05/02,01:15:00,11.25,22.50,");  // slot 4
    ASSERT_NE(nAt, std::string::npos);
    rows.replace(nAt, rows.find('\n', nAt) - nAt, "2024/05/02,01:15:00,11.25");
    Lx50(1, 0, 2024, 5, 2, rows);
    // SET gives circuit 2 its reading of slot 4, 0.25 kWh more than TRG would have; circuit 1 has
    // every slot from TRG and takes nothing from SET.
    Lx50(1, 0, 2024, 5, 2, Lx50Rows(2024, 5, 2, OnlySlot(4, "99.00", "22.75")), "SET");
    auto f = Make(DevModel::LX50A, DataKind::Power, 0x3, At(2024, 6, 1));
    f->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    EXPECT_DOUBLE_EQ(f->m_day[0].dVal96[4], 0.25);
    EXPECT_DOUBLE_EQ(f->m_day[0].dVal96[5], 0.25);
    EXPECT_DOUBLE_EQ(f->m_day[1].dVal96[4], 0.75);
    EXPECT_DOUBLE_EQ(f->m_day[1].dVal96[5], 0.25);
    EXPECT_DOUBLE_EQ(f->m_day[0].dTotal, 24.0);
    EXPECT_DOUBLE_EQ(f->m_day[1].dTotal, 48.0);
    EXPECT_EQ(f->SlotEntry(0, 4), f->SlotEntry(0, 3));
    EXPECT_NE(f->SlotEntry(1, 4), f->SlotEntry(1, 3));
}

// Whether every row that gave readings gave one per column, in the order of the columns: only
// then may a reader take a column's readings as every n-th reading.
TEST(LogRowReadings, OnePerColumnWhileNoRowIsCutBetweenTheColumns) {
    struct Case {
        const char* name;
        std::uint16_t wMask;
        const char* rows;
        std::size_t nRowReadings;
    };
    const Case cases[] = {
        {"two columns", 0x3, "2024/05/02,00:15:00,1.00,2.00\n2024/05/02,00:30:00,-,\n", 2},
        {"circuit 2 alone", 0x2, "2024/05/02,00:15:00,1.00,2.00\n2024/05/02,00:30:00,1.00\n", 1},
        {"a row cut between the columns", 0x3, "2024/05/02,00:15:00,1.00,2.00\n2024/05/02,00:30:00,1.25\n", 0},
        {"a row cut before both", 0x3, "2024/05/02,00:15:00,1.00,2.00\n2024/05/02,00:30:00\n", 2},
        {"a row of a time out of range", 0x3, "2024/05/02,24:00:00,1.00\n2024/05/02,00:30:00,1.00,2.00\n", 2},
        {"the general reader's rows", 0x3, "2024/5/2,00:15:00,1.00,2.00\n2024/5/2,0:30,1.00,2.00\r\n", 2},
        {"the general reader's row cut", 0x3, "2024/5/2,00:15:00,1.00,2.00\n2024/5/2,0:30,1.00\n", 0},
        {"no rows, nothing against it", 0x3, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCsvFile file;
        file.OpenText(testsupport::Header(testsupport::Lx50Names(0)) + c.rows);
        std::vector<stREADING> readings;
        CLogFile::stPARSESTATS stats;
        CLogFile::ParseReadings(file, DevModel::LX50A, 0, DataKind::Power, c.wMask, readings, &stats);
        EXPECT_EQ(stats.nRowReadings, c.nRowReadings);
    }
}

TEST_F(LogFileTest, ColumnNameMustStandAtItsIndex) {
    // DT120 at field 3 instead of field 2: no data for circuit 1.
    std::vector<std::string> names = testsupport::Lx50Names(0);
    names[2] = "X";
    names[3] = "DT120";
    WriteFile(Folder(1) + "/syunji_u0(240501_0015_TRG).csv",
              testsupport::Header(names) + StartRow(0, 2024, 5, 2, "10.00", "10.00"));
    WriteFile(Folder(1) + "/syunji_u0(240502_0015_TRG).csv",
              testsupport::Header(names) + Lx50Rows(2024, 5, 2, Growing(10.0)));
    auto f = Make(DevModel::LX50A, DataKind::Power, 0x1, At(2024, 6, 1));
    f->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    EXPECT_FALSE(f->m_dayTotal.bAny);
}

TEST_F(LogFileTest, CurrentFilesOnlyForToday) {
    Lx50(1, 0, 2024, 5, 1, StartRow(0, 2024, 5, 2, "10.00", "20.00"));
    WriteFile(Folder(1) + "/syunji_u0(CURRENT).csv",
              testsupport::Header(testsupport::Lx50Names(0)) + Lx50Rows(2024, 5, 2, Growing(10.0)));
    auto today = Make(DevModel::LX50A, DataKind::Power, 0x1, At(2024, 5, 2, 12, 0));
    today->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    EXPECT_DOUBLE_EQ(today->m_dayTotal.dTotal, 12.0) << "00:15 through 12:00";
    auto later = Make(DevModel::LX50A, DataKind::Power, 0x1, At(2024, 5, 3, 12, 0));
    later->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    EXPECT_FALSE(later->m_dayTotal.bAny);
}

TEST_F(LogFileTest, RowsWithTimesOutOfRangeAreSkipped) {
    Lx50(1, 0, 2024, 5, 1, StartRow(0, 2024, 5, 2, "10.00", "20.00"));
    Lx50(1, 0, 2024, 5, 2,
         testsupport::Row("2024/05/02", "24:00:00", {{2, "99"}}, 20) +
             testsupport::Row("2024/02/30", "00:15:00", {{2, "99"}}, 20) +
             testsupport::Row("1899/05/02", "00:15:00", {{2, "99"}}, 20) +
             testsupport::Row("2024/05/02", "00:15:00", {{2, "11.00"}}, 20));
    auto f = Make(DevModel::LX50A, DataKind::Power, 0x1, At(2024, 6, 1));
    f->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dVal96[0], 1.0);
}

TEST_F(LogFileTest, DigitalValuesAtTheStartOfTheSlot) {
    // Unit 1 analog: circuit 1 reads k at slot k, circuit 2 reads -k.
    auto fn = [](int k, std::string& a, std::string& b) {
        a = std::to_string(k + 1) + ".5";
        b = "-" + std::to_string(k + 1);
        return true;
    };
    Lx50(2, 1, 2024, 5, 1, testsupport::Row("2024/05/02", "00:00:00", {{20, "0.5"}, {21, "0"}}, 24));
    Lx50(2, 1, 2024, 5, 2, Lx50Rows(2024, 5, 2, fn, 20, 21, 24));
    auto f = Make(DevModel::LX50A, DataKind::Digital, 0x000C, At(2024, 6, 1));
    f->ReadDay(m_tmp.Path(), 2, 2024, 5, 2);
    EXPECT_DOUBLE_EQ(f->m_day[2].dVal96[0], 0.5) << "slot 0 shows the reading at 00:00";
    EXPECT_DOUBLE_EQ(f->m_day[3].dVal96[0], 0.0);
    EXPECT_TRUE(f->m_day[3].bHas96[0]);
    EXPECT_DOUBLE_EQ(f->m_day[2].dVal96[5], 5.5);
    EXPECT_DOUBLE_EQ(f->m_day[3].dVal96[5], -5);
    EXPECT_DOUBLE_EQ(f->m_day[2].dVal48[3], 6.5) << "half hour from its first quarter (slot 6)";
    EXPECT_DOUBLE_EQ(f->m_day[2].dVal24[2], 8.5) << "hour from slot 8";
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dVal24[2], 8.5 - 8);
}

TEST_F(LogFileTest, DashStartWaitsForALaterKindOfThePreviousDay) {
    // The TRG file dated D-1 names the start with "-": no start yet, so the SET file dated D-1
    // supplies it, although the TRG file of D already resolved its slot.
    Lx50(1, 0, 2024, 5, 1, StartRow(0, 2024, 5, 2, "-", ""));
    Lx50(1, 0, 2024, 5, 1, StartRow(0, 2024, 5, 2, "10.00", ""), "SET");
    Lx50(1, 0, 2024, 5, 2, testsupport::Row("2024/05/02", "00:15:00", {{2, "11.00"}}, 20));
    auto f = Make(DevModel::LX50A, DataKind::Power, 0x1, At(2024, 6, 1));
    f->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dVal96[0], 1.0);
}

TEST_F(LogFileTest, StartOfNewYearsDayFromTheFileOfTheYearBefore) {
    // 1 January: the start reading lies in the file dated 31 December of the year before (YY 23).
    Lx30(2, 2023, 12, 31, testsupport::Row("2024/01/01", "00:00:00", {{2, "5.00"}}, 13));
    Lx30(2, 2024, 1, 1,
         testsupport::Row("2024/01/01", "01:00:00", {{2, "7.25"}}, 13) +
             testsupport::Row("2024/01/02", "00:00:00", {{2, "8.25"}}, 13));
    auto f = Make(DevModel::LX30A, DataKind::Power, 1, At(2024, 6, 1));
    f->ReadDay(m_tmp.Path(), 2, 2024, 1, 1);
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dVal24[0], 2.25);
    EXPECT_FALSE(f->m_dayTotal.bHas24[23]) << "no 23:00 reading";
}

TEST_F(LogFileTest, Lx30CountOnALeapDayWraps) {
    // Count values of the LX30-A stand at field 12 (DT154); 29 February ends at 1 March 00:00.
    Lx30(2, 2024, 2, 28, testsupport::Row("2024/02/29", "00:00:00", {{12, "999999"}}, 13));
    Lx30(2, 2024, 2, 29,
         testsupport::Row("2024/02/29", "01:00:00", {{12, "4"}}, 13) +
             testsupport::Row("2024/02/29", "23:00:00", {{12, "10"}}, 13) +
             testsupport::Row("2024/03/01", "00:00:00", {{12, "12"}}, 13));
    auto f = Make(DevModel::LX30A, DataKind::Count, 1, At(2024, 6, 1));
    f->ReadDay(m_tmp.Path(), 2, 2024, 2, 29);
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dVal24[0], 5);
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dVal96[92], 2) << "hour 23 in its first quarter";
    EXPECT_DOUBLE_EQ(f->m_day[0].dTotal, 7);
}

TEST_F(LogFileTest, TodaysCurrentFileIsReadFirstAndTheFutureStartsAfterNow) {
    Lx50(1, 0, 2024, 5, 1, StartRow(0, 2024, 5, 2, "10.00", ""));
    Lx50(1, 0, 2024, 5, 2, testsupport::Row("2024/05/02", "00:15:00", {{2, "11.00"}}, 20));
    WriteFile(Folder(1) + "/syunji_u0(CURRENT).csv",
              testsupport::Header(testsupport::Lx50Names(0)) +
                  testsupport::Row("2024/05/02", "00:15:00", {{2, "12.00"}}, 20));
    auto atSlot = Make(DevModel::LX50A, DataKind::Power, 0x1, At(2024, 5, 2, 0, 15));
    atSlot->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    EXPECT_DOUBLE_EQ(atSlot->m_dayTotal.dVal96[0], 2.0) << "the current file's reading wins over the TRG file";
    platform::LocalTime before = At(2024, 5, 2, 0, 14);
    before.nSecond = 59;
    auto early = Make(DevModel::LX50A, DataKind::Power, 0x1, before);
    early->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    EXPECT_FALSE(early->m_dayTotal.bAny) << "00:15 lies one second after now";
}

TEST_F(LogFileTest, OnlyRowsAtTheExpectedTimesMatch) {
    // Rows off the quarter-hour grid, with seconds, or of the next day after 00:00 match no slot;
    // the next day's 00:00 is slot 95.
    Lx50(1, 0, 2024, 5, 1, StartRow(0, 2024, 5, 2, "10.00", ""));
    Lx50(1, 0, 2024, 5, 2,
         testsupport::Row("2024/05/02", "00:15:01", {{2, "99"}}, 20) +
             testsupport::Row("2024/05/02", "00:20:00", {{2, "99"}}, 20) +
             testsupport::Row("2024/05/03", "00:15:00", {{2, "99"}}, 20) +
             testsupport::Row("2024/05/02", "00:15:00", {{2, "11"}}, 20) +
             testsupport::Row("2024/05/03", "00:00:00", {{2, "12"}}, 20) +
             testsupport::Row("2024/05/02", "23:45:00", {{2, "11.5"}}, 20));
    auto f = Make(DevModel::LX50A, DataKind::Power, 0x1, At(2024, 6, 1));
    f->ReadDay(m_tmp.Path(), 1, 2024, 5, 2);
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dVal96[0], 1.0);
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dVal96[95], 0.5);
    EXPECT_DOUBLE_EQ(f->m_dayTotal.dTotal, 1.5);
}

TEST_F(LogFileTest, DigitalMonthSumsTheSlotValuesAndLeavesCircuitsEmpty) {
    Lx50(2, 1, 2024, 4, 30, testsupport::Row("2024/05/01", "00:00:00", {{20, "2"}}, 24));
    Lx50(2, 1, 2024, 5, 1,
         testsupport::Row("2024/05/01", "00:15:00", {{20, "3"}}, 24) +
             testsupport::Row("2024/05/01", "00:30:00", {{20, "4"}}, 24));
    auto f = Make(DevModel::LX50A, DataKind::Digital, 0x4, At(2024, 6, 1));
    f->ReadMonth(m_tmp.Path(), 2, 2024, 5, TermType::Month);
    EXPECT_DOUBLE_EQ(f->m_monthTotal.dVal[0], 2 + 3);
    EXPECT_TRUE(f->m_monthTotal.bHas[0]);
    EXPECT_FALSE(f->m_monthTotal.bHas[1]);
    EXPECT_FALSE(f->m_month[2].bAny);
}

TEST_F(LogFileTest, MonthStopsAtTodayAndStepsPerDay) {
    for (int d = 1; d <= 10; ++d) {
        int y = 2024, m = 5, dd = d;
        // File dated d holds d 01:00 .. d+1 00:00 growing 1 kWh per hour from 24*d.
        std::string rows;
        for (int h = 1; h <= 24; ++h) {
            int ny = y, nm = m, nd = dd;
            if (h == 24) NextDay(ny, nm, nd);
            char tm[16];
            std::snprintf(tm, sizeof tm, "%02d:00:00", h % 24);
            rows += testsupport::Row(DateText(ny, nm, nd), tm, {{2, Money(24.0 * d + h)}}, 13);
        }
        Lx30(4, y, m, dd, rows);
    }
    Lx30(4, 2024, 4, 30, testsupport::Row("2024/05/01", "00:00:00", {{2, "24.00"}}, 13));
    auto f = Make(DevModel::LX30A, DataKind::Power, 1, At(2024, 5, 6, 23, 59));
    int steps = 0;
    f->SetProgress([&](int n) {
        steps += n;
        return true;
    });
    f->ReadMonth(m_tmp.Path(), 4, 2024, 5, TermType::Month);
    EXPECT_EQ(steps, 6) << "one step per day up to today";
    for (int d = 1; d <= 5; ++d) EXPECT_DOUBLE_EQ(f->m_monthTotal.dVal[d - 1], 24.0) << d;
    EXPECT_DOUBLE_EQ(f->m_monthTotal.dVal[5], 23.0) << "today up to 23:59";
    EXPECT_FALSE(f->m_monthTotal.bHas[6]);
    EXPECT_DOUBLE_EQ(f->m_monthTotal.dTotal, 24.0 * 5 + 23);
    EXPECT_DOUBLE_EQ(f->m_month[0].dTotal, f->m_monthTotal.dTotal);

    auto y = Make(DevModel::LX30A, DataKind::Power, 1, At(2024, 5, 6, 23, 59));
    steps = 0;
    y->SetProgress([&](int n) {
        steps += n;
        return true;
    });
    y->ReadYear(m_tmp.Path(), 4, 2024, TermType::Year);
    EXPECT_EQ(steps, 5) << "one step per month up to the current one";
    EXPECT_DOUBLE_EQ(y->m_yearTotal.dVal[4], 24.0 * 5 + 23);
    EXPECT_FALSE(y->m_yearTotal.bHas[3]);
}

TEST_F(LogFileTest, CancelStopsTheRead) {
    WriteGrowingDay();
    auto f = Make(DevModel::LX50A, DataKind::Power, 0x1, At(2024, 6, 1));
    int calls = 0;
    f->SetProgress([&](int) { return ++calls < 1; });
    f->ReadMonth(m_tmp.Path(), 1, 2024, 5, TermType::Month);
    EXPECT_TRUE(f->Cancelled());
    EXPECT_EQ(calls, 1);
}

struct TimeCase {
    const char* date;
    const char* time;
    bool bOk;
    long long key;
};

class RowTime : public testing::TestWithParam<TimeCase> {};

TEST_P(RowTime, PartsAndRanges) {
    std::int64_t key = 0;
    EXPECT_EQ(ParseRowTime(GetParam().date, GetParam().time, key), GetParam().bOk);
    if (GetParam().bOk) {
        EXPECT_EQ(key, GetParam().key);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowTime,
    testing::Values(
        TimeCase{"2024/05/01", "00:15:00", true, 20240501001500}, TimeCase{"2024/5/1", "1:2:3", true, 20240501010203},
        TimeCase{"2024/05/01", "", true, 20240501000000}, TimeCase{"", "", true, 20000101000000},
        TimeCase{"2024x/0y5/01", "00:1z5:00", true, 20240501001500}, TimeCase{"2024/05/01", "24:00:00", false, 0},
        TimeCase{"2024/13/01", "00:00:00", false, 0}, TimeCase{"2024/02/30", "00:00:00", false, 0},
        TimeCase{"1899/12/31", "00:00:00", false, 0}, TimeCase{"99999999999999999999/1/1", "0:0:0", false, 0},
        TimeCase{"2024/05/01", "00:60:00", false, 0},
        // The written form, read directly, keeps every rule of the general one.
        TimeCase{"2024/02/29", "23:59:59", true, 20240229235959}, TimeCase{"2023/02/29", "00:00:00", false, 0},
        TimeCase{"2024/04/31", "00:00:00", false, 0}, TimeCase{"2024/05/1a", "00:15:00", true, 20240501001500},
        TimeCase{"2024/05/0a", "00:15:00", false, 0}, TimeCase{"2024-05-01", "00:15:00", false, 0},
        TimeCase{"2024/05/01", "00:15:0x", true, 20240501001500}));

// Log values go through the program's one decimal reader.
TEST(LogValueText, LeadingNumberOnly) {
    EXPECT_EQ(platform::ParseDouble("12.5kWh"), 12.5);
    EXPECT_EQ(platform::ParseDouble("  -3"), -3);
    EXPECT_EQ(platform::ParseDouble("+.5"), 0.5);
    EXPECT_EQ(platform::ParseDouble("1e3"), 1000);
    EXPECT_EQ(platform::ParseDouble("abc"), 0);
    EXPECT_EQ(platform::ParseDouble("inf"), 0);
    EXPECT_EQ(platform::ParseDouble("nan"), 0);
    EXPECT_EQ(platform::ParseDouble("1e999"), 0);
    EXPECT_EQ(platform::ParseDouble(""), 0);
}

}  // namespace

namespace {

// Readings in the written form are computed directly; every value must be the double the decimal
// reader gives (the nearest to the decimal), and any other form still goes through that reader.
TEST(LogValueText, ReadingsAsTheDecimalReaderReadsThem) {
    const std::pair<const char*, double> cases[] = {
        {"79639.35", 79639.35},
        {"0.1", 0.1},
        {"2.675", 2.675},
        {"123456789012345", 123456789012345.0},
        {"12345678901234.5", 12345678901234.5},
        {"0.00000000000001", 1e-14},
        {"1234567890123456.7", 1234567890123456.7},  // more digits than the direct way takes
        {"9.999999999999999", 9.999999999999999},
        {"5.", 5.0},
        {".25", 0.25},
        {"007.50", 7.5},
        {"12.5kWh", 12.5},
        {"-3.5", -3.5},
        {"1e3", 1000.0},
        {".", 0.0},
        {"1.2.3", 1.2},
    };
    std::string text = testsupport::Header(testsupport::Lx30Names());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string time = (i < 10 ? "0" : "") + std::to_string(i) + ":00:00";
        text += testsupport::Row("2024/05/02", time, {{2, cases[i].first}}, 13);
    }
    CCsvFile file;
    file.OpenText(text);
    std::vector<stREADING> readings;
    CLogFile::ParseReadings(file, DevModel::LX30A, -1, DataKind::Power, 1, readings);
    ASSERT_EQ(readings.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(readings[i].dValue, cases[i].second) << cases[i].first;
}

}  // namespace

namespace {

// Rows in the form the loggers write ("YYYY/MM/DD,hh:mm:ss,...") are read by a direct path; the
// same row with its date written otherwise ("2024/5/2") goes the general way. Both must give the
// same readings and damaged rows, whatever the value fields hold; and the file read in small blocks
// must give what the file in memory gives.
struct stROWCASE {
    const char* name;
    const char* time;  // hh:mm:ss
    const char* rest;  // the fields after the time, of an LX50-A main unit (power at 2 and 3)
};

std::vector<stREADING> ParseText(const std::string& text, CLogFile::stPARSESTATS& stats,
                                 std::size_t nBlock = CCsvFile::DEFAULT_BUFFER, const std::string& strFile = "") {
    CCsvFile file(nBlock);
    if (strFile.empty()) {
        file.OpenText(text);
    } else {
        WriteFile(strFile, text);
        EXPECT_TRUE(file.Open(strFile));
    }
    std::vector<stREADING> readings;
    CLogFile::ParseReadings(file, DevModel::LX50A, 0, DataKind::Power, 3, readings, &stats);
    return readings;
}

TEST(LogRowForms, WrittenFormReadsAsEveryOtherForm) {
    const stROWCASE cases[] = {
        {"two readings", "00:15:00", "79835.58,401081.85,,,,,,,,,,,,,,,,377145"},
        {"dash and empty", "00:30:00", "-,,,"},
        {"cut after the first reading", "00:45:00", "12.34"},
        {"cut before any reading", "01:00:00", ""},
        {"one empty field", "01:15:00", ","},
        {"units and junk", "01:30:00", "12.5kWh,1.2.3"},
        {"dots", "01:45:00", ".,5."},
        {"leading dot and zeros", "02:00:00", ".25,007.50"},
        {"fifteen and sixteen digits", "02:15:00", "123456789012345,1234567890123456"},
        {"long decimals", "02:30:00", "1234567890123456.7,0.00000000000001"},
        {"signs and exponents", "02:45:00", "-3.5,1e3"},
        {"spaces", "03:00:00", " 1.5,2.5 "},
        {"quotes are characters", "03:15:00", "\"1.5\",2"},
        {"carriage return inside", "03:30:00", "1.5\r,2"},
        {"hour out of range", "24:00:00", "1.00,2.00"},
        {"second out of range", "03:45:60", "1.00,2.00"},
        {"letters in the time", "0a:00:00", "1.00,2.00"},
    };
    std::string plain = testsupport::Header(testsupport::Lx50Names(0));
    std::string other = plain;
    for (const stROWCASE& c : cases) {
        // Fields 0 and 1, then the rest; the other form writes the date without leading zeros.
        const std::string rest = *c.rest != '\0' ? std::string(",") + c.rest : std::string();
        plain += std::string("2024/05/02,") + c.time + rest + "\n";
        other += std::string("2024/5/2,") + c.time + rest + "\n";
    }
    plain += "\r\n\n2023/02/29,00:15:00,1.00,2.00\r\n2024/05/02,23:45:00,9.99,8.88";  // CR LF, no last LF
    other += "\r\n\n2023/2/29,00:15:00,1.00,2.00\r\n2024/5/2,23:45:00,9.99,8.88";
    CLogFile::stPARSESTATS statsPlain, statsOther, statsBlocks;
    const std::vector<stREADING> a = ParseText(plain, statsPlain);
    const std::vector<stREADING> b = ParseText(other, statsOther);
    CTempDir tmp;
    const std::vector<stREADING> c = ParseText(plain, statsBlocks, 16, tmp.Path() + "/rows.csv");
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.size(), c.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (const std::vector<stREADING>* x : {&b, &c}) {
            const stREADING& r = (*x)[i];
            EXPECT_EQ(a[i].nTime, r.nTime) << i;
            EXPECT_EQ(a[i].nCircuit, r.nCircuit) << i;
            EXPECT_EQ(a[i].bNone, r.bNone) << i;
            EXPECT_EQ(a[i].dValue, r.dValue) << i;
        }
    }
    for (const CLogFile::stPARSESTATS* s : {&statsOther, &statsBlocks}) {
        EXPECT_EQ(statsPlain.nSkipped, s->nSkipped);
        EXPECT_EQ(statsPlain.nFirstLine, s->nFirstLine);
    }
    // What the cases were written for: the values as the decimal reader reads them, rows whose time
    // is out of range (but not one with a letter the general rules pass over) and a row cut short
    // before every reading are skipped, the first on line 8.
    EXPECT_EQ(a[0].dValue, 79835.58);
    EXPECT_EQ(a[1].dValue, 401081.85);
    EXPECT_EQ(statsPlain.nSkipped, 4);
    EXPECT_EQ(statsPlain.nFirstLine, 8u);
    EXPECT_EQ(a.back().nTime, 20240502234500);
    EXPECT_EQ(a.back().dValue, 8.88);
}

}  // namespace

namespace {

// A log file holds a few kilobytes a day. One that is larger than a log can be (a 1 GB file on a
// card) is left out unread, as damaged, with its reason, instead of costing memory in proportion;
// one of exactly the limit is still read. The files are sparse, so the test writes nothing big.
TEST_F(LogFileTest, OversizedFilesAreLeftOutUnread) {
    struct Case {
        std::uint64_t nSize;
        bool bRead;
    };
    const Case cases[] = {
        {0, true},  // the day as written
        {CLogFile::MAX_FILE_BYTES, true},
        {CLogFile::MAX_FILE_BYTES + 1, false},
        {std::uint64_t(1) << 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nSize);
        WriteGrowingDay();
        const std::string strPath = Folder(1) + "/syunji_u0(240502_001500_TRG).csv";
        if (c.nSize > 0) {
            ASSERT_EQ(truncate(strPath.c_str(), static_cast<off_t>(c.nSize)), 0);
        }
        const CLogFile::stPARSEDFILE parsed = CLogFile::ParseFile(strPath, DevModel::LX50A, 0, DataKind::Power, 0x0003);
        EXPECT_EQ(parsed.bOpened, c.bRead);
        if (c.bRead) {
            EXPECT_EQ(parsed.arrReading.size(), 2u * 96);
        } else {
            EXPECT_EQ(parsed.strError, "larger than 16 MB, left out as damaged");
            EXPECT_TRUE(parsed.arrReading.empty());
        }
    }
}

}  // namespace
