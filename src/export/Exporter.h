#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>

#include "export/ExportTarget.h"
#include "logdata/LoadResult.h"
#include "platform/Clock.h"

namespace exporter {

struct stEXPORTOPTIONS {
    std::string strData;  // the data folder
    std::string strSite;
    std::string strTimeZone;  // the site's time zone, for the sites table
    platform::LocalTime now;  // slots after it do not count yet, as in a graph
    bool bDryRun = false;     // tell what would be sent, send nothing
};

enum class ExportStatus { Done, Interrupted, Failed };

// How an export ended, what it sent and what it left out.
struct stEXPORTRESULT {
    ExportStatus eStatus = ExportStatus::Done;
    std::string strReason;       // Failed: why; Interrupted: the folder rolled back
    int nFolders = 0;            // folders whose rows were replaced (or would be, in a dry run)
    long long nFiles = 0;        // new, changed and removed files
    long long nRows = 0;         // rows sent
    long long nDays = 0;         // days replaced
    logdata::stLOADRESULT load;  // unreadable files and folders, damaged rows
    std::string strKept;         // logger folders the ledger knows but the data folder no longer has (first)
    int nKept = 0;
};

// Where an export is: after every folder and about once a second while one is read or sent.
struct stEXPORTPROGRESS {
    std::string strFolder;
    int nFolder = 0, nFolderCount = 0;
    long long nFiles = 0, nRows = 0;
    double dSeconds = 0;
    bool bFolderDone = false;
};

// Sends the readings of a data folder's logger folders to a target, folder by folder, each whole or not
// at all; only folders with new, changed or removed files (or slots that now count) are sent.
class CExporter {
public:
    CExporter(stEXPORTOPTIONS options, IExportTarget& target);

    // Runs the export. A dry run writes its report, one line per folder, to out.
    stEXPORTRESULT Run(std::ostream& out, const std::function<void(const stEXPORTPROGRESS&)>& progress);
    // Stops the export at the next check and rolls the current folder back. Async-signal-safe.
    void Interrupt() noexcept;

private:
    bool Continue() const { return !m_bInterrupted.load(); }

    stEXPORTOPTIONS m_options;
    IExportTarget& m_target;
    std::atomic<bool> m_bInterrupted{false};
};

}  // namespace exporter
