// The graph window against the command-line load: opens the window (load, header, layout, first
// paint) on a year of the 16 benchmark meters and compares it with `lumetra-cli graph --json` of
// the same condition; then steps a 16-meter 15-minute day graph with Previous and Next and reports
// the time of one step. Both with a warm page cache, best of the runs.
//
//   lumetra-bench-window [--data DIR] [--runs N]
//
// Without --data the data of lumetra-bench-load are used (<build>/bench-data/Log), generated once.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchCommon.h"
#include "graph/LoadProgressView.h"
#include "graph/qt/GraphDlg.h"
#include "platform/Clock.h"

using namespace graph;

namespace {

// The 16 meters of the benchmark data, electric power of every circuit.
logdata::stGRAPHCOND AllMeters(int nYear, int nMonth, int nDay, logdata::IntervalKind nInterval) {
    logdata::stGRAPHCOND cond;
    cond.nYear = nYear;
    cond.nMonth = nMonth;
    cond.nDay = nDay;
    cond.nIntervalKind = nInterval;
    for (int n = 1; n <= 8; ++n) cond.wSelect[static_cast<size_t>(n)] = 1;
    for (int n = 11; n <= 18; ++n) cond.wSelect[static_cast<size_t>(n)] = 0xFFFF;
    return cond;
}

// One condition as the graph window takes it.
condition::ConditionEdit OneCondition(TermType eTerm, const logdata::stGRAPHCOND& cond,
                                      const logdata::DevModelTable& byDevModel) {
    condition::ConditionEdit edit;
    edit.term = eTerm;
    edit.cond[0] = cond;
    edit.devModels = byDevModel;
    return edit;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::stBENCHARGS args = bench::ParseArgs(argc, argv);
    const std::string strData = args.DataOr("Log");
    std::string strError;
    if (!bench::EnsureData(strData, bench::DataSet::Meters16, strError)) {
        std::fprintf(stderr, "%s\n", strError.c_str());
        return 1;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    platform::CClock::SetFixed(platform::LocalTime{2026, 1, 1, 12, 0, 0, 4});

    stGRAPHSETTINGS settings;
    settings.load.strDataPath = settings.load.strStartDir = strData;
    logdata::DevModelTable byDevModel{};
    auto silent = [](QWidget*) { return std::make_unique<CSilentProgressView>(); };

    // 1. The year: lumetra-cli against opening the window.
    const std::string cli = bench::Quote(args.strBinDir + "/lumetra-cli") + " graph --data " + bench::Quote(strData) +
                            " --select 1,2,3,4,5,6,7,8,11:0xFFFF,12:0xFFFF,13:0xFFFF,14:0xFFFF,15:0xFFFF,16:0xFFFF,"
                            "17:0xFFFF,18:0xFFFF --period year --date 2025-01-01 --kind power"
                            " --now '2026-01-01 12:00:00' --json - > /dev/null";
    bench::RunShell("find " + bench::Quote(strData) + " -type f -print0 | xargs -0 cat > /dev/null");
    const double dCli = bench::BestOf(args.nRuns, [&] {
        const bench::stCHILD run = bench::RunShell(cli);
        if (run.nStatus != 0) std::fprintf(stderr, "lumetra-cli failed (%d)\n", run.nStatus);
        return run.nStatus == 0 ? run.dSeconds : -1.0;
    });
    const double dWindow = bench::BestOf(args.nRuns, [&] {
        logdata::stGRAPHCOND cond = AllMeters(2025, 1, 1, logdata::IntervalKind::Min60);
        const auto t0 = bench::Clock::now();
        CGraphDlg dlg(nullptr, OneCondition(TermType::Year, cond, byDevModel), settings);
        dlg.SetProgressFactory(silent);
        if (!dlg.Build()) {
            std::fprintf(stderr, "the graph window did not open\n");
            return -1.0;
        }
        dlg.show();
        dlg.repaint();
        QCoreApplication::processEvents();
        return bench::Seconds(t0);
    });
    if (dCli < 0 || dWindow < 0) return 1;

    // 2. Previous and Next of a 15-minute day of the 16 meters.
    logdata::stGRAPHCOND day = AllMeters(2025, 6, 15, logdata::IntervalKind::Min15);
    CGraphDlg dlg(nullptr, OneCondition(TermType::Day, day, byDevModel), settings);
    dlg.SetProgressFactory(silent);
    if (!dlg.Build()) return 1;
    dlg.show();
    QCoreApplication::processEvents();
    int nStep = 0;
    const double dStep = bench::BestOf(std::max(args.nRuns, 3) * 2, [&] {
        const auto t0 = bench::Clock::now();
        dlg.OnPrevNext(0, nStep++ % 2 == 0 ? -1 : 1);
        dlg.repaint();
        QCoreApplication::processEvents();
        return bench::Seconds(t0);
    });
    const double dRatio = dWindow / dCli;
    std::printf("lumetra-cli graph --period year, 16 meters: %.3f s\n", dCli);
    std::printf("graph window opened on the same year:       %.3f s\n", dWindow);
    std::printf("ratio window/cli %.2f (target <= 1.20)\n", dRatio);
    std::printf("Previous/Next of a 15-minute day, 16 meters: %.3f s (target < 0.300)\n", dStep);
    return 0;
}
