#pragma once
#include <atomic>
#include <string>

#include "export/ExportTarget.h"

namespace exporter {

// An export into partitioned CSV files below a folder (see PartFiles.h). Every file is written whole
// under a temporary name and renamed into place; the meter's ledger is written after its parts, so an
// export stopped on the way leaves whole files and a ledger that makes the next export write them again.
// One export of a site at a time: it holds a lock on OUT/site=NAME/_lock while it writes.
class CDirTarget : public IExportTarget {
public:
    explicit CDirTarget(std::string strOut);
    ~CDirTarget() override;
    CDirTarget(const CDirTarget&) = delete;
    CDirTarget& operator=(const CDirTarget&) = delete;
    stTARGETRESULT Open(const std::string& strSite, const std::string& strTimeZone, bool bWrite) override;
    stTARGETRESULT ReadLedger(std::vector<stLEDGERENTRY>& entries) override;
    stTARGETRESULT Apply(const stFOLDERCHANGE& change) override;
    void Interrupt() noexcept override { m_bInterrupted.store(true); }

private:
    std::string m_strOut;
    std::string m_strSite;
    std::atomic<bool> m_bInterrupted{false};
    int m_nLockFd = -1;
};

}  // namespace exporter
