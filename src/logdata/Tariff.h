#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/PeakDemand.h"

namespace logdata {

// The kinds of day a tariff gives hours for; a date of the holiday list counts as a Sunday.
enum class DayType : int { Weekday = 0, Saturday = 1, Holiday = 2 };

constexpr int MAX_BANDS = 8;
constexpr int MAX_HOLIDAYS = 100;
constexpr int MAX_BAND_NAME = 10;          // characters
constexpr double MAX_TARIFF_PRICE = 1e10;  // 10 digits before the point, as the flat price

// One price band: its price per kWh and the hours it covers on each kind of day (bit h: the hour
// from h:00 to h+1:00).
struct stTARIFFBAND {
    std::string strName;
    double dPrice = 0;
    std::array<std::uint32_t, 3> nHours{};  // by DayType
};

// Time-of-use prices: every hour of every kind of day belongs to exactly one band. A basic charge
// per kW of a month's peak demand may come on top. (A CO2 factor by date belongs here too when the
// rate stops being flat.)
struct stTARIFF {
    std::vector<stTARIFFBAND> arrBand;
    std::vector<std::int32_t> arrHoliday;  // YYYYMMDD, ascending, each once
    double dBasicPerKw = 0;                // 0: none
};

// What is wrong with a tariff, with the band, kind of day and hour it concerns.
enum class TariffProblem : int {
    None = 0,
    NoBand,           // no band at all
    TooManyBands,     // more than MAX_BANDS
    BadName,          // a name too long or with a character the stored text cannot hold
    BadPrice,         // a price that is negative, too large or no number
    BadBasicCharge,   // the basic charge likewise
    HourUncovered,    // an hour no band covers
    HourTwice,        // an hour two bands cover (nBand the second one)
    BadHours,         // hours beyond the 24 of a day
    TooManyHolidays,  // more than MAX_HOLIDAYS
    BadHoliday,       // a date that does not exist, or a date given twice
};
struct stTARIFFCHECK {
    TariffProblem eProblem = TariffProblem::None;
    int nBand = -1;
    DayType eDayType = DayType::Weekday;
    int nHour = -1;
    std::int32_t nDate = 0;
    explicit operator bool() const { return eProblem == TariffProblem::None; }
};
stTARIFFCHECK CheckTariff(const stTARIFF& tariff);

// The kind of a date (YYYYMMDD) under a tariff's holiday list.
DayType DayTypeOf(const stTARIFF& tariff, std::int32_t nDate);
// The band covering an hour of a kind of day; -1 when none does.
int BandOf(const stTARIFF& tariff, DayType eDayType, int nHour);

// The energy of a band in a period and what it costs.
struct stBANDCHARGE {
    double dKwh = 0;  // in hundredths, as the meters count
    double dAmount = 0;
};
// A charge under a tariff: the energy of every reading at the price of its band (a quarter hour by
// the band of the hour it lies in, an hour's reading by its hour), plus the basic charge on the
// peak demand of each month given.
struct stTARIFFCHARGE {
    std::vector<stBANDCHARGE> arrBand;  // by band of the tariff
    double dEnergyAmount = 0;
    double dBasicAmount = 0;
    double dTotal = 0;
};
stTARIFFCHARGE PriceSeries(const stTARIFF& tariff, const stQUARTERSERIES& series,
                           const std::vector<stPEAKDEMAND>& arrMonthPeak = {});
// The peak demand of each calendar month of a series, in date order.
std::vector<stPEAKDEMAND> MonthPeaks(const stQUARTERSERIES& series, int nWindowMin);

// Hours as people write them: ranges "FROM-TO" of whole hours (0..24), separated by commas, "22-8"
// across midnight, "0-24" the whole day, a single "7" the hour from 7:00; blanks are ignored and
// an empty text is no hour. False for anything else (a range of no hours, such as "8-8", too).
bool ParseHourRanges(std::string_view strText, std::uint32_t& nHours);
// The shortest such text of a mask ("8-17,21-22", "22-8", "0-24"; empty for no hour).
std::string HourRangesText(std::uint32_t nHours);

// The text a tariff is stored as, and back. A text that cannot be read, or describes a tariff that
// CheckTariff refuses, gives nothing.
std::string TariffText(const stTARIFF& tariff);
std::optional<stTARIFF> ParseTariff(std::string_view strText);
// Reads the text without checking the tariff it describes; false for text of another form.
bool ReadTariffText(std::string_view strText, stTARIFF& tariff);

}  // namespace logdata
