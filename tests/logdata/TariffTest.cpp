/*
 * Tests the time-of-use tariff code. PriceSeries splits each quarter's kWh into bands by day type
 * and hour and prices them, and MonthPeaks finds the demand the basic charge is laid on.
 * CheckTariff names a fault together with the band, day type and hour where it lies. TariffText,
 * ParseTariff, ParseHourRanges and HourRangesText write and read the stored forms. ThreeBands is
 * the tariff most cases share, its masks built with Hours, and days come from testsupport::Day's
 * (quarter, kWh) pairs.
 */
#include "logdata/Tariff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "QuarterDays.h"

using namespace logdata;

namespace {

// Bit h stands for h:00 to h+1:00, and the loop runs from nFrom, modulo 24, until it reaches nTo.
// The n == 0 test makes it go once round when nFrom equals nTo, so Hours(0, 0) is 0xFFFFFF.
// Hours(22, 8) sets bits 22, 23 and 0-7, which is 0xC000FF.
constexpr std::uint32_t Hours(int nFrom, int nTo) {  // nFrom:00 up to nTo:00, across midnight when nTo <= nFrom
    std::uint32_t n = 0;
    for (int h = nFrom; h != nTo || n == 0; h = (h + 1) % 24) n |= 1u << h;
    return n;
}

// Night 22-08 every day, Sundays and holidays all day; Day 08-17 and 21-22 on weekdays, 08-22 on
// Saturdays; Peak 17-21 on weekdays. 6 May 2024 (a Monday) is a holiday.
stTARIFF ThreeBands() {
    stTARIFF t;
    // Each band is {name, price per kWh, {weekday, Saturday, holiday hour masks}}; Day's weekday
    // 8-17 | 21-22 is 0x21FF00 and Peak's 17-21 is 0x1E0000, so each weekday hour lies in exactly
    // one band.
    t.arrBand = {{"Night", 12.5, {Hours(22, 8), Hours(22, 8), Hours(0, 0)}},
                 {"Day", 25, {Hours(8, 17) | Hours(21, 22), Hours(8, 22), 0}},
                 {"Peak", 40, {Hours(17, 21), 0, 0}}};
    t.arrHoliday = {20240101, 20240506};
    return t;
}

using testsupport::Day;

// Readings on the edges of the bands: 00:00-00:15 0.30, 07:45-08:00 1.00 (night: it ends at 08:00),
// 08:00-08:15 2.00, 17:00-17:15 0.50, 20:45-21:00 0.25, 21:00-21:15 0.40, 23:45-24:00 0.10.
const std::vector<std::pair<int, double>> kEdges = {{0, 0.30},  {31, 1.00}, {32, 2.00}, {68, 0.50},
                                                    {83, 0.25}, {84, 0.40}, {95, 0.10}};

struct stPRICECASE {
    const char* pszName;
    std::int32_t nDate;
    double dNight, dDay, dPeak;  // kWh per band
    double dTotal;
};

class TariffPriceTable : public testing::TestWithParam<stPRICECASE> {};

TEST_P(TariffPriceTable, DayOfEdgeReadings) {
    const stPRICECASE& c = GetParam();
    stQUARTERSERIES series;
    series.arrDay = {Day(c.nDate, kEdges)};
    const stTARIFFCHARGE charge = PriceSeries(ThreeBands(), series);
    ASSERT_EQ(charge.arrBand.size(), 3u);
    // Compared exactly, not nearly: kEdges are whole hundredths, and each band's kWh must come out
    // as the decimal written in the case.
    EXPECT_EQ(charge.arrBand[0].dKwh, c.dNight);
    EXPECT_EQ(charge.arrBand[1].dKwh, c.dDay);
    EXPECT_EQ(charge.arrBand[2].dKwh, c.dPeak);
    EXPECT_DOUBLE_EQ(charge.dTotal, c.dTotal);
    EXPECT_EQ(charge.dBasicAmount, 0.0);
}

// On the Thursday, quarters 0, 31 and 95 are night (0.30 + 1.00 + 0.10 = 1.40), 32 and 84 are day
// (2.40), and 68 and 83 are peak (0.75). Saturday moves the peak quarters into day (3.15).
// Sundays, listed holidays and New Year put all 4.55 kWh at night.
INSTANTIATE_TEST_SUITE_P(Tariff, TariffPriceTable,
                         testing::Values(
                             // 1.40 x 12.5 + 2.40 x 25 + 0.75 x 40
                             stPRICECASE{"thursday", 20240502, 1.40, 2.40, 0.75, 107.5},
                             // 1.40 x 12.5 + 3.15 x 25
                             stPRICECASE{"saturday", 20240504, 1.40, 3.15, 0.0, 96.25},
                             // 4.55 x 12.5
                             stPRICECASE{"sunday", 20240505, 4.55, 0.0, 0.0, 56.875},
                             stPRICECASE{"holiday", 20240506, 4.55, 0.0, 0.0, 56.875},
                             stPRICECASE{"dayAfterHoliday", 20240507, 1.40, 2.40, 0.75, 107.5},
                             stPRICECASE{"newYearOnMonday", 20240101, 4.55, 0.0, 0.0, 56.875}),
                         [](const testing::TestParamInfo<stPRICECASE>& info) { return info.param.pszName; });

// With bHourly, each reading sits in the first quarter of its hour (28, 68 and 92 for 07:00, 17:00
// and 23:00) and takes that hour's band: night 3.0 x 12.5 = 37.5, peak 3.0 x 40 = 120.
TEST(TariffTest, HourlyReadingsTakeTheBandOfTheirHour) {
    stQUARTERSERIES series;
    series.bHourly = true;
    // 07:00-08:00 2.0 kWh (night), 17:00-18:00 3.0 kWh (peak), 23:00-24:00 1.0 kWh (night).
    series.arrDay = {Day(20240502, {{28, 2.0}, {68, 3.0}, {92, 1.0}})};
    const stTARIFFCHARGE charge = PriceSeries(ThreeBands(), series);
    EXPECT_EQ(charge.arrBand[0].dKwh, 3.0);
    EXPECT_EQ(charge.arrBand[2].dKwh, 3.0);
    EXPECT_DOUBLE_EQ(charge.dTotal, 37.5 + 120.0);
}

TEST(TariffTest, OneBandAtTheFlatPriceIsTheFlatCharge) {
    stTARIFF t;
    t.arrBand = {{"All", 11, {Hours(0, 0), Hours(0, 0), Hours(0, 0)}}};
    stQUARTERSERIES series;
    series.arrDay = {Day(20240502, kEdges), Day(20240503, {{10, 0.07}, {11, 0.13}})};
    // 4.55 + 0.20 = 4.75 kWh x 11
    EXPECT_DOUBLE_EQ(PriceSeries(t, series).dTotal, 52.25);
}

TEST(TariffTest, BasicChargeOnEachMonthsPeak) {
    stTARIFF t = ThreeBands();
    t.dBasicPerKw = 1000;
    stQUARTERSERIES series;
    // May: 00:00-00:30 of the 2nd holds 0.30 + 0 kWh; 08:00-08:30 2.00 kWh: peak 4.0 kW.
    series.arrDay = {Day(20240502, kEdges)};
    // The biggest half hour is 08:00-08:30 with 2.00 kWh, which is 4.0 kW. A window of 07:45-08:15
    // would hold 3.00 kWh and give 6.0 kW, so the expected 4.0 needs windows that start on the
    // half hour.
    const std::vector<stPEAKDEMAND> peaks = MonthPeaks(series, 30);
    ASSERT_EQ(peaks.size(), 1u);
    EXPECT_EQ(peaks[0].dKw, 4.0);
    // The basic charge is the peak times dBasicPerKw, 4.0 x 1000 = 4000, added to the Thursday's
    // 107.5 of energy.
    const stTARIFFCHARGE charge = PriceSeries(t, series, peaks);
    EXPECT_DOUBLE_EQ(charge.dBasicAmount, 4000.0);
    EXPECT_DOUBLE_EQ(charge.dTotal, 4107.5);
}

TEST(TariffTest, DayTypes) {
    const stTARIFF t = ThreeBands();
    EXPECT_EQ(DayTypeOf(t, 20240503), DayType::Weekday);   // Friday
    EXPECT_EQ(DayTypeOf(t, 20240504), DayType::Saturday);  //
    EXPECT_EQ(DayTypeOf(t, 20240505), DayType::Holiday);   // Sunday
    EXPECT_EQ(DayTypeOf(t, 20240506), DayType::Holiday);   // Monday on the list
    // Hour 21 is Day, not Peak, because Peak's weekday mask 17-21 stops at 21:00; hour 24 lies
    // outside the day and gives -1.
    EXPECT_EQ(BandOf(t, DayType::Weekday, 7), 0);
    EXPECT_EQ(BandOf(t, DayType::Weekday, 8), 1);
    EXPECT_EQ(BandOf(t, DayType::Weekday, 20), 2);
    EXPECT_EQ(BandOf(t, DayType::Weekday, 21), 1);
    EXPECT_EQ(BandOf(t, DayType::Weekday, 23), 0);
    EXPECT_EQ(BandOf(t, DayType::Weekday, 24), -1);
}

// nBand and nHour are -1, and eDayType is Weekday, where the problem names no band, hour or day
// type.
struct stCHECKCASE {
    const char* pszName;
    void (*edit)(stTARIFF&);
    TariffProblem eProblem;
    int nBand;
    DayType eDayType;
    int nHour;
};

class TariffCheckTable : public testing::TestWithParam<stCHECKCASE> {};

TEST_P(TariffCheckTable, Problem) {
    const stCHECKCASE& c = GetParam();
    stTARIFF t = ThreeBands();
    c.edit(t);
    const stTARIFFCHECK check = CheckTariff(t);
    EXPECT_EQ(check.eProblem, c.eProblem);
    EXPECT_EQ(check.nBand, c.nBand);
    EXPECT_EQ(check.eDayType, c.eDayType);
    EXPECT_EQ(check.nHour, c.nHour);
}

// A zero price passes, while negative, 1e39 and NaN prices fail. The ten characters of the wide
// name pass where the twelve of "Daytime-rate" fail, so the limit is not on bytes. '|' is refused
// because the stored text uses it as a separator. Peak on Saturday at 21 overlaps Day's 8-22 and
// is reported against band 2. Hours(1, 0) leaves holiday hour 0 without a band.
INSTANTIATE_TEST_SUITE_P(
    Tariff, TariffCheckTable,
    testing::Values(stCHECKCASE{"good", [](stTARIFF&) {}, TariffProblem::None, -1, DayType::Weekday, -1},
                    stCHECKCASE{"zeroPrice", [](stTARIFF& t) { t.arrBand[0].dPrice = 0; }, TariffProblem::None, -1,
                                DayType::Weekday, -1},
                    stCHECKCASE{"negativePrice", [](stTARIFF& t) { t.arrBand[1].dPrice = -1; }, TariffProblem::BadPrice,
                                1, DayType::Weekday, -1},
                    stCHECKCASE{"fortyDigits", [](stTARIFF& t) { t.arrBand[2].dPrice = 1e39; }, TariffProblem::BadPrice,
                                2, DayType::Weekday, -1},
                    stCHECKCASE{"notANumber", [](stTARIFF& t) { t.arrBand[0].dPrice = std::nan(""); },
                                TariffProblem::BadPrice, 0, DayType::Weekday, -1},
                    stCHECKCASE{"negativeBasic", [](stTARIFF& t) { t.dBasicPerKw = -5; }, TariffProblem::BadBasicCharge,
                                -1, DayType::Weekday, -1},
                    stCHECKCASE{"noBand", [](stTARIFF& t) { t.arrBand.clear(); }, TariffProblem::NoBand, -1,
                                DayType::Weekday, -1},
                    stCHECKCASE{"nineBands", [](stTARIFF& t) { t.arrBand.resize(9); }, TariffProblem::TooManyBands, -1,
                                DayType::Weekday, -1},
                    stCHECKCASE{"longName", [](stTARIFF& t) { t.arrBand[1].strName = "Daytime-rate"; },
                                TariffProblem::BadName, 1, DayType::Weekday, -1},
                    stCHECKCASE{"tenWideCharacters", [](stTARIFF& t) { t.arrBand[1].strName = "昼間料金昼間料金昼間"; },
                                TariffProblem::None, -1, DayType::Weekday, -1},
                    stCHECKCASE{"separatorInName", [](stTARIFF& t) { t.arrBand[0].strName = "a|b"; },
                                TariffProblem::BadName, 0, DayType::Weekday, -1},
                    stCHECKCASE{"hourUncovered", [](stTARIFF& t) { t.arrBand[2].nHours[0] &= ~(1u << 19); },
                                TariffProblem::HourUncovered, -1, DayType::Weekday, 19},
                    stCHECKCASE{"saturdayOverlap", [](stTARIFF& t) { t.arrBand[2].nHours[1] = 1u << 21; },
                                TariffProblem::HourTwice, 2, DayType::Saturday, 21},
                    stCHECKCASE{"holidayUncovered", [](stTARIFF& t) { t.arrBand[0].nHours[2] = Hours(1, 0); },
                                TariffProblem::HourUncovered, -1, DayType::Holiday, 0},
                    stCHECKCASE{"hourBeyondTheDay", [](stTARIFF& t) { t.arrBand[0].nHours[2] |= 1u << 24; },
                                TariffProblem::BadHours, 0, DayType::Weekday, -1},
                    stCHECKCASE{"twoHundredHolidays",
                                [](stTARIFF& t) {
                                    t.arrHoliday.clear();
                                    // 1 January of each year from 2000 to 2199 gives 200 real,
                                    // distinct dates, so only their count can be at fault.
                                    for (int y = 2000; y < 2200; ++y) t.arrHoliday.push_back(y * 10000 + 101);
                                },
                                TariffProblem::TooManyHolidays, -1, DayType::Weekday, -1},
                    stCHECKCASE{"holidayThatDoesNotExist", [](stTARIFF& t) { t.arrHoliday = {20230229}; },
                                TariffProblem::BadHoliday, -1, DayType::Weekday, -1},
                    stCHECKCASE{"holidayTwice",
                                [](stTARIFF& t) {
                                    // A real holiday listed twice is refused like 29 February
                                    // 2023, which does not exist.
                                    t.arrHoliday = {20240506, 20240506};
                                },
                                TariffProblem::BadHoliday, -1, DayType::Weekday, -1}),
    [](const testing::TestParamInfo<stCHECKCASE>& info) { return info.param.pszName; });

// The stored form joins, with '|', a version, the basic price, each band as name, price and three
// hex masks, and the holidays; writing what was read must give the same text.
TEST(TariffTest, StoredTextReadsBack) {
    stTARIFF t = ThreeBands();
    t.dBasicPerKw = 1650.5;
    const std::string s = TariffText(t);
    EXPECT_EQ(s,
              "1|basic=1650.5|band=Night,12.5,c000ff,c000ff,ffffff|band=Day,25,21ff00,3fff00,0"
              "|band=Peak,40,1e0000,0,0|holidays=20240101,20240506");
    const std::optional<stTARIFF> back = ParseTariff(s);
    ASSERT_TRUE(back);
    EXPECT_EQ(TariffText(*back), s);
    EXPECT_EQ(back->arrBand[1].strName, "Day");
    EXPECT_EQ(back->dBasicPerKw, 1650.5);
}

// Besides bad syntax, missing, doubled or unknown keys and version 2, the parser refuses text
// whose tariff CheckTariff would refuse. A holiday mask fffffe leaves hour 0 uncovered, -11 and
// the forty-digit price are bad prices, and 200 holidays are too many.
TEST(TariffTest, DamagedTextIsNoTariff) {
    const std::string good = "1|basic=0|band=All,11,ffffff,ffffff,ffffff|holidays=";
    ASSERT_TRUE(ParseTariff(good));
    std::string twoHundred = "1|basic=0|band=All,11,ffffff,ffffff,ffffff|holidays=";
    for (int y = 2000; y < 2200; ++y) twoHundred += (y == 2000 ? "" : ",") + std::to_string(y * 10000 + 101);
    for (const std::string& s : std::vector<std::string>{
             "",
             "1",
             "2|basic=0|band=All,11,ffffff,ffffff,ffffff|holidays=",
             "1|basic=0|holidays=",
             "1|band=All,11,ffffff,ffffff,ffffff|holidays=",
             "1|basic=0|band=All,11,ffffff,ffffff,ffffff",
             "1|basic=x|band=All,11,ffffff,ffffff,ffffff|holidays=",
             "1|basic=0|band=All,eleven,ffffff,ffffff,ffffff|holidays=",
             "1|basic=0|band=All,11,ffffff,ffffff|holidays=",
             "1|basic=0|band=All,11,fffffg,ffffff,ffffff|holidays=",
             "1|basic=0|band=All,11,ffffff,ffffff,fffffe|holidays=",
             "1|basic=0|band=All,-11,ffffff,ffffff,ffffff|holidays=",
             "1|basic=0|band=All,1000000000000000000000000000000000000000,ffffff,ffffff,ffffff|holidays=",
             "1|basic=0|band=All,11,ffffff,ffffff,ffffff|holidays=2024-05-06",
             "1|basic=0|band=All,11,ffffff,ffffff,ffffff|holidays=20240506,",
             "1|basic=0|band=All,11,ffffff,ffffff,ffffff|holidays=|extra=1",
             "1|basic=0|basic=0|band=All,11,ffffff,ffffff,ffffff|holidays=",
             twoHundred,
         })
        EXPECT_FALSE(ParseTariff(s)) << s;
}

}  // namespace

namespace {

struct stHOURCASE {
    const char* pszText;
    bool bOk;
    std::uint32_t nHours;
    const char* pszBack;  // HourRangesText of the mask
};

class HourRangesTable : public testing::TestWithParam<stHOURCASE> {};

TEST_P(HourRangesTable, ReadAndWritten) {
    const stHOURCASE& c = GetParam();
    // 0xDEAD is no case's mask, so a parse of "" or spaces that left n unwritten would fail the
    // check against 0.
    std::uint32_t n = 0xDEAD;
    EXPECT_EQ(ParseHourRanges(c.pszText, n), c.bOk) << c.pszText;
    if (!c.bOk) return;
    EXPECT_EQ(n, c.nHours) << c.pszText;
    EXPECT_EQ(HourRangesText(n), c.pszBack);
}

// A single hour h means h to h+1, and 24 is allowed only as an end. The written form merges
// overlaps (8-12,10-14 becomes 8-14, 0x3F00), joins 23-24 and 0-1 into 23-1, and drops the space
// after a comma. 8-8 is refused, unlike Hours(8, 8).
INSTANTIATE_TEST_SUITE_P(
    Tariff, HourRangesTable,
    testing::Values(stHOURCASE{"", true, 0, ""}, stHOURCASE{"  ", true, 0, ""},
                    stHOURCASE{"0-24", true, 0xFFFFFF, "0-24"}, stHOURCASE{"22-8", true, 0xC000FF, "22-8"},
                    stHOURCASE{"8-17, 21-22", true, 0x21FF00, "8-17,21-22"},
                    stHOURCASE{"21-24", true, 0xE00000, "21-24"}, stHOURCASE{"7", true, 0x80, "7-8"},
                    stHOURCASE{"23", true, 0x800000, "23-24"}, stHOURCASE{"0-1,23-24", true, 0x800001, "23-1"},
                    stHOURCASE{"8-12,10-14", true, 0x3F00, "8-14"}, stHOURCASE{"8-8", false, 0, ""},
                    stHOURCASE{"24", false, 0, ""}, stHOURCASE{"8-25", false, 0, ""}, stHOURCASE{"-3", false, 0, ""},
                    stHOURCASE{"8-", false, 0, ""}, stHOURCASE{"8-17,", false, 0, ""},
                    stHOURCASE{"eight", false, 0, ""}, stHOURCASE{"8:00-17:00", false, 0, ""}));

}  // namespace
