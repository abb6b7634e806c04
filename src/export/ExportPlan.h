#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "export/LogInventory.h"
#include "export/TidyReading.h"
#include "platform/Clock.h"

namespace exporter {

// What an export target keeps of every file it has taken in: enough to tell a changed file, the rows
// it gave, the time the export took for now and the layout of its folder then.
struct stLEDGERENTRY {
    std::string strFolder;  // "MTR0007"
    std::string strFile;
    std::uint64_t nSize = 0;
    std::int64_t nMtimeNs = 0;
    std::int64_t nRows = 0;
    std::int64_t nNowKey = 0;  // YYYYMMDDhhmmss of the export's now
    std::string strLayout;
};

// What one logger folder needs: which files are new, changed or gone, and the days whose rows are
// to be replaced (every row of the meter when bFull).
struct stFOLDERPLAN {
    bool bFull = false;
    std::vector<DayNumber> days;  // ascending
    std::vector<std::string> arrNew, arrChanged, arrRemoved;
    bool Empty() const { return !bFull && days.empty(); }
};

// The plan of a folder from what the target's ledger holds of it (old) and the files it has now.
// A file is changed when its size or modification time differ; a folder whose layout changed, or of
// which the ledger knows nothing, is replaced whole. The days a file's readings enter are replaced
// when it is new, changed or gone, and, when the time taken for now moved, every day between the two
// nows that a file enters (slots after now count only once now has passed them). Days are widened until
// every file with rows in them has all its row days in the plan, so that the rows per file are known.
stFOLDERPLAN PlanFolder(const std::vector<stLEDGERENTRY>& old, const CLogInventory& inventory,
                        const platform::LocalTime& now);

// The ledger of the folder after the plan was carried out: every file the folder has, with its rows
// counted from the new rows where its days were replaced and taken from the old ledger elsewhere.
// Files that were to be read but cannot be are left out, so that the next export takes them as new.
std::vector<stLEDGERENTRY> LedgerAfter(const std::vector<stLEDGERENTRY>& old, const CLogInventory& inventory,
                                       const stFOLDERPLAN& plan, const std::vector<stTIDYROW>& rows,
                                       const platform::LocalTime& now);

DayNumber DayOfNow(const platform::LocalTime& now);
std::int64_t NowKey(const platform::LocalTime& now);
DayNumber DayOfNowKey(std::int64_t nNowKey);

}  // namespace exporter
