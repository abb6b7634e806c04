// Graph loading against plain reading: a year graph of every meter of a benchmark set (electric
// power, every circuit) against a plain open/read/close loop over the very files the load reads,
// both with a warm page cache, in the same run, best of the runs (lumetra-cli is timed first). Prints
// the ratios of the load on its threads and on one, of the cold load (an empty summary cache, which
// the load fills), the warm load (every past day in the cache), a month graph from the cache against
// the read of that month's files, and the load after one file of every logger folder changed (in a
// copy of the data that the benchmark makes, and removes, beside its cache; the data is only read); the
// peak memory of lumetra-cli doing the load, the size of the summary cache against the data, the
// longest time the load leaves its progress callback (and so Cancel) waiting, how soon a cancel
// ends it, and the system calls per file when strace is there.
//
//   lumetra-bench-load [--set 16|99] [--data DIR] [--runs N] [--threads N]
//
// Without --data the set is generated once into <build>/bench-data/Log (16 meters, 147 MB) or
// <build>/bench-data/Log99 (99 meters, about 1.7 GB). The summary cache of the benchmark lives in
// <build>/bench-data/cache and is emptied at the start.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchCommon.h"
#include "logdata/DataFolder.h"
#include "logdata/GraphLoader.h"
#include "logdata/ReadAhead.h"

namespace {

constexpr int kYear = 2025;

// The files a graph of kYear reads on clean data: every file dated from the day before its first
// day (the start reading of that day) to its last day, given as YYMMDD.
std::vector<std::string> FilesOfThePeriod(const std::string& strData, const std::vector<int>& arrNumbers, int nFrom,
                                          int nTo, std::size_t& nBytes) {
    std::vector<std::string> files;
    nBytes = 0;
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

// Processor time (user and system) of this process so far, in seconds.
double ProcessorSeconds() {
    struct rusage ru {};
    ::getrusage(RUSAGE_SELF, &ru);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return s(ru.ru_utime) + s(ru.ru_stime);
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
    double dCancelAnswer = 0;   // from the cancel to the end of the load
    long long nCachedDays = 0;  // days taken from the summary cache
    int nCachedListings = 0;    // logger folders whose listing the summary cache gave
};

// One load in this process (a year unless told), through the summary cache in strCache when that
// is given; a cancel after dCancelAfter seconds when that is positive.
stLOAD Load(const std::string& strData, const logdata::stGRAPHCOND& cond, int nThreads, double dCancelAfter = 0,
            const std::string& strCache = "", logdata::TermType eTerm = logdata::TermType::Year) {
    logdata::stLOADSETTINGS s;
    s.strDataPath = s.strStartDir = strData;
    s.now = *platform::ParseLocalTime("2026-01-01 12:00:00");
    s.nThreads = nThreads;
    s.strCacheDir = strCache;
    logdata::CGraphLoader loader(s);
    stLOAD r;
    const auto t0 = bench::Clock::now();
    auto tLast = t0, tCancel = t0;
    loader.LoadGraphData(eTerm, &cond, 1, 1, [&](int) {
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
    r.nCachedDays = loader.Result().nCachedDays;
    r.nCachedListings = loader.Result().nCachedListings;
    return r;
}

// Bytes of the files below a folder.
std::uintmax_t FolderBytes(const std::string& strFolder) {
    std::uintmax_t n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(strFolder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) n += it->file_size(ec);
    return n;
}

// A copy of the data folder for the step that changes files, so that the data folder itself is
// never written: false (with the reason) when it cannot be made, for example for want of space.
bool CopyData(const std::string& strData, const std::string& strCopy, std::string& strWhy) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(strCopy, ec);
    fs::create_directories(fs::path(strCopy).parent_path(), ec);
    const std::uintmax_t nNeed = FolderBytes(strData);
    const fs::space_info space = fs::space(fs::path(strCopy).parent_path(), ec);
    if (ec || space.available < nNeed + nNeed / 10) {
        strWhy = "no room for a copy of the data (" + std::to_string(nNeed >> 20) + " MB)";
        return false;
    }
    fs::copy(strData, strCopy, fs::copy_options::recursive, ec);
    if (ec) {
        strWhy = "cannot copy the data: " + ec.message();
        fs::remove_all(strCopy, ec);
        return false;
    }
    return true;
}

// One file of every logger folder changed as an import or an edit changes it: the same bytes,
// written anew (a new modification time). nDay picks the day of kYear (1..28 of a month).
void ChangeOneFilePerFolder(const std::string& strData, const std::vector<int>& arrNumbers, int nMonth, int nDay) {
    char part[32];
    std::snprintf(part, sizeof part, "(%02d%02d%02d_", kYear % 100, nMonth, nDay);
    for (int n : arrNumbers)
        for (const auto& e : std::filesystem::directory_iterator(logdata::LoggerFolderPath(strData, n))) {
            if (e.path().filename().string().find(part) == std::string::npos) continue;
            std::ifstream in(e.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            in.close();
            std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << bytes;
            break;
        }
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
    const std::string strCache =
        (std::filesystem::path(args.strBinDir).parent_path() / "bench-data" / (b99 ? "cache99" : "cache")).string();
    std::filesystem::remove_all(strCache);
    const std::string strCliCold = strCli + " --no-cache";
    const std::string strCliWarm = "XDG_CACHE_HOME=" + bench::Quote(strCache + "/cli") + " " + strCli;
    // lumetra-cli first, while this process is still small: the peak memory of a child counts what
    // it had of this process before it started the command. The first run warms the page cache.
    bench::RunShell(strCliCold);
    double dCli = 1e300;
    long nPeakKb = 0;
    for (int i = 0; i < args.nRuns; ++i) {
        const bench::stCHILD cli = bench::RunShell(strCliCold);
        if (cli.nStatus != 0) {
            std::fprintf(stderr, "lumetra-cli failed (%d)\n", cli.nStatus);
            return 1;
        }
        dCli = std::min(dCli, cli.dSeconds);
        nPeakKb = std::max(nPeakKb, cli.nMaxRssKb);
    }
    // lumetra-cli with its summary cache: the first run fills it.
    double dCliWarm = 1e300;
    long nPeakWarmKb = 0;
    const bench::stCHILD cliFill = bench::RunShell(strCliWarm);
    for (int i = 0; i < args.nRuns; ++i) {
        const bench::stCHILD cli = bench::RunShell(strCliWarm);
        dCliWarm = std::min(dCliWarm, cli.dSeconds);
        nPeakWarmKb = std::max(nPeakWarmKb, std::max(cli.nMaxRssKb, cliFill.nMaxRssKb));
    }

    // Then the loop and the loads, each once per run, so that load from elsewhere falls on them
    // alike.
    std::size_t nBytes = 0, nMonthBytes = 0;
    const int nYearFrom = (kYear - 1) % 100 * 10000 + 1231, nYearTo = kYear % 100 * 10000 + 1231;
    const std::vector<std::string> files = FilesOfThePeriod(strData, numbers, nYearFrom, nYearTo, nBytes);
    // The month graph: June, read from the last day of May on.
    const std::vector<std::string> monthFiles =
        FilesOfThePeriod(strData, numbers, kYear % 100 * 10000 + 531, kYear % 100 * 10000 + 630, nMonthBytes);
    logdata::stGRAPHCOND monthCond = cond;
    monthCond.nMonth = 6;
    RawRead(files);
    const std::string strLoadCache = strCache + "/load";
    // The step that changes one file of every folder works on a copy of the data, with a summary
    // cache of its own, filled before the runs once the copy's files are older than the time a
    // file must have settled for its days to be kept.
    const std::string strCopy =
        (std::filesystem::path(args.strBinDir).parent_path() / "bench-data" / (b99 ? "changed99" : "changed")).string();
    const std::string strCopyCache = strCache + "/changed";
    std::string strNoCopy;
    const bool bCopy = CopyData(strData, strCopy, strNoCopy);
    if (bCopy) {
        std::this_thread::sleep_for(std::chrono::milliseconds(logdata::stLOADSETTINGS().nCacheSettleMs + 200));
        Load(strCopy, cond, nThreads, 0, strCopyCache);
    }
    double dRaw = 1e300, dRawMonth = 1e300, dLoad = 1e300, dSingle = 1e300, dGap = 0;
    double dCold = 1e300, dWarm = 1e300, dWarmSingle = 1e300, dWarmMonth = 1e300, dWarmMonthThreads = 1e300,
           dChanged = 1e300;
    long long nWarmDays = 0, nChangedDays = 0;
    int nWarmListings = 0, nMonthListings = 0;
    // Processor time, which another program on the same cores stretches less than the wall time.
    double dRawCpu = 1e300, dSingleCpu = 1e300, dWarmCpu = 1e300, dRawMonthCpu = 1e300, dWarmMonthCpu = 1e300;
    for (int i = 0; i < args.nRuns; ++i) {
        double t0 = ProcessorSeconds();
        dRaw = std::min(dRaw, RawRead(files));
        dRawCpu = std::min(dRawCpu, ProcessorSeconds() - t0);
        t0 = ProcessorSeconds();
        dRawMonth = std::min(dRawMonth, RawRead(monthFiles));
        dRawMonthCpu = std::min(dRawMonthCpu, ProcessorSeconds() - t0);
        const stLOAD load = Load(strData, cond, nThreads);
        t0 = ProcessorSeconds();
        const stLOAD single = Load(strData, cond, 1);
        dSingleCpu = std::min(dSingleCpu, ProcessorSeconds() - t0);
        std::filesystem::remove_all(strLoadCache);
        const stLOAD cold = Load(strData, cond, nThreads, 0, strLoadCache);
        const stLOAD warm = Load(strData, cond, nThreads, 0, strLoadCache);
        t0 = ProcessorSeconds();
        const stLOAD warmSingle = Load(strData, cond, 1, 0, strLoadCache);
        dWarmCpu = std::min(dWarmCpu, ProcessorSeconds() - t0);
        t0 = ProcessorSeconds();
        const stLOAD warmMonth = Load(strData, monthCond, 1, 0, strLoadCache, logdata::TermType::Month);
        dWarmMonthCpu = std::min(dWarmMonthCpu, ProcessorSeconds() - t0);
        const stLOAD warmMonthThreads = Load(strData, monthCond, nThreads, 0, strLoadCache, logdata::TermType::Month);
        // A day in the middle of a month, another in every run.
        stLOAD changed;
        changed.dSeconds = 0;
        if (bCopy) {
            ChangeOneFilePerFolder(strCopy, numbers, 3 + i % 9, 10 + i % 15);
            changed = Load(strCopy, cond, nThreads, 0, strCopyCache);
        }
        if (dRaw < 0 || load.dSeconds < 0 || single.dSeconds < 0 || cold.dSeconds < 0 || warm.dSeconds < 0 ||
            warmMonth.dSeconds < 0 || warmMonthThreads.dSeconds < 0 || changed.dSeconds < 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        dLoad = std::min(dLoad, load.dSeconds);
        dSingle = std::min(dSingle, single.dSeconds);
        dGap = std::max(dGap, load.dLongestGap);
        dCold = std::min(dCold, cold.dSeconds);
        dWarm = std::min(dWarm, warm.dSeconds);
        dWarmSingle = std::min(dWarmSingle, warmSingle.dSeconds);
        dWarmMonth = std::min(dWarmMonth, warmMonth.dSeconds);
        dWarmMonthThreads = std::min(dWarmMonthThreads, warmMonthThreads.dSeconds);
        dChanged = std::min(dChanged, changed.dSeconds);
        nWarmDays = warm.nCachedDays;
        nWarmListings = warm.nCachedListings;
        nMonthListings = warmMonth.nCachedListings;
        nChangedDays = changed.nCachedDays;
    }
    const std::uintmax_t nCacheBytes = FolderBytes(strLoadCache);
    if (bCopy) std::filesystem::remove_all(strCopy);
    // A cancel halfway through the load.
    const stLOAD cancelled = Load(strData, cond, nThreads, dLoad / 2);

    std::printf("data %s: %zu meters, %zu files of the year read by the load, %.1f MB\n", strData.c_str(),
                numbers.size(), files.size(), static_cast<double>(nBytes) / 1048576.0);
    std::printf("raw read (open/read/close loop)   %7.3f s\n", dRaw);
    std::printf("load, %d threads                   %7.3f s   ratio %.2f (target <= 2.00)\n", nThreads, dLoad,
                dLoad / dRaw);
    std::printf("load, 1 thread                    %7.3f s   ratio %.2f\n", dSingle, dSingle / dRaw);
    std::printf("processor time: loop %.3f s, load on 1 thread %.3f s, ratio %.2f (target <= 1.50)\n", dRawCpu,
                dSingleCpu, dSingleCpu / dRawCpu);
    std::printf("lumetra-cli graph --period year   %7.3f s   ratio %.2f (--no-cache, run before the others)\n", dCli,
                dCli / dRaw);
    std::printf("cold load (empty cache, filled)   %7.3f s   ratio %.2f (%.2f of the load without cache)\n", dCold,
                dCold / dRaw, dCold / dLoad);
    std::printf(
        "warm load (%lld days from cache)  %7.3f s   ratio %.3f = %.1f x faster than the raw read (target >= 5;"
        " %d folder listings from cache)\n",
        nWarmDays, dWarm, dWarm / dRaw, dRaw / dWarm, nWarmListings);
    std::printf("warm load, 1 thread               %7.3f s   ratio %.3f\n", dWarmSingle, dWarmSingle / dRaw);
    std::printf("processor time: loop %.3f s, warm load on 1 thread %.3f s = %.1f x less\n", dRawCpu, dWarmCpu,
                dRawCpu / dWarmCpu);
    std::printf("raw read of June's %zu files       %7.3f s\n", monthFiles.size(), dRawMonth);
    std::printf(
        "warm month graph (June)           %7.3f s   ratio %.3f = %.1f x faster than its raw read (%d folder"
        " listings from cache)\n",
        dWarmMonth, dWarmMonth / dRawMonth, dRawMonth / dWarmMonth, nMonthListings);
    std::printf("warm month graph, %d threads        %7.3f s   ratio %.3f = %.1f x faster than its raw read\n",
                nThreads, dWarmMonthThreads, dWarmMonthThreads / dRawMonth, dRawMonth / dWarmMonthThreads);
    std::printf("processor time: loop over June's files %.4f s, warm month graph on 1 thread %.4f s = %.1f x less\n",
                dRawMonthCpu, dWarmMonthCpu, dRawMonthCpu / dWarmMonthCpu);
    if (bCopy)
        std::printf(
            "one file of every folder changed  %7.3f s   ratio %.3f (%lld days from cache; on a copy of the data)\n",
            dChanged, dChanged / dRaw, nChangedDays);
    else
        std::printf("one file of every folder changed  left out: %s\n", strNoCopy.c_str());
    std::printf("summary cache                     %7.1f MB = %.2f %% of the data read (target <= 5 %%)\n",
                static_cast<double>(nCacheBytes) / 1048576.0,
                100.0 * static_cast<double>(nCacheBytes) / static_cast<double>(nBytes));
    std::printf("lumetra-cli with a warm cache     %7.3f s   ratio %.3f\n", dCliWarm, dCliWarm / dRaw);
    std::printf("peak memory of lumetra-cli        %7.1f MB without cache, %.1f MB with it (target < 100 MB)\n",
                nPeakKb / 1024.0, nPeakWarmKb / 1024.0);
    std::printf("longest wait between progress calls %.3f s; a cancel halfway %s after %.3f s (target < 0.200)\n", dGap,
                cancelled.bCancelled ? "ended the load" : "came too late to end it", cancelled.dCancelAnswer);
    long nAll = 0, nStatus = 0, nOpened = 0;
    if (CountCalls(strCliCold, nAll, nStatus, nOpened))
        std::printf(
            "system calls of lumetra-cli (strace -f -c): %.2f per file read, %.2f status calls per file"
            " (%ld files opened, %ld calls)\n",
            static_cast<double>(nAll) / static_cast<double>(files.size()),
            static_cast<double>(nStatus) / static_cast<double>(files.size()), nOpened, nAll);
    else
        std::printf("system calls: strace is not there\n");
    return 0;
}
