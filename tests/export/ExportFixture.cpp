/*
 * Helpers shared by the export tests. WriteSample builds a reproducible data folder, and
 * CutLogAfter shortens one of its logs so a later rewrite looks like a grown file. RunCli runs
 * lumetra-cli without a shell. PartRows reads a folder export's part files into a RowMap. Graph
 * parses the JSON that the graph command prints. ExpectMonthsMatchGraphs sums rows per day and
 * compares those sums with Graph's month values.
 */
#include "ExportFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "SampleData.h"
#include "export/PartFiles.h"
#include "support/Files.h"
#include "support/RunCommand.h"

namespace exporttest {

stRUN RunCli(const std::vector<std::string>& args, int nTimeoutSeconds) {
    std::vector<std::string> argv = {testsupport::ProgramPath("lumetra-cli")};
    argv.insert(argv.end(), args.begin(), args.end());
    testsupport::stRUNOPTIONS options;
    options.nTimeoutSeconds = nTimeoutSeconds;
    const testsupport::stRUNRESULT r = testsupport::RunCommand(argv, options);
    // Only the status and the two output streams of the run are passed on.
    return {r.nStatus, r.strOut, r.strErr};
}

void WriteSample(const std::string& strLog, int nNowMinutes) {
    sample::stSAMPLEOPTIONS o;
    o.strOut = strLog;
    o.end = platform::LocalTime{2024, 5, 3, 0, 0, 0, 5};
    o.nDays = 3;
    // A fixed seed gives the same sample on every call, so two folders written alike can be
    // compared.
    o.nSeed = 7;
    o.nLx30 = 1;
    o.nLx50 = 2;
    o.nUnits = 3;
    o.nNowMinutes = nNowMinutes;
    std::string strError;
    // A fatal assertion here returns only from this helper, so the calling test keeps running
    // after a failure.
    ASSERT_TRUE(sample::WriteSampleData(o, strError)) << strError;
}

RowMap PartRows(const std::string& strOut) {
    std::string strError;
    const std::optional<std::vector<exporter::stPARTROW>> rows = exporter::ReadAllParts(strOut, strError);
    EXPECT_TRUE(rows) << strError;
    RowMap map;
    // If reading fails, the EXPECT has already failed the test, and an empty map is returned.
    if (!rows) return map;
    for (const exporter::stPARTROW& r : *rows) {
        const RowKey key{r.strSite, r.nMeter, r.strSlotStart, r.strKind, r.nUnit, r.nCircuit};
        // On a duplicate key, emplace keeps the first row; the test is marked failed but goes on.
        const bool bNew = map.emplace(key, stROW{r.dValue, r.nSlotMin, r.strModel, r.strSource}).second;
        EXPECT_TRUE(bNew) << "duplicate row: meter " << r.nMeter << " " << r.strSlotStart << " " << r.strKind;
    }
    return map;
}

std::string SelectAll(int nMeter) {
    char buf[16];
    // Meter 1 gives "01", and meter 11 gives "11:0xFFFF"; both fit in the 16-byte buffer.
    std::snprintf(buf, sizeof buf, nMeter < 10 ? "%02d" : "%02d:0xFFFF", nMeter);
    return buf;
}

stGRAPH Graph(const std::string& strLog, const std::string& strSelect, const std::string& strPeriod,
              const std::string& strDate, const std::string& strKind, const std::string& strInterval) {
    const stRUN r = RunCli({"graph", "--data", strLog, "--select", strSelect, "--period", strPeriod, "--date", strDate,
                            "--kind", strKind, "--interval", strInterval, "--now", NOW, "--json", "-"});
    EXPECT_EQ(r.nStatus, 0) << r.strErr;
    stGRAPH g;
    if (r.nStatus != 0) return g;
    // parse throws on output that is not valid JSON. Only the first condition is read.
    const nlohmann::json j = nlohmann::json::parse(r.strOut);
    const nlohmann::json& c = j["conditions"][0];
    g.dTotal = c["total"].get<double>();
    for (const auto& v : c["values"]) g.values.push_back(v.get<double>());
    for (const auto& v : c["valid"]) g.valid.push_back(v.get<int>());
    return g;
}

void ExpectMonthsMatchGraphs(const RowMap& rows, const std::string& strSite, const std::string& strLog) {
    for (int nMeter : SAMPLE_METERS) {
        for (const char* pszKind : {"power", "count", "digital"}) {
            for (const char* pszMonth : {"2024-04", "2024-05"}) {
                SCOPED_TRACE(std::to_string(nMeter) + " " + pszKind + " " + pszMonth);
                const stGRAPH g = Graph(strLog, SelectAll(nMeter), "month", std::string(pszMonth) + "-01", pszKind);
                std::map<int, double> byDay;
                double dMonth = 0;
                for (const auto& [key, row] : rows) {
                    const auto& [site, meter, start, kind, unit, circuit] = key;
                    // start has the form "2024-05-03 00:00:00", so its first 7 characters pick the
                    // month.
                    if (site != strSite || meter != nMeter || kind != pszKind || start.compare(0, 7, pszMonth) != 0)
                        continue;
                    // Characters 8 and 9 hold the day, so "2024-05-03 …" adds to day 3.
                    byDay[std::stoi(start.substr(8, 2))] += row.dValue;
                    dMonth += row.dValue;
                }
                ASSERT_FALSE(g.values.empty());
                for (std::size_t d = 0; d < g.values.size(); ++d) {
                    // Graph index d stands for day d+1.
                    const auto it = byDay.find(static_cast<int>(d) + 1);
                    EXPECT_EQ(g.valid[d] != 0, it != byDay.end()) << "day " << d + 1;
                    EXPECT_NEAR(it == byDay.end() ? 0.0 : it->second, g.values[d], 1e-6) << "day " << d + 1;
                }
                const double dScale = std::string(pszKind) == "digital" ? 1000.0 : 100.0;
                // Digital kinds are rounded to 3 decimals and the others to 2, so a power sum of
                // 12.3456 must equal a total of exactly 12.35.
                EXPECT_EQ(std::round(dMonth * dScale) / dScale, g.dTotal);
            }
        }
    }
}

void CutLogAfter(const std::string& strPath, const std::string& strDate, const std::string& strTime) {
    std::istringstream in(testsupport::ReadFile(strPath));
    std::string strLine, strOut;
    const std::string strCut = strDate + "," + strTime;
    while (std::getline(in, strLine)) {
        // Row lines start like "2024/05/03,"; header lines and short lines are always kept.
        const bool bRow = strLine.size() > 19 && strLine[4] == '/';
        // The first 19 characters, such as "2024/05/03,10:00:00", compare as strings. Rows later
        // on that date are dropped, while rows of other dates stay.
        if (bRow && strLine.compare(0, 10, strDate) == 0 && strLine.substr(0, 19) > strCut) continue;
        strOut += strLine + "\n";
    }
    testsupport::WriteFile(strPath, strOut);
}

}  // namespace exporttest
