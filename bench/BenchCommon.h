#pragma once
// What the benchmarks share: their command line, the benchmark data, best-of-N timing and child
// processes.
#include <algorithm>
#include <chrono>
#include <map>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;

// "--data DIR", "--runs N" and any other "--name value" pairs of a benchmark's command line.
struct stBENCHARGS {
    std::string strBinDir;  // the benchmark's own folder (lumetra-cli lies beside it)
    std::string strData;    // --data; empty when not given
    int nRuns = 3;          // --runs, at least 1
    std::map<std::string, std::string> mapOther;

    // The value of --name, or strDefault.
    std::string Value(const std::string& strName, const std::string& strDefault) const;
    int Number(const std::string& strName, int nDefault) const;
    // The data folder: --data, else <build>/bench-data/<strDefault>.
    std::string DataOr(const std::string& strDefault) const;
};
stBENCHARGS ParseArgs(int argc, char** argv);

// The benchmark data sets: a year of 15-minute data, dated 2025-01-01 .. 2025-12-31 (and, for
// the big set, 2024-12-31), one TRG file per unit and day, every LX50-A with seven expansion units
// measuring power.
enum class DataSet {
    Meters16,  // 8 LX30-A (numbers 1-8) and 8 LX50-A (11-18): 26,352 files, 147 MB
    Meters99,  // 10 LX30-A (1-10) and 89 LX50-A (11-99): 264,974 files, about 1.7 GB
};
// Generates the set into strData unless that folder exists already; false with a message.
bool EnsureData(const std::string& strData, DataSet eSet, std::string& strError);

inline double Seconds(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The shortest of nRuns runs of fn, which returns the seconds of one run, or a negative number
// when the run failed (returned at once).
template <typename Fn>
double BestOf(int nRuns, Fn&& fn) {
    double dBest = 1e300;
    for (int i = 0; i < nRuns; ++i) {
        const double d = fn();
        if (d < 0) return d;
        dBest = std::min(dBest, d);
    }
    return dBest;
}

// A shell command run to its end: wall time, exit status (-1 when it did not exit) and the peak
// memory of the command (maximum resident set of the child).
struct stCHILD {
    double dSeconds = 0;
    int nStatus = -1;
    long nMaxRssKb = 0;
};
stCHILD RunShell(const std::string& strCommand);

// The text quoted for the shell.
std::string Quote(const std::string& s);

}  // namespace bench
