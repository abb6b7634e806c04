/*
 * Lists the log files of one logger folder that a load may read. The constructor opens a
 * CLoggerFolder and detects the model; for an LX50-A it reads the unit types into the layout word.
 * Then, unit by unit, it marks current files and dates the dated ones. Each date is checked
 * against the folder's own dated-file search. Kept files get their size and modification time from
 * stat. DependentDays and RowDays map one such file to the days it affects.
 */
#include "export/LogInventory.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "logdata/DataFolder.h"
#include "logdata/LogNames.h"
#include "platform/FileSearch.h"

namespace exporter {
namespace {

// Returns -1 unless both characters are digits; for example, "250314" at index 2 gives 3.
int TwoDigits(const std::string& s, std::size_t i) {
    if (i + 1 >= s.size() || s[i] < '0' || s[i] > '9' || s[i + 1] < '0' || s[i + 1] > '9') return -1;
    return (s[i] - '0') * 10 + (s[i + 1] - '0');
}

// The day of a dated name of the unit ("<prefix>(YYMMDD_*_<kind>).csv"), confirmed by the folder's own
// search for that day, so that the inventory never disagrees with what a load reads.
DayNumber DatedDay(const logdata::CLoggerFolder& folder, int nEntry, int nUnit) {
    // The name is lowered before being compared with the prefix, while the prefix is compared as
    // it stands.
    const std::string strName(folder.Name(nEntry));
    const std::string strPrefix = logdata::UnitPrefix(nUnit) + "(";
    // The name needs the prefix plus six digits.
    if (strName.size() < strPrefix.size() + 6) return -1;
    for (std::size_t i = 0; i < strPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(strName[i])) != strPrefix[i]) return -1;
    const std::size_t p = strPrefix.size();
    const int yy = TwoDigits(strName, p), mm = TwoDigits(strName, p + 2), dd = TwoDigits(strName, p + 4);
    // Month and day ranges are checked here and the whole date by ok(). For example, 250231 is
    // refused because February has no 31st.
    if (yy < 0 || mm < 1 || mm > 12 || dd < 1) return -1;
    const int nYear = 2000 + yy;
    if (!std::chrono::year_month_day{std::chrono::year{nYear}, std::chrono::month{static_cast<unsigned>(mm)},
                                     std::chrono::day{static_cast<unsigned>(dd)}}
             .ok())
        return -1;
    // The day counts only if some kind's dated search for that exact day lists this entry.
    for (int nKind = logdata::FILE_TRG; nKind < logdata::FILE_KIND_COUNT; ++nKind) {
        const std::span<const int> arr = folder.DatedFiles(nUnit, nYear, mm, dd, nKind);
        if (std::find(arr.begin(), arr.end(), nEntry) != arr.end()) return DayOf(nYear, mm, dd);
    }
    return -1;
}

}  // namespace

CLogInventory::CLogInventory(const std::string& strBase, int nNumber)
    : m_nNumber(nNumber),
      m_strFolderName(logdata::LoggerFolderName(nNumber)),
      m_folder(std::make_shared<logdata::CLoggerFolder>(logdata::LoggerFolderPath(strBase, nNumber))) {
    const logdata::CLoggerFolder& folder = *m_folder;
    m_eModel = logdata::DetectDevModel(folder, false);
    // Other models keep m_unitTypes value-initialised.
    if (m_eModel == logdata::DevModel::LX50A) m_unitTypes = logdata::GetUnitTypes(folder);
    m_strLayout = logdata::DevModelName(m_eModel);
    if (m_eModel == logdata::DevModel::LX50A)
        for (int u = 1; u <= 7; ++u) {
            char buf[24];
            std::snprintf(buf, sizeof buf, " %d=%d", u, logdata::Code(m_unitTypes[static_cast<std::size_t>(u)]));
            m_strLayout += buf;
        }
    // Any other model, None included, leaves the file list empty.
    if (m_eModel != logdata::DevModel::LX30A && m_eModel != logdata::DevModel::LX50A) return;

    // An LX30-A is searched as the single unit -1; an LX50-A as units 0 to 7.
    const int nFirstUnit = m_eModel == logdata::DevModel::LX30A ? -1 : 0;
    const int nLastUnit = m_eModel == logdata::DevModel::LX30A ? -1 : 7;
    const std::size_t nEntries = folder.Count();
    std::vector<stLOGFILE> byEntry(nEntries);
    for (int u = nFirstUnit; u <= nLastUnit; ++u) {
        for (int nEntry : folder.CurrentFiles(u)) byEntry[static_cast<std::size_t>(nEntry)].bCurrent = true;
        for (std::size_t i = 0; i < nEntries; ++i) {
            // Directories are skipped. The first unit whose prefix dates an entry keeps it, so
            // later units do not search it again.
            if (folder.IsDirectory(static_cast<int>(i)) || byEntry[i].nDated >= 0) continue;
            byEntry[i].nDated = DatedDay(folder, static_cast<int>(i), u);
        }
    }
    for (std::size_t i = 0; i < nEntries; ++i) {
        stLOGFILE& file = byEntry[i];
        // An entry that is neither current nor dated is left out, so m_arrFile holds only loadable
        // files, in listing order.
        if (!file.bCurrent && file.nDated < 0) continue;
        file.nEntry = static_cast<int>(i);
        file.strName = folder.Name(file.nEntry);
        struct stat st {};
        // If stat fails, the size and time stay 0.
        if (::stat(folder.PathOf(file.nEntry).c_str(), &st) == 0) {
            file.nSize = static_cast<std::uint64_t>(st.st_size);
            // For example, 1 s and 5 ns gives 1000000005.
            file.nMtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        }
        m_arrFile.push_back(std::move(file));
    }
}

std::vector<std::string> CLogInventory::EntryNames() const {
    std::vector<std::string> names;
    names.reserve(m_folder->Count());
    for (int i = 0; i < static_cast<int>(m_folder->Count()); ++i) names.emplace_back(m_folder->Name(i));
    return names;
}

// A file dated day 100 that is also current, with today being 100, gives {100, 101, 100}:
// duplicates are possible.
std::vector<DayNumber> DependentDays(const stLOGFILE& file, DayNumber nToday) {
    std::vector<DayNumber> days;
    if (file.nDated >= 0) {
        days.push_back(file.nDated);
        days.push_back(file.nDated + 1);
    }
    if (file.bCurrent) days.push_back(nToday);
    return days;
}

std::vector<DayNumber> RowDays(const stLOGFILE& file, DayNumber nToday) {
    std::vector<DayNumber> days;
    if (file.nDated >= 0) days.push_back(file.nDated);
    // The today check keeps a current file dated today from naming its day twice.
    if (file.bCurrent && file.nDated != nToday) days.push_back(nToday);
    return days;
}

}  // namespace exporter
