/*
 * Builds meter log text and writes a fixed two-day data folder. Header and Row join fields with
 * commas, and the name helpers place column names at fixed positions among empty ones.
 * WriteTwoDayFolder writes one LX30-A logger with hourly rows and one LX50-A logger with four
 * units of quarter-hour rows, each split between files named for 05-01 and 05-02.
 */
#include "support/LogWriter.h"

#include <cstdio>
#include <functional>

#include "support/Files.h"

namespace testsupport {

std::string Logger(const std::string& strBase, int nNumber) {
    char sz[16];
    // Number 7 gives "MTR0007"; from 100 on the number only grows longer, as in "MTR00100".
    std::snprintf(sz, sizeof sz, "MTR00%02d", nNumber);
    return strBase + "/" + sz;
}

std::string Header(const std::vector<std::string>& names) {
    std::string s = "LOGGER,TEST\nunit,,\n,kWh,\n";
    // No comma precedes the first name, and empty names leave adjacent commas.
    for (size_t i = 0; i < names.size(); ++i) s += (i ? "," : "") + names[i];
    return s + "\n";
}

std::vector<std::string> Lx30Names() {
    // 13 fields: index 0 stays empty, 1 is the time, 2 DT100 and 12 DT154.
    std::vector<std::string> names(13);
    names[1] = "Time";
    names[2] = "DT100";
    names[12] = "DT154";
    return names;
}

std::vector<std::string> Lx50Names(int nUnit) {
    // The main unit (0) has 20 fields and each expansion unit has 24.
    std::vector<std::string> names(nUnit == 0 ? 20 : 24);
    names[1] = "Time";
    auto dt = [](int nCode) { return "DT" + std::to_string(nCode); };
    // Unit 0 gives DT120 and DT122; unit 2 gives DT320 and DT322.
    names[2] = dt(100 * nUnit + 120);
    names[3] = dt(100 * nUnit + 122);
    if (nUnit == 0) {
        names[19] = "DT154";
    } else {
        names[20] = dt(100 * nUnit + 190);
        names[21] = dt(100 * nUnit + 192);
        names[22] = dt(100 * nUnit + 194);
        names[23] = dt(100 * nUnit + 196);
    }
    return names;
}

std::string Row(const std::string& strDate, const std::string& strTime,
                const std::vector<std::pair<int, std::string>>& values, int nFields) {
    // Every index in values must lie below nFields; an index of 0 or 1 replaces the date or the
    // time.
    std::vector<std::string> f(static_cast<size_t>(nFields));
    f[0] = strDate;
    f[1] = strTime;
    for (const auto& [i, v] : values) f[static_cast<size_t>(i)] = v;
    std::string s;
    for (size_t i = 0; i < f.size(); ++i) s += (i ? "," : "") + f[i];
    return s + "\n";
}

namespace {

std::string Fixed(double v, const char* pszFormat = "%.2f") {
    char sz[64];
    std::snprintf(sz, sizeof sz, pszFormat, v);
    return sz;
}

using Column = std::pair<int, std::function<std::string(int)>>;

// Rows i = 0 (05-02 00:00) ... 96 (05-03 00:00) of a quarter-hour unit.
std::string QuarterRows(int nFields, const std::vector<Column>& cols) {
    std::string s;
    for (int i = 0; i <= 96; ++i) {
        // Minutes wrap at 1440: row 5 gives 75, i.e. 01:15, and row 96 gives 0, which is 00:00 of
        // 05-03.
        const int nMinutes = (15 * i) % (24 * 60);
        char szTime[16];
        std::snprintf(szTime, sizeof szTime, "%02d:%02d:00", nMinutes / 60, nMinutes % 60);
        std::vector<std::pair<int, std::string>> values;
        for (const auto& [nField, fn] : cols) values.emplace_back(nField, fn(i));
        s += Row(i == 96 ? "2024/05/03" : "2024/05/02", szTime, values, nFields);
    }
    return s;
}

}  // namespace

void WriteTwoDayFolder(const std::string& strBase) {
    // LX30-A: the 05-02 00:00 row closes the file of 05-01.
    const std::string strLx30 = Header(Lx30Names());
    WriteFile(Logger(strBase, 1) + "/syunji(240501_0100_TRG).csv",
              strLx30 + Row("2024/05/02", "00:00:00", {{2, "100.00"}, {12, "1000"}}, 13));
    std::string strRows;
    for (int h = 1; h <= 24; ++h) {
        char szTime[16];
        // h runs 1 to 24 and 24 wraps to "00:00:00" dated 05-03; h = 2 gives energy 102.50 and
        // pulse count 1006.
        std::snprintf(szTime, sizeof szTime, "%02d:00:00", h % 24);
        strRows += Row(h == 24 ? "2024/05/03" : "2024/05/02", szTime,
                       {{2, Fixed(100 + 1.25 * h)}, {12, std::to_string(1000 + 3 * h)}}, 13);
    }
    WriteFile(Logger(strBase, 1) + "/syunji(240502_0100_TRG).csv", strLx30 + strRows);

    // LX50-A: row 0 (05-02 00:00) goes into the file of 05-01, the rest into the file of 05-02.
    auto unit = [&](int nUnit, const std::string& strAll) {
        const std::string strHeader = Header(Lx50Names(nUnit));
        const std::string strPrefix = Logger(strBase, 2) + "/syunji_u" + std::to_string(nUnit);
        // nFirst is the index just after the first newline, so the 05-01 file gets row 0 and the
        // 05-02 file rows 1 to 96.
        const size_t nFirst = strAll.find('\n') + 1;
        WriteFile(strPrefix + "(240501_0015_TRG).csv", strHeader + strAll.substr(0, nFirst));
        WriteFile(strPrefix + "(240502_0015_TRG).csv", strHeader + strAll.substr(nFirst));
    };
    unit(0, QuarterRows(20, {{2, [](int i) { return Fixed(50 + 0.13 * i); }},
                             {3, [](int i) { return Fixed(60 + 0.07 * i); }},
                             {19, [](int i) { return std::to_string(10 + i); }}}));
    // Circuit 2 of unit 1 holds "-" in every row.
    unit(1, QuarterRows(24, {{2, [](int i) { return Fixed(1 + 0.01 * i); }}, {3, [](int) { return "-"; }}}));
    unit(2, QuarterRows(24, {{22, [](int i) { return std::to_string(100 + 2 * i); }},
                             {23, [](int i) { return std::to_string(200 + i); }}}));
    unit(3,
         QuarterRows(24, {{20, [](int i) { return Fixed(-1 + 0.001 * i, "%.3f"); }}, {21, [](int) { return "2.5"; }}}));
}

}  // namespace testsupport
