#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSearch.h"

namespace logdata {

// The names of a folder in one block, each with its kind as the listing told it, in the program's
// search order (platform::NameLess) once sorted. A logger folder holds thousands of names: one
// block instead of a string each.
class CFolderListing {
public:
    enum : std::uint8_t { KIND_DIRECTORY = 1, KIND_LINK = 2 };

    std::size_t Size() const { return m_arrName.size(); }
    bool Empty() const { return m_arrName.empty(); }
    std::string_view Name(std::size_t i) const { return {m_strNames.data() + m_arrName[i].nAt, m_arrName[i].nLength}; }
    // The name as a C string (for calls relative to the folder's descriptor).
    const char* NameZ(std::size_t i) const { return m_strNames.data() + m_arrName[i].nAt; }
    std::uint8_t Kind(std::size_t i) const { return m_arrName[i].nKind; }
    bool IsDirectory(std::size_t i) const { return (m_arrName[i].nKind & KIND_DIRECTORY) != 0; }

    // Adds a name (at most 65535 bytes, no NUL in it) with its kind bits.
    void Add(std::string_view name, std::uint8_t nKind);
    void Reserve(std::size_t nNames, std::size_t nBytes);
    // Into the search order: bytes compared after folding ASCII letters, then the names themselves.
    void Sort();
    bool operator==(const CFolderListing& other) const;

private:
    struct stNAME {
        std::uint32_t nAt;
        std::uint16_t nLength;
        std::uint8_t nKind;
    };
    std::string m_strNames;  // each name followed by a NUL
    std::vector<stNAME> m_arrName;
};

// Lists a folder: its entries with the kinds the listing tells (a status call per entry only where
// the file system tells no kinds), in search order when bSorted, else in the order of the file
// system. nError: 0, or the errno of a folder that could not be opened or read to its end.
CFolderListing ListLoggerFolder(const std::string& strFolder, int& nError, bool bSorted);
// The same for a folder open as dirFd (which stays open and where it was).
CFolderListing ListLoggerFolder(int dirFd, int& nError, bool bSorted);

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
    // A listing of the folder made before, in search order, and the errno of that listing.
    CLoggerFolder(std::string strFolder, CFolderListing listing, int nError = 0);

    // 0, or the errno of a listing that failed (ENOENT for a missing folder).
    int Error() const { return m_nError; }

    const std::string& Folder() const { return m_strFolder; }
    const CFolderListing& Listing() const { return m_listing; }
    std::size_t Count() const { return m_listing.Size(); }
    std::string_view Name(int nEntry) const { return m_listing.Name(static_cast<std::size_t>(nEntry)); }
    bool IsDirectory(int nEntry) const { return m_listing.IsDirectory(static_cast<std::size_t>(nEntry)); }
    std::string PathOf(int nEntry) const;

    // Files matching "<prefix>(YYMMDD_*_<kind>).csv" for the date (year taken modulo 100).
    std::span<const int> DatedFiles(int nUnit, int nYear, int nMonth, int nDay, int nKind) const;
    // A bit (1 << kind) for each kind of dated file of the unit the folder holds at all.
    std::uint8_t Kinds(int nUnit) const { return nUnit < -1 || nUnit > 7 ? 0 : m_nKinds[nUnit + 1]; }
    // Files matching "<prefix>(*CURRENT*).csv".
    const std::vector<int>& CurrentFiles(int nUnit) const;

    // Files (not folders) matching a wildcard pattern, in search order.
    std::vector<int> Match(std::string_view pattern) const;
    // The last of them, -1 when none.
    int LastMatch(std::string_view pattern) const;

private:
    static std::uint32_t Key(int nUnit, int nKind, int nYYMMDD);
    static std::size_t Hash(std::uint32_t nKey);
    std::size_t SlotOf(std::uint32_t nKey) const;
    void Index();

    std::string m_strFolder;
    int m_nError = 0;
    CFolderListing m_listing;
    // The dated files, ordered by key, in search order where keys are equal; and a table of the
    // keys, open addressing by the key's hash: key + 1 (0 an empty slot), first entry, count.
    std::vector<int> m_arrDatedEntry;
    struct stSLOT {
        std::uint32_t nKey;
        std::uint32_t nFirst;
        std::uint32_t nCount;
    };
    std::vector<stSLOT> m_arrSlot;
    std::vector<int> m_arrCurrent[9];
    std::vector<int> m_arrNone;
    // Per unit (-1..7 at 0..8): a bit for each kind of dated file the folder holds at all. Most
    // folders hold one or two kinds, and a day's read asks for every kind of every unit.
    std::uint8_t m_nKinds[9] = {};
};

}  // namespace logdata
