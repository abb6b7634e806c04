/*
 * RunExport checks the data folder and picks a target from --to: a CDirTarget for a "dir:" prefix,
 * otherwise a CPgTarget given the whole text. It then fills the export options and runs CExporter
 * while CInterruptGuard routes SIGINT, SIGTERM and SIGHUP to the exporter's Interrupt. Progress
 * lines go to err while the run reports them, followed by any warnings. An interrupted or failed
 * run ends with a message and status 1; a finished run writes its summary to standard output and
 * returns 0. MachineTimeZone supplies the zone when the options give none.
 */
#include "cli/CliExport.h"

#include "cli/CliRun.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "export/DirTarget.h"
#include "export/Exporter.h"
#include "export/PgTarget.h"
#include "logdata/DataFolder.h"
#include "platform/FileOps.h"
#include "platform/PathUtil.h"

namespace cli {
namespace {

// The export a signal interrupts (only while it runs).
std::atomic<exporter::CExporter*> g_pRunning{nullptr};

// With no export registered, the signal is swallowed and does not end the program.
extern "C" void OnInterrupt(int) {
    if (exporter::CExporter* p = g_pRunning.load()) p->Interrupt();
}

// Ctrl-C, a hang-up and a termination request interrupt the export while the object lives.
class CInterruptGuard {
public:
    explicit CInterruptGuard(exporter::CExporter& exporter) {
        // The pointer is set before the handlers are installed and cleared only after the old
        // actions are back, so an installed handler never finds a stale exporter.
        g_pRunning.store(&exporter);
        // sa_flags stays zero (no SA_RESTART), so a blocking system call in the export returns
        // with EINTR when a signal arrives.
        struct sigaction sa {};
        sa.sa_handler = OnInterrupt;
        sigemptyset(&sa.sa_mask);
        // The previous actions are saved so the destructor can restore them.
        for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &sa, &m_old[i]);
    }
    ~CInterruptGuard() {
        for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &m_old[i], nullptr);
        g_pRunning.store(nullptr);
    }
    CInterruptGuard(const CInterruptGuard&) = delete;
    CInterruptGuard& operator=(const CInterruptGuard&) = delete;

private:
    static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_old[3]{};
};

// "1 folder", "3 folders".
std::string Count(long long n, const std::string& strWord) {
    // Any count other than 1, zero included, takes the plural, e.g. "0 rows".
    return std::to_string(n) + " " + strWord + (n == 1 ? "" : "s");
}

std::string Rate(double dCount, double dSeconds) {
    char buf[32];
    // A zero or negative elapsed time gives "0" instead of a division; otherwise the rate is
    // rounded to a whole number, e.g. 250 rows in 0.4 s give "625".
    std::snprintf(buf, sizeof buf, "%.0f", dSeconds > 0 ? dCount / dSeconds : 0.0);
    return buf;
}

}  // namespace

std::string MachineTimeZone() {
    // A leading ':' in TZ is dropped, so ":Etc/UTC" gives "Etc/UTC"; an empty TZ counts as unset.
    if (const char* psz = std::getenv("TZ"); psz && *psz)
        return psz[0] == ':' ? std::string(psz + 1) : std::string(psz);
    if (std::optional<std::string> text = platform::ReadFileBounded("/etc/timezone", 256)) {
        std::string strZone = platform::Trim(*text);
        if (!strZone.empty()) return strZone;
    }
    std::error_code ec;
    // The zone is the part of the link target after "zoneinfo/" (9 characters), e.g.
    // "/usr/share/zoneinfo/Etc/UTC" gives "Etc/UTC". A plain file, or a target without
    // "zoneinfo/", falls back to UTC.
    const std::string strLink = std::filesystem::read_symlink("/etc/localtime", ec).string();
    const std::size_t p = strLink.find("zoneinfo/");
    if (!ec && p != std::string::npos) return strLink.substr(p + 9);
    return "UTC";
}

int RunExport(const stCLIOPTIONS& o, std::ostream& err) {
    if (!CheckDataFolder(o.strData, err)) return 1;
    std::unique_ptr<exporter::IExportTarget> target;
    // rfind at position 0 tests only for the prefix.
    if (o.strTo.rfind("dir:", 0) == 0)
        target = std::make_unique<exporter::CDirTarget>(o.strTo.substr(4));
    else
        target = std::make_unique<exporter::CPgTarget>(o.strTo);

    exporter::stEXPORTOPTIONS options;
    options.strData = o.strData;
    options.strSite = o.strSite;
    options.strTimeZone = o.strTimeZone.empty() ? MachineTimeZone() : o.strTimeZone;
    options.now = o.now ? *o.now : platform::CClock::Now();
    options.bDryRun = o.bDryRun;
    exporter::CExporter exporter(options, *target);

    std::ostringstream report;
    exporter::stEXPORTRESULT result;
    {
        CInterruptGuard guard(exporter);
        result = exporter.Run(report, [&err](const exporter::stEXPORTPROGRESS& p) {
            err << "lumetra-cli: export: " << p.strFolder << (p.bFolderDone ? " done" : "") << " (" << p.nFolder << "/"
                << p.nFolderCount << " folders), " << p.nFiles << " files, " << p.nRows << " rows, "
                << Rate(static_cast<double>(p.nFiles), p.dSeconds) << " files/s, "
                << Rate(static_cast<double>(p.nRows), p.dSeconds) << " rows/s" << std::endl;
        });
    }
    if (result.load.HasWarnings())
        err << "lumetra-cli: warning: " << Printable(logdata::LoadWarningText(result.load)) << "\n";
    // Folders that are still in the export but gone from the data folder are only reported; the
    // run still counts as done.
    if (result.nKept > 0)
        err << "lumetra-cli: warning: " << result.nKept << " logger folder" << (result.nKept == 1 ? " is" : "s are")
            << " in the export but no longer in the data folder; " << (result.nKept == 1 ? "its" : "their")
            << " rows are kept (first: " << result.strKept << ")\n";
    switch (result.eStatus) {
        case exporter::ExportStatus::Interrupted:
            err << "lumetra-cli: export interrupted: " << result.strReason
                << " was rolled back; the folders before it are exported (" << Count(result.nFolders, "folder") << ", "
                << Count(result.nRows, "row") << ")\n";
            return 1;
        case exporter::ExportStatus::Failed:
            err << "lumetra-cli: export failed: " << Printable(result.strReason) << "\n";
            return 1;
        case exporter::ExportStatus::Done:
            break;
    }
    std::string strText = report.str();
    // A dry run reports what would be sent. A real run with no folders says there was nothing new;
    // otherwise the counts are printed.
    if (o.bDryRun)
        strText += "dry run: " + Count(result.nFolders, "folder") + ", " + Count(result.nFiles, "file") + ", " +
                   Count(result.nRows, "row") + " would be sent; nothing was written\n";
    else if (result.nFolders == 0)
        strText += "nothing to export: every log file was exported before\n";
    else
        strText += "exported " + Count(result.nFolders, "folder") + ": " +
                   Count(result.nFiles, "new, changed or removed file") + ", " + Count(result.nDays, "day") + ", " +
                   Count(result.nRows, "row") + "\n";
    std::string strError;
    // Standard output is written last, and a failed write turns a finished export into status 1.
    if (!WriteOutput("-", strText, strError)) {
        err << "lumetra-cli: " << strError << "\n";
        return 1;
    }
    return 0;
}

}  // namespace cli
