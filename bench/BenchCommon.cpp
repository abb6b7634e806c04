/*
 * Parses benchmark command lines, provides a data folder (generating it when absent) and runs
 * shell commands while measuring their time, exit status and peak memory. ParseArgs fills
 * stBENCHARGS, which Value, Number and DataOr then read; EnsureData writes the sample set;
 * RunShell forks /bin/sh, waits for it with wait4, and its commands embed paths wrapped by Quote.
 */
#include "BenchCommon.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "SampleData.h"

namespace bench {

std::string stBENCHARGS::Value(const std::string& strName, const std::string& strDefault) const {
    auto it = mapOther.find(strName);
    return it == mapOther.end() ? strDefault : it->second;
}

int stBENCHARGS::Number(const std::string& strName, int nDefault) const {
    auto it = mapOther.find(strName);
    // atoi gives 0 for a non-numeric value, and a given name wins over nDefault even then.
    return it == mapOther.end() ? nDefault : std::atoi(it->second.c_str());
}

std::string stBENCHARGS::DataOr(const std::string& strDefault) const {
    if (!strData.empty()) return strData;
    // The parent of strBinDir is the build folder, so /b/bench gives /b/bench-data/Log.
    return (std::filesystem::path(strBinDir).parent_path() / "bench-data" / strDefault).string();
}

stBENCHARGS ParseArgs(int argc, char** argv) {
    stBENCHARGS args;
    args.strBinDir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    // Arguments go in pairs; a trailing name without a value is dropped, and a pair whose name
    // lacks "--" is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string strName = argv[i];
        const std::string strValue = argv[i + 1];
        if (strName == "--data")
            args.strData = strValue;
        else if (strName == "--runs")
            args.nRuns = std::max(1, std::atoi(strValue.c_str()));
        else if (strName.rfind("--", 0) == 0)
            args.mapOther[strName.substr(2)] = strValue;
    }
    return args;
}

bool EnsureData(const std::string& strData, DataSet eSet, std::string& strError) {
    // Only existence is checked, so a folder with any content counts as ready.
    if (std::filesystem::exists(strData)) return true;
    sample::stSAMPLEOPTIONS o;
    o.strOut = strData;
    o.end = *platform::ParseLocalTime("2026-01-01");
    o.nSeed = 42;
    o.nUnits = 7;
    o.bAllPower = true;
    o.bClean = true;  // one TRG file per unit and day
    if (eSet == DataSet::Meters16) {
        o.nDays = 365;
        o.nLx30 = 8;
        o.nLx50 = 8;
    } else {
        o.nDays = 366;
        o.nLx30 = 10;
        o.nLx50 = 89;
    }
    std::printf("Generating a year of data for %d LX30-A and %d LX50-A meters (7 expansion units) in %s ...\n", o.nLx30,
                o.nLx50, strData.c_str());
    std::fflush(stdout);
    return sample::WriteSampleData(o, strError);
}

stCHILD RunShell(const std::string& strCommand) {
    stCHILD r;
    const auto t0 = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", strCommand.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int nStatus = 0;
    struct rusage ru {};
    // When fork fails, nothing is waited for, ru stays zeroed and the status becomes -1.
    if (pid > 0) ::wait4(pid, &nStatus, 0, &ru);
    r.dSeconds = Seconds(t0);
    r.nMaxRssKb = ru.ru_maxrss;
    r.nStatus = pid > 0 && WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    return r;
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    // Each quote becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace bench
