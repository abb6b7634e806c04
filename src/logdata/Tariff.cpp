/*
 * Checks, prices, and stores tariffs: bands with a price per kWh and a 24-bit hour mask for each
 * of three kinds of day, a basic charge per kW, and a sorted list of holiday dates. CheckTariff
 * returns the first problem it finds, with the band, hour, day type or date where it was found.
 * PriceSeries adds up quarter-hour energy per band by the kind of each date's day, and adds one
 * basic charge per monthly peak that MonthPeaks finds. TariffText and ReadTariffText write and
 * read a pipe-separated text form, and ParseTariff keeps only text that also passes CheckTariff.
 */
#include "logdata/Tariff.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Clock.h"
#include "platform/TextHelpers.h"

namespace logdata {

namespace {

// Bit h stands for the hour from h to h + 1, so hours 0 to 23 use bits 0 to 23.
constexpr std::uint32_t ALL_HOURS = (1u << 24) - 1;

// NaN and infinities fail isfinite, so they fail here whatever MAX_TARIFF_PRICE is.
bool GoodAmount(double d) {
    return std::isfinite(d) && d >= 0 && d < MAX_TARIFF_PRICE;
}

// Needs a four-digit year and a real calendar day: 20230230 splits into 2023, 2 and 30, and
// CalendarDate rejects it.
bool ValidDate(std::int32_t nDate) {
    return nDate >= 10000101 && nDate <= 99991231 &&
           platform::CalendarDate(nDate / 10000, nDate / 100 % 100, nDate % 100).ok();
}

// Rejects control characters, DEL, the separators of the text form and quote and backslash.
// Characters are counted as UTF-8 by skipping continuation bytes (10xxxxxx), so a two-byte letter
// counts once against MAX_BAND_NAME.
bool GoodName(const std::string& s) {
    std::size_t nChars = 0;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7F || c == '|' || c == ',' || c == '=' || c == '"' || c == '\\') return false;
        if ((c & 0xC0) != 0x80) ++nChars;
    }
    return nChars <= static_cast<std::size_t>(MAX_BAND_NAME);
}

}  // namespace

// The checks run in a fixed order and the first failure returns, with the position fields as they
// stand at that moment.
stTARIFFCHECK CheckTariff(const stTARIFF& tariff) {
    stTARIFFCHECK check;
    auto fail = [&check](TariffProblem e) {
        check.eProblem = e;
        return check;
    };
    if (tariff.arrBand.empty()) return fail(TariffProblem::NoBand);
    if (tariff.arrBand.size() > static_cast<std::size_t>(MAX_BANDS)) return fail(TariffProblem::TooManyBands);
    for (std::size_t b = 0; b < tariff.arrBand.size(); ++b) {
        check.nBand = static_cast<int>(b);
        if (!GoodName(tariff.arrBand[b].strName)) return fail(TariffProblem::BadName);
        if (!GoodAmount(tariff.arrBand[b].dPrice)) return fail(TariffProblem::BadPrice);
    }
    // Cleared so that a bad basic charge, or an uncovered hour, names no band.
    check.nBand = -1;
    if (!GoodAmount(tariff.dBasicPerKw)) return fail(TariffProblem::BadBasicCharge);
    // Each of the 3 day types times 24 hours must lie in exactly one band. HourTwice names the
    // second band that has the hour.
    for (int t = 0; t < 3; ++t) {
        check.eDayType = static_cast<DayType>(t);
        for (int h = 0; h < 24; ++h) {
            check.nHour = h;
            int nFirst = -1;
            for (std::size_t b = 0; b < tariff.arrBand.size(); ++b) {
                if (!((tariff.arrBand[b].nHours[static_cast<std::size_t>(t)] >> h) & 1u)) continue;
                if (nFirst >= 0) {
                    check.nBand = static_cast<int>(b);
                    return fail(TariffProblem::HourTwice);
                }
                nFirst = static_cast<int>(b);
            }
            if (nFirst < 0) return fail(TariffProblem::HourUncovered);
        }
    }
    // Bits above hour 23 are checked only after coverage, with the day type reset to Weekday and
    // no hour.
    check.eDayType = DayType::Weekday;
    check.nHour = -1;
    for (std::size_t b = 0; b < tariff.arrBand.size(); ++b)
        for (std::uint32_t n : tariff.arrBand[b].nHours)
            if (n & ~ALL_HOURS) {
                check.nBand = static_cast<int>(b);
                return fail(TariffProblem::BadHours);
            }
    if (tariff.arrHoliday.size() > static_cast<std::size_t>(MAX_HOLIDAYS)) return fail(TariffProblem::TooManyHolidays);
    // Holidays must strictly increase, so duplicates fail; DayTypeOf's binary_search depends on
    // this order.
    for (std::size_t i = 0; i < tariff.arrHoliday.size(); ++i) {
        check.nDate = tariff.arrHoliday[i];
        if (!ValidDate(check.nDate) || (i > 0 && tariff.arrHoliday[i - 1] >= check.nDate))
            return fail(TariffProblem::BadHoliday);
    }
    // On success every position field is back at its empty value.
    check.nDate = 0;
    return check;
}

// The holiday list is checked first, so a listed date falls on a Saturday is priced as a holiday.
// Otherwise weekday number 0 is priced as a holiday and 6 as Saturday.
DayType DayTypeOf(const stTARIFF& tariff, std::int32_t nDate) {
    if (std::binary_search(tariff.arrHoliday.begin(), tariff.arrHoliday.end(), nDate)) return DayType::Holiday;
    switch (platform::DayOfWeek(nDate / 10000, nDate / 100 % 100, nDate % 100)) {
        case 0:
            return DayType::Holiday;
        case 6:
            return DayType::Saturday;
        default:
            return DayType::Weekday;
    }
}

// Returns the first band whose mask for that day type has the hour, or -1 for an hour outside 0 to
// 23 or for an hour no band has.
int BandOf(const stTARIFF& tariff, DayType eDayType, int nHour) {
    if (nHour < 0 || nHour > 23) return -1;
    for (std::size_t b = 0; b < tariff.arrBand.size(); ++b)
        if ((tariff.arrBand[b].nHours[static_cast<std::size_t>(eDayType)] >> nHour) & 1u) return static_cast<int>(b);
    return -1;
}

// Groups runs of consecutive days with the same YYYYMM (nDate / 100). A month whose days are not
// adjacent in the series gives one peak per run. Months with no peak found are left out.
std::vector<stPEAKDEMAND> MonthPeaks(const stQUARTERSERIES& series, int nWindowMin) {
    std::vector<stPEAKDEMAND> arrPeak;
    std::size_t i = 0;
    while (i < series.arrDay.size()) {
        stQUARTERSERIES month;
        month.bHourly = series.bHourly;
        const std::int32_t nMonth = series.arrDay[i].nDate / 100;
        for (; i < series.arrDay.size() && series.arrDay[i].nDate / 100 == nMonth; ++i)
            month.arrDay.push_back(series.arrDay[i]);
        stPEAKDEMAND peak = FindPeakDemand(month, nWindowMin);
        if (peak.bFound) arrPeak.push_back(peak);
    }
    return arrPeak;
}

stTARIFFCHARGE PriceSeries(const stTARIFF& tariff, const stQUARTERSERIES& series,
                           const std::vector<stPEAKDEMAND>& arrMonthPeak) {
    stTARIFFCHARGE charge;
    charge.arrBand.resize(tariff.arrBand.size());
    // Energy in whole hundredths of a kWh per band, so that the order of the sums does not matter.
    std::vector<long long> nHundredths(tariff.arrBand.size(), 0);
    // Quarter k falls in hour k / 4: k = 37 is priced by the band of hour 9.
    for (const stDAYQUARTERS& day : series.arrDay) {
        const DayType eType = DayTypeOf(tariff, day.nDate);
        for (int k = 0; k < 96; ++k) {
            if (!day.bHas[static_cast<std::size_t>(k)]) continue;
            const int b = BandOf(tariff, eType, k / 4);
            if (b < 0) continue;  // a tariff that passed CheckTariff covers every hour
            nHundredths[static_cast<std::size_t>(b)] += day.nHundredths[static_cast<std::size_t>(k)];
        }
    }
    // Amounts to the 4 decimals the charge is shown with, so that the parts add up to what is shown.
    for (std::size_t b = 0; b < charge.arrBand.size(); ++b) {
        // 12345 hundredths gives 123.45 kWh. Each band's amount is rounded to 4 decimals before it
        // is summed.
        charge.arrBand[b].dKwh = static_cast<double>(nHundredths[b]) / 100.0;
        charge.arrBand[b].dAmount = platform::RoundDecimals(charge.arrBand[b].dKwh * tariff.arrBand[b].dPrice, 4);
        charge.dEnergyAmount += charge.arrBand[b].dAmount;
    }
    // Each month's basic charge is rounded on its own, like the band amounts.
    for (const stPEAKDEMAND& peak : arrMonthPeak)
        if (peak.bFound) charge.dBasicAmount += platform::RoundDecimals(peak.dKw * tariff.dBasicPerKw, 4);
    // The sums are rounded again, because adding rounded doubles can leave digits below the
    // fourth.
    charge.dEnergyAmount = platform::RoundDecimals(charge.dEnergyAmount, 4);
    charge.dBasicAmount = platform::RoundDecimals(charge.dBasicAmount, 4);
    // The total is built from the rounded parts, so it matches their sum as shown.
    charge.dTotal = platform::RoundDecimals(charge.dEnergyAmount + charge.dBasicAmount, 4);
    return charge;
}

namespace {

// to_chars without a precision writes the shortest text that ReadDouble's from_chars reads back as
// the same double.
std::string NumberText(double d) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

// Writes the mask as lowercase hex with no prefix: a mask of 0xFF0000 becomes "ff0000", and
// ReadInt with base 16 reads it back.
std::string HoursText(std::uint32_t n) {
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, n, 16);
    return std::string(buf, res.ptr);
}

// Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty string gives one empty part.
std::vector<std::string_view> Split(std::string_view s, char c) {
    std::vector<std::string_view> parts;
    std::size_t nFrom = 0;
    for (;;) {
        const std::size_t n = s.find(c, nFrom);
        parts.push_back(s.substr(nFrom, n == std::string_view::npos ? std::string_view::npos : n - nFrom));
        if (n == std::string_view::npos) return parts;
        nFrom = n + 1;
    }
}

// The whole string must be the number; from_chars also takes "inf" and "nan", which CheckTariff
// then rejects.
bool ReadDouble(std::string_view s, double& d) {
    if (s.empty() || s.size() > 40) return false;
    auto res = std::from_chars(s.data(), s.data() + s.size(), d);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

template <typename T>
bool ReadInt(std::string_view s, T& n, int nBase = 10) {
    // At most 10 characters; a value too large for T sets ec and fails.
    if (s.empty() || s.size() > 10) return false;
    auto res = std::from_chars(s.data(), s.data() + s.size(), n, nBase);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

}  // namespace

// Spaces and tabs are dropped, and empty text is the empty mask. Each comma part is "h" or
// "from-to" with the end exclusive, and the parts are OR-ed, so overlaps are allowed.
bool ParseHourRanges(std::string_view strText, std::uint32_t& nHours) {
    std::string strCompact;
    for (char c : strText)
        if (c != ' ' && c != '\t') strCompact += c;
    nHours = 0;
    if (strCompact.empty()) return true;
    for (std::string_view part : Split(strCompact, ',')) {
        const std::size_t nDash = part.find('-');
        int nFrom = 0, nTo = 0;
        if (!ReadInt(part.substr(0, nDash), nFrom) || nFrom < 0 || nFrom > 23) return false;
        if (nDash == std::string_view::npos) {
            nTo = nFrom + 1;
        } else if (!ReadInt(part.substr(nDash + 1), nTo) || nTo < 0 || nTo > 24 || nTo == nFrom) {
            return false;
        }
        const int nCount = nTo - nFrom > 0 ? nTo - nFrom : nTo - nFrom + 24;  // "22-8": 10 hours
        // Bits wrap modulo 24, so "22-8" sets bits 22, 23 and 0 to 7.
        for (int i = 0; i < nCount; ++i) nHours |= 1u << ((nFrom + i) % 24);
    }
    return true;
}

std::string HourRangesText(std::uint32_t nHours) {
    nHours &= ALL_HOURS;
    if (nHours == 0) return {};
    // A full mask has no hour whose previous hour is clear, so the start search below would never
    // stop.
    if (nHours == ALL_HOURS) return "0-24";
    // Start at an hour that begins a run (the hour before it is not in the mask), so that a run
    // across midnight comes out whole.
    int nStart = 0;
    while (((nHours >> ((nStart + 23) % 24)) & 1u) || !((nHours >> nStart) & 1u)) ++nStart;
    std::string s;
    for (int i = 0; i < 24;) {
        const int h = (nStart + i) % 24;
        if (!((nHours >> h) & 1u)) {
            ++i;
            continue;
        }
        int n = 0;
        while (i + n < 24 && ((nHours >> ((nStart + i + n) % 24)) & 1u)) ++n;
        // A run that ends at midnight is written with 24: bits 20 to 23 give "20-24". A run from
        // 22 of length 10 gives (22 + 10) % 24 = 8, so the text is "22-8".
        const int nEnd = h + n == 24 ? 24 : (h + n) % 24;
        if (!s.empty()) s += ",";
        s += std::to_string(h) + "-" + std::to_string(nEnd);
        i += n;
    }
    return s;
}

// "1|basic=PRICE|band=NAME,PRICE,WEEKDAY,SATURDAY,HOLIDAY|...|holidays=YYYYMMDD,..." with the hours
// of a kind of day as a hexadecimal mask.
std::string TariffText(const stTARIFF& tariff) {
    // The leading "1" is the form ReadTariffText requires.
    std::string s = "1|basic=" + NumberText(tariff.dBasicPerKw);
    for (const stTARIFFBAND& band : tariff.arrBand) {
        // The name is written raw; GoodName keeps separators out of checked names, so the text
        // reads back.
        s += "|band=" + band.strName + "," + NumberText(band.dPrice);
        for (std::uint32_t n : band.nHours) s += "," + HoursText(n);
    }
    s += "|holidays=";
    for (std::size_t i = 0; i < tariff.arrHoliday.size(); ++i) {
        if (i > 0) s += ",";
        s += std::to_string(tariff.arrHoliday[i]);
    }
    return s;
}

// Returns nullopt for text that does not read, and also for text that reads but fails CheckTariff.
std::optional<stTARIFF> ParseTariff(std::string_view strText) {
    stTARIFF tariff;
    if (!ReadTariffText(strText, tariff) || !CheckTariff(tariff)) return std::nullopt;
    return tariff;
}

bool ReadTariffText(std::string_view strText, stTARIFF& tariff) {
    // Starts from the default tariff; on failure, the fields read so far stay in tariff.
    tariff = stTARIFF();
    const std::vector<std::string_view> parts = Split(strText, '|');
    // The version is followed by at least the basic and holidays parts.
    if (parts.size() < 3 || parts.front() != "1") return false;
    bool bBasic = false, bHolidays = false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        const std::size_t nEq = part.find('=');
        if (nEq == std::string_view::npos) return false;
        const std::string_view key = part.substr(0, nEq), value = part.substr(nEq + 1);
        // A second basic or holidays part falls through to the else and fails. Bands may repeat up
        // to MAX_BANDS.
        if (key == "basic" && !bBasic) {
            if (!ReadDouble(value, tariff.dBasicPerKw)) return false;
            bBasic = true;
        } else if (key == "band") {
            const std::vector<std::string_view> f = Split(value, ',');
            if (f.size() != 5 || tariff.arrBand.size() >= static_cast<std::size_t>(MAX_BANDS)) return false;
            stTARIFFBAND& band = tariff.arrBand.emplace_back();
            band.strName = std::string(f[0]);
            if (!ReadDouble(f[1], band.dPrice)) return false;
            // Reads the three hex masks in the order the text form lists the kinds of day.
            for (std::size_t t = 0; t < 3; ++t)
                if (!ReadInt(f[2 + t], band.nHours[t], 16)) return false;
        } else if (key == "holidays" && !bHolidays) {
            bHolidays = true;
            // An empty value means no holidays.
            if (value.empty()) continue;
            const std::vector<std::string_view> f = Split(value, ',');
            if (f.size() > static_cast<std::size_t>(MAX_HOLIDAYS)) return false;
            // The dates are only read here; CheckTariff checks their range and order.
            for (std::string_view d : f)
                if (!ReadInt(d, tariff.arrHoliday.emplace_back())) return false;
        } else {
            return false;
        }
    }
    // Fails unless both basic and holidays appeared.
    return bBasic && bHolidays;
}

}  // namespace logdata
