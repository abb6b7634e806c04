#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/FileSearch.h"

namespace logdata {

// The entries of a folder as platform::ListFolder gives them, but with the kinds the listing tells
// (no status call per entry where the file system tells kinds) and without sizes; in the program's
// search order when bSorted, else in the order of the file system.
std::vector<platform::FileEntry> ListLoggerEntries(const std::string& strFolder, int& nError, bool bSorted);

// Kinds of dated log files, in the order the parser consults them.
enum : int { FILE_TRG = 0, FILE_SET = 1, FILE_MOD = 2, FILE_POW = 3, FILE_KIND_COUNT = 4 };

// One logger folder ("MTR00%02d"), listed once. Answers the file-name searches of the program
// (dated files of a unit, kind and date; current files of a unit; model detection; the newest file
// of a unit) from that one listing, in the order the folder search returns names. Unit -1 is the
// LX30-A prefix "syunji", units 0..7 the LX50-A prefixes "syunji_u0".."syunji_u7".
class CLoggerFolder {
public:
    CLoggerFolder() = default;
    // Lists the folder (an unreadable or missing folder lists as empty; Error() tells which). The
    // kinds of the entries come from the listing, without a status call per file; their sizes
    // are not read (a log file's size is taken from its open descriptor when it is read).
    explicit CLoggerFolder(std::string strFolder);

    // 0, or the errno of a listing that failed (ENOENT for a missing folder).
    int Error() const { return m_nError; }

    const std::string& Folder() const { return m_strFolder; }
    const std::vector<platform::FileEntry>& Entries() const { return m_arrEntry; }
    std::string PathOf(int nEntry) const;

    // Files matching "<prefix>(YYMMDD_*_<kind>).csv" for the date (year taken modulo 100).
    const std::vector<int>& DatedFiles(int nUnit, int nYear, int nMonth, int nDay, int nKind) const;
    // Files matching "<prefix>(*CURRENT*).csv".
    const std::vector<int>& CurrentFiles(int nUnit) const;

    // Files (not folders) matching a wildcard pattern, in search order.
    std::vector<int> Match(std::string_view pattern) const;
    // The last of them, -1 when none.
    int LastMatch(std::string_view pattern) const;

private:
    static std::uint32_t Key(int nUnit, int nKind, int nYYMMDD);

    std::string m_strFolder;
    int m_nError = 0;
    std::vector<platform::FileEntry> m_arrEntry;
    std::unordered_map<std::uint32_t, std::vector<int>> m_mapDated;
    std::vector<int> m_arrCurrent[9];
    std::vector<int> m_arrNone;
};

}  // namespace logdata
