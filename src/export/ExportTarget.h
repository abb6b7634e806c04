#pragma once
#include <string>
#include <vector>

#include "export/ExportPlan.h"
#include "export/TidyReading.h"

namespace exporter {

// How a target call ended: done, or failed with the reason for the user; Interrupted when a cancel
// stopped it (what it was doing is undone).
enum class TargetStatus { Done, Failed, Interrupted };
struct stTARGETRESULT {
    TargetStatus eStatus = TargetStatus::Done;
    std::string strReason;
    explicit operator bool() const { return eStatus == TargetStatus::Done; }
    static stTARGETRESULT Fail(std::string strWhy) { return {TargetStatus::Failed, std::move(strWhy)}; }
};

// The rows of one logger folder that replace what a target holds of it: every row of the meter when
// bFull, else the rows of the plan's days; and the folder's ledger after it.
struct stFOLDERCHANGE {
    std::string strFolder;  // "MTR0007"
    int nMeter = 0;
    std::string strModel;  // "LX30-A", "LX50-A"
    stFOLDERPLAN plan;
    const std::vector<std::string>* pSource = nullptr;  // file names by folder entry
    const std::vector<stTIDYROW>* pRows = nullptr;      // sorted by RowLess
    std::vector<stLEDGERENTRY> ledger;
};

// Where an export goes. A folder's change is taken whole or not at all.
class IExportTarget {
public:
    virtual ~IExportTarget() = default;
    // Reaches the target and refuses one of another shape; with bWrite (not a dry run) makes its tables
    // or folders when it has none.
    virtual stTARGETRESULT Open(const std::string& strSite, const std::string& strTimeZone, bool bWrite) = 0;
    // Everything the ledger holds of the site, every folder.
    virtual stTARGETRESULT ReadLedger(std::vector<stLEDGERENTRY>& entries) = 0;
    // Replaces the folder's rows and ledger in one step.
    virtual stTARGETRESULT Apply(const stFOLDERCHANGE& change) = 0;
    // Asks the step in progress to stop and undo itself. Called from a signal handler: async-signal-safe.
    virtual void Interrupt() noexcept = 0;
};

}  // namespace exporter
