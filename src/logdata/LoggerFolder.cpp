#include "logdata/LoggerFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "logdata/LogNames.h"
#include "platform/PathUtil.h"
#include "platform/TextHelpers.h"

namespace logdata {

namespace {

// Sorts in the order of platform::NameLess (bytes compared after folding ASCII letters, then the
// names themselves). The names of a logger folder share their first letters, so they are compared
// by the sixteen folded bytes after what all of them share, as two numbers, and only where those are
// equal byte by byte.
void SortEntries(std::vector<platform::FileEntry>& entries) {
    std::string strFolded;
    std::vector<std::size_t> arrStart(entries.size() + 1, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (char c : entries[i].strName) strFolded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
        arrStart[i + 1] = strFolded.size();
    }
    auto folded = [&](std::size_t i) {
        return std::string_view(strFolded).substr(arrStart[i], arrStart[i + 1] - arrStart[i]);
    };
    std::size_t nShared = entries.empty() ? 0 : folded(0).size();
    for (std::size_t i = 1; i < entries.size() && nShared > 0; ++i) {
        const std::string_view a = folded(0), b = folded(i);
        std::size_t k = 0;
        while (k < nShared && k < b.size() && a[k] == b[k]) ++k;
        nShared = k;
    }
    struct stKEY {
        std::uint64_t nHigh, nLow;
        std::size_t nIndex;
    };
    std::vector<stKEY> arrKey(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Big-endian, so that the numbers compare as the bytes; a name that ends is filled with 0,
        // which no name holds, so a shorter name comes first as it does byte by byte.
        const std::string_view name = folded(i);
        std::uint64_t w[2] = {0, 0};
        for (std::size_t k = 0; k < 16; ++k) {
            const std::size_t at = nShared + k;
            const std::uint64_t c = at < name.size() ? static_cast<unsigned char>(name[at]) : 0u;
            w[k / 8] = (w[k / 8] << 8) | c;
        }
        arrKey[i] = stKEY{w[0], w[1], i};
    }
    std::sort(arrKey.begin(), arrKey.end(), [&](const stKEY& a, const stKEY& b) {
        if (a.nHigh != b.nHigh) return a.nHigh < b.nHigh;
        if (a.nLow != b.nLow) return a.nLow < b.nLow;
        const int nOrder = folded(a.nIndex).compare(folded(b.nIndex));
        if (nOrder != 0) return nOrder < 0;
        return entries[a.nIndex].strName < entries[b.nIndex].strName;
    });
    std::vector<platform::FileEntry> sorted;
    sorted.reserve(entries.size());
    for (const stKEY& k : arrKey) sorted.push_back(std::move(entries[k.nIndex]));
    entries = std::move(sorted);
}

// Whether the name holds "current" in any letter case: a name without it matches no pattern of
// current files, which saves the wildcard match for the thousands of dated names.
bool HasCurrentWord(std::string_view name) {
    static constexpr std::string_view kWord = "current";
    for (std::size_t i = 0; i + kWord.size() <= name.size(); ++i) {
        if ((name[i] | 0x20) != 'c') continue;
        std::size_t k = 1;
        while (k < kWord.size() && platform::AsciiLower(name[i + k]) == kWord[k]) ++k;
        if (k == kWord.size()) return true;
    }
    return false;
}

}  // namespace

// A logger folder holds thousands of files, and a status call for each would cost more than
// reading them: the kinds come from the listing itself, and only a file system that does not tell
// them there gets one status call per entry.
std::vector<platform::FileEntry> ListLoggerEntries(const std::string& strFolder, int& nError, bool bSorted) {
    nError = 0;
    std::vector<platform::FileEntry> entries;
    DIR* dir = ::opendir(strFolder.empty() ? "." : strFolder.c_str());
    if (dir == nullptr) {
        nError = errno;
        return entries;
    }
    for (;;) {
        errno = 0;
        const dirent* d = ::readdir(dir);
        if (d == nullptr) {
            nError = errno;
            break;
        }
        const std::string_view name(d->d_name);
        if (name == "." || name == "..") continue;
        unsigned char nType = d->d_type;
        if (nType == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) nType = IFTODT(st.st_mode);
        }
        platform::FileEntry& e = entries.emplace_back();
        e.strName = name;
        e.bDirectory = nType == DT_DIR;
        e.bLink = nType == DT_LNK;
    }
    ::closedir(dir);
    if (bSorted) SortEntries(entries);
    return entries;
}

namespace {

// The unit whose prefix the name carries: -1 "syunji(", 0..7 "syunji_uN("; -2 for none.
// Whether the text ends with the ASCII end given in lower case, letter case ignored.
bool EndsWithFolded(std::string_view text, std::string_view lowerEnd) {
    if (text.size() < lowerEnd.size()) return false;
    const char* p = text.data() + text.size() - lowerEnd.size();
    for (std::size_t i = 0; i < lowerEnd.size(); ++i) {
        const char c = p[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) != lowerEnd[i]) return false;
    }
    return true;
}

int UnitOfName(std::string_view name, std::size_t& nOpen) {
    const std::string_view base = LOG_PREFIX;
    if (name.size() < base.size() || !EndsWithFolded(name.substr(0, base.size()), base)) return -2;
    std::string_view rest = name.substr(base.size());
    if (!rest.empty() && rest[0] == '(') {
        nOpen = base.size();
        return -1;
    }
    if (rest.size() >= 4 && rest[0] == '_' && platform::AsciiLower(rest[1]) == 'u' && rest[2] >= '0' &&
        rest[2] <= '7' && rest[3] == '(') {
        nOpen = base.size() + 3;
        return rest[2] - '0';
    }
    return -2;
}

}  // namespace

CLoggerFolder::CLoggerFolder(std::string strFolder) : m_strFolder(std::move(strFolder)) {
    m_arrEntry = ListLoggerEntries(m_strFolder, m_nError, true);
    // The patterns and name ends, made once for all names.
    static const std::array<std::string, 9> kCurrent = [] {
        std::array<std::string, 9> a;
        for (int u = -1; u <= 7; ++u) a[static_cast<std::size_t>(u + 1)] = CurrentPattern(u);
        return a;
    }();
    static const std::array<std::string, FILE_KIND_COUNT> kSuffix = [] {
        static const char* const kKinds[FILE_KIND_COUNT] = {"_trg).", "_set).", "_mod).", "_pow)."};
        std::array<std::string, FILE_KIND_COUNT> a;
        for (int k = 0; k < FILE_KIND_COUNT; ++k)
            a[static_cast<std::size_t>(k)] = platform::AsciiLowerCopy(std::string(kKinds[k]) + LOG_EXTENSION);
        return a;
    }();
    m_mapDated.reserve(m_arrEntry.size());
    for (int i = 0; i < static_cast<int>(m_arrEntry.size()); ++i) {
        const platform::FileEntry& entry = m_arrEntry[static_cast<std::size_t>(i)];
        if (entry.bDirectory) continue;
        std::string_view name = entry.strName;
        std::size_t nOpen = 0;
        int nUnit = UnitOfName(name, nOpen);
        if (nUnit == -2) continue;
        // Current files: "<prefix>(*CURRENT*).csv".
        if (HasCurrentWord(name) && platform::MatchWildcard(kCurrent[static_cast<std::size_t>(nUnit + 1)], name))
            m_arrCurrent[nUnit + 1].push_back(i);
        // Dated files: "<prefix>(YYMMDD_*_<kind>).csv" - the prefix, '(', six digits and '_' at the
        // start, "_<kind>).csv" at the end, not overlapping.
        std::size_t nHead = nOpen + 1 + 6 + 1;
        if (name.size() < nHead) continue;
        int nDate = 0;
        bool bDigits = true;
        for (std::size_t k = nOpen + 1; k < nOpen + 7; ++k) {
            if (name[k] < '0' || name[k] > '9') {
                bDigits = false;
                break;
            }
            nDate = nDate * 10 + (name[k] - '0');
        }
        if (!bDigits || name[nOpen + 7] != '_') continue;
        for (int nKind = 0; nKind < FILE_KIND_COUNT; ++nKind) {
            const std::string& suffix = kSuffix[static_cast<std::size_t>(nKind)];
            if (name.size() >= nHead + suffix.size() && EndsWithFolded(name, suffix)) {
                m_mapDated[Key(nUnit, nKind, nDate)].push_back(i);
                break;
            }
        }
    }
}

std::uint32_t CLoggerFolder::Key(int nUnit, int nKind, int nYYMMDD) {
    return static_cast<std::uint32_t>(((nUnit + 1) * FILE_KIND_COUNT + nKind) * 1000000 + nYYMMDD);
}

std::string CLoggerFolder::PathOf(int nEntry) const {
    if (nEntry < 0 || nEntry >= static_cast<int>(m_arrEntry.size())) return std::string();
    return platform::JoinPath(m_strFolder, m_arrEntry[static_cast<std::size_t>(nEntry)].strName);
}

const std::vector<int>& CLoggerFolder::DatedFiles(int nUnit, int nYear, int nMonth, int nDay, int nKind) const {
    if (nUnit < -1 || nUnit > 7 || nKind < 0 || nKind >= FILE_KIND_COUNT || nMonth < 1 || nMonth > 99 || nDay < 1 ||
        nDay > 99)
        return m_arrNone;
    int nYY = ((nYear % 100) + 100) % 100;
    auto it = m_mapDated.find(Key(nUnit, nKind, nYY * 10000 + nMonth * 100 + nDay));
    return it == m_mapDated.end() ? m_arrNone : it->second;
}

const std::vector<int>& CLoggerFolder::CurrentFiles(int nUnit) const {
    if (nUnit < -1 || nUnit > 7) return m_arrNone;
    return m_arrCurrent[nUnit + 1];
}

std::vector<int> CLoggerFolder::Match(std::string_view pattern) const {
    std::vector<int> result;
    for (int i = 0; i < static_cast<int>(m_arrEntry.size()); ++i)
        if (!m_arrEntry[static_cast<std::size_t>(i)].bDirectory &&
            platform::MatchWildcard(pattern, m_arrEntry[static_cast<std::size_t>(i)].strName))
            result.push_back(i);
    return result;
}

int CLoggerFolder::LastMatch(std::string_view pattern) const {
    // The names a pattern can match start with its letters before the first wildcard, and the
    // entries are sorted by their names with letters folded: those names stand together.
    const std::string_view prefix = pattern.substr(0, pattern.find_first_of("*?"));
    auto foldedLess = [](std::string_view a, std::string_view b) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            const auto ca = static_cast<unsigned char>(platform::AsciiLower(a[i]));
            const auto cb = static_cast<unsigned char>(platform::AsciiLower(b[i]));
            if (ca != cb) return ca < cb;
        }
        return a.size() < b.size();
    };
    auto head = [&](const platform::FileEntry& e) { return std::string_view(e.strName).substr(0, prefix.size()); };
    const auto itEnd = std::partition_point(m_arrEntry.begin(), m_arrEntry.end(),
                                            [&](const platform::FileEntry& e) { return !foldedLess(prefix, head(e)); });
    const auto itBegin = std::partition_point(
        m_arrEntry.begin(), itEnd, [&](const platform::FileEntry& e) { return foldedLess(head(e), prefix); });
    const int nBegin = static_cast<int>(itBegin - m_arrEntry.begin());
    for (int i = static_cast<int>(itEnd - m_arrEntry.begin()) - 1; i >= nBegin; --i)
        if (!m_arrEntry[static_cast<std::size_t>(i)].bDirectory &&
            platform::MatchWildcard(pattern, m_arrEntry[static_cast<std::size_t>(i)].strName))
            return i;
    return -1;
}

}  // namespace logdata
