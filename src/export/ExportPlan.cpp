/*
 * Decides for each logger folder what an export must redo, and afterwards records what the export
 * took in. PlanFolder compares the target's ledger entries with the inventory's files and collects
 * the days to replace. LedgerAfter takes the same plan and the rows the export produced and builds
 * the entries to store. Both measure days against a "today" derived from now. The previous today
 * is recovered from the nNowKey stored in the ledger, so NowKey and DayOfNowKey must use the same
 * YYYYMMDDhhmmss layout.
 */
#include "export/ExportPlan.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "logdata/LogFile.h"
#include "logdata/LogNames.h"

namespace exporter {

DayNumber DayOfNow(const platform::LocalTime& now) {
    return DayOf(now.nYear, now.nMonth, now.nDay);
}

std::int64_t NowKey(const platform::LocalTime& now) {
    return logdata::TimeKey(now);
}

DayNumber DayOfNowKey(std::int64_t nNowKey) {
    // Dividing by 10^6 drops hhmmss and leaves YYYYMMDD. Then / 10000 gives the year, / 100 % 100
    // the month, and % 100 the day.
    const std::int64_t nDate = nNowKey / 1000000;
    return DayOf(static_cast<int>(nDate / 10000), static_cast<int>(nDate / 100 % 100), static_cast<int>(nDate % 100));
}

stFOLDERPLAN PlanFolder(const std::vector<stLEDGERENTRY>& old, const CLogInventory& inventory,
                        const platform::LocalTime& now) {
    stFOLDERPLAN plan;
    const DayNumber nToday = DayOfNow(now);
    const std::int64_t nNowKey = NowKey(now);
    std::map<std::string, const stLEDGERENTRY*> byName;
    for (const stLEDGERENTRY& e : old) byName[e.strFile] = &e;
    const bool bOld = !old.empty();
    // Without an old ledger, the old now equals the new one, so the range step below adds nothing.
    const std::int64_t nOldNowKey = bOld ? old.front().nNowKey : nNowKey;
    const DayNumber nOldToday = bOld ? DayOfNowKey(nOldNowKey) : nToday;
    bool bLayout = true;
    // Every entry must carry the current layout. An empty ledger passes this test, but bFull is
    // already set by !bOld.
    for (const stLEDGERENTRY& e : old) bLayout &= e.strLayout == inventory.Layout();
    plan.bFull = !bOld || !bLayout;

    std::set<DayNumber> days;
    std::set<std::string> present;
    for (const stLOGFILE& file : inventory.Files()) {
        present.insert(file.strName);
        auto it = byName.find(file.strName);
        const bool bNew = it == byName.end();
        // New files and files with a different size or modification time are recorded, and their
        // days are added. An unchanged file adds its days only when the folder is replaced whole.
        if (bNew)
            plan.arrNew.push_back(file.strName);
        else if (it->second->nSize != file.nSize || it->second->nMtimeNs != file.nMtimeNs)
            plan.arrChanged.push_back(file.strName);
        else if (!plan.bFull)
            continue;
        for (DayNumber d : DependentDays(file, nToday)) days.insert(d);
        if (!bNew)
            for (DayNumber d : DependentDays(file, nOldToday)) days.insert(d);
    }
    for (const stLEDGERENTRY& e : old) {
        if (present.count(e.strFile)) continue;
        plan.arrRemoved.push_back(e.strFile);
        // A file that is gone entered the days its name tells.
        stLOGFILE gone;
        gone.strName = e.strFile;
        // Six digits read as yymmdd after the first '(' give the file's day in year 20yy. A month
        // outside 1 to 12 or a day that does not exist leaves nDated unset.
        if (e.strFile.find('(') != std::string::npos) {
            const std::size_t p = e.strFile.find('(') + 1;
            // Gives -1 unless two digits follow at position i.
            auto two = [&](std::size_t i) {
                return i + 1 < e.strFile.size() && std::isdigit(static_cast<unsigned char>(e.strFile[i])) &&
                               std::isdigit(static_cast<unsigned char>(e.strFile[i + 1]))
                           ? (e.strFile[i] - '0') * 10 + (e.strFile[i + 1] - '0')
                           : -1;
            };
            const int yy = two(p), mm = two(p + 2), dd = two(p + 4);
            if (yy >= 0 && mm >= 1 && mm <= 12 && dd >= 1 &&
                std::chrono::year_month_day{std::chrono::year{2000 + yy}, std::chrono::month{static_cast<unsigned>(mm)},
                                            std::chrono::day{static_cast<unsigned>(dd)}}
                    .ok())
                gone.nDated = DayOf(2000 + yy, mm, dd);
        }
        // A current file was read for the day that was today.
        std::string strUpper = e.strFile;
        // Upper-casing makes the CURRENT match case-insensitive.
        for (char& ch : strUpper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        gone.bCurrent = strUpper.find("CURRENT") != std::string::npos;
        // A gone file is measured against the old today, because that is when it was read.
        for (DayNumber d : DependentDays(gone, nOldToday)) days.insert(d);
    }
    // Slots after the old now did not count then; those up to the new now count now.
    if (bOld && nOldNowKey != nNowKey) {
        const DayNumber nLo = std::min(nOldToday, nToday), nHi = std::max(nOldToday, nToday);
        for (const stLOGFILE& file : inventory.Files())
            for (DayNumber nNow : {nOldToday, nToday})
                for (DayNumber d : DependentDays(file, nNow))
                    if (d >= nLo && d <= nHi) days.insert(d);
    }
    // Every file with rows in a replaced day gets all its row days replaced.
    for (bool bGrew = true; bGrew;) {
        bGrew = false;
        for (const stLOGFILE& file : inventory.Files()) {
            const std::vector<DayNumber> rowDays = RowDays(file, nToday);
            if (std::none_of(rowDays.begin(), rowDays.end(), [&](DayNumber d) { return days.count(d) != 0; })) continue;
            for (DayNumber d : rowDays) bGrew |= days.insert(d).second;
        }
    }
    plan.days.assign(days.begin(), days.end());
    // With no files and no ledger, bFull is cleared so that Empty() is true and nothing is
    // written.
    if (plan.bFull && inventory.Files().empty() && !bOld) plan.bFull = false;  // nothing there, nothing known
    return plan;
}

std::vector<stLEDGERENTRY> LedgerAfter(const std::vector<stLEDGERENTRY>& old, const CLogInventory& inventory,
                                       const stFOLDERPLAN& plan, const std::vector<stTIDYROW>& rows,
                                       const platform::LocalTime& now) {
    const DayNumber nToday = DayOfNow(now);
    std::map<std::string, std::int64_t> oldRows;
    for (const stLEDGERENTRY& e : old) oldRows[e.strFile] = e.nRows;
    std::map<int, std::int64_t> newRows;
    // Rows are counted per source index, which is later matched against file.nEntry.
    for (const stTIDYROW& row : rows) ++newRows[row.nSource];
    const std::set<DayNumber> days(plan.days.begin(), plan.days.end());
    std::vector<stLEDGERENTRY> ledger;
    for (const stLOGFILE& file : inventory.Files()) {
        stLEDGERENTRY e;
        e.strFolder = inventory.FolderName();
        e.strFile = file.strName;
        e.nSize = file.nSize;
        e.nMtimeNs = file.nMtimeNs;
        // Every entry gets the same now key, and the next PlanFolder takes its old now from the
        // first entry.
        e.nNowKey = NowKey(now);
        e.strLayout = inventory.Layout();
        // A file the read could not open stays out of the ledger, so that the next export reads it
        // again: a file that becomes readable later never leaves a silent gap.
        const std::vector<DayNumber> readDays = DependentDays(file, nToday);
        // A file counts as read when the plan is full or any of its dependent days is planned.
        // Only such files are tested with access(R_OK).
        const bool bRead = plan.bFull || std::any_of(readDays.begin(), readDays.end(),
                                                     [&](DayNumber d) { return days.count(d) != 0; });
        if (bRead && ::access(inventory.Folder()->PathOf(file.nEntry).c_str(), R_OK) != 0) continue;
        const std::vector<DayNumber> rowDays = RowDays(file, nToday);
        // A file with no replaced day and no old entry gets 0 rows.
        const bool bReplaced =
            plan.bFull || std::any_of(rowDays.begin(), rowDays.end(), [&](DayNumber d) { return days.count(d) != 0; });
        if (bReplaced) {
            auto it = newRows.find(file.nEntry);
            e.nRows = it == newRows.end() ? 0 : it->second;
        } else {
            auto it = oldRows.find(file.strName);
            e.nRows = it == oldRows.end() ? 0 : it->second;
        }
        ledger.push_back(std::move(e));
    }
    return ledger;
}

}  // namespace exporter
