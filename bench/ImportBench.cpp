// Card import against a plain copy: imports the benchmark year (16 meters, one file per unit and day)
// into an empty data folder and compares it with `cp -r` of the same folder followed by `sync`, then
// imports the unchanged card a second time (nothing to copy). Prints the ratios.
//
//   lumetra-bench-import [--data DIR] [--runs N] [--work DIR]
//
// Without --data the data are generated once into <build>/bench-data/Log (as lumetra-bench-load does).
// The copies go to --work (default: beside the data), removed between runs.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "SampleData.h"
#include "cli/CliImport.h"

namespace {

namespace fs = std::filesystem;

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int RunShell(const std::string& cmd) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// One import with every question answered as a first import would be: write over, no clearing.
bool Import(const std::string& strFrom, const std::string& strData, double& dSeconds) {
    cli::stIMPORTOPTIONS options;
    options.strFrom = strFrom;
    options.strData = strData;
    std::ostringstream out;
    auto t0 = std::chrono::steady_clock::now();
    int nStatus = cli::RunImport(options, out);
    dSeconds = Seconds(t0);
    return nStatus == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path binDir = fs::read_symlink("/proc/self/exe").parent_path();
    std::string strCard = (binDir.parent_path() / "bench-data" / "Log").string();
    std::string strWork;
    int nRuns = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--data")
            strCard = argv[i + 1];
        else if (a == "--work")
            strWork = argv[i + 1];
        else if (a == "--runs")
            nRuns = std::max(1, std::atoi(argv[i + 1]));
    }
    if (strWork.empty()) strWork = (fs::path(strCard).parent_path() / "import-work").string();

    if (!fs::exists(strCard)) {
        std::printf("Generating a year of data for 8 LX50-A (7 expansion units) and 8 LX30-A meters in %s ...\n",
                    strCard.c_str());
        sample::stSAMPLEOPTIONS o;
        o.strOut = strCard;
        o.end = *platform::ParseLocalTime("2026-01-01");
        o.nDays = 365;
        o.nSeed = 42;
        o.nLx30 = 8;
        o.nLx50 = 8;
        o.nUnits = 7;
        o.bAllPower = true;
        o.bClean = true;
        std::string err;
        if (!sample::WriteSampleData(o, err)) {
            std::fprintf(stderr, "%s\n", err.c_str());
            return 1;
        }
    }
    std::size_t nFiles = 0, nBytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(strCard))
        if (e.is_regular_file()) {
            ++nFiles;
            nBytes += e.file_size();
        }

    const std::string strCopy = strWork + "/cp";
    const std::string strData = strWork + "/data";
    double dCp = 1e30, dFirst = 1e30, dSecond = 1e30;
    RunShell("cat " + Quote(strCard) + "/*/* > /dev/null");  // warm the page cache of the card
    for (int i = 0; i < nRuns; ++i) {
        fs::remove_all(strWork);
        fs::create_directories(strWork);
        RunShell("sync");
        auto t0 = std::chrono::steady_clock::now();
        if (RunShell("cp -r " + Quote(strCard) + " " + Quote(strCopy) + " && sync") != 0) {
            std::fprintf(stderr, "cp -r failed\n");
            return 1;
        }
        dCp = std::min(dCp, Seconds(t0));
        fs::remove_all(strCopy);
        RunShell("sync");
        double dOne = 0, dTwo = 0;
        if (!Import(strCard, strData, dOne) || !Import(strCard, strData, dTwo)) {
            std::fprintf(stderr, "an import failed\n");
            return 1;
        }
        dFirst = std::min(dFirst, dOne);
        dSecond = std::min(dSecond, dTwo);
    }
    fs::remove_all(strWork);
    std::printf("files %zu, %.1f MB\n", nFiles, nBytes / 1048576.0);
    std::printf("cp -r + sync      %.3f s\n", dCp);
    std::printf("first import      %.3f s\n", dFirst);
    std::printf("second import     %.3f s (nothing to copy)\n", dSecond);
    std::printf("ratio first/cp    %.2f (target <= 2.00)\n", dFirst / dCp);
    std::printf("ratio second/first %.2f (target <= 0.20)\n", dSecond / dFirst);
    return 0;
}
