/*
 * Loads up to two graph conditions by reading, for each of the 100 meter numbers a condition
 * selects, the log files of its day, month or year into slot sums, a total, a CO2 amount, optional
 * lines and quarter-hour series. LoadGraphData resets all load state, counts how many conditions
 * select each number, and resolves the data folder. It then runs LoadCondition for each condition
 * whose mask bit is set, with worker threads that live only for the load. Folder listings, unit
 * types and month or year summary caches are held per logger folder. DoneWithNumber drops them,
 * writing the cache, once the last condition that selects the number has read it; the caches still
 * held are written at the end, even after a cancel or a failure.
 */
#include "logdata/GraphLoader.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "logdata/FolderSummary.h"
#include "logdata/LogFile.h"
#include "logdata/ReadAhead.h"
#include "platform/TextHelpers.h"

namespace logdata {

// In the current month only the days up to today count, so June with today June 12 gives 12 units,
// and a past February 2024 gives 29; in the current year, today in July gives 7.
int ProgressUnits(const stGRAPHCOND& cond, TermType eTermType, const platform::LocalTime& now) {
    switch (eTermType) {
        case TermType::Day:
            return 1;
        case TermType::Month:
            if (cond.nYear == now.nYear && cond.nMonth == now.nMonth) return now.nDay;
            return platform::DaysInMonth(cond.nYear, cond.nMonth);
        case TermType::Year:
            return cond.nYear == now.nYear ? now.nMonth : 12;
    }
    return 0;
}

int ProgressRange(const stGRAPHCOND* pCond, int nCondCount, unsigned nMask, TermType eTermType,
                  const platform::LocalTime& now) {
    // Only the first two conditions are looked at. For example, two past month conditions of 30
    // and 31 days with mask 3 give 100 x 61 = 6100, because each of the 100 numbers steps its
    // condition's share once.
    int nUnits = 0;
    for (int i = 0; i < nCondCount && i < 2; ++i)
        if (nMask & (1u << i)) nUnits += ProgressUnits(pCond[i], eTermType, now);
    return 100 * nUnits;
}

double RoundTotal(double dTotal, DataKind eDataKind) {
    // Digital values keep three decimals and every other kind keeps two.
    return platform::RoundDecimals(dTotal, eDataKind == DataKind::Digital ? 3 : 2);
}

CGraphLoader::CGraphLoader(stLOADSETTINGS settings) : m_settings(std::move(settings)) {}

CGraphLoader::~CGraphLoader() = default;

// A folder is listed at most once per load and is looked up by its unresolved path until
// DoneWithNumber drops it.
std::shared_ptr<const CLoggerFolder> CGraphLoader::Folder(int nNumber) {
    const std::string strPath = LoggerFolderPath(m_strBase, nNumber);
    auto it = m_folders.find(strPath);
    if (it != m_folders.end()) return it->second;
    // A month or a year takes the listing from the summary cache while the folder is unchanged.
    CFolderSummary* pSummary = Summary(nNumber);
    auto folder = pSummary != nullptr ? pSummary->Folder() : std::make_shared<const CLoggerFolder>(strPath);
    if (pSummary != nullptr && pSummary->ListingFromCache()) ++m_result.nCachedListings;
    // A logger folder that exists but cannot be listed reads as one without files.
    if (folder->Error() != 0 && folder->Error() != ENOENT)
        m_result.AddUnreadable(strPath, std::strerror(folder->Error()));
    m_folders[strPath] = folder;
    return folder;
}

CFolderSummary* CGraphLoader::Summary(int nNumber) {
    // There is no cache for day loads, and none when LoadGraphData left the resolved base empty:
    // no cache folder set, or realpath failed.
    if (m_strResolvedBase.empty() || m_eTermType == TermType::Day) return nullptr;
    const std::string strPath = LoggerFolderPath(m_strBase, nNumber);
    auto it = m_summaries.find(strPath);
    if (it != m_summaries.end()) return it->second.get();
    const std::string strResolved = LoggerFolderPath(m_strResolvedBase, nNumber);
    // The cache file is named from the resolved path, so two paths to the same folder share it.
    // The map is keyed by the unresolved path, like m_folders.
    auto summary = std::make_unique<CFolderSummary>(SummaryCacheFile(m_settings.strCacheDir, strResolved), strPath,
                                                    strResolved, m_settings.nCacheSettleMs);
    return (m_summaries[strPath] = std::move(summary)).get();
}

void CGraphLoader::WriteSummaries() {
    // A summary that cannot be written is let go all the same; the cache only saves time.
    for (auto& [strPath, summary] : m_summaries) summary->Write();
    m_summaries.clear();
}

bool CGraphLoader::LoadGraphData(TermType eTermType, const stGRAPHCOND* pCond, int nCondCount, unsigned nMask,
                                 const ProgressFn& progress) {
    if (!TermTypeFromCode(Code(eTermType))) return false;
    m_eTermType = eTermType;
    m_progress.Reset(progress);
    m_nLinesAdded = 0;
    m_folders.clear();
    m_unitTypes.clear();
    // The data of both conditions is cleared, even of one whose mask bit is not set.
    for (stCONDDATA& data : m_data) {
        data.nLineCount = 0;
        for (stGRAPHLINE& line : data.lines) line = stGRAPHLINE();
    }
    m_result = stLOADRESULT();
    // A listing is kept until the last condition that selects its number has read it.
    m_nFolderUses.fill(0);
    // For example, a number selected by both conditions gets 2, so its listing and cache survive
    // the first condition.
    for (int i = 0; i < nCondCount && i < 2; ++i)
        if (nMask & (1u << i))
            for (int n = 0; n < METER_COUNT; ++n)
                if (pCond[i].wSelect[static_cast<std::size_t>(n)] != 0) ++m_nFolderUses[static_cast<std::size_t>(n)];
    m_strBase = BaseFolder(m_settings.strDataPath, m_settings.strStartDir);
    std::string strReason;
    if (!CanReadDataFolder(m_strBase, strReason)) {
        m_result.Fail("cannot read the data folder " + m_strBase + ": " + strReason);
        // A data folder that cannot be read still returns true; the failure is told through
        // Result().
        return true;
    }
    // The cache is kept by the data folder's resolved path.
    m_strResolvedBase.clear();
    m_summaries.clear();
    if (!m_settings.strCacheDir.empty() && eTermType != TermType::Day) {
        // When realpath fails, m_strResolvedBase stays empty and every day is read from its files.
        if (char* pResolved = ::realpath(m_strBase.c_str(), nullptr)) {
            m_strResolvedBase = pResolved;
            std::free(pResolved);
        }
    }
    try {
        // The workers end with the load; the calling thread keeps the progress and the sums.
        CReadAhead ahead(m_settings.nThreads > 0 ? m_settings.nThreads : CReadAhead::DefaultThreads());
        m_pAhead = &ahead;
        struct stRESET {
            CReadAhead*& pAhead;
            ~stRESET() { pAhead = nullptr; }
        } reset{m_pAhead};
        // The loop stops at the first cancel or failure, so the second condition is not read after
        // one.
        for (int i = 0; i < nCondCount && i < 2 && !m_progress.Cancelled() && !Failed(); ++i)
            if (nMask & (1u << i)) LoadCondition(i, pCond[i]);
    } catch (const std::bad_alloc&) {
        m_result.Fail("out of memory");
    } catch (const std::exception& e) {
        m_result.Fail(e.what());
    }
    // A failure stays a failure even when a cancel came with it.
    if (!Failed() && m_progress.Cancelled()) m_result.eStatus = LoadStatus::Cancelled;
    // The days read in full are kept even when the load went no further.
    WriteSummaries();
    // Listings and use counts are released after the summaries are written, so nothing of this
    // load is held into the next one.
    m_folders.clear();
    m_unitTypes.clear();
    m_nFolderUses.fill(0);
    return true;
}

void CGraphLoader::DoneWithNumber(int nNumber) {
    int& nUses = m_nFolderUses[static_cast<std::size_t>(nNumber)];
    // Numbers that no condition selected have a count of 0 and return at once, since LoadCondition
    // calls this for every number.
    if (nUses <= 0 || --nUses > 0) return;
    const std::string strPath = LoggerFolderPath(m_strBase, nNumber);
    m_folders.erase(strPath);
    m_unitTypes.erase(strPath);
    if (auto it = m_summaries.find(strPath); it != m_summaries.end()) {
        it->second->Write();
        m_summaries.erase(it);
    }
}

void CGraphLoader::LoadCondition(int nIndex, const stGRAPHCOND& cond) {
    stCONDDATA& data = Data(nIndex);
    data.dSlotSum.fill(0);
    data.bSlotHas.fill(0);
    data.dTotal = 0;
    data.dCO2 = 0;
    data.nDataKind = cond.nDataKind;
    // SlotCount and nShare are taken before the numbers are read; each number, selected or not,
    // steps progress by nShare in all.
    data.nSlotCount = SlotCount(cond, m_eTermType);
    data.quarters = stQUARTERSERIES();
    data.quarters.bKept = cond.nDataKind == DataKind::Power;
    const int nShare = ProgressUnits(cond, m_eTermType, m_settings.now);

    for (int n = 0; n < METER_COUNT && !m_progress.Cancelled() && !Failed(); ++n) {
        const std::uint16_t wSelect = cond.wSelect[static_cast<std::size_t>(n)];
        std::uint16_t wMask = 0;
        DevModel eModel = DevModel::None;
        std::shared_ptr<const CLoggerFolder> folder;
        if (wSelect != 0) {
            // Only a selection of 1 whose folder exists is listed up front, for SelectionModel.
            // Otherwise the lambda lists the folder only if CalcLoadMask calls it, and unit types
            // are taken once per folder.
            if (wSelect == 1 && LoggerFolderExists(LoggerFolderPath(m_strBase, n))) folder = Folder(n);
            eModel = SelectionModel(wSelect, folder.get(), ModelOf(m_settings.byDevModel, n));
            wMask = CalcLoadMask(wSelect, eModel, cond.nDataKind, [&] {
                if (!folder) folder = Folder(n);
                auto it = m_unitTypes.find(folder->Folder());
                if (it == m_unitTypes.end()) it = m_unitTypes.emplace(folder->Folder(), GetUnitTypes(*folder)).first;
                return it->second;
            });
        }
        if (wMask == 0) {
            // A number with an empty load mask still steps its full share, so progress reaches its
            // range.
            m_progress.Step(nShare);
            DoneWithNumber(n);
            continue;
        }
        if (!folder) folder = Folder(n);
        auto file = std::make_unique<CLogFile>();
        file->m_eModel = eModel;
        file->m_eDataKind = cond.nDataKind;
        file->m_wLoadMask = wMask;
        file->SetNow(m_settings.now);
        file->SetFolder(folder);
        // The file stops reading when this returns false: after a failure, or when the stepper
        // answers false.
        file->SetProgress([this](int nSteps) { return !Failed() && m_progress.Step(nSteps); });
        file->SetResult(&m_result);
        file->SetReadAhead(m_pAhead);
        file->SetSummary(Summary(n));
        // In month and year loads of electric power, each day's quarter hours reach the series
        // through this callback as the file reads them; day loads add them after the read instead.
        if (data.quarters.bKept && m_eTermType != TermType::Day)
            file->SetDayQuarters([&data, eModel](const stDAYQUARTERS& quarters) {
                data.quarters.Add(quarters);
                if (eModel == DevModel::LX30A && quarters.Any()) data.quarters.bHourly = true;
            });
        switch (m_eTermType) {
            case TermType::Day:
                file->ReadDay(m_strBase, n, cond.nYear, cond.nMonth, cond.nDay);
                break;
            case TermType::Month:
                file->ReadMonth(m_strBase, n, cond.nYear, cond.nMonth, m_eTermType);
                break;
            case TermType::Year:
                file->ReadYear(m_strBase, n, cond.nYear, m_eTermType);
                break;
        }
        // After a failure or a cancel the partial file is not added, and a cancel seen by the file
        // is passed on to the stepper.
        if (Failed()) return;
        if (m_progress.Cancelled() || file->Cancelled()) {
            m_progress.Cancel();
            return;
        }
        if (cond.nGraphType == GraphType::Line) AddLines(nIndex, cond, *file, n);
        if (data.quarters.bKept && m_eTermType == TermType::Day) {
            // The date is packed as YYYYMMDD: 2024, 6, 9 gives 20240609.
            data.quarters.Add(cond.nYear * 10000 + cond.nMonth * 100 + cond.nDay, file->m_dayTotal.dVal96,
                              file->m_dayTotal.bHas96);
            if (eModel == DevModel::LX30A && file->m_dayTotal.bAny) data.quarters.bHourly = true;
        }
        AddTotals(nIndex, cond, *file);
        // Month and year loads step through the file's callback, while day loads step once here
        // per number read.
        if (m_eTermType == TermType::Day) m_progress.Step(1);
        DoneWithNumber(n);
    }
    if (m_progress.Cancelled() || Failed()) return;
    // The total is rounded once, after all numbers, and CO2 comes from the rounded value: 1234.567
    // kWh becomes 1234.57, and x 0.41 / 1000 gives 0.5061737.
    data.dTotal = RoundTotal(data.dTotal, cond.nDataKind);
    data.dCO2 = data.dTotal * m_settings.dCO2Rate / 1000.0;
}

namespace {

// The block of a period that the graph shows: values, flags and slot count.
struct stSOURCE {
    const double* pdVal = nullptr;
    const std::uint8_t* pbHas = nullptr;
    int nCount = 0;
};

stSOURCE DaySource(const DayBlock& b, IntervalKind eInterval) {
    // An interval kind that is neither Min30 nor Min15 takes the hourly block of 24 slots.
    if (eInterval == IntervalKind::Min30) return {b.dVal48, b.bHas48, 48};
    if (eInterval == IntervalKind::Min15) return {b.dVal96, b.bHas96, 96};
    return {b.dVal24, b.bHas24, 24};
}

stSOURCE PeriodSource(const CLogFile& f, int nCircuit, TermType eTermType, const stGRAPHCOND& cond) {
    // nCircuit below 0 selects the file's total block, and 0..15 select one circuit. A month is
    // capped at 31 slots.
    if (eTermType == TermType::Day)
        return DaySource(nCircuit < 0 ? f.m_dayTotal : f.m_day[nCircuit], cond.nIntervalKind);
    if (eTermType == TermType::Month) {
        const MonthBlock& b = nCircuit < 0 ? f.m_monthTotal : f.m_month[nCircuit];
        return {b.dVal, b.bHas, std::min(platform::DaysInMonth(cond.nYear, cond.nMonth), 31)};
    }
    const YearBlock& b = nCircuit < 0 ? f.m_yearTotal : f.m_year[nCircuit];
    return {b.dVal, b.bHas, 12};
}

}  // namespace

void CGraphLoader::AddTotals(int nIndex, const stGRAPHCOND& cond, const CLogFile& file) {
    stCONDDATA& data = Data(nIndex);
    stSOURCE src = PeriodSource(file, -1, m_eTermType, cond);
    // Flags are only set, never cleared, so a slot shows data when any number had data in it;
    // values beyond DAY_SLOTS are not read.
    for (int k = 0; k < src.nCount && k < DAY_SLOTS; ++k) {
        data.dSlotSum[static_cast<std::size_t>(k)] += src.pdVal[k];
        data.dTotal += src.pdVal[k];
        if (src.pbHas[k]) data.bSlotHas[static_cast<std::size_t>(k)] = 1;
    }
}

void CGraphLoader::AddLines(int nIndex, const stGRAPHCOND& cond, const CLogFile& file, int nNumber) {
    stCONDDATA& data = Data(nIndex);
    // The load-wide count stops new numbers once 20 lines were added over both conditions, and the
    // loop below stops at 20 lines of this condition.
    if (m_nLinesAdded >= MAX_LINES) return;
    // An LX30-A has one circuit at bit 0, and an LX50-A has 16 circuit bits.
    const int nCircuits = file.m_eModel == DevModel::LX30A ? 1 : 16;
    for (int j = 0; j < nCircuits && data.nLineCount < MAX_LINES; ++j) {
        if (!((file.m_wLoadMask >> j) & 1)) continue;
        stGRAPHLINE& line = data.lines[static_cast<std::size_t>(data.nLineCount)];
        char buf[32];
        // The unit is j / 2 and the circuit is j % 2 + 1, so bit 5 of number 7 gives "07-2-2".
        std::snprintf(buf, sizeof buf, "%02d-%d-%d", nNumber, j / 2, j % 2 + 1);
        line.strLabel = buf;
        line.dValue.fill(0);
        line.bHas.fill(0);
        stSOURCE src = PeriodSource(file, j, m_eTermType, cond);
        // Slots past the period's count stay zero because the arrays were cleared just above.
        for (int k = 0; k < src.nCount && k < DAY_SLOTS; ++k) {
            line.dValue[static_cast<std::size_t>(k)] = src.pdVal[k];
            line.bHas[static_cast<std::size_t>(k)] = src.pbHas[k];
        }
        ++data.nLineCount;
        ++m_nLinesAdded;
    }
}

}  // namespace logdata
