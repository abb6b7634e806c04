#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "logdata/CsvFile.h"
#include "logdata/FolderSummary.h"
#include "logdata/GraphCond.h"
#include "logdata/LoadResult.h"
#include "logdata/LoggerFolder.h"
#include "logdata/PeakDemand.h"
#include "logdata/Progress.h"
#include "platform/Clock.h"

namespace logdata {

class CReadAhead;

// Slot values of one day: quarter hours (slot k ends at 00:15 + 15k minutes), half hours, hours.
struct DayBlock {
    std::uint8_t bHas96[96];
    std::uint8_t bHas48[48];
    std::uint8_t bHas24[24];
    std::uint8_t bAny;
    double dVal96[96];
    double dVal48[48];
    double dVal24[24];
    double dTotal;
};

// One slot per day of a month (index = day - 1).
struct MonthBlock {
    std::uint8_t bHas[31];
    std::uint8_t bAny;
    double dVal[31];
    double dTotal;
};

// One slot per month of a year (index = month - 1).
struct YearBlock {
    std::uint8_t bHas[12];
    std::uint8_t bAny;
    double dVal[12];
    double dTotal;
};

// One reading of a log file that the parser keeps: its wall-clock time, the circuit of the unit
// (0 circuit 1, 1 circuit 2) and its value; bNone for "-" or an empty field. nHundredths is the
// value in whole hundredths when the reader took it from plain digits with at most two decimals
// (dValue times 100, rounded, is then exactly that), else -1.
struct stREADING {
    std::int64_t nTime;  // YYYYMMDDhhmmss
    double dValue;
    std::uint8_t nCircuit;
    std::uint8_t bNone;
    std::int32_t nHundredths;
};

// Wall-clock time as the number YYYYMMDDhhmmss.
std::int64_t TimeKey(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond);
std::int64_t TimeKey(const platform::LocalTime& t);

// Reads a row time from field 0 and field 1 of a log line ("2024/05/01" and "00:15:00"): digits
// accumulate into year, month, day, hour, minute, second; '/', ' ' and ':' end the parts; other
// characters are ignored; missing parts are 2000-01-01 00:00:00. False when a part is out of range
// or the day does not exist in its month (such a row is skipped).
bool ParseRowTime(std::string_view strDate, std::string_view strTime, std::int64_t& nKey);

// Turns the CSV log files of one meter number into per-slot values of a day, a month or a year,
// in total and per circuit (index 2u circuit 1, 2u+1 circuit 2 of LX50-A unit u; 0 for the LX30-A).
// Each logger folder is listed once and each file parsed at most once per object.
class CLogFile {
public:
    CLogFile();
    virtual ~CLogFile();
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    DevModel m_eModel = DevModel::LX30A;
    DataKind m_eDataKind = DataKind::Power;
    std::uint16_t m_wLoadMask = 1;

    DayBlock m_dayTotal;
    DayBlock m_day[16];
    MonthBlock m_monthTotal;
    MonthBlock m_month[16];
    YearBlock m_yearTotal;
    YearBlock m_year[16];

    // The current time: decides "today" (current files) and which slots lie in the future.
    // Defaults to the program clock at construction.
    void SetNow(const platform::LocalTime& now);
    // Progress and cancel (may be empty). Stepped once per day of a month graph and once per month
    // of a year graph; called with 0 before each file kind of each unit.
    void SetProgress(ProgressFn progress) { m_progress.Reset(std::move(progress)); }
    // Uses a logger folder already listed (it must be the folder of the number read).
    void SetFolder(std::shared_ptr<const CLoggerFolder> folder) { m_folder = std::move(folder); }
    bool Cancelled() const { return m_progress.Cancelled(); }

    void ReadDay(const std::string& strBase, int nNumber, int nYear, int nMonth, int nDay);
    // eTopTermType is the period of the graph: a month graph steps the progress once per day, a
    // year graph once per month.
    void ReadMonth(const std::string& strBase, int nNumber, int nYear, int nMonth, TermType eTopTermType);
    void ReadYear(const std::string& strBase, int nNumber, int nYear, TermType eTopTermType);

    // The readings of one log file's lines for a unit (-1 LX30-A, 0..7 LX50-A), the data kind and
    // the load mask, in the order of the file. Public for the fuzz tests.
    // Rows of readings that are damaged (a time that cannot be read, a row cut short before the
    // wanted columns, a line longer than a line may be) are left out and counted in pStats.
    // nRowReadings: when every row that gave readings gave one per column, in the order of the
    // columns (whose circuits differ), the number of columns; else 0.
    struct stPARSESTATS {
        long long nSkipped = 0;
        std::size_t nFirstLine = 0;
        std::size_t nRowReadings = 0;
    };
    static void ParseReadings(CCsvFile& file, DevModel eModel, int nUnit, DataKind eDataKind, std::uint16_t wLoadMask,
                              std::vector<stREADING>& arrOut, stPARSESTATS* pStats = nullptr);

    // A logger writes a few kilobytes a day; a larger file is no log of it. It is left out as damaged
    // (unread), so that what one file costs in memory stays bounded whatever a card holds.
    static constexpr std::uint64_t MAX_FILE_BYTES = 16u << 20;

    // One log file read and parsed: its readings, its damaged rows, and whether it could be opened
    // and read to its end (strError says why not; a file over MAX_FILE_BYTES is not opened). Depends on nothing but its
    // arguments and the file, so any thread may parse a file for the reader.
    struct stPARSEDFILE {
        std::vector<stREADING> arrReading;
        stPARSESTATS stats;
        bool bOpened = false;
        bool bReadFailed = false;
        std::string strError;
        stFILESTAMP stamp;  // the file's status as it was opened
    };
    static stPARSEDFILE ParseFile(const std::string& strPath, DevModel eModel, int nUnit, DataKind eDataKind,
                                  std::uint16_t wLoadMask);

    // Worker threads that parse the files of a read ahead of it (may be nullptr: every file is
    // parsed when it is needed). The values read are the same either way.
    void SetReadAhead(CReadAhead* pAhead) { m_pAhead = pAhead; }

    // The folder entry (CLoggerFolder::Entries) of the file whose reading ends slot k (0..95) of circuit
    // nCircuit (0 circuit 1, 1 circuit 2) of the unit ReadDay read last; -1 when that reading was not
    // found. Exports name the file a slot's value came from by it.
    int SlotEntry(int nCircuit, int k) const;

    // Where the reader notes files it cannot read, damaged rows and input/output errors (may be
    // nullptr).
    void SetResult(stLOADRESULT* pResult) { m_pResult = pResult; }

    // The day sums kept for the folder read (may be nullptr: every day is read from its files). A
    // month or a year takes past days from it while their files are unchanged, except the last day
    // of the period, and keeps there the past days it reads; the sums, totals and what is reported
    // left out are the same either way.
    void SetSummary(CFolderSummary* pSummary) { m_pSummary = pSummary; }

    // Electric power of a month or a year: called with the quarter hours of each day once it is read
    // or taken from the summary (the energy of each quarter, summed over the circuits read), for
    // the peak demand and the time-of-use prices of the period (may be empty).
    using DayQuartersFn = std::function<void(const stDAYQUARTERS& quarters)>;
    void SetDayQuarters(DayQuartersFn dayQuarters) { m_dayQuarters = std::move(dayQuarters); }

private:
    struct ReadingSlot {
        std::uint8_t bFound;
        std::int32_t nEntry;  // the folder entry whose file gave the reading
        double dValue;
        std::int32_t nHundredths;  // as stREADING's
    };
    struct ReadingTable {
        std::uint32_t nResolved;
        ReadingSlot slot[96];
        ReadingSlot start;
    };

    const CLoggerFolder& Folder(const std::string& strBase, int nNumber);
    struct stCACHED;
    const stCACHED& Readings(int nEntry, int nUnit);
    void ApplyFile(int nEntry, int nUnit, bool bStart);
    void TakeStart(const std::vector<stREADING>& readings, std::size_t nFirst, std::size_t nStride, int c, int nEntry);
    void TakeSlots(const std::vector<stREADING>& readings, std::size_t nFirst, std::size_t nStride, int c, int nEntry);
    bool BothComplete() const;
    void ReadUnit(int nUnit, int nYear, int nMonth, int nDay);
    void ComputeSlots(int nUnit);
    static void StepValues(const ReadingTable& t, DataKind eKind, int nFirst, int s, int nCircuit, double (*val)[2],
                           bool (*has)[2], std::int32_t (*hundredths)[2]);
    void ReadDayInner(const std::string& strBase, int nNumber, int nYear, int nMonth, int nDay);
    void ReadMonthInner(const std::string& strBase, int nNumber, int nYear, int nMonth, TermType eTopTermType);
    int DaysToRead(int nYear, int nMonth) const;
    // A month or a year adds up day totals only: the slots of the days are left clear.
    void ClearDaysForTotals();
    // The files a day is made from, in the order its read consults them: the dated files of the day
    // and of the day before, of every unit read (today's current files aside).
    const std::vector<int>& DayFiles(int nYear, int nMonth, int nDay);
    stSUMMARYKEY SummaryKey() const { return stSUMMARYKEY{m_eModel, m_eDataKind, m_wLoadMask}; }
    // Looks up the days of a period in the summary (first day to last day of the period read).
    void FindSummaries(int nYear, int nMonthFrom, int nMonthTo, int nLastDay);
    // Takes a day's totals from the summary, with the damaged rows of the files it consulted.
    void ApplySummary(int nDayKey);
    // Keeps the totals of the day just read in the summary.
    void StoreSummary(int nYear, int nMonth, int nDay);
    // Notes a file's damaged rows or its failure to open, once per read.
    bool FirstNote(int nEntry);
    // Hands the files of the days from (nYear, nMonthFrom, nDayFrom) to (nYear, nMonthTo, nDayTo)
    // to the read-ahead, in the order the read will want them.
    void QueueFiles(const std::string& strBase, int nNumber, int nYear, int nMonthFrom, int nDayFrom, int nMonthTo,
                    int nDayTo);

    platform::LocalTime m_now;
    std::int64_t m_nNowKey = 0;
    CProgressStepper m_progress;
    stLOADRESULT* m_pResult = nullptr;
    CReadAhead* m_pAhead = nullptr;
    std::shared_ptr<const CLoggerFolder> m_folder;

    // The day being read.
    std::int64_t m_nSlotKey[96] = {};
    std::int64_t m_nStartKey = 0;
    bool m_bTotalsOnly = false;  // a month or a year: the day's totals without its slots
    // A month or a year of electric power: the quarter hours of the day being read.
    stDAYQUARTERS m_quarters;
    ReadingTable m_table[2];

    // Parsed files of the folder, by entry index, kept while they can still be needed.
    struct stCACHED {
        std::vector<stREADING> arrReading;
        bool bRead = false;  // opened and read to its end
        stFILESTAMP stamp;
        CLogFile::stPARSESTATS stats;
    };
    std::unordered_map<int, stCACHED> m_cache;
    std::unordered_map<int, std::int64_t> m_cacheDay;  // entry -> the day it was last used
    std::uint32_t m_nCacheKind = 0;                    // model, data kind and load mask the cache was parsed for

    // Files whose damaged rows or failure this read has noted (by entry).
    std::vector<std::uint8_t> m_bNoted;
    CFolderSummary* m_pSummary = nullptr;
    DayQuartersFn m_dayQuarters;
    std::int64_t m_nPeriodEnd = 0;    // YYYYMMDD: the last day of the period read
    std::vector<int> m_arrConsulted;  // the files the day being read consulted, in order
    std::vector<int> m_arrDayFiles;   // DayFiles' answer
    struct stHIT {
        stDAYSUM sum;
        std::vector<stSUMMARYFILE> arrConsulted;
        int nQuarters = -1;  // electric power: the day's quarters in m_arrHitQuarters
    };
    std::vector<stDAYQUARTERS> m_arrHitQuarters;       // kept from read to read, so as not to allocate again
    std::unordered_map<std::int32_t, stHIT> m_mapHit;  // days of the period found in the summary
};

}  // namespace logdata
