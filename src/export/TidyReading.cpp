#include "export/TidyReading.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace exporter {

DayNumber DayOf(const std::chrono::year_month_day& date) {
    return static_cast<DayNumber>(std::chrono::sys_days{date}.time_since_epoch().count());
}

DayNumber DayOf(int nYear, int nMonth, int nDay) {
    return DayOf(std::chrono::year_month_day{std::chrono::year{nYear},
                                             std::chrono::month{static_cast<unsigned>(nMonth)},
                                             std::chrono::day{static_cast<unsigned>(nDay)}});
}

std::chrono::year_month_day DateOf(DayNumber nDay) {
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{nDay}}};
}

bool RowLess(const stTIDYROW& a, const stTIDYROW& b) {
    return std::make_tuple(a.nDay, a.nMinute, logdata::Code(a.eKind), a.nUnit, a.nCircuit) <
           std::make_tuple(b.nDay, b.nMinute, logdata::Code(b.eKind), b.nUnit, b.nCircuit);
}

std::string_view KindName(logdata::DataKind eKind) {
    switch (eKind) {
        case logdata::DataKind::Count:
            return "count";
        case logdata::DataKind::Digital:
            return "digital";
        case logdata::DataKind::Power:
            break;
    }
    return "power";
}

std::string DayText(DayNumber nDay) {
    const std::chrono::year_month_day date = DateOf(nDay);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return buf;
}

std::string SlotStartText(const stTIDYROW& row) {
    char buf[16];
    std::snprintf(buf, sizeof buf, " %02d:%02d:00", row.nMinute / 60, row.nMinute % 60);
    return DayText(row.nDay) + buf;
}

std::string ValueText(double dValue) {
    if (!std::isfinite(dValue)) return "NaN";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, dValue);
    return std::string(buf, res.ptr);
}

}  // namespace exporter
