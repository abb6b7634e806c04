// Card import against a plain copy: imports the benchmark year (16 meters, one file per unit and day)
// into an empty data folder and compares it with `cp -r` of the same folder followed by `sync`, then
// imports the unchanged card a second time (nothing to copy). Prints the ratios.
//
//   lumetra-bench-import [--data DIR] [--runs N] [--work DIR]
//
// Without --data the data are generated once into <build>/bench-data/Log (as lumetra-bench-load does).
// The copies go to --work (default: beside the data), removed between runs.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "BenchCommon.h"
#include "cli/CliImport.h"

namespace {

namespace fs = std::filesystem;

// One import with every question answered as a first import would be: write over, no clearing.
bool Import(const std::string& strFrom, const std::string& strData, double& dSeconds) {
    cli::stIMPORTOPTIONS options;
    options.strFrom = strFrom;
    options.strData = strData;
    std::ostringstream out;
    const auto t0 = bench::Clock::now();
    int nStatus = cli::RunImport(options, out);
    dSeconds = bench::Seconds(t0);
    return nStatus == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::stBENCHARGS args = bench::ParseArgs(argc, argv);
    const std::string strCard = args.DataOr("Log");
    std::string strWork = args.Value("work", "");
    if (strWork.empty()) strWork = (fs::path(strCard).parent_path() / "import-work").string();
    std::string strError;
    if (!bench::EnsureData(strCard, bench::DataSet::Meters16, strError)) {
        std::fprintf(stderr, "%s\n", strError.c_str());
        return 1;
    }
    std::size_t nFiles = 0, nBytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(strCard))
        if (e.is_regular_file()) {
            ++nFiles;
            nBytes += e.file_size();
        }

    const std::string strCopy = strWork + "/cp";
    const std::string strData = strWork + "/data";
    // Warm the page cache of the card (its names are too many for one command line).
    bench::RunShell("find " + bench::Quote(strCard) + " -type f -print0 | xargs -0 cat > /dev/null");
    double dCp = 1e300, dFirst = 1e300, dSecond = 1e300;
    const double dBest = bench::BestOf(args.nRuns, [&] {
        fs::remove_all(strWork);
        fs::create_directories(strWork);
        bench::RunShell("sync");
        const bench::stCHILD cp =
            bench::RunShell("cp -r " + bench::Quote(strCard) + " " + bench::Quote(strCopy) + " && sync");
        if (cp.nStatus != 0) {
            std::fprintf(stderr, "cp -r failed\n");
            return -1.0;
        }
        dCp = std::min(dCp, cp.dSeconds);
        fs::remove_all(strCopy);
        bench::RunShell("sync");
        double dOne = 0, dTwo = 0;
        if (!Import(strCard, strData, dOne) || !Import(strCard, strData, dTwo)) {
            std::fprintf(stderr, "an import failed\n");
            return -1.0;
        }
        dFirst = std::min(dFirst, dOne);
        dSecond = std::min(dSecond, dTwo);
        return dOne;
    });
    if (dBest < 0) return 1;
    fs::remove_all(strWork);
    std::printf("files %zu, %.1f MB\n", nFiles, nBytes / 1048576.0);
    std::printf("cp -r + sync      %.3f s\n", dCp);
    std::printf("first import      %.3f s\n", dFirst);
    std::printf("second import     %.3f s (nothing to copy)\n", dSecond);
    std::printf("ratio first/cp    %.2f (target <= 2.00)\n", dFirst / dCp);
    std::printf("ratio second/first %.2f (target <= 0.20)\n", dSecond / dFirst);
    return 0;
}
