#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "logdata/DataFolder.h"
#include "logdata/GraphCond.h"
#include "logdata/LoadResult.h"
#include "logdata/LoggerFolder.h"
#include "logdata/PeakDemand.h"
#include "logdata/Progress.h"
#include "platform/Clock.h"

namespace logdata {

class CFolderSummary;
class CLogFile;
class CReadAhead;

// What a load needs of the program's settings.
struct stLOADSETTINGS {
    std::string strDataPath;     // the data folder of the settings
    std::string strStartDir;     // the working directory at start-up (used when the data folder is missing)
    double dCO2Rate = 0.41;      // kg-CO2 per kWh
    platform::LocalTime now;     // "today" and the end of the readings that count
    DevModelTable byDevModel{};  // models of the numbers whose folder cannot be examined
    // Threads that read and parse log files, the calling thread among them; 0 the processor's
    // threads, at most 4. Results, progress and Cancel are the same for every count.
    int nThreads = 0;
    // The folder of the summary caches (SummaryCacheRoot()) that month and year loads take past days
    // from and keep them in; empty: every day is read from its files.
    std::string strCacheDir;
    // A day made from a file changed less than this long ago is not kept: within the resolution of
    // file times (two seconds on FAT) a change right after the read might not show.
    int nCacheSettleMs = 3000;
};

// One line of a line graph: one circuit of one number.
struct stGRAPHLINE {
    std::string strLabel;  // "%02d-%d-%d": number, unit, circuit (07-0-1)
    std::array<double, DAY_SLOTS> dValue{};
    std::array<std::uint8_t, DAY_SLOTS> bHas{};
};

// The loaded data of one condition.
struct stCONDDATA {
    int nSlotCount = 0;  // 24/48/96 a day, days of the month, 12 a year
    DataKind nDataKind = DataKind::Power;
    std::array<double, DAY_SLOTS> dSlotSum{};        // per slot: sum over the condition's numbers
    std::array<std::uint8_t, DAY_SLOTS> bSlotHas{};  // per slot: 1 when a number had data in it
    double dTotal = 0;   // the period total, rounded through "%.2f" ("%.3f" for digital values)
    double dCO2 = 0;     // t-CO2: rounded total x rate / 1000
    int nLineCount = 0;  // lines of a line graph, 0..20
    std::array<stGRAPHLINE, MAX_LINES> lines;
    // Electric power: the quarter-hour energy of the period's days, summed over the numbers.
    stQUARTERSERIES quarters;
};

// Progress units of one condition: a day 1; a month its days (today's day in the current month);
// a year 12 (the current month number in the current year). Every selected or unselected number
// is worth one unit, so the progress range of a load is 100 x the units of its conditions.
int ProgressUnits(const stGRAPHCOND& cond, TermType eTermType, const platform::LocalTime& now);
// 100 x the units of the conditions whose bits are set in the mask (bit 0 condition 1).
int ProgressRange(const stGRAPHCOND* pCond, int nCondCount, unsigned nMask, TermType eTermType,
                  const platform::LocalTime& now);

// Rounds a total as the program shows it: printed with "%.2f" ("%.3f" for digital values) and
// read back.
double RoundTotal(double dTotal, DataKind eDataKind);

// Loads conditions into slot sums, lines, a rounded total and a CO2 amount. No user interface:
// progress and cancel go through the callback. Never throws to its caller.
class CGraphLoader {
public:
    explicit CGraphLoader(stLOADSETTINGS settings);
    ~CGraphLoader();

    // Loads the conditions whose bits are set (bit 0 condition 1, bit 1 condition 2) of the
    // nCondCount (1 or 2) records. Clears the lines of both conditions first. False (nothing
    // loaded) for a code that is no period kind. A cancelled load
    // returns true with Cancelled() set; its results are partial and not to be shown.
    bool LoadGraphData(TermType eTermType, const stGRAPHCOND* pCond, int nCondCount, unsigned nMask,
                       const ProgressFn& progress);
    bool Cancelled() const { return m_result.eStatus == LoadStatus::Cancelled; }
    // How the last load ended and what it left out. A failure (out of memory, an input/output
    // error, a data folder that cannot be listed) is never reported as a cancel; its results are
    // not to be shown either.
    const stLOADRESULT& Result() const { return m_result; }

    const stCONDDATA& Data(int nIndex) const { return m_data[nIndex == 1 ? 1 : 0]; }
    stCONDDATA& Data(int nIndex) { return m_data[nIndex == 1 ? 1 : 0]; }

    // The steps of a load, usable on their own.
    void LoadCondition(int nIndex, const stGRAPHCOND& cond);
    void AddTotals(int nIndex, const stGRAPHCOND& cond, const CLogFile& file);
    void AddLines(int nIndex, const stGRAPHCOND& cond, const CLogFile& file, int nNumber);

    // The period kind and progress of the load in progress (LoadCondition uses them).
    void SetTermType(TermType eTermType) { m_eTermType = eTermType; }
    void SetProgress(ProgressFn progress) { m_progress.Reset(std::move(progress)); }

private:
    std::shared_ptr<const CLoggerFolder> Folder(int nNumber);
    // The summary of a number's logger folder, made when first asked for; nullptr without a cache.
    CFolderSummary* Summary(int nNumber);
    // Writes the summaries still held and lets them go.
    void WriteSummaries();
    bool Failed() const { return m_result.eStatus == LoadStatus::Failed; }
    void DoneWithNumber(int nNumber);

    stLOADSETTINGS m_settings;
    CReadAhead* m_pAhead = nullptr;  // the workers of the load in progress
    TermType m_eTermType = TermType::Day;
    CProgressStepper m_progress;
    stLOADRESULT m_result;
    int m_nLinesAdded = 0;  // lines added in this load, both conditions
    std::string m_strBase;
    std::array<stCONDDATA, 2> m_data;
    std::map<std::string, std::shared_ptr<const CLoggerFolder>> m_folders;  // listed once per load
    std::map<std::string, UnitTypes> m_unitTypes;                           // told once per load
    std::array<int, METER_COUNT> m_nFolderUses{};  // conditions of the load still to read each number
    std::string m_strResolvedBase;                 // the data folder with links resolved, when summaries are kept
    std::map<std::string, std::unique_ptr<CFolderSummary>> m_summaries;  // by logger folder, like m_folders
};

}  // namespace logdata
