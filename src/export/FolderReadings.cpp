/*
 * Turns a logger folder's day graphs into tidy rows. ReadPasses picks, for each data kind, the
 * unit and circuits one load must read. Read sorts the days and reads each one once per pass
 * through a fresh CLogFile, set up with the model, kind, mask, now and the shared folder. Every
 * slot the day block holds becomes one row. fnContinue is asked before each day and through the
 * loader's progress callback. Damage and unreadable counts come from one chosen pass only.
 */
#include "export/FolderReadings.h"

#include <algorithm>

#include "logdata/DataFolder.h"
#include "logdata/LogFile.h"

namespace exporter {

// LX30-A gets at most one pass per kind: unit -1, mask 1, and only when bit 0 of the mask for
// selection word 1 is set. For LX50-A, each unit u owns bits 2u and 2u+1; for example, a mask of
// 0x000C gives one pass for unit 1 with wUnit 0x000C. Other models get no passes.
std::vector<stREADPASS> ReadPasses(logdata::DevModel eModel, const logdata::UnitTypes& unitTypes) {
    using logdata::DataKind;
    std::vector<stREADPASS> passes;
    for (DataKind eKind : {DataKind::Power, DataKind::Count, DataKind::Digital}) {
        if (eModel == logdata::DevModel::LX30A) {
            if (logdata::CalcLoadMask(1, eModel, eKind, unitTypes) & 1) passes.push_back({eKind, -1, 1});
        } else if (eModel == logdata::DevModel::LX50A) {
            const std::uint16_t wMask = logdata::CalcLoadMask(0xFFFF, eModel, eKind, unitTypes);
            for (int u = 0; u < 8; ++u) {
                const std::uint16_t wUnit = static_cast<std::uint16_t>(wMask & (3u << (2 * u)));
                if (wUnit != 0) passes.push_back({eKind, u, wUnit});
            }
        }
    }
    return passes;
}

CFolderReadings::CFolderReadings(std::string strBase, int nNumber, const CLogInventory& inventory,
                                 platform::LocalTime now)
    : m_strBase(std::move(strBase)), m_nNumber(nNumber), m_inventory(inventory), m_now(now) {}

bool CFolderReadings::Read(std::vector<DayNumber> days, std::vector<stTIDYROW>& rows,
                           const std::function<bool()>& fnContinue, logdata::stLOADRESULT& result) const {
    // days arrives by value, so sorting leaves the caller's list alone. Duplicates go so each day
    // is read once per pass; for example, {5,3,5} becomes {3,5}.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    const logdata::DevModel eModel = m_inventory.Model();
    const bool bLx30 = eModel == logdata::DevModel::LX30A;
    // Damaged rows and unreadable files are told by the pass that found the most of them: every pass
    // reads the same files, and a graph of one kind tells what that kind's read left out.
    logdata::stLOADRESULT worst;
    for (const stREADPASS& pass : ReadPasses(eModel, m_inventory.UnitTypes())) {
        logdata::CLogFile log;
        log.m_eModel = eModel;
        log.m_eDataKind = pass.eKind;
        log.m_wLoadMask = pass.wLoadMask;
        log.SetNow(m_now);
        log.SetFolder(m_inventory.Folder());
        logdata::stLOADRESULT passResult;
        log.SetResult(&passResult);
        bool bStopped = false;
        // Once fnContinue says false, bStopped latches. Every later callback then returns false
        // without asking again.
        log.SetProgress([&](int) {
            if (!bStopped && fnContinue && !fnContinue()) bStopped = true;
            return !bStopped;
        });
        // Rows store unit 0 for LX30-A, where the pass itself carries -1.
        const int nUnit = bLx30 ? 0 : pass.nUnit;
        for (DayNumber nDay : days) {
            if (fnContinue && !fnContinue()) return false;
            const std::chrono::year_month_day date = DateOf(nDay);
            log.ReadDay(m_strBase, m_nNumber, static_cast<int>(date.year()),
                        static_cast<int>(static_cast<unsigned>(date.month())),
                        static_cast<int>(static_cast<unsigned>(date.day())));
            // A stop during the day's read returns false with result unchanged, which the caller
            // treats as an interrupt.
            if (bStopped) return false;
            if (passResult.eStatus == logdata::LoadStatus::Failed) {
                result.Fail(passResult.strReason);
                return false;
            }
            // Circuit c of the pass's unit is bit 2*unit+c of the mask; unit 3, circuit 1 is bit
            // 7. An LX30-A pass has mask 1, so only c = 0 passes this test.
            for (int c = 0; c < 2; ++c) {
                if (!((pass.wLoadMask >> (2 * (bLx30 ? 0 : pass.nUnit) + c)) & 1)) continue;
                const logdata::DayBlock& block = log.m_day[bLx30 ? 0 : 2 * pass.nUnit + c];
                // An LX30-A steps by four quarters. For example, k = 8 gives minute 120 and a
                // 60-minute slot, whose source is taken from slot 11.
                for (int k = 0; k < logdata::DAY_SLOTS; k += bLx30 ? 4 : 1) {
                    if (!block.bHas96[k]) continue;
                    stTIDYROW& row = rows.emplace_back();
                    row.nDay = nDay;
                    row.nMinute = static_cast<std::int16_t>(15 * k);
                    row.nSlotMin = static_cast<std::int16_t>(bLx30 ? 60 : 15);
                    row.nUnit = static_cast<std::int8_t>(nUnit);
                    row.nCircuit = static_cast<std::int8_t>(c + 1);
                    row.eKind = pass.eKind;
                    // An hour of an LX30-A is closed by the reading of its last quarter.
                    row.nSource = log.SlotEntry(c, bLx30 ? k + 3 : k);
                    row.dValue = block.dVal96[k];
                }
            }
        }
        // Strictly more skipped rows wins, with ties broken by unreadable files. On a full tie the
        // earlier pass stays.
        if (passResult.nSkippedRows > worst.nSkippedRows ||
            (passResult.nSkippedRows == worst.nSkippedRows && passResult.nUnreadable > worst.nUnreadable))
            worst = passResult;
    }
    // Repeated once per counted file because the result keeps a single path and reason.
    if (worst.nUnreadable > 0) {
        for (int i = 0; i < worst.nUnreadable; ++i)
            result.AddUnreadable(worst.strUnreadablePath, worst.strUnreadableReason);
    }
    result.AddSkipped(worst.strSkippedPath, worst.nSkippedLine, worst.nSkippedRows);
    return true;
}

}  // namespace exporter
