/*
 * Sends each logger folder's readings to the target in turn. Run first opens the target, creating
 * tables or folders only outside a dry run. It then reads the whole ledger, groups it by folder,
 * and walks the folder numbers that exist on disk or in the ledger. For each folder, a
 * CLogInventory lists the files and PlanFolder picks the changed days. CFolderReadings reads those
 * days into rows, which are sorted and handed to Apply, or written as one report line in a dry
 * run. Interrupt raises an atomic flag that is checked between folders and days, and passes the
 * request on to the target.
 */
#include "export/Exporter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <ostream>

#include "export/FolderReadings.h"
#include "export/LogInventory.h"
#include "logdata/DataFolder.h"
#include "logdata/LogNames.h"

namespace exporter {

CExporter::CExporter(stEXPORTOPTIONS options, IExportTarget& target)
    : m_options(std::move(options)), m_target(target) {}

// The flag is raised before the target is told. When the target's step returns Interrupted, the
// loop's next Continue check also stops.
void CExporter::Interrupt() noexcept {
    m_bInterrupted.store(true);
    m_target.Interrupt();
}

stEXPORTRESULT CExporter::Run(std::ostream& out, const std::function<void(const stEXPORTPROGRESS&)>& progress) {
    stEXPORTRESULT result;
    // Returns a copy of the result with only status and reason changed, so the folders, rows and
    // kept counts already totalled stay in what the caller sees.
    auto fail = [&](ExportStatus eStatus, std::string strWhy) {
        result.eStatus = eStatus;
        result.strReason = std::move(strWhy);
        return result;
    };
    const auto start = std::chrono::steady_clock::now();
    // bWrite is the negation of bDryRun, so a dry run never creates anything at the target. An
    // Interrupted target result maps to ExportStatus::Interrupted; any other failure maps to
    // Failed.
    stTARGETRESULT r = m_target.Open(m_options.strSite, m_options.strTimeZone, !m_options.bDryRun);
    if (!r)
        return fail(r.eStatus == TargetStatus::Interrupted ? ExportStatus::Interrupted : ExportStatus::Failed,
                    r.strReason);
    std::vector<stLEDGERENTRY> ledger;
    r = m_target.ReadLedger(ledger);
    if (!r)
        return fail(r.eStatus == TargetStatus::Interrupted ? ExportStatus::Interrupted : ExportStatus::Failed,
                    r.strReason);
    // The entries are moved, so the ledger vector is left holding moved-from entries. Each
    // folder's entries are reachable by name below.
    std::map<std::string, std::vector<stLEDGERENTRY>> byFolder;
    for (stLEDGERENTRY& e : ledger) byFolder[e.strFolder].push_back(std::move(e));

    const std::string strBase = m_options.strData;
    std::vector<int> arrNumbers;
    // A number counts when its folder exists or the ledger knows it. Without the ledger check, a
    // vanished folder would never reach the kept case below.
    for (int n = 1; n <= 99; ++n)
        if (logdata::LoggerFolderExists(logdata::LoggerFolderPath(strBase, n)) ||
            byFolder.count(logdata::LoggerFolderName(n)))
            arrNumbers.push_back(n);

    stEXPORTPROGRESS state;
    state.nFolderCount = static_cast<int>(arrNumbers.size());
    auto lastReport = std::chrono::steady_clock::now();
    // Reports that are not final are dropped until a second has passed since the last one sent;
    // for example, a call 0.4 s after a report does nothing. A finished folder (bDone) is always
    // reported.
    auto report = [&](bool bDone) {
        const auto now = std::chrono::steady_clock::now();
        if (!bDone && now - lastReport < std::chrono::seconds(1)) return;
        lastReport = now;
        state.dSeconds = std::chrono::duration<double>(now - start).count();
        state.bFolderDone = bDone;
        if (progress) progress(state);
    };
    // Passed to the reader, which calls it between days and during reads. It yields throttled
    // progress and turns false once Interrupt has run.
    auto keepGoing = [&] {
        report(false);
        return Continue();
    };

    for (int nNumber : arrNumbers) {
        ++state.nFolder;
        const std::string strFolder = logdata::LoggerFolderName(nNumber);
        state.strFolder = strFolder;
        if (!Continue()) return fail(ExportStatus::Interrupted, strFolder);
        // operator[] inserts an empty list for a folder the ledger lacks, so old is empty there
        // rather than missing.
        const std::vector<stLEDGERENTRY>& old = byFolder[strFolder];
        CLogInventory inventory(strBase, nNumber);
        const int nError = inventory.Folder()->Error();
        // strKept keeps only the first kept folder; nKept counts them all. A missing folder with
        // no ledger entries goes on to the checks below.
        if (nError == ENOENT && !old.empty()) {
            // A logger folder that is gone keeps its rows: an export from the wrong data folder never
            // empties a site.
            if (result.nKept++ == 0) result.strKept = strFolder;
            continue;
        }
        // Any other error is recorded and the folder is skipped while the export goes on. Its rows
        // at the target are left as they are.
        if (nError != 0 && nError != ENOENT) {
            result.load.AddUnreadable(inventory.Folder()->Folder(), std::strerror(nError));
            continue;
        }
        // A folder with no detected model but ledger entries is still planned, so files that have
        // gone can be removed.
        if (inventory.Model() == logdata::DevModel::None && old.empty()) continue;
        const stFOLDERPLAN plan = PlanFolder(old, inventory, m_options.now);
        if (plan.Empty()) continue;

        std::vector<stTIDYROW> rows;
        CFolderReadings reader(strBase, nNumber, inventory, m_options.now);
        logdata::stLOADRESULT load;
        // A false return without a Failed status means keepGoing returned false, which is read as
        // an interrupt.
        if (!reader.Read(plan.days, rows, keepGoing, load)) {
            if (load.eStatus == logdata::LoadStatus::Failed) return fail(ExportStatus::Failed, load.strReason);
            return fail(ExportStatus::Interrupted, strFolder);
        }
        // The load keeps one path and reason, so AddUnreadable is repeated once per counted file
        // to carry the count over.
        if (load.nUnreadable > 0)
            for (int i = 0; i < load.nUnreadable; ++i)
                result.load.AddUnreadable(load.strUnreadablePath, load.strUnreadableReason);
        result.load.AddSkipped(load.strSkippedPath, load.nSkippedLine, load.nSkippedRows);
        // The reader appends pass by pass and day by day, so the rows are not in RowLess order
        // until this sort, which stFOLDERCHANGE requires.
        std::sort(rows.begin(), rows.end(), RowLess);

        // change holds pointers to sources and rows, so both locals must live until Apply returns.
        const std::vector<std::string> sources = inventory.EntryNames();
        stFOLDERCHANGE change;
        change.strFolder = strFolder;
        change.nMeter = nNumber;
        change.strModel = logdata::DevModelName(inventory.Model());
        change.plan = plan;
        change.pSource = &sources;
        change.pRows = &rows;
        change.ledger = LedgerAfter(old, inventory, plan, rows, m_options.now);

        // For example, 2 new, 1 changed and 0 removed files gives 3.
        const long long nFiles =
            static_cast<long long>(plan.arrNew.size() + plan.arrChanged.size() + plan.arrRemoved.size());
        if (m_options.bDryRun) {
            // Example line: "MTR0007 (LX30-A): 1 new, 0 changed, 0 removed files; 2 days, 96
            // rows".
            out << strFolder << " (" << (change.strModel.empty() ? std::string("no logs") : change.strModel)
                << "): " << plan.arrNew.size() << " new, " << plan.arrChanged.size() << " changed, "
                << plan.arrRemoved.size() << " removed files; " << (plan.bFull ? "every row replaced, " : "")
                << plan.days.size() << " days, " << rows.size() << " rows\n";
        } else {
            r = m_target.Apply(change);
            // Checked before !r, because an interrupt is also false and must not be reported as a
            // failure.
            if (r.eStatus == TargetStatus::Interrupted) return fail(ExportStatus::Interrupted, strFolder);
            if (!r) return fail(ExportStatus::Failed, strFolder + ": " + r.strReason);
        }
        // Totals grow only after Apply succeeds or the dry-run line is written, so a failing
        // folder adds nothing.
        ++result.nFolders;
        result.nFiles += nFiles;
        result.nRows += static_cast<long long>(rows.size());
        result.nDays += static_cast<long long>(plan.days.size());
        state.nFiles = result.nFiles;
        state.nRows = result.nRows;
        report(true);
    }
    return result;
}

}  // namespace exporter
