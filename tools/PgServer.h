#pragma once
// A PostgreSQL server of the tests' and benchmarks' own: initdb into a temporary folder, started on a Unix socket in
// that folder (no TCP), with password authentication, run as an unprivileged user when the tests run
// as root, and stopped by the object. Available() is false, with the reason, where the server's
// programs are not installed.
#include <string>
#include <vector>

namespace pgserver {

class CPgServer {
public:
    CPgServer();
    ~CPgServer();
    CPgServer(const CPgServer&) = delete;
    CPgServer& operator=(const CPgServer&) = delete;

    bool Available() const { return m_bRunning; }
    const std::string& Why() const { return m_strWhy; }

    // The URI of a database (user "lumetra", password PASSWORD).
    std::string Uri(const std::string& strDb, const std::string& strPassword = PASSWORD) const;
    const std::string& SocketDir() const { return m_strDir; }

    // Runs SQL in a database: the rows of its last result as text (NULL as "<null>"); false with the
    // reason when it fails.
    bool Query(const std::string& strDb, const std::string& strSql, std::vector<std::vector<std::string>>& rows,
               std::string& strError) const;

    static constexpr const char* PASSWORD = "s3cret pass";

private:
    bool Run(const std::vector<std::string>& argv, bool bAsServerUser);

    std::string m_strBin;
    std::string m_strDir;
    bool m_bRunning = false;
    bool m_bAsNobody = false;
    std::string m_strWhy;
};

}  // namespace pgserver
