// The number page's selection: packed rows, full groups, group and "Select all" clicks, setting a
// mask in every LX50-A number, the template by the number of groups, the favorite index of a name
// and what OK refuses.
#include <gtest/gtest.h>

#include "ConditionFixture.h"
#include "condition/NumberSelection.h"

namespace {

using condition::CNumberSelection;
using condition::SelectWords;

// Builds a model table from (number, model) pairs and leaves every other entry 0, which these
// tests treat as a number without data; in these tests model 1 goes with LX30-A numbers and model
// 2 with LX50-A numbers.
logdata::DevModelTable Models(const std::vector<std::pair<int, int>>& models) {
    logdata::DevModelTable table{};
    for (auto [n, m] : models) table[static_cast<size_t>(n)] = static_cast<std::uint8_t>(m);
    return table;
}

// Only groups holding a number with data get a row, so 3 and 41 give rows 0 and 4 with nothing in
// between. 40 shares a group with 41 but has no data itself, and -1 and 100 are outside the table,
// so all three report no data.
TEST(NumberSelectionTest, RowsArePackedGroupsWithData) {
    CNumberSelection sel({3, 41}, Models({{3, 1}, {41, 2}}));
    EXPECT_EQ(sel.Rows(), (std::vector<int>{0, 4}));
    EXPECT_TRUE(sel.HasData(3));
    EXPECT_FALSE(sel.HasData(0));
    EXPECT_FALSE(sel.HasData(40));
    EXPECT_FALSE(sel.HasData(100));
    EXPECT_FALSE(sel.HasData(-1));
    EXPECT_EQ(CNumberSelection().Rows(), std::vector<int>{});
}

// SetValues and SetValue both drop values for numbers without data. That is why 4 and 5 stay 0 and
// SelectedCount, which counts non-zero values, is 2.
TEST(NumberSelectionTest, ValuesOnlyWhereANumberHasData) {
    CNumberSelection sel({3, 41}, Models({{3, 1}, {41, 2}}));
    SelectWords values{};
    values[3] = 1;
    values[4] = 1;  // no data: stays 0
    values[41] = 0x0031;
    sel.SetValues(values);
    EXPECT_EQ(sel.Value(3), 1);
    EXPECT_EQ(sel.Value(4), 0);
    EXPECT_EQ(sel.Value(41), 0x0031);
    EXPECT_EQ(sel.SelectedCount(), 2);
    sel.SetValue(5, 1);
    EXPECT_EQ(sel.Value(5), 0);
}

// Numbers without data are ignored when a group is checked, so a group with none at all (5) counts
// as full. Any non-zero value, such as 0x0004, makes an LX50-A number selected for AllFull.
TEST(NumberSelectionTest, AGroupIsFullWhenAllItsNumbersWithDataAreSelected) {
    CNumberSelection sel({3, 7, 41}, Models({{3, 1}, {7, 1}, {41, 2}}));
    sel.SetValue(3, 1);
    EXPECT_FALSE(sel.GroupFull(0));
    sel.SetValue(7, 1);
    EXPECT_TRUE(sel.GroupFull(0));  // the numbers without data do not count
    EXPECT_FALSE(sel.AllFull());
    EXPECT_TRUE(sel.GroupFull(5));  // no data at all
    sel.SetValue(41, 0x0004);
    EXPECT_TRUE(sel.AllFull());
}

// A full value depends on the model: 1 for an LX30-A and 0xFFFF for an LX50-A. SetGroup(0) reaches
// 3 and 7 but not 11, and 0 is skipped because it has no data. Clearing group 0 after SetAll
// leaves 11 and 41, so the count is 2.
TEST(NumberSelectionTest, GroupAndAllClicksGiveFullValuesByModel) {
    CNumberSelection sel({3, 7, 11, 41}, Models({{3, 1}, {7, 2}, {11, 2}, {41, 1}}));
    sel.SetGroup(0, true);
    EXPECT_EQ(sel.Value(3), 1);
    EXPECT_EQ(sel.Value(7), 0xFFFF);
    EXPECT_EQ(sel.Value(11), 0);
    EXPECT_EQ(sel.Value(0), 0);
    sel.SetAll(true);
    EXPECT_EQ(sel.Value(11), 0xFFFF);
    EXPECT_EQ(sel.Value(41), 1);
    EXPECT_EQ(sel.SelectedCount(), 4);
    sel.SetGroup(0, false);
    EXPECT_EQ(sel.SelectedCount(), 2);
    sel.SetAll(false);
    EXPECT_EQ(sel.SelectedCount(), 0);
}

// The mask is ANDed with the bits each number's own units allow. A number with no units allows
// 0x0003, so 0xFFFD gives 0x0001. Number 11 allows 0x0033, so 0xFFFD gives 0x0031. Number 12 has
// all seven units and keeps the whole mask.
TEST(NumberSelectionTest, SetInAllLx50KeepsEachNumbersOwnUnits) {
    testsupport::CTempDir tmp;
    condtest::AddLx50(tmp.Path(), 11, {0, 1});                 // only unit 2
    condtest::AddLx50(tmp.Path(), 12, {1, 1, 1, 2, 2, 3, 3});  // all seven
    condtest::AddLx50(tmp.Path(), 13);                         // none
    condtest::AddLx30(tmp.Path(), 2);
    CNumberSelection sel({2, 11, 12, 13}, Models({{2, 1}, {11, 2}, {12, 2}, {13, 2}}));
    // SetInAllLx50 learns unit types only through this callback, which reads them from the files
    // written to the temp folder above.
    const auto types = [&](int n) { return condition::ReadUnitTypes(tmp.Path(), n); };

    sel.SetInAllLx50(0xFFFD, types);
    EXPECT_EQ(sel.Value(11), 0x0031);
    EXPECT_EQ(sel.Value(12), 0xFFFD);
    EXPECT_EQ(sel.Value(13), 0x0001);
    EXPECT_EQ(sel.Value(2), 0);  // LX30-A numbers are left alone

    sel.SetInAllLx50(0xFFFF, types);
    EXPECT_EQ(sel.Value(11), 0x0033);
    EXPECT_EQ(sel.Value(12), 0xFFFF);
    EXPECT_EQ(sel.Value(13), 0x0003);
}

// The layout follows the number of groups, not the number of numbers. Seven numbers in group 0
// still get layout 2, three to five groups get layout 1, and six or more get layout 0. The second
// check ties each layout to its template id.
TEST(PageLayoutTest, FewerGroupsGetBiggerBoxes) {
    struct stCASE {
        std::vector<int> arrNumbers;
        int nLayout;
        int nTemplate;
    };
    const stCASE cases[] = {
        {{3}, 2, 177},
        {{3, 15}, 2, 177},
        {{3, 4, 5, 6, 7, 8, 9}, 2, 177},
        {{3, 15, 27}, 1, 176},
        {{1, 11, 21, 31, 41}, 1, 176},
        {{1, 11, 21, 31, 41, 51}, 0, 137},
        {{1, 11, 21, 31, 41, 51, 61, 71, 81, 99}, 0, 137},
    };
    for (const stCASE& c : cases) {
        EXPECT_EQ(condition::PageLayoutForNumbers(c.arrNumbers), c.nLayout) << c.arrNumbers.size();
        EXPECT_EQ(condition::PageTemplateId(condition::PageLayoutForNumbers(c.arrNumbers)), c.nTemplate);
    }
}

// Only slots 2, 5 and 7 are registered, so their indices are 0, 1 and 2 in slot order. A name
// lookup is case-sensitive and returns the first match. Empty names, unregistered default names,
// unregistered slots and slot 11 all give -1.
TEST(FavoriteIndexTest, CountsRegisteredFavoritesInSlotOrder) {
    condition::FavoriteTable table;
    for (int k = 1; k <= 10; ++k) table[static_cast<size_t>(k - 1)] = condition::DefaultFavorite(k);
    table[1].bRegistered = 1;
    table[1].strName = "A";
    table[4].bRegistered = 1;
    table[4].strName = "B";
    table[6].bRegistered = 1;
    table[6].strName = "B";
    EXPECT_EQ(condition::FavoriteIndexOfName(table, "A"), 0);
    EXPECT_EQ(condition::FavoriteIndexOfName(table, "B"), 1);  // the first of two
    EXPECT_EQ(condition::FavoriteIndexOfName(table, "b"), -1);
    EXPECT_EQ(condition::FavoriteIndexOfName(table, ""), -1);
    EXPECT_EQ(condition::FavoriteIndexOfName(table, "Favorite1"), -1);  // not registered
    EXPECT_EQ(condition::FavoriteIndexOfSlot(table, 7), 2);
    EXPECT_EQ(condition::FavoriteIndexOfSlot(table, 2), 0);
    EXPECT_EQ(condition::FavoriteIndexOfSlot(table, 3), -1);
    EXPECT_EQ(condition::FavoriteIndexOfSlot(table, 11), -1);
}

// What OK says to a selection: the point limit counts lines of line graphs only.
struct stCHECKCASE {
    const char* pszName;
    // Fills the case's temp folder with unit files and sets the selection and model table before
    // CheckSelection runs.
    std::function<void(const std::string& strBase, SelectWords&, logdata::DevModelTable&)> make;
    logdata::DataKind nDataKind;
    bool bLine;
    condition::SelectionProblem expected;
};

using Problem = condition::SelectionProblem;

class CheckSelectionTest : public ::testing::TestWithParam<stCHECKCASE> {};

// Each case gets its own temp folder, because CheckSelection reads the LX50-A unit files from
// strBase to count lines.
TEST_P(CheckSelectionTest, RefusesNothingSelectedAndTooManyLines) {
    testsupport::CTempDir tmp;
    SelectWords wSelect{};
    logdata::DevModelTable models{};
    GetParam().make(tmp.Path(), wSelect, models);
    EXPECT_EQ(condition::CheckSelection(tmp.Path(), wSelect, models, GetParam().nDataKind, GetParam().bLine),
              GetParam().expected);
}

// Writes numbers 1 to nCount as LX30-A, each selected with 1 and model 1. Each one adds one count
// line, so 20 pass and 21 exceed the line limit.
void Lx30Numbers(const std::string& strBase, SelectWords& w, logdata::DevModelTable& m, int nCount) {
    for (int n = 1; n <= nCount; ++n) {
        condtest::AddLx30(strBase, n);
        w[static_cast<size_t>(n)] = 1;
        m[static_cast<size_t>(n)] = 1;
    }
}

// Test names come from pszName, so every case needs a distinct name that is valid as a gtest
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckSelectionTest,
    ::testing::Values(
        stCHECKCASE{"NothingSelected", [](const std::string&, SelectWords&, logdata::DevModelTable&) {},
                    logdata::DataKind::Count, false, Problem::NothingSelected},
        // One LX50-A with 0xFFFF, units 1 and 2 power measurement, 3-7 absent: 2 + 4 = 6 lines.
        stCHECKCASE{"SixPowerLines",
                    [](const std::string& b, SelectWords& w, logdata::DevModelTable& m) {
                        condtest::AddLx50(b, 11, {1, 1});
                        w[11] = 0xFFFF;
                        m[11] = 2;
                    },
                    logdata::DataKind::Power, true, Problem::None},
        stCHECKCASE{"TwentyLx30Lines",
                    [](const std::string& b, SelectWords& w, logdata::DevModelTable& m) { Lx30Numbers(b, w, m, 20); },
                    logdata::DataKind::Count, true, Problem::None},
        stCHECKCASE{"TwentyOneLx30Lines",
                    [](const std::string& b, SelectWords& w, logdata::DevModelTable& m) { Lx30Numbers(b, w, m, 21); },
                    logdata::DataKind::Count, true, Problem::TooManyLines},
        stCHECKCASE{"TwentyOneLx30Bars",
                    [](const std::string& b, SelectWords& w, logdata::DevModelTable& m) { Lx30Numbers(b, w, m, 21); },
                    logdata::DataKind::Count, false, Problem::None},
        // Twenty-one LX30-A numbers give no digital lines at all.
        stCHECKCASE{"TwentyOneLx30Digital",
                    [](const std::string& b, SelectWords& w, logdata::DevModelTable& m) { Lx30Numbers(b, w, m, 21); },
                    logdata::DataKind::Digital, true, Problem::None},
        // Count values: only circuit 1 of the main unit counts, so bit 1 alone is no line.
        stCHECKCASE{"CountWithOnlyBit1",
                    [](const std::string& b, SelectWords& w, logdata::DevModelTable& m) {
                        condtest::AddLx50(b, 11);
                        w[11] = 0x0002;
                        m[11] = 2;
                    },
                    logdata::DataKind::Count, true, Problem::None},
        // Eleven LX50-A numbers with both main circuits: 22 power lines, 11 count lines.
        stCHECKCASE{"TwentyTwoPowerLines",
                    [](const std::string& b, SelectWords& w, logdata::DevModelTable& m) {
                        // With both main circuits selected, each of the eleven numbers gives two
                        // power lines, 22 in all. That exceeds a limit that already refuses 21
                        // LX30-A lines.
                        for (int n = 11; n <= 21; ++n) {
                            condtest::AddLx50(b, n);
                            w[static_cast<size_t>(n)] = 0x0003;
                            m[static_cast<size_t>(n)] = 2;
                        }
                    },
                    logdata::DataKind::Power, true, Problem::TooManyLines},
        stCHECKCASE{"ElevenCountLines",
                    [](const std::string& b, SelectWords& w, logdata::DevModelTable& m) {
                        // The setup is the same as the power case above and only the data kind
                        // differs. Under Count only circuit 1 of each number gives a line, so 11
                        // lines pass.
                        for (int n = 11; n <= 21; ++n) {
                            condtest::AddLx50(b, n);
                            w[static_cast<size_t>(n)] = 0x0003;
                            m[static_cast<size_t>(n)] = 2;
                        }
                    },
                    logdata::DataKind::Count, true, Problem::None}),
    [](const auto& info) { return std::string(info.param.pszName); });

}  // namespace
