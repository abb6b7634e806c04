#pragma once
// What the export tests share: a sample data folder with the faults of real logs, lumetra-cli runs,
// and the rows of an export read back for comparison with the graphs.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "support/TempDir.h"

namespace exporttest {

// The time every export and graph of the tests takes for now.
inline constexpr const char* NOW = "2024-05-03 12:00:00";

struct stRUN {
    int nStatus = -1;
    std::string strOut, strErr;
};
// Runs lumetra-cli with the arguments (no shell).
stRUN RunCli(const std::vector<std::string>& args, int nTimeoutSeconds = 120);

// Writes the sample data: numbers 01 (LX30-A), 11 and 12 (LX50-A, three expansion units of varied
// types) from 2024-04-30 to 2024-05-03, with wraps, gaps, "-" values and split days; the end day's
// CURRENT files run to nNowMinutes.
void WriteSample(const std::string& strLog, int nNowMinutes = 24 * 60);
inline const std::vector<int> SAMPLE_METERS = {1, 11, 12};

// A row's key (site, meter, slot start, kind, unit, circuit) and its value, slot length, model, source.
using RowKey = std::tuple<std::string, int, std::string, std::string, int, int>;
struct stROW {
    double dValue = 0;
    int nSlotMin = 0;
    std::string strModel, strSource;
    bool operator==(const stROW&) const = default;
};
using RowMap = std::map<RowKey, stROW>;

// Every row of a folder export, read back from its part files (a duplicate key fails the test).
RowMap PartRows(const std::string& strOut);

// The graph of "all circuits" of a meter (LX30-A selection word 1, LX50-A 0xFFFF) as lumetra-cli
// prints it: month graphs per day, day graphs per slot.
struct stGRAPH {
    double dTotal = 0;
    std::vector<double> values;
    std::vector<int> valid;
};
stGRAPH Graph(const std::string& strLog, const std::string& strSelect, const std::string& strPeriod,
              const std::string& strDate, const std::string& strKind, const std::string& strInterval = "60");
std::string SelectAll(int nMeter);

// Checks the rows of a site against the month graphs of every sample meter and kind: per day, the
// sum of the rows of a day equals the graph's day value, a day has rows exactly when the graph
// marks it valid, and the month's rows rounded as the header rounds equal its total.
void ExpectMonthsMatchGraphs(const RowMap& rows, const std::string& strSite, const std::string& strLog);

// Truncates a log file after the row of the given time ("2024/05/03", "10:00:00").
void CutLogAfter(const std::string& strPath, const std::string& strDate, const std::string& strTime);

}  // namespace exporttest
