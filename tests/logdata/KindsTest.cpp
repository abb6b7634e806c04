/*
 * Pins the numeric codes of the enumerations and the conversions back from them: the FromCode
 * functions return an empty optional for codes that name nothing, except DevModelFromCode, which
 * maps them to DevModel::None, as ModelOf does for a damaged or out-of-range table entry.
 * SelectionModel picks the model of a selection from its mask, a folder's files and the table's
 * model.
 */
#include "logdata/Kinds.h"

#include <gtest/gtest.h>

#include "logdata/DataFolder.h"
#include "logdata/GraphCond.h"
#include "support/Files.h"
#include "support/LogWriter.h"
#include "support/TempDir.h"

namespace {

using namespace logdata;

// The codes are what records, the device model table and the command-line output carry.
TEST(Kinds, CodesStayTheStoredNumbers) {
    EXPECT_EQ(Code(TermType::Day), 0);
    EXPECT_EQ(Code(TermType::Month), 1);
    EXPECT_EQ(Code(TermType::Year), 2);
    EXPECT_EQ(Code(IntervalKind::Min15), 2);
    EXPECT_EQ(Code(DataKind::Count), 1);
    EXPECT_EQ(Code(DataKind::Digital), 2);
    EXPECT_EQ(Code(GraphType::Line), 1);
    EXPECT_EQ(Code(DevModel::LX30A), 1);
    EXPECT_EQ(Code(DevModel::LX50A), 2);
    EXPECT_EQ(Code(DevModel::Both), 255);
    EXPECT_EQ(Code(UnitType::Analog), 3);
    EXPECT_EQ(Code(UnitType::Unclear), 255);
}

TEST(Kinds, FromCodesRefuseWhatNamesNone) {
    EXPECT_EQ(TermTypeFromCode(1), TermType::Month);
    EXPECT_FALSE(TermTypeFromCode(3).has_value());
    EXPECT_FALSE(TermTypeFromCode(-1).has_value());
    EXPECT_EQ(IntervalKindFromCode(1), IntervalKind::Min30);
    EXPECT_FALSE(IntervalKindFromCode(3).has_value());
    EXPECT_EQ(DataKindFromCode(2), DataKind::Digital);
    EXPECT_FALSE(DataKindFromCode(7).has_value());
    EXPECT_EQ(GraphTypeFromCode(0), GraphType::Bar);
    EXPECT_FALSE(GraphTypeFromCode(2).has_value());
    EXPECT_EQ(DevModelFromCode(2), DevModel::LX50A);
    EXPECT_EQ(DevModelFromCode(255), DevModel::Both);
    EXPECT_EQ(DevModelFromCode(3), DevModel::None);
    DevModelTable table{};
    table[7] = 1;
    table[8] = 9;
    EXPECT_EQ(ModelOf(table, 7), DevModel::LX30A);
    // Entry 8 holds 9, a code no model has, so it reads as None just like an entry beyond the
    // table.
    EXPECT_EQ(ModelOf(table, 8), DevModel::None) << "a damaged table entry";
    EXPECT_EQ(ModelOf(table, 100), DevModel::None);
    EXPECT_EQ(DevModelName(DevModel::LX50A), "LX50-A");
    EXPECT_EQ(DevModelName(DevModel::Both), "");
}

TEST(Kinds, ModelOfASelection) {
    testsupport::CTempDir tmp;
    const std::string folder = testsupport::Logger(tmp.Path(), 4);
    testsupport::WriteFile(folder + "/syunji(240501_0100_TRG).csv", "h\n");
    const CLoggerFolder listed(folder);
    // A zero mask selects nothing and gives None even with a listed folder; with no folder, mask
    // 0x0003 gives LX50A though the table says LX30A, while mask 1 takes the model from the
    // folder's files when one is given and from the table otherwise.
    EXPECT_EQ(SelectionModel(0, &listed, DevModel::LX50A), DevModel::None) << "not selected";
    EXPECT_EQ(SelectionModel(0x0003, nullptr, DevModel::LX30A), DevModel::LX50A) << "a circuit mask";
    EXPECT_EQ(SelectionModel(1, &listed, DevModel::LX50A), DevModel::LX30A) << "the folder's files decide";
    EXPECT_EQ(SelectionModel(1, nullptr, DevModel::LX50A), DevModel::LX50A) << "no folder: the table decides";
}

}  // namespace
