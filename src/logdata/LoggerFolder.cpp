#include "logdata/LoggerFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include "logdata/LogNames.h"
#include "logdata/WordBytes.h"
#include "platform/PathUtil.h"
#include "platform/TextHelpers.h"

namespace logdata {

namespace {

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// -1, 0 or 1 as a is before, the same as or after b with ASCII letters folded, bytes unsigned.
int CompareFolded(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto cb = static_cast<unsigned char>(FoldAscii(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Whether the name holds "current" in any letter case: a name without it matches no pattern of
// current files, which saves the wildcard match for the thousands of dated names. Most names hold
// no 'c' but that of ".csv": eight bytes at a time are passed over until one holds a 'c' or 'C'.
bool HasCurrentWord(std::string_view name) {
    static constexpr std::string_view kWord = "current";
    std::size_t i = 0;
    while (i + kWord.size() <= name.size()) {
        // 'C' and 'c' differ in the bit 0x20 only.
        if (i + 8 <= name.size()) {
            const std::uint64_t w = wordbytes::Load64(name.data() + i) | wordbytes::Repeat(0x20);
            if (wordbytes::Matches(w, 'c') == 0) {
                i += 8;
                continue;
            }
        }
        if ((name[i] | 0x20) == 'c') {
            std::size_t k = 1;
            while (k < kWord.size() && platform::AsciiLower(name[i + k]) == kWord[k]) ++k;
            if (k == kWord.size()) return true;
        }
        ++i;
    }
    return false;
}

}  // namespace

void CFolderListing::Add(std::string_view name, std::uint8_t nKind) {
    const std::size_t nLength = std::min<std::size_t>(name.size(), 0xFFFF);
    m_arrName.push_back(
        stNAME{static_cast<std::uint32_t>(m_strNames.size()), static_cast<std::uint16_t>(nLength), nKind});
    m_strNames.append(name.data(), nLength);
    m_strNames.push_back('\0');
}

void CFolderListing::Reserve(std::size_t nNames, std::size_t nBytes) {
    m_arrName.reserve(nNames);
    m_strNames.reserve(nBytes + nNames);
}

bool CFolderListing::operator==(const CFolderListing& other) const {
    if (Size() != other.Size()) return false;
    for (std::size_t i = 0; i < Size(); ++i)
        if (Kind(i) != other.Kind(i) || Name(i) != other.Name(i)) return false;
    return true;
}

// The names of a logger folder share their first letters, so they are compared by the sixteen
// folded bytes after what all of them share, as two numbers, and only where those are equal byte
// by byte.
void CFolderListing::Sort() {
    const std::size_t n = m_arrName.size();
    if (n < 2) return;
    const std::string_view first = Name(0);
    std::size_t nShared = first.size();
    for (std::size_t i = 1; i < n && nShared > 0; ++i) {
        const std::string_view name = Name(i);
        std::size_t k = 0;
        while (k < nShared && k < name.size() && FoldAscii(first[k]) == FoldAscii(name[k])) ++k;
        nShared = k;
    }
    struct stKEY {
        std::uint64_t nHigh, nLow;
        std::uint32_t nIndex;
    };
    std::vector<stKEY> arrKey(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Big-endian, so that the numbers compare as the bytes; a name that ends is filled with 0,
        // which no name holds, so a shorter name comes first as it does byte by byte.
        const std::string_view name = Name(i);
        std::uint64_t w[2] = {0, 0};
        for (std::size_t k = 0; k < 16; ++k) {
            const std::size_t at = nShared + k;
            const std::uint64_t c = at < name.size() ? static_cast<unsigned char>(FoldAscii(name[at])) : 0u;
            w[k / 8] = (w[k / 8] << 8) | c;
        }
        arrKey[i] = stKEY{w[0], w[1], static_cast<std::uint32_t>(i)};
    }
    const std::size_t nFrom = nShared + 16;
    std::sort(arrKey.begin(), arrKey.end(), [&](const stKEY& a, const stKEY& b) {
        if (a.nHigh != b.nHigh) return a.nHigh < b.nHigh;
        if (a.nLow != b.nLow) return a.nLow < b.nLow;
        const std::string_view na = Name(a.nIndex), nb = Name(b.nIndex);
        const int nOrder = CompareFolded(na.substr(std::min(nFrom, na.size())), nb.substr(std::min(nFrom, nb.size())));
        if (nOrder != 0) return nOrder < 0;
        return na < nb;
    });
    CFolderListing sorted;
    sorted.Reserve(n, m_strNames.size());
    for (const stKEY& k : arrKey) sorted.Add(Name(k.nIndex), Kind(k.nIndex));
    *this = std::move(sorted);
}

// A logger folder holds thousands of files, and a status call for each would cost more than
// reading them: the kinds come from the listing itself, and only a file system that does not tell
// them there gets one status call per entry.
namespace {

CFolderListing ListDir(DIR* dir, int& nError, bool bSorted) {
    CFolderListing listing;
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
        listing.Add(name, static_cast<std::uint8_t>((nType == DT_DIR ? CFolderListing::KIND_DIRECTORY : 0) |
                                                    (nType == DT_LNK ? CFolderListing::KIND_LINK : 0)));
    }
    ::closedir(dir);
    if (bSorted) listing.Sort();
    return listing;
}

}  // namespace

CFolderListing ListLoggerFolder(const std::string& strFolder, int& nError, bool bSorted) {
    nError = 0;
    DIR* dir = ::opendir(strFolder.empty() ? "." : strFolder.c_str());
    if (dir == nullptr) {
        nError = errno;
        return CFolderListing();
    }
    return ListDir(dir, nError, bSorted);
}

CFolderListing ListLoggerFolder(int dirFd, int& nError, bool bSorted) {
    nError = 0;
    // A descriptor of its own, which the listing closes; it reads the folder from its start.
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (dir == nullptr) {
        nError = errno;
        if (fd >= 0) ::close(fd);
        return CFolderListing();
    }
    return ListDir(dir, nError, bSorted);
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
    m_listing = ListLoggerFolder(m_strFolder, m_nError, true);
    Index();
}

CLoggerFolder::CLoggerFolder(std::string strFolder, CFolderListing listing, int nError)
    : m_strFolder(std::move(strFolder)), m_nError(nError), m_listing(std::move(listing)) {
    Index();
}

void CLoggerFolder::Index() {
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
    // Key and entry of each dated file, as one number that sorts by key, then by entry.
    std::vector<std::uint64_t> arrDated;
    arrDated.reserve(m_listing.Size());
    for (int i = 0; i < static_cast<int>(m_listing.Size()); ++i) {
        if (m_listing.IsDirectory(static_cast<std::size_t>(i))) continue;
        const std::string_view name = m_listing.Name(static_cast<std::size_t>(i));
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
                arrDated.push_back((static_cast<std::uint64_t>(Key(nUnit, nKind, nDate)) << 32) |
                                   static_cast<std::uint32_t>(i));
                m_nKinds[nUnit + 1] |= static_cast<std::uint8_t>(1u << nKind);
                break;
            }
        }
    }
    std::sort(arrDated.begin(), arrDated.end());
    m_arrDatedEntry.resize(arrDated.size());
    std::size_t nSlots = 16;
    while (nSlots < 2 * arrDated.size()) nSlots *= 2;
    m_arrSlot.assign(nSlots, stSLOT{0, 0, 0});
    for (std::size_t k = 0; k < arrDated.size(); ++k) {
        const auto nKey = static_cast<std::uint32_t>(arrDated[k] >> 32);
        m_arrDatedEntry[k] = static_cast<int>(arrDated[k] & 0xFFFFFFFFu);
        if (k > 0 && (arrDated[k - 1] >> 32) == nKey) {
            ++m_arrSlot[SlotOf(nKey)].nCount;
            continue;
        }
        std::size_t i = Hash(nKey) & (nSlots - 1);
        while (m_arrSlot[i].nKey != 0) i = (i + 1) & (nSlots - 1);
        m_arrSlot[i] = stSLOT{nKey + 1, static_cast<std::uint32_t>(k), 1};
    }
}

std::size_t CLoggerFolder::Hash(std::uint32_t nKey) {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(nKey) * 0x9E3779B97F4A7C15ull) >> 32);
}

// The slot of a key in the table, or of the empty slot where it would go.
std::size_t CLoggerFolder::SlotOf(std::uint32_t nKey) const {
    const std::size_t nMask = m_arrSlot.size() - 1;
    std::size_t i = Hash(nKey) & nMask;
    while (m_arrSlot[i].nKey != 0 && m_arrSlot[i].nKey != nKey + 1) i = (i + 1) & nMask;
    return i;
}

std::uint32_t CLoggerFolder::Key(int nUnit, int nKind, int nYYMMDD) {
    return static_cast<std::uint32_t>(((nUnit + 1) * FILE_KIND_COUNT + nKind) * 1000000 + nYYMMDD);
}

std::string CLoggerFolder::PathOf(int nEntry) const {
    if (nEntry < 0 || nEntry >= static_cast<int>(m_listing.Size())) return std::string();
    return platform::JoinPath(m_strFolder, std::string(Name(nEntry)));
}

std::span<const int> CLoggerFolder::DatedFiles(int nUnit, int nYear, int nMonth, int nDay, int nKind) const {
    if (nUnit < -1 || nUnit > 7 || nKind < 0 || nKind >= FILE_KIND_COUNT || nMonth < 1 || nMonth > 99 || nDay < 1 ||
        nDay > 99 || !((m_nKinds[nUnit + 1] >> nKind) & 1))
        return {};
    int nYY = ((nYear % 100) + 100) % 100;
    if (m_arrSlot.empty()) return {};
    const stSLOT& slot = m_arrSlot[SlotOf(Key(nUnit, nKind, nYY * 10000 + nMonth * 100 + nDay))];
    if (slot.nKey == 0) return {};
    return std::span<const int>(m_arrDatedEntry).subspan(slot.nFirst, slot.nCount);
}

const std::vector<int>& CLoggerFolder::CurrentFiles(int nUnit) const {
    if (nUnit < -1 || nUnit > 7) return m_arrNone;
    return m_arrCurrent[nUnit + 1];
}

std::vector<int> CLoggerFolder::Match(std::string_view pattern) const {
    std::vector<int> result;
    for (int i = 0; i < static_cast<int>(Count()); ++i)
        if (!IsDirectory(i) && platform::MatchWildcard(pattern, Name(i))) result.push_back(i);
    return result;
}

int CLoggerFolder::LastMatch(std::string_view pattern) const {
    // The names a pattern can match start with its letters before the first wildcard, and the
    // entries are sorted by their names with letters folded: those names stand together.
    const std::string_view prefix = pattern.substr(0, pattern.find_first_of("*?"));
    auto head = [&](int i) { return Name(i).substr(0, prefix.size()); };
    int nBegin = 0, nEnd = static_cast<int>(Count());
    // The first entry whose head is not before the prefix, the first whose head is after it.
    for (int nCount = nEnd; nCount > 0;) {
        const int nHalf = nCount / 2;
        if (CompareFolded(head(nBegin + nHalf), prefix) < 0) {
            nBegin += nHalf + 1;
            nCount -= nHalf + 1;
        } else {
            nCount = nHalf;
        }
    }
    int nLow = nBegin;
    for (int nCount = nEnd - nBegin; nCount > 0;) {
        const int nHalf = nCount / 2;
        if (CompareFolded(prefix, head(nLow + nHalf)) >= 0) {
            nLow += nHalf + 1;
            nCount -= nHalf + 1;
        } else {
            nCount = nHalf;
        }
    }
    nEnd = nLow;
    for (int i = nEnd - 1; i >= nBegin; --i)
        if (!IsDirectory(i) && platform::MatchWildcard(pattern, Name(i))) return i;
    return -1;
}

}  // namespace logdata
