// lumetra-cli export into a real PostgreSQL server the tests start themselves: the first export against
// the graphs, the incremental ones, an export interrupted halfway, two sites at once, and what a wrong
// server or a foreign table gets.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "ExportFixture.h"
#include "PgServer.h"
#include "export/PgTarget.h"
#include "support/Files.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

using namespace exporttest;
namespace fs = std::filesystem;

// lumetra-cli started in the background, its output going to files; killed if still running at the end.
class CChild {
public:
    CChild(const std::vector<std::string>& args, const std::string& strOutDir) : m_strDir(strOutDir) {
        std::vector<std::string> argv = {testsupport::ProgramPath("lumetra-cli")};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> ptrs;
        for (std::string& s : argv) ptrs.push_back(s.data());
        ptrs.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, (m_strDir + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (m_strDir + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&m_pid, ptrs[0], &actions, nullptr, ptrs.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CChild() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    void Signal(int nSignal) const { kill(m_pid, nSignal); }
    // The exit status (-1 killed by a signal or out of time; then it is killed).
    int Wait(int nSeconds = 120) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
        int status = 0;
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Out() const { return testsupport::ReadFile(m_strDir + "/out"); }
    std::string Err() const { return testsupport::ReadFile(m_strDir + "/err"); }

private:
    std::string m_strDir;
    pid_t m_pid = -1;
};

class ExportPgTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_pServer = new pgserver::CPgServer(); }
    static void TearDownTestSuite() {
        delete s_pServer;
        s_pServer = nullptr;
    }
    void SetUp() override {
        if (!s_pServer->Available()) GTEST_SKIP() << "no PostgreSQL server for the tests: " << s_pServer->Why();
        WriteSample(Log());
    }
    const pgserver::CPgServer& Server() const { return *s_pServer; }
    // The rows of SQL run in a database; a failure fails the test.
    std::vector<std::vector<std::string>> Query(const std::string& strDb, const std::string& strSql) const {
        std::vector<std::vector<std::string>> rows;
        std::string strError;
        if (!Server().Query(strDb, strSql, rows, strError)) ADD_FAILURE() << strError;
        return rows;
    }
    std::string Log() const { return m_tmp / "Log"; }
    // A fresh database for the test.
    std::string NewDb() {
        const std::string strDb = "t" + std::to_string(++s_nDb);
        Query("postgres", "CREATE DATABASE " + strDb);
        return strDb;
    }
    std::vector<std::string> ExportArgs(const std::string& strDb, const std::string& strSite,
                                        const std::string& strLog = "") const {
        return {"export",
                "--data",
                strLog.empty() ? Log() : strLog,
                "--site",
                strSite,
                "--to",
                Server().Uri(strDb),
                "--now",
                NOW,
                "--time-zone",
                "Europe/Berlin"};
    }
    stRUN Export(const std::string& strDb, const std::string& strSite, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = ExportArgs(strDb, strSite);
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args);
    }
    // The rows of the database, keyed as the part files' rows are.
    RowMap DbRows(const std::string& strDb) const {
        RowMap map;
        for (const auto& r : Query(strDb,
                                   "SELECT site, meter, to_char(slot_start, 'YYYY-MM-DD HH24:MI:SS'), "
                                   "kind, unit, circuit, value, slot_min, model, source_file FROM readings"))
            map[RowKey{r[0], std::stoi(r[1]), r[2], r[3], std::stoi(r[4]), std::stoi(r[5])}] =
                stROW{std::stod(r[6]), std::stoi(r[7]), r[8], r[9]};
        return map;
    }
    // The rows a fresh export of the data folder into files gives, for the site.
    RowMap FileRows(const std::string& strSite, const std::string& strLog = "") {
        testsupport::CTempDir out;
        const stRUN r = RunCli({"export", "--data", strLog.empty() ? Log() : strLog, "--site", strSite, "--to",
                                "dir:" + out.Path(), "--now", NOW});
        EXPECT_EQ(r.nStatus, 0) << r.strErr;
        return PartRows(out.Path());
    }
    std::vector<std::vector<std::string>> Ledger(const std::string& strDb) const {
        return Query(strDb,
                     "SELECT site, logger_folder, file_name, size, mtime_ns, rows, export_now, layout "
                     "FROM export_ledger ORDER BY 1, 2, 3");
    }
    bool HasTable(const std::string& strDb, const std::string& strTable) const {
        return Query(strDb, "SELECT to_regclass('" + strTable + "') IS NOT NULL")[0][0] == "t";
    }

    static pgserver::CPgServer* s_pServer;
    static int s_nDb;
    testsupport::CTempDir m_tmp;
};

pgserver::CPgServer* ExportPgTest::s_pServer = nullptr;
int ExportPgTest::s_nDb = 0;

// The first export equals the graphs (rows and the daily totals view); the second sends nothing; after
// one file grew and one was added the third sends exactly those, and the database holds the rows the
// partitioned files of a fresh export hold.
TEST_F(ExportPgTest, FirstSecondAndThirdExport) {
    const std::string strDb = NewDb();
    const std::string strSite = "Werk \"Süd\" 'B'";
    const std::string strGrown = Log() + "/MTR0012/syunji_u1(CURRENT).csv";
    const std::string strAdded = Log() + "/MTR0001/syunji(240502_010000_TRG).csv";
    const std::string strGrownFull = testsupport::ReadFile(strGrown);
    const std::string strAddedFull = testsupport::ReadFile(strAdded);
    CutLogAfter(strGrown, "2024/05/03", "09:00:00");
    fs::remove(strAdded);

    stRUN r = Export(strDb, strSite);
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    EXPECT_NE(r.strErr.find("lumetra-cli: export: MTR0012 done (3/3 folders)"), std::string::npos) << r.strErr;
    const RowMap first = DbRows(strDb);
    ExpectMonthsMatchGraphs(first, strSite, Log());
    for (const int nMeter : SAMPLE_METERS) {
        const stGRAPH g = Graph(Log(), SelectAll(nMeter), "month", "2024-05-01", "power");
        const auto totals = Query(
            strDb, "SELECT extract(day FROM day)::int, total FROM daily_totals WHERE kind = 'power' AND meter = " +
                       std::to_string(nMeter) + " AND day >= '2024-05-01' ORDER BY day");
        ASSERT_FALSE(totals.empty());
        for (const auto& t : totals)
            EXPECT_NEAR(std::stod(t[1]), g.values[static_cast<std::size_t>(std::stoi(t[0]) - 1)], 1e-6)
                << nMeter << " day " << t[0];
    }
    EXPECT_EQ(Query(strDb, "SELECT site, time_zone FROM sites"),
              (std::vector<std::vector<std::string>>{{strSite, "Europe/Berlin"}}));
    const auto ledger = Ledger(strDb);

    r = Export(strDb, strSite);
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    EXPECT_EQ(r.strOut, "nothing to export: every log file was exported before\n");
    EXPECT_EQ(DbRows(strDb), first);
    EXPECT_EQ(Ledger(strDb), ledger);

    testsupport::WriteFile(strGrown, strGrownFull);
    testsupport::WriteFile(strAdded, strAddedFull);
    r = Export(strDb, strSite, {"--dry-run"});
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    EXPECT_NE(r.strOut.find("dry run: 2 folders, 2 files"), std::string::npos) << r.strOut;
    EXPECT_EQ(DbRows(strDb), first);

    r = Export(strDb, strSite);
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    EXPECT_NE(r.strOut.find("exported 2 folders: 2 new, changed or removed files"), std::string::npos) << r.strOut;
    const RowMap third = DbRows(strDb);
    EXPECT_NE(third, first);
    EXPECT_EQ(third, FileRows(strSite));
    ExpectMonthsMatchGraphs(third, strSite, Log());
    // The ledger's rows per file are the rows naming it.
    EXPECT_EQ(Query(strDb,
                    "SELECT count(*) FROM export_ledger l WHERE rows <> (SELECT count(*) FROM "
                    "readings r WHERE r.site = l.site AND r.meter = substr(l.logger_folder, 4)::int "
                    "AND r.source_file = l.file_name)")[0][0],
              "0");
}

// Ctrl-C or a kill while a folder is being sent: that folder is rolled back, the folders before it
// stay, and the next export completes without a duplicate or a missing row. The test holds a row of
// the third folder's first slot in an open transaction, so the export waits inside that folder.
TEST_F(ExportPgTest, ExportInterruptedInAFolderIsRolledBackAndCompletedNextTime) {
    const RowMap expected = FileRows("S");
    ASSERT_FALSE(expected.empty());
    RowKey blockKey;
    for (const auto& [key, row] : expected)
        if (std::get<1>(key) == 12) {
            blockKey = key;
            break;
        }
    for (const int nSignal : {SIGINT, SIGKILL}) {
        SCOPED_TRACE(nSignal == SIGINT ? "SIGINT" : "SIGKILL");
        const std::string strDb = NewDb();
        Query(strDb, exporter::PG_SCHEMA_SQL);
        PGconn* conn = PQconnectdb(Server().Uri(strDb).c_str());
        ASSERT_EQ(PQstatus(conn), CONNECTION_OK);
        const auto& [site, meter, start, kind, unit, circuit] = blockKey;
        const std::string strBlock = "BEGIN; INSERT INTO readings VALUES ('S', 12, 'LX50-A', " + std::to_string(unit) +
                                     ", " + std::to_string(circuit) + ", '" + kind + "', '" + start +
                                     "', 15, 0, 'held by the test')";
        PQclear(PQexec(conn, strBlock.c_str()));
        testsupport::CTempDir out;
        CChild child(ExportArgs(strDb, "S"), out.Path());
        // Wait until the export waits for the held row.
        bool bWaiting = false;
        for (int i = 0; i < 3000 && !bWaiting; ++i) {
            bWaiting = Query(strDb,
                             "SELECT count(*) FROM pg_stat_activity WHERE application_name = "
                             "'lumetra-cli export' AND wait_event_type = 'Lock'")[0][0] == "1";
            if (!bWaiting) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(bWaiting) << child.Err();
        child.Signal(nSignal);
        if (nSignal == SIGINT) {
            EXPECT_EQ(child.Wait(), 1);
            EXPECT_NE(child.Err().find("export interrupted: MTR0012 was rolled back"), std::string::npos)
                << child.Err();
        } else {
            EXPECT_EQ(child.Wait(), -1);
        }
        PQclear(PQexec(conn, "ROLLBACK"));
        PQfinish(conn);
        // The killed export's session ends once its wait is over.
        for (int i = 0; i < 500; ++i) {
            if (Query(strDb,
                      "SELECT count(*) FROM pg_stat_activity WHERE application_name = "
                      "'lumetra-cli export'")[0][0] == "0")
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        RowMap before;
        for (const auto& [key, row] : expected)
            if (std::get<1>(key) != 12) before.emplace(key, row);
        EXPECT_EQ(DbRows(strDb), before);
        EXPECT_EQ(Query(strDb, "SELECT count(*) FROM export_ledger WHERE logger_folder = 'MTR0012'")[0][0], "0");

        const stRUN r = Export(strDb, "S");
        ASSERT_EQ(r.nStatus, 0) << r.strErr;
        EXPECT_NE(r.strOut.find("exported 1 folder:"), std::string::npos) << r.strOut;
        EXPECT_EQ(DbRows(strDb), expected);
    }
}

// Two machines export their sites into one new database at the same moment: both make it through
// the first use of the tables, and each site holds its own rows.
TEST_F(ExportPgTest, TwoSitesExportIntoOneDatabaseAtOnce) {
    const std::string strDb = NewDb();
    const std::string strLog2 = m_tmp / "Log2";
    WriteSample(strLog2, 8 * 60);
    testsupport::CTempDir out1, out2;
    CChild a(ExportArgs(strDb, "East"), out1.Path());
    CChild b(ExportArgs(strDb, "West", strLog2), out2.Path());
    EXPECT_EQ(a.Wait(), 0) << a.Err();
    EXPECT_EQ(b.Wait(), 0) << b.Err();
    RowMap expected = FileRows("East");
    expected.merge(FileRows("West", strLog2));
    EXPECT_EQ(DbRows(strDb), expected);
    EXPECT_EQ(Query(strDb, "SELECT site FROM sites ORDER BY site"),
              (std::vector<std::vector<std::string>>{{"East"}, {"West"}}));
}

// A server that cannot be reached or refuses the login: one line, status 1, nothing written.
TEST_F(ExportPgTest, WrongPasswordOrUnreachableServerWritesNothing) {
    const std::string strDb = NewDb();
    const std::string strNowhere = m_tmp / "nowhere";
    for (const std::string& strUri :
         {Server().Uri(strDb, "wrong"), "postgresql://lumetra@/" + strDb + "?host=" + strNowhere,
          Server().Uri("no_such_db")}) {
        SCOPED_TRACE(strUri);
        const stRUN r = RunCli({"export", "--data", Log(), "--site", "S", "--to", strUri, "--now", NOW}, 60);
        EXPECT_EQ(r.nStatus, 1);
        EXPECT_NE(r.strErr.find("lumetra-cli: export failed: cannot connect to the database: "), std::string::npos)
            << r.strErr;
        EXPECT_EQ(r.strErr.find("wrong"), std::string::npos) << "the password is never shown";
        EXPECT_EQ(r.strOut, "");
    }
    EXPECT_FALSE(HasTable(strDb, "readings"));
    EXPECT_FALSE(HasTable(strDb, "export_ledger"));
}

// A readings table of another shape is refused and left as it was; a dry run makes no tables.
TEST_F(ExportPgTest, ForeignReadingsTableIsRefusedAndDryRunMakesNoTables) {
    const std::string strDb = NewDb();
    stRUN r = Export(strDb, "S", {"--dry-run"});
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    EXPECT_NE(r.strOut.find("MTR0011 (LX50-A): "), std::string::npos) << r.strOut;
    EXPECT_FALSE(HasTable(strDb, "readings"));
    EXPECT_FALSE(HasTable(strDb, "sites"));

    Query(strDb,
          "CREATE TABLE readings (site text, meter int, reading numeric); "
          "INSERT INTO readings VALUES ('S', 1, 2.5)");
    r = Export(strDb, "S");
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.strErr.find("the database has a table readings of another shape (no column circuit)"),
              std::string::npos)
        << r.strErr;
    EXPECT_EQ(Query(strDb, "SELECT * FROM readings"), (std::vector<std::vector<std::string>>{{"S", "1", "2.5"}}));
    EXPECT_FALSE(HasTable(strDb, "sites"));
    EXPECT_FALSE(HasTable(strDb, "export_ledger"));
}

// A second export of the same site into the same database while one runs is refused; it writes nothing.
TEST_F(ExportPgTest, SecondExportOfTheSameSiteAtOnceIsRefused) {
    const std::string strDb = NewDb();
    Query(strDb, exporter::PG_SCHEMA_SQL);
    PGconn* conn = PQconnectdb(Server().Uri(strDb).c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK);
    // The lock a running export of site S holds.
    PQclear(PQexec(conn, "SELECT pg_advisory_lock(72150401, hashtext('S'))"));
    stRUN r = Export(strDb, "S");
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.strErr.find("another export of this site into the database is running"), std::string::npos) << r.strErr;
    EXPECT_EQ(Query(strDb, "SELECT count(*) FROM readings")[0][0], "0");
    r = Export(strDb, "T");
    EXPECT_EQ(r.nStatus, 0) << r.strErr;
    PQfinish(conn);
    r = Export(strDb, "S");
    EXPECT_EQ(r.nStatus, 0) << r.strErr;
}

}  // namespace
