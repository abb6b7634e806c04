#pragma once
#include <atomic>
#include <string>
#include <string_view>

#include "export/ExportTarget.h"

struct pg_conn;
struct pg_cancel;

namespace exporter {

// The tables an export keeps in a PostgreSQL database, made on first use:
inline constexpr const char* PG_SCHEMA_SQL = R"(CREATE TABLE IF NOT EXISTS sites (
    site text PRIMARY KEY,
    time_zone text NOT NULL
);
CREATE TABLE IF NOT EXISTS readings (
    site text NOT NULL,
    meter int NOT NULL CHECK (meter BETWEEN 1 AND 99),
    model text NOT NULL,
    unit int NOT NULL,
    circuit int NOT NULL,
    kind text NOT NULL CHECK (kind IN ('power', 'count', 'digital')),
    slot_start timestamp NOT NULL,
    slot_min int NOT NULL,
    value double precision NOT NULL,
    source_file text NOT NULL,
    PRIMARY KEY (site, meter, slot_start, kind, unit, circuit)
);
CREATE TABLE IF NOT EXISTS export_ledger (
    site text NOT NULL,
    logger_folder text NOT NULL,
    file_name text NOT NULL,
    size bigint NOT NULL,
    mtime_ns bigint NOT NULL,
    rows bigint NOT NULL,
    export_now timestamp NOT NULL,
    layout text NOT NULL,
    PRIMARY KEY (site, logger_folder, file_name)
);
CREATE OR REPLACE VIEW daily_totals AS
    SELECT site, meter, kind, slot_start::date AS day, sum(value) AS total, count(*) AS slots
    FROM readings GROUP BY site, meter, kind, slot_start::date;
)";

// An export into a PostgreSQL database through libpq. Each logger folder is one transaction: the rows of
// its replaced days are deleted, the new rows copied into a temporary staging table and moved into
// readings, and its ledger rows replaced; an error or an interrupt rolls the folder back. One export per
// site at a time (an advisory lock); exports of other sites run beside it.
class CPgTarget : public IExportTarget {
public:
    // A libpq connection string or URI (postgresql://user:password@host:port/db?...).
    explicit CPgTarget(std::string strConnInfo);
    ~CPgTarget() override;
    CPgTarget(const CPgTarget&) = delete;
    CPgTarget& operator=(const CPgTarget&) = delete;

    stTARGETRESULT Open(const std::string& strSite, const std::string& strTimeZone, bool bWrite) override;
    stTARGETRESULT ReadLedger(std::vector<stLEDGERENTRY>& entries) override;
    stTARGETRESULT Apply(const stFOLDERCHANGE& change) override;
    void Interrupt() noexcept override;

private:
    stTARGETRESULT Exec(const std::string& strSql, std::initializer_list<std::string> params = {});
    // A COPY FROM STDIN: started, fed in pieces (an interrupt ends it with an error), ended.
    stTARGETRESULT BeginCopy(const std::string& strSql);
    stTARGETRESULT PutCopy(std::string_view data);
    stTARGETRESULT EndCopy(std::string_view rest);
    stTARGETRESULT Failure(const std::string& strWhat);
    stTARGETRESULT CheckShapes(bool& bHaveTables);

    std::string m_strConnInfo;
    std::string m_strSite;
    pg_conn* m_pConn = nullptr;
    pg_cancel* m_pCancel = nullptr;
    std::atomic<bool> m_bInterrupted{false};
};

}  // namespace exporter
