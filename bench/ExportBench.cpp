// lumetra-cli export into PostgreSQL against COPY: exports the benchmark year (16 meters) into a new
// database of a server of the benchmark's own, then loads the same rows, prepared as one CSV file, with
// a server-side COPY into an empty table of the same shape (primary key included). Prints rows per
// second and the ratio of the two; also the dry run (reading the logs and deriving the rows, nothing
// sent), the second export (nothing to send) and the peak memory of lumetra-cli.
//
//   lumetra-bench-export [--data DIR] [--runs N]
//
// Without --data the data are generated once into <build>/bench-data/Log (as lumetra-bench-load does).
#include <cstdio>
#include <string>
#include <vector>

#include "BenchCommon.h"
#include "PgServer.h"
#include "export/PgTarget.h"

namespace {

bool Query(const pgserver::CPgServer& server, const std::string& strDb, const std::string& strSql,
           std::vector<std::vector<std::string>>* pRows = nullptr) {
    std::vector<std::vector<std::string>> rows;
    std::string strError;
    if (!server.Query(strDb, strSql, rows, strError)) {
        std::fprintf(stderr, "%s\n", strError.c_str());
        return false;
    }
    if (pRows) *pRows = std::move(rows);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::stBENCHARGS args = bench::ParseArgs(argc, argv);
    const std::string strData = args.DataOr("Log");
    std::string strError;
    if (!bench::EnsureData(strData, bench::DataSet::Meters16, strError)) {
        std::fprintf(stderr, "%s\n", strError.c_str());
        return 1;
    }
    pgserver::CPgServer server;
    if (!server.Available()) {
        std::fprintf(stderr, "no PostgreSQL server: %s\n", server.Why().c_str());
        return 1;
    }
    const std::string strCli = bench::Quote(args.strBinDir + "/lumetra-cli");
    // Every reading of the year counts.
    const std::string strNow = "--now '2026-01-01 00:00:00'";
    auto exportCommand = [&](const std::string& strDb, const std::string& strExtra) {
        return strCli + " export --data " + bench::Quote(strData) + " --site bench --to " +
               bench::Quote(server.Uri(strDb)) + " " + strNow + " " + strExtra + " > /dev/null 2>&1";
    };
    const std::string strCsv = server.SocketDir() + "/readings.csv";

    long long nRows = 0;
    long nMaxRss = 0;
    double dExport = 1e300, dSecond = 1e300, dDry = 1e300, dCopy = 1e300;
    for (int nRun = 0; nRun < args.nRuns; ++nRun) {
        const std::string strDb = "export" + std::to_string(nRun);
        const std::string strCopyDb = "copy" + std::to_string(nRun);
        if (!Query(server, "postgres", "CREATE DATABASE " + strDb) ||
            !Query(server, "postgres", "CREATE DATABASE " + strCopyDb))
            return 1;
        bench::stCHILD c = bench::RunShell(exportCommand(strDb, "--dry-run"));
        if (c.nStatus != 0) return std::fprintf(stderr, "the dry run failed\n"), 1;
        dDry = std::min(dDry, c.dSeconds);
        c = bench::RunShell(exportCommand(strDb, ""));
        if (c.nStatus != 0) return std::fprintf(stderr, "the export failed\n"), 1;
        dExport = std::min(dExport, c.dSeconds);
        nMaxRss = std::max(nMaxRss, c.nMaxRssKb);
        c = bench::RunShell(exportCommand(strDb, ""));
        if (c.nStatus != 0) return std::fprintf(stderr, "the second export failed\n"), 1;
        dSecond = std::min(dSecond, c.dSeconds);

        std::vector<std::vector<std::string>> rows;
        if (!Query(server, strDb, "SELECT count(*) FROM readings", &rows)) return 1;
        nRows = std::stoll(rows[0][0]);
        // The same rows as a prepared file, loaded by the server itself.
        if (!Query(server, strDb, "COPY readings TO '" + strCsv + "' (FORMAT csv)")) return 1;
        if (!Query(server, strCopyDb, exporter::PG_SCHEMA_SQL)) return 1;
        const auto t0 = bench::Clock::now();
        if (!Query(server, strCopyDb, "COPY readings FROM '" + strCsv + "' (FORMAT csv)")) return 1;
        dCopy = std::min(dCopy, bench::Seconds(t0));
        Query(server, "postgres", "DROP DATABASE " + strDb);
        Query(server, "postgres", "DROP DATABASE " + strCopyDb);
    }
    std::printf("rows: %lld (16 meters, one year)\n", nRows);
    std::printf("export (first):           %7.2f s  %9.0f rows/s\n", dExport, static_cast<double>(nRows) / dExport);
    std::printf("COPY of a prepared CSV:   %7.2f s  %9.0f rows/s\n", dCopy, static_cast<double>(nRows) / dCopy);
    std::printf("ratio export / COPY:      %7.2f\n", dExport / dCopy);
    std::printf("dry run (read and derive):%7.2f s\n", dDry);
    std::printf("second export (nothing):  %7.2f s\n", dSecond);
    std::printf("peak memory of lumetra-cli: %.1f MB\n", static_cast<double>(nMaxRss) / 1024.0);
    return 0;
}
