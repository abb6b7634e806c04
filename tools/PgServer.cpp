/*
 * Runs a private PostgreSQL server for tests. The constructor finds the server programs, makes a
 * short temporary folder, writes the password file, then runs initdb and pg_ctl start through Run.
 * It sets m_bRunning only when every step succeeds, and any failure leaves its reason in m_strWhy.
 * Run forks and execs each program, switching to the nobody ids through setpriv when the process
 * is root. The destructor stops a running server and deletes the folder.
 */
#include "PgServer.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pgserver {
namespace fs = std::filesystem;

namespace {

// The newest installed server's programs (Debian keeps them below /usr/lib/postgresql/VERSION/bin).
std::string ServerBin() {
    std::string strBest;
    int nBest = -1;
    std::error_code ec;
    // Keeps the highest leading number of a folder's name: atoi gives 16 for "16" and 0 for a name
    // without digits. Folders without initdb and pg_ctl are skipped, and a missing base folder
    // leaves the result empty.
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const std::string strBin = (e.path() / "bin").string();
        if (!fs::exists(strBin + "/initdb") || !fs::exists(strBin + "/pg_ctl")) continue;
        const int nVersion = std::atoi(e.path().filename().c_str());
        if (nVersion > nBest) {
            nBest = nVersion;
            strBest = strBin;
        }
    }
    return strBest;
}

constexpr uid_t kNobody = 65534;

}  // namespace

bool CPgServer::Run(const std::vector<std::string>& args, bool bAsServerUser) {
    std::vector<std::string> argv;
    // Only server-side commands get this prefix, and only when the constructor found it was
    // running as root.
    if (bAsServerUser && m_bAsNobody) argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    argv.insert(argv.end(), args.begin(), args.end());
    // Output into a file of the folder, for the reason of a failure.
    const std::string strOut = m_strDir + "/run.out";
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // The child sends stdout and stderr to run.out, truncated on each run so that a failure
        // reports only the latest command's output.
        const int fd = open(strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        // Exit codes 126 and 127 mark chdir and exec failures, and both make the parent see a
        // non-zero status.
        if (chdir(m_strDir.c_str()) != 0) _exit(126);
        std::vector<char*> ptrs;
        for (std::string& s : argv) ptrs.push_back(s.data());
        ptrs.push_back(nullptr);
        execvp(ptrs[0], ptrs.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const bool bOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!bOk) {
        std::ifstream in(strOut);
        // The reason names args[0], which comes before any setpriv prefix, and adds the captured
        // output.
        m_strWhy = args[0] + " failed: " + std::string(std::istreambuf_iterator<char>(in), {});
    }
    return bOk;
}

CPgServer::CPgServer() {
    m_strBin = ServerBin();
    if (m_strBin.empty()) {
        m_strWhy = "the PostgreSQL server programs (initdb, pg_ctl) are not installed (Debian package postgresql)";
        return;
    }
    // A short folder: the socket's path must fit into 107 bytes.
    char tmpl[] = "/tmp/lumetra-pg.XXXXXX";
    // mkdtemp replaces the XXXXXX in place and creates the folder.
    if (!mkdtemp(tmpl)) {
        m_strWhy = "cannot make a temporary folder";
        return;
    }
    m_strDir = tmpl;
    // The server refuses to run as root.
    m_bAsNobody = geteuid() == 0;
    if (m_bAsNobody) {
        if (std::system("command -v setpriv >/dev/null") != 0) {
            m_strWhy = "running as root without setpriv to start the server as another user";
            return;
        }
        // initdb and the server run as nobody and must be able to write into the folder.
        if (chown(m_strDir.c_str(), kNobody, kNobody) != 0) {
            m_strWhy = "cannot hand the server folder to nobody";
            return;
        }
    }
    const std::string strPwFile = m_strDir + "/pw";
    std::ofstream(strPwFile) << PASSWORD << "\n";
    if (m_bAsNobody && chown(strPwFile.c_str(), kNobody, kNobody) != 0) return;
    if (!Run({m_strBin + "/initdb", "-D", m_strDir + "/data", "-U", "lumetra", "--pwfile=" + strPwFile, "-A",
              "scram-sha-256", "--no-sync", "-E", "UTF8", "--locale=C"},
             true))
        return;
    // Small and quick: no TCP, no fsync, few connections and buffers.
    if (!Run({m_strBin + "/pg_ctl", "-D", m_strDir + "/data", "-l", m_strDir + "/log", "-w", "-t", "90", "-o",
              "-k " + m_strDir + " -c listen_addresses= -F -c max_connections=20 -c shared_buffers=16MB", "start"},
             true)) {
        // Startup errors go to the server log rather than run.out, so the log is appended to the
        // reason.
        std::ifstream in(m_strDir + "/log");
        m_strWhy += "\n" + std::string(std::istreambuf_iterator<char>(in), {});
        return;
    }
    m_bRunning = true;
}

CPgServer::~CPgServer() {
    if (m_bRunning) Run({m_strBin + "/pg_ctl", "-D", m_strDir + "/data", "-m", "immediate", "-w", "stop"}, true);
    if (!m_strDir.empty()) {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing.
        fs::remove_all(m_strDir, ec);
    }
}

std::string CPgServer::Uri(const std::string& strDb, const std::string& strPassword) const {
    std::string strPw;
    // Only spaces are encoded: "a b" becomes "a%20b".
    for (char c : strPassword) strPw += c == ' ' ? std::string("%20") : std::string(1, c);
    // With no host after '@', the host parameter pointing at the folder makes libpq use the Unix
    // socket there.
    return "postgresql://lumetra:" + strPw + "@/" + strDb + "?host=" + m_strDir;
}

bool CPgServer::Query(const std::string& strDb, const std::string& strSql, std::vector<std::vector<std::string>>& rows,
                      std::string& strError) const {
    rows.clear();
    PGconn* conn = PQconnectdb(Uri(strDb).c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        strError = std::string("cannot connect: ") + PQerrorMessage(conn);
        PQfinish(conn);
        return false;
    }
    // Drops notices that would otherwise print to stderr.
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
    // When strSql holds several statements, PQexec returns only the last result.
    PGresult* res = PQexec(conn, strSql.c_str());
    const ExecStatusType status = PQresultStatus(res);
    const bool bOk = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
    if (!bOk) {
        strError = strSql + ": " + PQerrorMessage(conn);
    } else {
        for (int i = 0; i < PQntuples(res); ++i) {
            std::vector<std::string>& row = rows.emplace_back();
            for (int k = 0; k < PQnfields(res); ++k)
                row.push_back(PQgetisnull(res, i, k) ? "<null>" : PQgetvalue(res, i, k));
        }
    }
    PQclear(res);
    PQfinish(conn);
    return bOk;
}

}  // namespace pgserver
