/*
 * Checks the scaling of graph axes: CalcScaleMax rounds a maximum up at a given precision,
 * ScaleFromMinMax turns a maximum and a minimum into a range and an origin by data kind, GetMinMax
 * widens a running maximum and minimum over the valid slots of a window, and CalcGraphScale
 * applies these to whole series. The CalcGraphScale cases also check what a series keeps from
 * before: a fresh series starts at range 18 and origin 0, and a range that cannot be computed
 * leaves the earlier scale in place.
 */
#include "logdata/GraphScale.h"

#include <gtest/gtest.h>

#include "logdata/GraphCond.h"

using namespace logdata;

namespace {

// One value, the precision it is rounded at, and the axis maximum expected; 123 becomes 130 and
// 101 becomes 110, while 200 and 7 stay as they are.
struct MaxCase {
    double x;
    int nPrecision;
    double expected;
};

class ScaleMax : public testing::TestWithParam<MaxCase> {};

TEST_P(ScaleMax, TwoSignificantDigitsUp) {
    EXPECT_NEAR(CalcScaleMax(GetParam().x, GetParam().nPrecision), GetParam().expected, 1e-9)
        << GetParam().x << " at " << GetParam().nPrecision;
}

// 0.123 at precision 100 gives 0.12: the value is first written with two decimals. Steps of
// the candidate's next lower digit: 9.5 reaches 10 (candidate 10, step 1), 95.5 reaches 100.
INSTANTIATE_TEST_SUITE_P(Cases, ScaleMax,
                         testing::Values(MaxCase{0, 100, 0}, MaxCase{123, 100, 130}, MaxCase{12345, 100, 13000},
                                         MaxCase{0.123, 100, 0.12}, MaxCase{0.05, 100, 0.05}, MaxCase{200, 100, 200},
                                         MaxCase{7, 100, 7}, MaxCase{3, 100, 3}, MaxCase{10, 100000, 10},
                                         MaxCase{0.123, 100000, 0.13}, MaxCase{1.0001, 100, 1}, MaxCase{101, 100, 110},
                                         MaxCase{0.001, 100, 0.01}, MaxCase{9.5, 100, 10}, MaxCase{95.5, 100, 100}));

struct KindCase {
    const char* name;
    double mx, mn;
    DataKind nKind;
    double range, origin;
};

class ScaleOfKind : public testing::TestWithParam<KindCase> {};

TEST_P(ScaleOfKind, RangeAndOrigin) {
    stAXISSCALE s = ScaleFromMinMax(GetParam().mx, GetParam().mn, GetParam().nKind, 4);
    EXPECT_NEAR(s.dRange, GetParam().range, 1e-9);
    EXPECT_NEAR(s.dMin, GetParam().origin, 1e-9);
}

// Counts round up, 7 to 8, 3 to 4 and 13 to 16; digital values of both signs get an axis symmetric
// about zero from the larger magnitude, so 5 and -3 give origin -5 and range 10, while an
// all-negative series starts at its minimum.
INSTANTIATE_TEST_SUITE_P(Cases, ScaleOfKind,
                         testing::Values(KindCase{"Power123", 123, 0, DataKind::Power, 130, 0},
                                         KindCase{"PowerZero", 0, 0, DataKind::Power, 0, 0},
                                         KindCase{"Count7", 7, 0, DataKind::Count, 8, 0},
                                         KindCase{"Count3", 3, 0, DataKind::Count, 4, 0},
                                         KindCase{"Count13", 13, 0, DataKind::Count, 16, 0},
                                         KindCase{"DigitalPositive", 5, 0, DataKind::Digital, 5, 0},
                                         KindCase{"DigitalBothSigns", 5, -3, DataKind::Digital, 10, -5},
                                         KindCase{"DigitalNegative", 0, -3, DataKind::Digital, 3, -3},
                                         KindCase{"DigitalTiny", 0.00003, 0, DataKind::Digital, 0.00003, 0}),
                         [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// GetMinMax only ever widens the values passed in, so mx and mn start at 0 here and 0 stays the
// minimum until the second window reaches slot 40.
TEST(GetMinMax, OnlyValidVisibleSlotsWiden) {
    double v[96] = {};
    std::uint8_t ok[96] = {};
    v[2] = 50;  // invalid: ignored
    v[3] = 7;
    ok[3] = 1;
    v[40] = -2;
    ok[40] = 1;
    double mx = 0, mn = 0;
    GetMinMax(v, ok, 0, 24, mx, mn);
    EXPECT_EQ(mx, 7);
    EXPECT_EQ(mn, 0);
    GetMinMax(v, ok, 24, 200, mx, mn);  // never beyond slot 95
    EXPECT_EQ(mn, -2);
    double a = 100, b = -100;
    // Slots 50 to 59 hold no valid value, so even a maximum below the minimum comes back
    // untouched.
    GetMinMax(v, ok, 50, 10, a, b);  // no valid value: both stay
    EXPECT_EQ(a, 100);
    EXPECT_EQ(b, -100);
}

// An all-zero power series leaves the starting range of 18 in place; once slot 0 holds 123 the
// range follows CalcScaleMax and becomes 130.
TEST(CalcGraphScale, FreshAllZeroPowerKeepsEighteen) {
    double v[96] = {};
    std::uint8_t ok[96] = {};
    ok[0] = 1;
    stSCALESERIES s;
    s.nEnable = 1;
    s.nCount = 24;
    s.pdValue = v;
    s.pbValid = ok;
    CalcGraphScale(&s, 1, TermType::Day, 0, 24, 4);
    EXPECT_EQ(s.dRange, 18.0);
    EXPECT_EQ(s.dMin, 0.0);
    v[0] = 123;
    CalcGraphScale(&s, 1, TermType::Day, 0, 24, 4);
    EXPECT_EQ(s.dRange, 130.0);
}

TEST(CalcGraphScale, OverflowingRangeKeepsThePreviousScale) {
    // Digital readings of both signs near the largest double: twice the larger of them is no
    // number, so the axis keeps the scale it had.
    double v[96] = {};
    std::uint8_t ok[96] = {};
    v[0] = 1e308;
    v[1] = -1e308;
    ok[0] = ok[1] = 1;
    stSCALESERIES s;
    s.nEnable = 1;
    s.nCount = 24;
    s.nDataKind = DataKind::Digital;
    s.pdValue = v;
    s.pbValid = ok;
    CalcGraphScale(&s, 1, TermType::Day, 0, 24, 4);
    EXPECT_EQ(s.dRange, 18.0);
    EXPECT_EQ(s.dMin, 0.0);
    v[0] = 5;
    v[1] = -3;
    // With finite readings the same series scales as ScaleFromMinMax does, 5 and -3 giving range
    // 10 from origin -5.
    CalcGraphScale(&s, 1, TermType::Day, 0, 24, 4);
    EXPECT_EQ(s.dRange, 10.0);
    EXPECT_EQ(s.dMin, -5.0);
}

TEST(CalcGraphScale, CommonOrSeparateScales) {
    double v1[96] = {}, v2[96] = {};
    std::uint8_t ok[96] = {};
    ok[0] = 1;
    v1[0] = 123;
    v2[0] = 7;
    stSCALESERIES s[2];
    for (auto& x : s) {
        x.nEnable = 1;
        x.nCount = 12;
        x.pbValid = ok;
    }
    s[0].pdValue = v1;
    s[1].pdValue = v2;
    s[1].nDataKind = DataKind::Count;
    CalcGraphScale(s, 2, TermType::Year, 0, 0, 4);
    EXPECT_EQ(s[0].dRange, 130.0) << "power by itself";
    EXPECT_EQ(s[1].dRange, 8.0) << "count by itself";
    // With both series of power kind they share one scale from the larger maximum, 123, so the
    // series holding 7 also gets 130.
    s[1].nDataKind = DataKind::Power;
    CalcGraphScale(s, 2, TermType::Year, 0, 0, 4);
    EXPECT_EQ(s[1].dRange, 130.0) << "same kind: one common scale";

    // A line series scales by its lines, not its sums.
    double line[96] = {};
    line[1] = 3;
    const double* lines[1] = {line};
    const std::uint8_t* valid[1] = {ok};
    std::uint8_t ok2[96] = {};
    ok2[1] = 1;
    // The sub-line's own flags replace ok, so only its slot 1 counts; the 123 in the series' sums
    // plays no part and the range is 3.
    valid[0] = ok2;
    stSCALESERIES l;
    l.nEnable = 1;
    l.nCount = 12;
    l.nGraphType = GraphType::Line;
    l.pdValue = v1;
    l.pbValid = ok;
    l.nSubCount = 1;
    l.ppdSubValue = lines;
    l.ppbSubValid = valid;
    CalcGraphScale(&l, 1, TermType::Year, 0, 0, 4);
    EXPECT_EQ(l.dRange, 3.0);
}

}  // namespace
