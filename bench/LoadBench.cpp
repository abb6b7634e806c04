// Graph loading against plain reading: a year graph of every meter of a benchmark set (electric
// power, every circuit) against a plain open/read/close loop over the very files the load reads,
// both with a warm page cache, in the same run, best of the runs (lumetra-cli is timed first). Prints the ratios, the
// peak memory of lumetra-cli doing the load, the longest time the load leaves its progress callback (and so Cancel)
// waiting, how soon a cancel ends it, and the system calls per file when strace is there.
//
//   lumetra-bench-load [--set 16|99] [--data DIR] [--runs N] [--threads N]
//
// Without --data the set is generated once into <build>/bench-data/Log (16 meters, 147 MB) or
// <build>/bench-data/Log99 (99 meters, about 1.7 GB).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchCommon.h"
#include "logdata/DataFolder.h"
#include "logdata/GraphLoader.h"
#include "logdata/ReadAhead.h"

namespace {

constexpr int kYear = 2025;

// The files a year graph of kYear reads on clean data: every file dated from the last day of the
// year before (the start reading of January 1) to the last day of the year.
std::vector<std::string> FilesOfTheYear(const std::string& strData, const std::vector<int>& arrNumbers,
                                        std::size_t& nBytes) {
    std::vector<std::string> files;
    nBytes = 0;
    const int nFrom = (kYear - 1) % 100 * 10000 + 1231, nTo = kYear % 100 * 10000 + 1231;
    for (int n : arrNumbers) {
        for (const auto& e : std::filesystem::directory_iterator(logdata::LoggerFolderPath(strData, n))) {
            const std::string name = e.path().filename().string();
            const std::size_t nOpen = name.find('(');
            if (nOpen == std::string::npos || name.size() < nOpen + 8 || name[nOpen + 7] != '_') continue;
            const std::string digits = name.substr(nOpen + 1, 6);
            if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
            const int nDate = std::atoi(digits.c_str());
            if (nDate < nFrom || nDate > nTo || !e.is_regular_file()) continue;
            files.push_back(e.path().string());
            nBytes += e.file_size();
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Reads every file with open, read and close, as plainly as a program can.
double RawRead(const std::vector<std::string>& files) {
    static std::vector<char> buffer(1 << 20);
    const auto t0 = bench::Clock::now();
    std::size_t nTotal = 0;
    for (const std::string& f : files) {
        const int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return -1;
        ssize_t n;
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) nTotal += static_cast<std::size_t>(n);
        ::close(fd);
    }
    return nTotal > 0 ? bench::Seconds(t0) : -1;
}

// Every number of the folder, every circuit.
logdata::stGRAPHCOND AllMeters(const std::vector<int>& arrNumbers, const logdata::DevModelTable& models) {
    logdata::stGRAPHCOND cond;
    cond.nYear = kYear;
    cond.nMonth = 1;
    cond.nDay = 1;
    for (int n : arrNumbers)
        cond.wSelect[static_cast<std::size_t>(n)] =
            models[static_cast<std::size_t>(n)] == logdata::Code(logdata::DevModel::LX50A) ? 0xFFFF : 1;
    return cond;
}

std::string SelectArg(const logdata::stGRAPHCOND& cond) {
    std::string s;
    for (int n = 1; n < logdata::METER_COUNT; ++n) {
        const std::uint16_t w = cond.wSelect[static_cast<std::size_t>(n)];
        if (w == 0) continue;
        if (!s.empty()) s += ',';
        s += std::to_string(n);
        if (w != 1) s += ":0xFFFF";
    }
    return s;
}

struct stLOAD {
    double dSeconds = -1;
    double dLongestGap = 0;  // the longest time between two progress calls
    bool bCancelled = false;
    double dCancelAnswer = 0;  // from the cancel to the end of the load
};

// One year load in this process; a cancel after dCancelAfter seconds when that is positive.
stLOAD Load(const std::string& strData, const logdata::stGRAPHCOND& cond, int nThreads, double dCancelAfter = 0) {
    logdata::stLOADSETTINGS s;
    s.strDataPath = s.strStartDir = strData;
    s.now = *platform::ParseLocalTime("2026-01-01 12:00:00");
    s.nThreads = nThreads;
    logdata::CGraphLoader loader(s);
    stLOAD r;
    const auto t0 = bench::Clock::now();
    auto tLast = t0, tCancel = t0;
    loader.LoadGraphData(logdata::TermType::Year, &cond, 1, 1, [&](int) {
        const auto t = bench::Clock::now();
        r.dLongestGap = std::max(r.dLongestGap, std::chrono::duration<double>(t - tLast).count());
        tLast = t;
        if (dCancelAfter > 0 && std::chrono::duration<double>(t - t0).count() >= dCancelAfter) {
            tCancel = t;
            return false;
        }
        return true;
    });
    r.dSeconds = bench::Seconds(t0);
    r.dLongestGap = std::max(r.dLongestGap, bench::Seconds(tLast));
    r.bCancelled = loader.Cancelled();
    if (r.bCancelled) r.dCancelAnswer = bench::Seconds(tCancel);
    if (loader.Result().eStatus == logdata::LoadStatus::Failed) r.dSeconds = -1;
    return r;
}

// The system calls of one lumetra-cli load under strace -f -c: all, status calls, opened files.
bool CountCalls(const std::string& strCli, long& nAll, long& nStatus, long& nOpened) {
    if (bench::RunShell("command -v strace > /dev/null").nStatus != 0) return false;
    const std::string strOut = (std::filesystem::temp_directory_path() / "lumetra-bench-strace.txt").string();
    if (bench::RunShell("strace -f -c -o " + bench::Quote(strOut) + " " + strCli).nStatus != 0) return false;
    std::ifstream in(strOut);
    std::string line;
    nAll = nStatus = nOpened = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;) f.push_back(w);
        // % time, seconds, usecs/call, calls, [errors,] syscall
        if (f.size() < 5 || f[0].find_first_not_of("0123456789.") != std::string::npos) continue;
        const long nCalls = std::atol(f[3].c_str());
        const std::string& name = f.back();
        if (name == "total") continue;
        nAll += nCalls;
        if (name == "newfstatat" || name == "fstat" || name == "stat" || name == "lstat" || name == "statx")
            nStatus += nCalls;
        if (name == "openat" || name == "open") nOpened += nCalls;
    }
    std::filesystem::remove(strOut);
    return nAll > 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::stBENCHARGS args = bench::ParseArgs(argc, argv);
    const bool b99 = args.Value("set", "16") == "99";
    const std::string strData = args.DataOr(b99 ? "Log99" : "Log");
    const int nThreads = args.Number("threads", logdata::CReadAhead::DefaultThreads());
    std::string strError;
    if (!bench::EnsureData(strData, b99 ? bench::DataSet::Meters99 : bench::DataSet::Meters16, strError)) {
        std::fprintf(stderr, "%s\n", strError.c_str());
        return 1;
    }

    logdata::DevModelTable models{};
    std::vector<int> numbers;
    logdata::ScanNumbers(strData, models, numbers);
    const logdata::stGRAPHCOND cond = AllMeters(numbers, models);
    const std::string strCli = bench::Quote(args.strBinDir + "/lumetra-cli") + " graph --data " +
                               bench::Quote(strData) + " --select " + SelectArg(cond) +
                               " --period year --date 2025-01-01 --kind power --now '2026-01-01 12:00:00'"
                               " --json - > /dev/null";
    // lumetra-cli first, while this process is still small: the peak memory of a child counts what
    // it had of this process before it started the command. The first run warms the page cache.
    bench::RunShell(strCli);
    double dCli = 1e300;
    long nPeakKb = 0;
    for (int i = 0; i < args.nRuns; ++i) {
        const bench::stCHILD cli = bench::RunShell(strCli);
        if (cli.nStatus != 0) {
            std::fprintf(stderr, "lumetra-cli failed (%d)\n", cli.nStatus);
            return 1;
        }
        dCli = std::min(dCli, cli.dSeconds);
        nPeakKb = std::max(nPeakKb, cli.nMaxRssKb);
    }

    // Then the loop and the loads, each once per run, so that load from elsewhere falls on them
    // alike.
    std::size_t nBytes = 0;
    const std::vector<std::string> files = FilesOfTheYear(strData, numbers, nBytes);
    RawRead(files);
    double dRaw = 1e300, dLoad = 1e300, dSingle = 1e300, dGap = 0;
    for (int i = 0; i < args.nRuns; ++i) {
        dRaw = std::min(dRaw, RawRead(files));
        const stLOAD load = Load(strData, cond, nThreads);
        const stLOAD single = Load(strData, cond, 1);
        if (dRaw < 0 || load.dSeconds < 0 || single.dSeconds < 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        dLoad = std::min(dLoad, load.dSeconds);
        dSingle = std::min(dSingle, single.dSeconds);
        dGap = std::max(dGap, load.dLongestGap);
    }
    // A cancel halfway through the load.
    const stLOAD cancelled = Load(strData, cond, nThreads, dLoad / 2);

    std::printf("data %s: %zu meters, %zu files of the year read by the load, %.1f MB\n", strData.c_str(),
                numbers.size(), files.size(), static_cast<double>(nBytes) / 1048576.0);
    std::printf("raw read (open/read/close loop)   %7.3f s\n", dRaw);
    std::printf("load, %d threads                   %7.3f s   ratio %.2f (target <= 2.00)\n", nThreads, dLoad,
                dLoad / dRaw);
    std::printf("load, 1 thread                    %7.3f s   ratio %.2f\n", dSingle, dSingle / dRaw);
    std::printf("lumetra-cli graph --period year   %7.3f s   ratio %.2f (run before the others)\n", dCli, dCli / dRaw);
    std::printf("peak memory of lumetra-cli        %7.1f MB (target < 100 MB)\n", nPeakKb / 1024.0);
    std::printf("longest wait between progress calls %.3f s; a cancel halfway %s after %.3f s (target < 0.200)\n", dGap,
                cancelled.bCancelled ? "ended the load" : "came too late to end it", cancelled.dCancelAnswer);
    long nAll = 0, nStatus = 0, nOpened = 0;
    if (CountCalls(strCli, nAll, nStatus, nOpened))
        std::printf(
            "system calls of lumetra-cli (strace -f -c): %.2f per file read, %.2f status calls per file"
            " (%ld files opened, %ld calls)\n",
            static_cast<double>(nAll) / static_cast<double>(files.size()),
            static_cast<double>(nStatus) / static_cast<double>(files.size()), nOpened, nAll);
    else
        std::printf("system calls: strace is not there\n");
    return 0;
}
