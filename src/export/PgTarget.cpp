#include "export/PgTarget.h"

#include <libpq-fe.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace exporter {
namespace {

// The columns and types (as information_schema names them) every table must have.
const std::map<std::string, std::map<std::string, std::string>>& Shapes() {
    static const std::map<std::string, std::map<std::string, std::string>> shapes = {
        {"readings",
         {{"site", "text"},
          {"meter", "integer"},
          {"model", "text"},
          {"unit", "integer"},
          {"circuit", "integer"},
          {"kind", "text"},
          {"slot_start", "timestamp without time zone"},
          {"slot_min", "integer"},
          {"value", "double precision"},
          {"source_file", "text"}}},
        {"sites", {{"site", "text"}, {"time_zone", "text"}}},
        {"export_ledger",
         {{"site", "text"},
          {"logger_folder", "text"},
          {"file_name", "text"},
          {"size", "bigint"},
          {"mtime_ns", "bigint"},
          {"rows", "bigint"},
          {"export_now", "timestamp without time zone"},
          {"layout", "text"}}},
    };
    return shapes;
}

// Text for COPY's text format: backslash, tab and line ends escaped.
void AppendCopyText(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
}

std::string FirstLine(const char* psz) {
    std::string s = psz ? psz : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    const std::size_t nl = s.find('\n');
    if (nl != std::string::npos) s.resize(nl);
    return s;
}

std::string NowText(std::int64_t nKey) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld",
                  static_cast<long long>(nKey / 10000000000LL), static_cast<long long>(nKey / 100000000 % 100),
                  static_cast<long long>(nKey / 1000000 % 100), static_cast<long long>(nKey / 10000 % 100),
                  static_cast<long long>(nKey / 100 % 100), static_cast<long long>(nKey % 100));
    return buf;
}

constexpr std::size_t kCopyChunk = 1 << 20;

// The binary COPY form: signature, flags, header extension length.
constexpr char kBinaryHeader[19] = {'P',  'G', 'C', 'O', 'P', 'Y', '\n', '\377', '\r', '\n',
                                    '\0', 0,   0,   0,   0,   0,   0,    0,      0};

void AppendBigEndian(std::string& out, std::uint64_t v, int nBytes) {
    for (int i = nBytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void AppendInt16(std::string& out, int v) {
    AppendBigEndian(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2);
}
// A field: its length, then its bytes.
void AppendInt4(std::string& out, int v) {
    AppendBigEndian(out, 4, 4);
    AppendBigEndian(out, static_cast<std::uint32_t>(v), 4);
}
void AppendText(std::string& out, std::string_view s) {
    AppendBigEndian(out, static_cast<std::uint32_t>(s.size()), 4);
    out += s;
}
void AppendFloat8(std::string& out, double d) {
    AppendBigEndian(out, 8, 4);
    AppendBigEndian(out, std::bit_cast<std::uint64_t>(d), 8);
}
// A timestamp: microseconds since 2000-01-01 00:00.
void AppendTimestamp(std::string& out, DayNumber nDay, int nMinute) {
    constexpr std::int64_t kDays1970To2000 = 10957;
    const std::int64_t nMicro = ((static_cast<std::int64_t>(nDay) - kDays1970To2000) * 1440 + nMinute) * 60000000LL;
    AppendBigEndian(out, 8, 4);
    AppendBigEndian(out, static_cast<std::uint64_t>(nMicro), 8);
}

}  // namespace

CPgTarget::CPgTarget(std::string strConnInfo) : m_strConnInfo(std::move(strConnInfo)) {}

CPgTarget::~CPgTarget() {
    if (m_pCancel) PQfreeCancel(m_pCancel);
    if (m_pConn) PQfinish(m_pConn);
}

void CPgTarget::Interrupt() noexcept {
    m_bInterrupted.store(true);
    if (m_pCancel) {
        char buf[256];
        PQcancel(m_pCancel, buf, sizeof buf);
    }
}

stTARGETRESULT CPgTarget::Failure(const std::string& strWhat) {
    if (m_bInterrupted.load()) return {TargetStatus::Interrupted, "interrupted"};
    return stTARGETRESULT::Fail(strWhat + ": " + FirstLine(PQerrorMessage(m_pConn)));
}

stTARGETRESULT CPgTarget::Exec(const std::string& strSql, std::initializer_list<std::string> params) {
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    // Without parameters several statements may stand in one text.
    std::unique_ptr<PGresult, decltype(&PQclear)> res(
        values.empty() ? PQexec(m_pConn, strSql.c_str())
                       : PQexecParams(m_pConn, strSql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                      nullptr, nullptr, 0),
        &PQclear);
    const ExecStatusType status = PQresultStatus(res.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) return Failure("the database refused the export");
    return {};
}

stTARGETRESULT CPgTarget::BeginCopy(const std::string& strSql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> res(PQexec(m_pConn, strSql.c_str()), &PQclear);
    if (PQresultStatus(res.get()) != PGRES_COPY_IN) return Failure("the database refused the copy");
    return {};
}

stTARGETRESULT CPgTarget::PutCopy(std::string_view data) {
    if (m_bInterrupted.load()) {
        // Ends the copy with an error: the server throws away what it took.
        PQputCopyEnd(m_pConn, "interrupted");
        while (PGresult* r = PQgetResult(m_pConn)) PQclear(r);
        return {TargetStatus::Interrupted, "interrupted"};
    }
    if (!data.empty() && PQputCopyData(m_pConn, data.data(), static_cast<int>(data.size())) != 1)
        return Failure("the copy failed");
    return {};
}

stTARGETRESULT CPgTarget::EndCopy(std::string_view rest) {
    if (stTARGETRESULT r = PutCopy(rest); !r) return r;
    if (PQputCopyEnd(m_pConn, nullptr) != 1) return Failure("the copy failed");
    stTARGETRESULT result;
    while (PGresult* r = PQgetResult(m_pConn)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && result) result = Failure("the copy failed");
        PQclear(r);
    }
    return result;
}

stTARGETRESULT CPgTarget::CheckShapes(bool& bHaveTables) {
    std::unique_ptr<PGresult, decltype(&PQclear)> res(
        PQexec(m_pConn,
               "SELECT table_name, column_name, data_type FROM information_schema.columns "
               "WHERE table_schema = current_schema() AND table_name IN ('readings', 'sites', 'export_ledger')"),
        &PQclear);
    if (PQresultStatus(res.get()) != PGRES_TUPLES_OK) return Failure("cannot read the tables of the database");
    std::map<std::string, std::map<std::string, std::string>> found;
    for (int i = 0; i < PQntuples(res.get()); ++i)
        found[PQgetvalue(res.get(), i, 0)][PQgetvalue(res.get(), i, 1)] = PQgetvalue(res.get(), i, 2);
    bHaveTables = found.size() == Shapes().size();
    for (const auto& [strTable, columns] : found) {
        const auto& want = Shapes().at(strTable);
        if (columns == want) continue;
        std::string strWhy;
        for (const auto& [strColumn, strType] : want) {
            auto it = columns.find(strColumn);
            if (it == columns.end()) {
                strWhy = "no column " + strColumn;
                break;
            }
            if (it->second != strType) {
                strWhy = "column " + strColumn + " is " + it->second + ", not " + strType;
                break;
            }
        }
        if (strWhy.empty())
            for (const auto& [strColumn, strType] : columns)
                if (!want.count(strColumn)) {
                    strWhy = "a column " + strColumn + " the export does not know";
                    break;
                }
        return stTARGETRESULT::Fail("the database has a table " + strTable + " of another shape (" + strWhy +
                                    "); it is left as it is and nothing was written");
    }
    return {};
}

stTARGETRESULT CPgTarget::Open(const std::string& strSite, const std::string& strTimeZone, bool bWrite) {
    m_strSite = strSite;
    // The URI's own settings override the wait for the connection; the encoding is always UTF-8.
    const char* keys[] = {"connect_timeout", "application_name", "dbname", "client_encoding", nullptr};
    const char* values[] = {"10", "lumetra-cli export", m_strConnInfo.c_str(), "UTF8", nullptr};
    m_pConn = PQconnectdbParams(keys, values, 1);
    if (m_pConn == nullptr) return stTARGETRESULT::Fail("cannot connect to the database: out of memory");
    if (PQstatus(m_pConn) != CONNECTION_OK)
        return stTARGETRESULT::Fail("cannot connect to the database: " + FirstLine(PQerrorMessage(m_pConn)));
    PQsetNoticeProcessor(
        m_pConn, [](void*, const char*) {}, nullptr);
    m_pCancel = PQgetCancel(m_pConn);

    // Two exports making the tables at once would collide: the first makes them, the second waits.
    if (stTARGETRESULT r = Exec("BEGIN"); !r) return r;
    if (stTARGETRESULT r = Exec("SELECT pg_advisory_xact_lock(72150400)"); !r) return r;
    bool bHaveTables = false;
    if (stTARGETRESULT r = CheckShapes(bHaveTables); !r) {
        PQclear(PQexec(m_pConn, "ROLLBACK"));
        return r;
    }
    if (bWrite) {
        if (stTARGETRESULT r = Exec(PG_SCHEMA_SQL); !r) return r;
        if (stTARGETRESULT r = Exec("INSERT INTO sites (site, time_zone) VALUES ($1, $2) ON CONFLICT (site) DO UPDATE "
                                    "SET time_zone = EXCLUDED.time_zone WHERE sites.time_zone <> EXCLUDED.time_zone",
                                    {strSite, strTimeZone});
            !r)
            return r;
    }
    if (stTARGETRESULT r = Exec("COMMIT"); !r) return r;
    if (!bHaveTables && !bWrite) return {};

    // One export of a site at a time: its ledger is read once and written folder by folder.
    {
        const char* params[] = {strSite.c_str()};
        std::unique_ptr<PGresult, decltype(&PQclear)> res(
            PQexecParams(m_pConn, "SELECT pg_try_advisory_lock(72150401, hashtext($1))", 1, nullptr, params, nullptr,
                         nullptr, 0),
            &PQclear);
        if (PQresultStatus(res.get()) != PGRES_TUPLES_OK) return Failure("cannot lock the site");
        if (std::string(PQgetvalue(res.get(), 0, 0)) != "t")
            return stTARGETRESULT::Fail("another export of this site into the database is running");
    }
    if (bWrite) {
        // A year of a meter's rows stays in the session's memory on the way through the staging table
        // instead of going to temporary files (set before the session's first temporary table).
        if (stTARGETRESULT r = Exec("SET temp_buffers = '128MB'"); !r) return r;
        if (stTARGETRESULT r =
                Exec("CREATE TEMP TABLE IF NOT EXISTS lumetra_staging (LIKE readings) ON COMMIT DELETE ROWS");
            !r)
            return r;
    }
    return {};
}

stTARGETRESULT CPgTarget::ReadLedger(std::vector<stLEDGERENTRY>& entries) {
    entries.clear();
    const char* params[] = {m_strSite.c_str()};
    std::unique_ptr<PGresult, decltype(&PQclear)> res(
        PQexecParams(m_pConn,
                     "SELECT logger_folder, file_name, size, mtime_ns, rows, to_char(export_now, "
                     "'YYYYMMDDHH24MISS'), layout FROM export_ledger WHERE site = $1",
                     1, nullptr, params, nullptr, nullptr, 0),
        &PQclear);
    if (PQresultStatus(res.get()) != PGRES_TUPLES_OK) {
        // A dry run into a database without the tables: nothing exported yet.
        std::unique_ptr<PGresult, decltype(&PQclear)> check(PQexec(m_pConn, "SELECT to_regclass('export_ledger')"),
                                                            &PQclear);
        if (PQresultStatus(check.get()) == PGRES_TUPLES_OK && PQgetisnull(check.get(), 0, 0)) return {};
        return Failure("cannot read the export ledger");
    }
    for (int i = 0; i < PQntuples(res.get()); ++i) {
        stLEDGERENTRY e;
        e.strFolder = PQgetvalue(res.get(), i, 0);
        e.strFile = PQgetvalue(res.get(), i, 1);
        e.nSize = std::stoull(PQgetvalue(res.get(), i, 2));
        e.nMtimeNs = std::stoll(PQgetvalue(res.get(), i, 3));
        e.nRows = std::stoll(PQgetvalue(res.get(), i, 4));
        e.nNowKey = std::stoll(PQgetvalue(res.get(), i, 5));
        e.strLayout = PQgetvalue(res.get(), i, 6);
        entries.push_back(std::move(e));
    }
    return {};
}

stTARGETRESULT CPgTarget::Apply(const stFOLDERCHANGE& change) {
    if (m_bInterrupted.load()) return {TargetStatus::Interrupted, "interrupted"};
    const std::string strMeter = std::to_string(change.nMeter);
    auto rollback = [this](stTARGETRESULT r) {
        PQclear(PQexec(m_pConn, "ROLLBACK"));
        return r;
    };
    if (stTARGETRESULT r = Exec("BEGIN"); !r) return r;
    if (change.plan.bFull) {
        if (stTARGETRESULT r = Exec("DELETE FROM readings WHERE site = $1 AND meter = $2", {m_strSite, strMeter}); !r)
            return rollback(r);
    } else {
        // The replaced days as runs of consecutive days, one range delete each.
        const std::vector<DayNumber>& days = change.plan.days;
        for (std::size_t i = 0; i < days.size();) {
            std::size_t k = i + 1;
            while (k < days.size() && days[k] == days[k - 1] + 1) ++k;
            if (stTARGETRESULT r = Exec("DELETE FROM readings WHERE site = $1 AND meter = $2 AND slot_start >= $3 "
                                        "AND slot_start < $4",
                                        {m_strSite, strMeter, DayText(days[i]), DayText(days[k - 1] + 1)});
                !r)
                return rollback(r);
            i = k;
        }
    }
    if (!change.pRows->empty()) {
        // COPY's binary form: the server takes the values as they are instead of parsing text, and
        // the rows go in pieces as they are made, so a year of a meter never stands in memory twice.
        if (stTARGETRESULT r = BeginCopy("COPY lumetra_staging (site, meter, model, unit, circuit, kind, slot_start, "
                                         "slot_min, value, source_file) FROM STDIN (FORMAT binary)");
            !r)
            return rollback(r);
        std::string strData(kBinaryHeader, sizeof kBinaryHeader);
        strData.reserve(kCopyChunk + 1024);
        static const std::string strEmpty;
        for (const stTIDYROW& row : *change.pRows) {
            AppendInt16(strData, 10);
            AppendText(strData, m_strSite);
            AppendInt4(strData, change.nMeter);
            AppendText(strData, change.strModel);
            AppendInt4(strData, row.nUnit);
            AppendInt4(strData, row.nCircuit);
            AppendText(strData, KindName(row.eKind));
            AppendTimestamp(strData, row.nDay, row.nMinute);
            AppendInt4(strData, row.nSlotMin);
            AppendFloat8(strData, row.dValue);
            AppendText(strData, row.nSource >= 0 && static_cast<std::size_t>(row.nSource) < change.pSource->size()
                                    ? (*change.pSource)[static_cast<std::size_t>(row.nSource)]
                                    : strEmpty);
            if (strData.size() >= kCopyChunk) {
                if (stTARGETRESULT r = PutCopy(strData); !r) return rollback(r);
                strData.clear();
            }
        }
        AppendInt16(strData, -1);  // the end of the rows
        if (stTARGETRESULT r = EndCopy(strData); !r) return rollback(r);
        if (stTARGETRESULT r = Exec("INSERT INTO readings SELECT * FROM lumetra_staging"); !r) return rollback(r);
    }
    if (stTARGETRESULT r =
            Exec("DELETE FROM export_ledger WHERE site = $1 AND logger_folder = $2", {m_strSite, change.strFolder});
        !r)
        return rollback(r);
    if (!change.ledger.empty()) {
        std::string strData;
        for (const stLEDGERENTRY& e : change.ledger) {
            AppendCopyText(strData, m_strSite);
            strData += '\t';
            AppendCopyText(strData, e.strFolder);
            strData += '\t';
            AppendCopyText(strData, e.strFile);
            strData += '\t' + std::to_string(e.nSize) + '\t' + std::to_string(e.nMtimeNs) + '\t' +
                       std::to_string(e.nRows) + '\t' + NowText(e.nNowKey) + '\t';
            AppendCopyText(strData, e.strLayout);
            strData += '\n';
        }
        if (stTARGETRESULT r = BeginCopy("COPY export_ledger FROM STDIN"); !r) return rollback(r);
        if (stTARGETRESULT r = EndCopy(strData); !r) return rollback(r);
    }
    if (m_bInterrupted.load()) return rollback({TargetStatus::Interrupted, "interrupted"});
    if (stTARGETRESULT r = Exec("COMMIT"); !r) return rollback(r);
    return {};
}

}  // namespace exporter
