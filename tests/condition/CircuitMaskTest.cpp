// Circuit masks of LX50-A numbers: the units a number has and what a mask chosen for every LX50-A
// number leaves for each of them.
#include <gtest/gtest.h>

#include "ConditionFixture.h"
#include "condition/CircuitMask.h"

namespace {

using condition::UnitTypes;

struct stRESTRICTCASE {
    const char* pszName;
    std::uint16_t wMask;
    UnitTypes types;
    std::uint16_t wExpected;
};

class RestrictToUnitsTest : public ::testing::TestWithParam<stRESTRICTCASE> {};

TEST_P(RestrictToUnitsTest, KeepsTheMainUnitAndTheUnitsTheNumberHas) {
    const stRESTRICTCASE& c = GetParam();
    EXPECT_EQ(condition::RestrictToUnits(c.wMask, c.types), c.wExpected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestrictToUnitsTest,
                         ::testing::Values(
                             // 0xFFFD (all but circuit 2 of the main unit) on a number with only unit 2: 01, unit 2.
                             stRESTRICTCASE{"OnlyUnit2FromFFFD", 0xFFFD, {0, 2, 0, 0, 0, 0, 0}, 0x0031},
                             stRESTRICTCASE{"OnlyUnit2FromAll", 0xFFFF, {0, 1, 0, 0, 0, 0, 0}, 0x0033},
                             stRESTRICTCASE{"AllSevenUnits", 0xFFFF, {1, 1, 2, 2, 3, 3, 255}, 0xFFFF},
                             stRESTRICTCASE{"NoExpansionUnits", 0xFFFF, {0, 0, 0, 0, 0, 0, 0}, 0x0003},
                             stRESTRICTCASE{"UnclearUnitStillExists", 0x4000, {0, 0, 0, 0, 0, 0, 255}, 0x4000},
                             stRESTRICTCASE{"Units1And7", 0x0000C00C | 0x0002, {1, 0, 0, 0, 0, 0, 3}, 0xC00E}),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST(CircuitMaskTest, PairsExistingUnitsAndUnclearCount) {
    EXPECT_EQ(condition::UnitPairMask(0), 0x0003);
    EXPECT_EQ(condition::UnitPairMask(1), 0x000C);
    EXPECT_EQ(condition::UnitPairMask(7), 0xC000);
    EXPECT_EQ(condition::UnitPairMask(8), 0);
    EXPECT_EQ(condition::UnitPairMask(-1), 0);

    EXPECT_EQ(condition::ExistingUnitMask({1, 0, 2, 0, 0, 0, 0}), 0x00CC);
    EXPECT_EQ(condition::AllowedMask({1, 0, 2, 0, 0, 0, 0}), 0x00CF);
    EXPECT_EQ(condition::ExistingUnitMask({}), 0);

    EXPECT_EQ(condition::CountUnclearUnits({0, 1, 2, 3, 255, 4, -1}), 3);
    EXPECT_EQ(condition::CountUnclearUnits({}), 0);
}

TEST(CircuitMaskTest, ReadsTheUnitTypesFromTheLoggerFolder) {
    testsupport::CTempDir tmp;
    condtest::AddLx50(tmp.Path(), 12, {1, 0, 3, 2, 0, 0, 255});
    EXPECT_EQ(condition::ReadUnitTypes(tmp.Path(), 12), (UnitTypes{1, 0, 3, 2, 0, 0, 255}));
    // A number without a logger folder has no units.
    EXPECT_EQ(condition::ReadUnitTypes(tmp.Path(), 13), (UnitTypes{}));
}

}  // namespace
