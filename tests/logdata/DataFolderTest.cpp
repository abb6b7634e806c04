/*
 * Tests the logger data-folder helpers in logdata. They cover the name formats, the device model
 * read from the file names in a folder, and the folder scan that fills a model table per logger
 * number. They also cover the fallback from a missing data folder, a unit's type read from its
 * newest log file, the circuit masks per data kind, and point counting. CLoggerFolder, an index of
 * one folder's file names, is checked entry by entry against platform::FindFiles wildcard
 * searches. Folders and files are built in a CTempDir with the support helpers, so every test
 * starts from a known layout.
 */
#include "logdata/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "logdata/LogNames.h"
#include "platform/FileSearch.h"
#include "support/Files.h"
#include "support/LogWriter.h"
#include "support/TempDir.h"

using namespace logdata;
using testsupport::CTempDir;
using testsupport::WriteFile;

namespace {

// The number is padded to four digits. Unit -1 gives the bare prefix and unit n appends "_u" and
// n. Dated patterns use two-digit year, month and day, a wildcard for the time, and the kind word,
// so 1999 becomes "99".
TEST(LogNames, FormatsOfTheCardFormat) {
    EXPECT_EQ(LoggerFolderName(7), "MTR0007");
    EXPECT_EQ(UnitPrefix(-1), "syunji");
    EXPECT_EQ(UnitPrefix(3), "syunji_u3");
    EXPECT_EQ(DatedPattern(0, 2024, 5, 1, FILE_SET), "syunji_u0(240501_*_SET).csv");
    EXPECT_EQ(DatedPattern(-1, 1999, 12, 31, FILE_POW), "syunji(991231_*_POW).csv");
    EXPECT_EQ(CurrentPattern(2), "syunji_u2(*CURRENT*).csv");
}

struct ModelCase {
    const char* name;
    std::vector<std::string> files;
    DevModel nModel;      // check both 0
    DevModel nModelBoth;  // check both 1
};

class DetectModel : public testing::TestWithParam<ModelCase> {};

// An entry ending in '/' is made as a folder, which lets a case check that a folder with a
// log-like name is not counted.
TEST_P(DetectModel, FromTheFileNames) {
    CTempDir tmp;
    std::string folder = tmp / "MTR0001";
    std::filesystem::create_directories(folder);
    for (const std::string& f : GetParam().files) {
        if (f.back() == '/')
            std::filesystem::create_directories(folder + "/" + f);
        else
            WriteFile(folder + "/" + f, "x\n");
    }
    EXPECT_EQ(DetectDevModel(folder, false), GetParam().nModel);
    EXPECT_EQ(DetectDevModel(folder, true), GetParam().nModelBoth);
}

// With both naming styles in one folder, the result is LX30A when the second argument is false and
// Both when it is true. Matching ignores case, and "syunji.csv" without the bracketed part counts
// as no log name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectModel,
    testing::Values(ModelCase{"Empty", {}, DevModel::None, DevModel::None},
                    ModelCase{"Lx30", {"syunji(240501_0100_TRG).csv"}, DevModel::LX30A, DevModel::LX30A},
                    ModelCase{"Lx50", {"syunji_u0(240501_0015_TRG).csv"}, DevModel::LX50A, DevModel::LX50A},
                    ModelCase{"BothCountsAsLx30ForGraphs",
                              {"syunji(240501_0100_TRG).csv", "syunji_u0(240501_0015_TRG).csv"},
                              DevModel::LX30A,
                              DevModel::Both},
                    ModelCase{"CaseIgnored", {"SYUNJI_U1(CURRENT).CSV"}, DevModel::LX50A, DevModel::LX50A},
                    ModelCase{"FolderIsNoFile", {"syunji(x).csv/"}, DevModel::None, DevModel::None},
                    ModelCase{"OtherNames", {"notes.txt", "syunji.csv"}, DevModel::None, DevModel::None}),
    [](const testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

// Number 0 has a log file, yet it is never listed and models[0] stays 0. Number 13 holds only a
// text file, and MTR0014 is a plain file. The return is 12, the highest number found, not the
// count of 2. Filling the table with 9 first shows that every entry that was not found is reset to
// 0. A missing folder returns 0 and empties numbers.
TEST(ScanNumbers, FindsFoldersWithFilesAndNeverNumber00) {
    CTempDir tmp;
    WriteFile(testsupport::Logger(tmp.Path(), 0) + "/syunji(240501_0100_TRG).csv", "x\n");
    WriteFile(testsupport::Logger(tmp.Path(), 3) + "/syunji(240501_0100_TRG).csv", "x\n");
    WriteFile(testsupport::Logger(tmp.Path(), 12) + "/syunji_u0(240501_0015_TRG).csv", "x\n");
    WriteFile(testsupport::Logger(tmp.Path(), 13) + "/readme.txt", "x\n");
    WriteFile(tmp / "MTR0014", "a file, not a folder");
    DevModelTable models;
    models.fill(9);
    std::vector<int> numbers;
    EXPECT_EQ(ScanNumbers(tmp.Path(), models, numbers), 12);
    EXPECT_EQ(numbers, (std::vector<int>{3, 12}));
    EXPECT_EQ(models[0], 0);
    EXPECT_EQ(models[3], 1) << "LX30-A";
    EXPECT_EQ(models[12], 2) << "LX50-A";
    EXPECT_EQ(models[13], 0);
    EXPECT_EQ(models[14], 0);

    DevModelTable none;
    EXPECT_EQ(ScanNumbers(tmp / "missing", none, numbers), 0);
    EXPECT_TRUE(numbers.empty());
}

// The data path is used only when it exists as a folder. Both a missing path and a regular file
// fall back to the start folder.
TEST(BaseFolder, MissingDataFolderFallsBackToStartFolder) {
    CTempDir tmp;
    std::filesystem::create_directories(tmp / "Log");
    EXPECT_EQ(BaseFolder(tmp / "Log", tmp / "start"), tmp / "Log");
    EXPECT_EQ(BaseFolder(tmp / "gone", tmp / "start"), tmp / "start");
    WriteFile(tmp / "file", "x");
    EXPECT_EQ(BaseFolder(tmp / "file", tmp / "start"), tmp / "start");
}

struct TypeCase {
    const char* name;
    std::string body;  // lines after the first
    UnitType nType;
};

// Builds one data row with the fixed date and time and the given values at field indexes, over
// nFields fields. With the default of 24, index 23 is the last field.
std::string UnitLine(const std::vector<std::pair<int, std::string>>& values, int nFields = 24) {
    return testsupport::Row("2024/05/01", "00:15:00", values, nFields);
}

class UnitTypeText : public testing::TestWithParam<TypeCase> {};

// The first line is skipped as a header, so only the body decides.
TEST_P(UnitTypeText, DecidedByTheFirstLineWithValues) {
    EXPECT_EQ(UnitTypeFromText("first line\n" + GetParam().body), GetParam().nType);
}

// Values in fields 2 or 3 give Power, in 20 or 21 Analog, and in 22 or 23 Pulse. Values in two
// groups give Unclear. Other indexes decide nothing on their own, yet they do not stop Power. "-"
// and empty fields count as no value. A line that decides nothing passes the choice to the next
// line, and short lines such as "a,5" are passed over.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitTypeText,
    testing::Values(TypeCase{"Power", UnitLine({{2, "1.5"}, {3, "-"}}), UnitType::Power},
                    TypeCase{"PowerCircuit2", UnitLine({{3, "1.5"}}), UnitType::Power},
                    TypeCase{"Analog", UnitLine({{21, "-2"}}), UnitType::Analog},
                    TypeCase{"Pulse", UnitLine({{22, "5"}, {23, "6"}}), UnitType::Pulse},
                    TypeCase{"Mixed", UnitLine({{2, "1"}, {22, "5"}}), UnitType::Unclear},
                    TypeCase{"OtherIndexesOnly", UnitLine({{5, "230"}}), UnitType::Unclear},
                    TypeCase{"OtherIndexBesidePowerStillPower", UnitLine({{2, "1"}, {7, "230"}}), UnitType::Power},
                    TypeCase{"BeyondField23OnlyDecides", UnitLine({{30, "1"}}, 40), UnitType::Unclear},
                    TypeCase{"OnlyDashesAndEmpty", UnitLine({{2, "-"}, {22, "-"}}) + UnitLine({}), UnitType::Unclear},
                    TypeCase{"UndecidedLinesSkipped", UnitLine({{2, "-"}}) + UnitLine({{20, "3"}}), UnitType::Analog},
                    TypeCase{"EmptyFirstFieldSkipped", ",x,5\n" + UnitLine({{22, "1"}}), UnitType::Pulse},
                    TypeCase{"TwoFieldsSkipped", "a,5\n" + UnitLine({{3, "1"}}), UnitType::Power},
                    TypeCase{"NoLines", "", UnitType::Unclear}),
    [](const testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

// Unit 1 has a pulse file for 1 May, a power file for 2 May and an analog CURRENT file. The newest
// dated file wins, so the result is Power. Unit 2 has only a CURRENT file, and that file decides.
// Unit 0 (main), unit 4 (no file) and unit 8 give None. In the mask, unit n takes bits 2n and
// 2n+1: unit 1 gives 0x000C, unit 2 0x0030, unit 3 0x00C0.
TEST(UnitType, NewestFileOfTheUnitDecides) {
    CTempDir tmp;
    std::string folder = testsupport::Logger(tmp.Path(), 5);
    WriteFile(folder + "/syunji_u1(240501_0015_TRG).csv", "h\n" + UnitLine({{22, "1"}}));
    WriteFile(folder + "/syunji_u1(240502_0015_TRG).csv", "h\n" + UnitLine({{2, "1"}}));
    WriteFile(folder + "/syunji_u1(CURRENT).csv", "h\n" + UnitLine({{20, "1"}}));
    WriteFile(folder + "/syunji_u2(CURRENT).csv", "h\n" + UnitLine({{20, "1"}}));
    WriteFile(folder + "/syunji_u3(240501_0015_TRG).csv", "h\n" + UnitLine({{2, "-"}}));
    EXPECT_EQ(FindUnitLogFile(folder, 1), folder + "/syunji_u1(240502_0015_TRG).csv");
    EXPECT_EQ(GetUnitType(folder, 1), UnitType::Power);
    EXPECT_EQ(GetUnitType(folder, 2), UnitType::Analog) << "current file when no dated file exists";
    EXPECT_EQ(GetUnitType(folder, 3), UnitType::Unclear) << "only \"-\" values";
    EXPECT_EQ(GetUnitType(folder, 4), UnitType::None);
    EXPECT_EQ(GetUnitType(folder, 0), UnitType::None) << "the main unit is no expansion unit";
    EXPECT_EQ(GetUnitType(folder, 8), UnitType::None);
    EXPECT_EQ(GetUnitTypeMask(tmp.Path(), 5, UnitType::Power), 0x000C);
    EXPECT_EQ(GetUnitTypeMask(tmp.Path(), 5, UnitType::Analog), 0x0030);
    EXPECT_EQ(GetUnitTypeMask(tmp.Path(), 5, UnitType::Unclear), 0x00C0);
}

struct MaskCase {
    const char* name;
    std::uint16_t wSelect;
    DevModel nModel;
    DataKind nKind;
    std::uint16_t wExpected;
};

class LoadMask : public testing::TestWithParam<MaskCase> {};

// The table has seven entries, indexed by unit number from 0.
TEST_P(LoadMask, CircuitsOfTheDataKind) {
    // Unit 1 power, unit 2 pulse, unit 3 analog, unit 4 unclear.
    const UnitTypes types = {UnitType::None,    UnitType::Power, UnitType::Pulse, UnitType::Analog,
                             UnitType::Unclear, UnitType::None,  UnitType::None};
    const MaskCase& c = GetParam();
    EXPECT_EQ(CalcLoadMask(c.wSelect, c.nModel, c.nKind, types), c.wExpected);
}

// For an LX50A, bits 0 and 1 are the main circuits and then two bits per unit follow. Power keeps
// the main bits plus unit 1, giving 0x000F. Count keeps main bit 0 plus pulse unit 2, giving
// 0x0031. Digital keeps analog unit 3, giving 0x00C0. Unclear unit 4 never counts. An LX30A has
// one circuit, with no digital circuit. An unknown model gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, LoadMask,
                         testing::Values(MaskCase{"NotSelected", 0, DevModel::LX50A, DataKind::Power, 0},
                                         MaskCase{"Lx30Power", 1, DevModel::LX30A, DataKind::Power, 1},
                                         MaskCase{"Lx30Count", 1, DevModel::LX30A, DataKind::Count, 1},
                                         MaskCase{"Lx30Digital", 1, DevModel::LX30A, DataKind::Digital, 0},
                                         MaskCase{"WordOneOnLx50IsMainCircuit1", 1, DevModel::LX50A, DataKind::Power,
                                                  1},
                                         MaskCase{"Lx50PowerAll", 0xFFFF, DevModel::LX50A, DataKind::Power, 0x000F},
                                         MaskCase{"Lx50CountAll", 0xFFFF, DevModel::LX50A, DataKind::Count, 0x0031},
                                         MaskCase{"Lx50DigitalAll", 0xFFFF, DevModel::LX50A, DataKind::Digital, 0x00C0},
                                         MaskCase{"OtherTypeOnly", 0x00C0, DevModel::LX50A, DataKind::Power, 0},
                                         MaskCase{"UnknownModel", 0xFFFF, DevModel::None, DataKind::Power, 0}),
                         [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

// Unit types come from the files: unit 1 has a value at field 2 (power), unit 2 at field 20
// (analog). For number 2 with every bit selected, power is 2 main + 2 unit-1 circuits = 4, count
// is main circuit 1 = 1, and digital is the 2 analog circuits. Number 1 (LX30A) adds 1 for power
// and count only.
TEST(CountPoints, LinesOfASelection) {
    CTempDir tmp;
    std::string folder = testsupport::Logger(tmp.Path(), 2);
    WriteFile(folder + "/syunji_u1(240501_0015_TRG).csv", "h\n" + UnitLine({{2, "1"}}));
    WriteFile(folder + "/syunji_u2(240501_0015_TRG).csv", "h\n" + UnitLine({{20, "1"}}));
    std::array<std::uint16_t, METER_COUNT> select{};
    DevModelTable models{};
    select[1] = 1;
    models[1] = Code(DevModel::LX30A);
    select[2] = 0xFFFF;
    models[2] = Code(DevModel::LX50A);
    EXPECT_EQ(CountPoints(tmp.Path(), select, models, DataKind::Power), 1 + 4);
    EXPECT_EQ(CountPoints(tmp.Path(), select, models, DataKind::Count), 1 + 1);
    EXPECT_EQ(CountPoints(tmp.Path(), select, models, DataKind::Digital), 0 + 2);
    select[2] = 0x0030;  // only the analog unit: no power point
    EXPECT_EQ(CountPoints(tmp.Path(), select, models, DataKind::Power), 1);
}

// The file-name index must give exactly what the wildcard search gives.
TEST(LoggerFolder, IndexAgreesWithWildcardSearch) {
    CTempDir tmp;
    // The names mix matches with near misses: an extra digit in the date, a .bak suffix, other
    // kinds, mixed case, unit 8, "_u01", a shortened extension and a missing bracket.
    const char* names[] = {"syunji_u0(240501_001500_TRG).csv",
                           "SYUNJI_U0(240501_X_trg).CSV",
                           "syunji_u0(240501__TRG).csv",
                           "syunji_u0(240501_TRG).csv",
                           "syunji_u0(2405011_a_TRG).csv",
                           "syunji_u0(240501_a_TRG).csv.bak",
                           "syunji_u0(240501_a_SET).csv",
                           "syunji_u0(240501_a_MOD).csv",
                           "syunji_u0(240501_a_POW).csv",
                           "syunji_u0(240502_a_TRG).csv",
                           "syunji(240501_0100_TRG).csv",
                           "syunji_u7(240501_0015_TRG).csv",
                           "syunji_u8(240501_0015_TRG).csv",
                           "syunji_u0(CURRENT).csv",
                           "syunji_u0(240501_current_TRG).csv",
                           "syunji_u0(xCURRENTx).csv",
                           "syunji(CURRENT).csv",
                           "syunji_u0(CURRENT.csv",
                           "syunji_u0(240501_a_TRG_TRG).csv",
                           "syunji_u01(240501_a_TRG).csv",
                           "Syunji_U0(240501_a_trg).csv",
                           "syunji_u0(240501_A_TRG).csv",
                           "s",
                           "syunji_u0(240501_a_TRG).c"};
    std::string folder = tmp / "MTR0001";
    for (const char* n : names) WriteFile(folder + "/" + n, "x\n");
    // The word at every place within a word of eight bytes, in mixed case, and near misses.
    for (int k = 0; k < 10; ++k) {
        const std::string pad(static_cast<std::size_t>(k), 'x');
        WriteFile(folder + "/syunji_u1(" + pad + "CuRrEnT).csv", "x\n");
        WriteFile(folder + "/syunji_u2(" + pad + "ccurren_c).csv", "x\n");
        WriteFile(folder + "/syunji(" + pad + "240501_c" + pad + "current).csv", "x\n");
    }
    // A folder named like a match must be left out, just as the searches below skip entries with
    // bDirectory.
    std::filesystem::create_directories(folder + "/syunji_u0(240501_dir_TRG).csv");
    CLoggerFolder index(folder);
    // Every unit from -1 to 7, both days and every kind are checked. The index must give the same
    // names as FindFiles, in the same order.
    for (int unit = -1; unit <= 7; ++unit) {
        for (int day : {1, 2}) {
            for (int kind = 0; kind < FILE_KIND_COUNT; ++kind) {
                std::vector<std::string> got, want;
                for (int e : index.DatedFiles(unit, 2024, 5, day, kind)) got.emplace_back(index.Name(e));
                for (const auto& f : platform::FindFiles(folder, DatedPattern(unit, 2024, 5, day, kind)))
                    if (!f.bDirectory) want.push_back(f.strName);
                EXPECT_EQ(got, want) << DatedPattern(unit, 2024, 5, day, kind);
            }
        }
        std::vector<std::string> got, want;
        for (int e : index.CurrentFiles(unit)) got.emplace_back(index.Name(e));
        for (const auto& f : platform::FindFiles(folder, CurrentPattern(unit)))
            if (!f.bDirectory) want.push_back(f.strName);
        EXPECT_EQ(got, want) << CurrentPattern(unit);
    }
    // Pins the match count, so the equality above cannot pass with two empty lists.
    EXPECT_EQ(index.DatedFiles(0, 2024, 5, 1, FILE_TRG).size(), 7u);
    // The whole listing in the search order, and the last match of a pattern as the search finds it.
    std::vector<std::string> got, want;
    // Count covers every entry, including the folder, because the full "*" listing is compared
    // without the directory filter.
    for (int e = 0; e < static_cast<int>(index.Count()); ++e) got.emplace_back(index.Name(e));
    for (const auto& f : platform::FindFiles(folder, "*")) want.push_back(f.strName);
    EXPECT_EQ(got, want);
    for (const char* pattern :
         {"syunji_u0(*_*_*).csv", "SYUNJI_U0(*)*", "syunji(*", "s*", "syunji_u0(240501_a_?RG).csv", "*(CURRENT).csv",
          "syunji_u9(*", "syunji_u0(240501_a_TRG).c"}) {
        std::string last;
        for (const auto& f : platform::FindFiles(folder, pattern))
            if (!f.bDirectory) last = f.strName;
        // LastMatch returns a negative value when nothing matches, and that is compared with an
        // empty name. For example, "syunji_u9(*" matches no file here.
        const int n = index.LastMatch(pattern);
        EXPECT_EQ(n < 0 ? std::string() : std::string(index.Name(n)), last) << pattern;
    }
}

}  // namespace
