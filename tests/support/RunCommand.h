#pragma once
// Runs another program of the build (or any program) as a user or a script would, and keeps what it
// printed and how it ended.
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct stRUNOPTIONS {
    // Variables set for the program (over this process's), and variables taken away.
    std::vector<std::pair<std::string, std::string>> setEnv;
    std::vector<std::string> unsetEnv;
    // Its working folder; empty: this process's.
    std::string strCwd;
    // A file its standard output goes to instead of being kept (a device such as /dev/full too).
    std::string strStdoutTo;
    // It is killed after this long.
    int nTimeoutSeconds = 120;
};

struct stRUNRESULT {
    // The exit status; -1 when the program could not be started, was killed by a signal or ran
    // out of time.
    int nStatus = -1;
    std::string strOut;
    std::string strErr;
    bool bTimedOut = false;
};

// Runs argv[0] (searched on PATH when it holds no '/') with standard input from /dev/null.
stRUNRESULT RunCommand(const std::vector<std::string>& argv, const stRUNOPTIONS& options = {});

// s as one word of a POSIX shell command line: in single quotes, each quote in it written as '\''.
std::string ShellQuote(const std::string& s);

// A program built next to the running test binary ("lumetra-cli", "lumetra-sample", ...).
std::string ProgramPath(const std::string& strName);

// Writes generated meter logs into strFolder with lumetra-sample and the further arguments
// ("--days", "2", "--end", "2024-05-02", "--seed", "1", ...).
stRUNRESULT WriteSampleLogs(const std::string& strFolder, const std::vector<std::string>& args);

}  // namespace testsupport
