// The sample generator against the loader: the data it writes are read back as it meant them.
#include "SampleData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "logdata/DataFolder.h"
#include "logdata/GraphLoader.h"
#include "support/Files.h"
#include "support/LogWriter.h"
#include "support/TempDir.h"

using namespace logdata;

namespace {

// Joins each regular file's name and bytes under the folder into one string; the paths are sorted
// first because recursive_directory_iterator gives no fixed order, so two folders with the same
// files give the same digest.
std::string Digest(const std::string& folder) {
    std::string all;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& p : files) {
        all += p.filename().string() + "\n" + testsupport::ReadFile(p.string());
    }
    return all;
}

// Three days ending 2024-03-01, so the data run over 29 February. The noon of nNowMinutes matches
// the load's now of 12:00, one LX30-A and one LX50-A give the numbers 1 and 11, and three units
// give units 1 to 3 with unit 4 absent.
sample::stSAMPLEOPTIONS Options(const std::string& out, bool bClean) {
    sample::stSAMPLEOPTIONS o;
    o.strOut = out;
    o.end = *platform::ParseLocalTime("2024-03-01");  // across a leap day
    o.nDays = 3;
    o.nSeed = 5;
    o.nLx30 = 1;
    o.nLx50 = 1;
    o.nUnits = 3;
    o.bClean = bClean;
    o.nNowMinutes = 12 * 60;
    return o;
}

// Two runs with seed 5 into different folders must match byte for byte, and seed 6 must change at
// least one file.
TEST(SampleData, SameSeedSameFiles) {
    testsupport::CTempDir tmp;
    std::string err;
    ASSERT_TRUE(sample::WriteSampleData(Options(tmp / "a", false), err)) << err;
    ASSERT_TRUE(sample::WriteSampleData(Options(tmp / "b", false), err)) << err;
    EXPECT_EQ(Digest(tmp / "a"), Digest(tmp / "b"));
    auto other = Options(tmp / "c", false);
    other.nSeed = 6;
    ASSERT_TRUE(sample::WriteSampleData(other, err)) << err;
    EXPECT_NE(Digest(tmp / "a"), Digest(tmp / "c"));
}

TEST(SampleData, CleanDataLoadsEverySlot) {
    testsupport::CTempDir tmp;
    std::string err;
    ASSERT_TRUE(sample::WriteSampleData(Options(tmp.Path(), true), err)) << err;

    DevModelTable models{};
    std::vector<int> numbers;
    ScanNumbers(tmp.Path(), models, numbers);
    ASSERT_EQ(numbers, (std::vector<int>{1, 11}));
    EXPECT_EQ(models[1], 1) << "LX30-A";
    EXPECT_EQ(models[11], 2) << "LX50-A";
    const std::string folder = LoggerFolderPath(tmp.Path(), 11);
    EXPECT_EQ(GetUnitType(folder, 1), UnitType::Power);
    EXPECT_EQ(GetUnitType(folder, 2), UnitType::Pulse);
    EXPECT_EQ(GetUnitType(folder, 3), UnitType::Analog);
    EXPECT_EQ(GetUnitType(folder, 4), UnitType::None);

    stLOADSETTINGS s;
    s.strDataPath = tmp.Path();
    s.now = *platform::ParseLocalTime("2024-03-01 12:00:00");
    s.byDevModel = models;
    // On 29 February, with all sixteen selection bits of number 11 set, each kind must fill all 96
    // quarters; Digital is left out of the positive total check.
    for (DataKind kind : {DataKind::Power, DataKind::Count, DataKind::Digital}) {
        stGRAPHCOND c;
        c.nYear = 2024;
        c.nMonth = 2;
        c.nDay = 29;
        c.nIntervalKind = IntervalKind::Min15;
        c.nDataKind = kind;
        c.wSelect[11] = 0xFFFF;
        CGraphLoader loader(s);
        loader.LoadGraphData(TermType::Day, &c, 1, 1, nullptr);
        for (int k = 0; k < 96; ++k) ASSERT_TRUE(loader.Data(0).bSlotHas[k]) << "kind " << Code(kind) << " slot " << k;
        if (kind != DataKind::Digital) {
            EXPECT_GT(loader.Data(0).dTotal, 0);
        }
    }
    // Today (from the CURRENT files) up to 12:00 only; the LX30-A's hours in their first quarter.
    stGRAPHCOND c;
    c.nYear = 2024;
    c.nMonth = 3;
    c.nDay = 1;
    c.nIntervalKind = IntervalKind::Min15;
    // Number 1 and two circuits of number 11; with now at 12:00, only quarters 0 to 47 (48 x 15
    // min = 12 h) may hold readings.
    c.wSelect[1] = 1;
    c.wSelect[11] = 0x0003;
    CGraphLoader loader(s);
    loader.LoadGraphData(TermType::Day, &c, 1, 1, nullptr);
    for (int k = 0; k < 96; ++k) EXPECT_EQ(loader.Data(0).bSlotHas[k], k < 48 ? 1 : 0) << k;
}

// One options object is reused across the calls; each refusal must name its flag: month 13 in
// --end, zero --days, a missing --out.
TEST(SampleData, ArgumentsOfTheCommandLine) {
    sample::stSAMPLEOPTIONS o;
    std::string err;
    EXPECT_TRUE(sample::ParseSampleArgs({"--out", "x", "--days", "60", "--end", "2024-05-01", "--seed", "1"}, o, err))
        << err;
    EXPECT_EQ(o.nDays, 60);
    EXPECT_FALSE(sample::ParseSampleArgs({"--out", "x", "--end", "2024-13-01"}, o, err));
    EXPECT_NE(err.find("--end"), std::string::npos);
    EXPECT_FALSE(sample::ParseSampleArgs({"--out", "x", "--end", "2024-05-01", "--days", "0"}, o, err));
    EXPECT_NE(err.find("--days"), std::string::npos);
    EXPECT_FALSE(sample::ParseSampleArgs({"--end", "2024-05-01"}, o, err));
    EXPECT_NE(err.find("--out"), std::string::npos);
}

}  // namespace
