/*
 * Keeps one cache file per logger folder with daily sums, so a day whose log files have not
 * changed need not be read again. The constructor records the folder's device, inode and times and
 * parses the cache. Folder() lists the folder, reusing the kept listing when its times prove it
 * unchanged, and it must run before Stamp, Find or Store do anything. Find returns a kept day
 * whose files all still match, Store records a freshly read day, and Write saves when something
 * changed. File names, encoded quarters and unread day records all live in one byte blob,
 * m_strBlob.
 */
#include "logdata/FolderSummary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "logdata/ReadAhead.h"
#include "logdata/WordBytes.h"
#include "platform/PathUtil.h"

namespace logdata {
namespace {

// The first bytes of a cache file and its format; another version reads as no cache at all.
constexpr char kMagic[8] = {'L', 'U', 'M', 'S', 'U', 'M', '\r', '\n'};
// A file of any other version fails Parse and is written anew at the next Write that has something
// to save.
constexpr std::uint32_t kVersion = 4;
// This value is written in the machine's own byte order. Read back on a machine of the other
// order, it no longer equals this value, so the file is refused.
constexpr std::uint32_t kByteOrder = 0x01020304;
// A cache file larger than this is not ours to read.
constexpr std::size_t kMaxFile = 64u << 20;
// Selections kept per folder; the ones used longest ago go first.
constexpr std::size_t kMaxGroups = 8;
// Top bit of a day's file reference: set when the file was consulted for that day, so its skipped
// rows and first line are known. The low 31 bits index the file table.
constexpr std::uint32_t kConsulted = 0x80000000u;
// Files examined by one thread at a time when many are examined at once.
constexpr std::size_t kStampPiece = 64;

// 64-bit FNV-1a: each byte is XORed in, then the state is multiplied. The h argument lets a caller
// chain it onto an earlier state, as CheckSum does for its tail.
std::uint64_t Fnv1a(const char* p, std::size_t n, std::uint64_t h = 14695981039346656037ull) {
    for (std::size_t i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(p[i]);
        h *= 1099511628211ull;
    }
    return h;
}

// The check sum of a cache file: four lanes of eight bytes each, independent of each other so that
// the processor works on them at once, for it is computed over the whole file at every load. It
// finds damage, not intent.
std::uint64_t CheckSum(const char* p, std::size_t n) {
    constexpr std::uint64_t kMul = 0xFF51AFD7ED558CCDull;
    // Lane 0 mixes in the length, so the same bytes at different lengths start from different
    // states.
    std::uint64_t h[4] = {0x9E3779B97F4A7C15ull ^ n, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                          0x27D4EB2F165667C5ull};
    std::size_t i = 0;
    // Whole 32-byte blocks feed the lanes, and the 0 to 31 bytes left go through Fnv1a. Example:
    // 70 bytes give two blocks (64 bytes), then 6 bytes through Fnv1a.
    for (; i + 32 <= n; i += 32)
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint64_t w = 0;
            // memcpy avoids unaligned loads. The words it reads, and so the sum, depend on the
            // machine's byte order, like the rest of the file.
            std::memcpy(&w, p + i + 8 * k, 8);
            h[k] = (h[k] ^ w) * kMul;
            h[k] ^= h[k] >> 29;
        }
    std::uint64_t sum = h[0];
    // Folds the four lanes into one, which then seeds the tail.
    for (std::size_t k = 1; k < 4; ++k) sum = ((sum ^ h[k]) * kMul) ^ (sum >> 31);
    return Fnv1a(p + i, n - i, sum);
}

// Appends values as their raw in-memory bytes, so the file holds the machine's own byte order and
// layout.
class CWriter {
public:
    template <typename T>
    void Put(T v) {
        char buf[sizeof(T)];
        std::memcpy(buf, &v, sizeof(T));
        m_str.append(buf, sizeof(T));
    }
    // Writes the length, then the bytes, with no terminator. bShort picks a 16-bit or 32-bit
    // length, and the reader must be told the same.
    void PutText(std::string_view s, bool bShort) {
        if (bShort)
            Put(static_cast<std::uint16_t>(s.size()));
        else
            Put(static_cast<std::uint32_t>(s.size()));
        m_str += s;
    }
    std::string& Bytes() { return m_str; }

private:
    std::string m_str;
};

// Reads back what CWriter wrote. Every read checks the bytes left before it and returns false
// rather than read past the end.
class CReader {
public:
    explicit CReader(std::string_view s, std::size_t nAt = 0)
        : m_pBegin(s.data()), m_p(s.data() + std::min(nAt, s.size())), m_pEnd(s.data() + s.size()) {}
    template <typename T>
    bool Get(T& v) {
        if (static_cast<std::size_t>(m_pEnd - m_p) < sizeof(T)) return false;
        std::memcpy(&v, m_p, sizeof(T));
        m_p += sizeof(T);
        return true;
    }
    // A short text (16-bit length), as a view into the bytes read.
    bool GetView(std::string_view& s) {
        std::uint16_t n = 0;
        if (!Get(n) || static_cast<std::size_t>(m_pEnd - m_p) < n) return false;
        s = std::string_view(m_p, n);
        m_p += n;
        return true;
    }
    bool GetText(std::string& s, bool bShort) {
        std::uint32_t n = 0;
        if (bShort) {
            std::uint16_t n16 = 0;
            if (!Get(n16)) return false;
            n = n16;
        } else if (!Get(n)) {
            return false;
        }
        if (static_cast<std::size_t>(m_pEnd - m_p) < n) return false;
        s.assign(m_p, n);
        m_p += n;
        return true;
    }
    // Whether n records of at least nEach bytes can still follow (a count from a damaged file
    // must not make us reserve memory for it).
    bool Room(std::uint64_t n, std::size_t nEach) const {
        // Divides instead of multiplying, so a huge count cannot overflow. Example: 100 bytes left
        // at 42 per record allow at most 2 records.
        return n <= static_cast<std::uint64_t>(m_pEnd - m_p) / nEach;
    }
    bool AtEnd() const { return m_p == m_pEnd; }
    // The offset is counted from the start of the whole buffer, not from nAt; Parse and ReadDay
    // store such offsets.
    std::size_t At() const { return static_cast<std::size_t>(m_p - m_pBegin); }
    bool Skip(std::size_t n) {
        if (static_cast<std::size_t>(m_pEnd - m_p) < n) return false;
        m_p += n;
        return true;
    }

private:
    const char* m_pBegin;
    const char* m_p;
    const char* m_pEnd;
};

std::int64_t Nanoseconds(const struct timespec& t) {
    // Example: 5 s and 250 ns give 5000000250.
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Uses the real-time clock, so its values compare directly with file and folder times.
std::int64_t WallClockNs() {
    struct timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return Nanoseconds(t);
}

// Whether the file system is one of this kernel's own that sets a folder's modification and status
// change times whenever a name in it is made, removed or renamed (as POSIX asks). Not so: file
// systems that other systems or devices write (FAT, exFAT, NTFS), network and user-space file
// systems, overlays.
bool TrustedFolderTimes(int dirFd) {
    struct statfs sf {};
    if (::fstatfs(dirFd, &sf) != 0) return false;
    switch (static_cast<unsigned long>(sf.f_type)) {
        case 0xEF53UL:      // ext2, ext3, ext4
        case 0x58465342UL:  // XFS
        case 0x9123683EUL:  // Btrfs
        case 0x01021994UL:  // tmpfs
        case 0xF2F52010UL:  // F2FS
        case 0x2FC12FC1UL:  // ZFS
            return true;
        default:
            return false;
    }
}

// How long a folder must have been unchanged before its listing is kept: longer than a clock tick,
// the step of the time stamps of the file systems whose folder times are trusted, so that no later
// change can carry the same times.
constexpr std::int64_t kListingSettleNs = 100000000;

// Whether the times carry nanoseconds. A file system that keeps whole seconds (or a folder whose
// times were set to whole seconds) could give a later change the same times: its listing is not
// kept.
bool FineTimes(std::int64_t nMtimeNs, std::int64_t nCtimeNs) {
    // Both times must have a non-zero sub-second part. Example: 5000000000 ns (exactly 5 s) fails,
    // while 5000000001 passes.
    return nMtimeNs % 1000000000 != 0 && nCtimeNs % 1000000000 != 0;
}

}  // namespace

// Every name of a kept listing is checked at every load: eight bytes at a time.
bool PlainEntryName(std::string_view name) {
    // A name read from a cache file must be a single entry of the folder: not empty, not "." or
    // "..", and with no slash or NUL.
    if (name.empty() || name == "." || name == "..") return false;
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        const std::uint64_t w = wordbytes::Load64(name.data() + i);
        if ((wordbytes::Matches(w, '\0') | wordbytes::Matches(w, '/')) != 0) return false;
    }
    bool bPlain = true;
    // The tail of fewer than eight bytes is checked byte by byte, with no early exit.
    for (; i < name.size(); ++i) bPlain &= name[i] != '/' && name[i] != '\0';
    return bPlain;
}

namespace {

// The circuits a selection's sums are kept for.
std::uint16_t CircuitMask(const stSUMMARYKEY& key) {
    // An LX30-A has only circuit 0, so only that bit of its mask decides what is written and read
    // for each day.
    return key.eModel == DevModel::LX30A ? static_cast<std::uint16_t>(key.wMask & 1) : key.wMask;
}

// Bit for bit: a sum read again must be the very same double.
bool SameSum(const stDAYSUM& a, const stDAYSUM& b) {
    const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    return bits(a.dTotal) == bits(b.dTotal) && a.bAny == b.bAny &&
           std::ranges::equal(a.dCircuit, b.dCircuit, {}, bits, bits) && a.bCircuit == b.bCircuit;
}

// The forms of the quarters of a day in EncodeQuarters.
enum class QuarterForm : std::uint8_t {
    None = 0,    // no quarter had a reading
    All = 1,     // every quarter
    Hourly = 2,  // the first quarter of every hour and no other (hourly readings)
    Mask = 3,    // the quarters of the 12-byte mask that follows
};

void PutVarint(std::string& out, std::uint64_t n) {
    // Seven bits per byte, lowest first, with the high bit set on every byte but the last.
    // Example: 300 gives 0xAC 0x02.
    while (n >= 0x80) {
        out += static_cast<char>((n & 0x7F) | 0x80);
        n >>= 7;
    }
    out += static_cast<char>(n);
}

bool SameKey(const stSUMMARYKEY& a, const stSUMMARYKEY& b) {
    // Keys match on model, kind and mask together; the same mask under another data kind is
    // another group.
    return a.eModel == b.eModel && a.eDataKind == b.eDataKind && a.wMask == b.wMask;
}

// Writes the bytes under a temporary name in the folder of strFile and renames them over it. The
// cache is checked whenever it is read, so it is not flushed to the disk: a crash leaves at worst
// a damaged file, which is ignored and written anew.
bool ReplaceFile(const std::string& strFile, const std::string& strBytes) {
    // The process id plus a per-process counter keep temporary names apart between processes and
    // between threads of one process.
    static std::atomic<unsigned> s_nCounter{0};
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", static_cast<long>(::getpid()), s_nCounter.fetch_add(1));
    const std::string strTemp = strFile + suffix;
    // O_EXCL fails rather than reuse an existing file, and O_NOFOLLOW rather than write through a
    // link. Mode 0600 leaves the file to its owner.
    const int fd = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool bOk = true;
    std::size_t nDone = 0;
    while (bOk && nDone < strBytes.size()) {
        const ssize_t n = ::write(fd, strBytes.data() + nDone, strBytes.size() - nDone);
        // An interrupted write is retried; a zero-length or failed write ends the loop as an
        // error.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            bOk = false;
        else
            nDone += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) bOk = false;
    // rename replaces the old file in one step, so a reader sees either the old bytes or the new
    // ones. On any failure the temporary file is removed.
    if (bOk && ::rename(strTemp.c_str(), strFile.c_str()) == 0) return true;
    ::unlink(strTemp.c_str());
    return false;
}

bool MakeFolders(const std::string& strFolder) {
    // An empty path cannot be made, and an existing path counts only when it is a folder.
    if (strFolder.empty()) return false;
    struct stat st {};
    if (::stat(strFolder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const std::string strParent = platform::FolderOf(strFolder);
    // Parents are made first, recursively. FolderOf returning the same path, at the root, ends the
    // recursion.
    if (!strParent.empty() && strParent != strFolder && !MakeFolders(strParent)) return false;
    // EEXIST accepts a folder that someone else made between the stat and the mkdir.
    return ::mkdir(strFolder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string EncodeQuarters(const stDAYQUARTERS& quarters) {
    bool bAll = true, bHourly = true, bNone = true;
    for (std::size_t k = 0; k < 96; ++k) {
        const bool bHas = quarters.bHas[k] != 0;
        bAll &= bHas;
        bHourly &= bHas == (k % 4 == 0);
        bNone &= !bHas;
    }
    std::string out;
    // None is tested first, then All, then Hourly. Hourly needs exactly quarters 0, 4, 8 and so on
    // to 92, and no others. So all 96 quarters are All, while quarters 0 and 4 alone are Mask.
    const QuarterForm eForm = bNone     ? QuarterForm::None
                              : bAll    ? QuarterForm::All
                              : bHourly ? QuarterForm::Hourly
                                        : QuarterForm::Mask;
    out += static_cast<char>(eForm);
    // Bit b of byte i stands for quarter 8i+b, so 12 bytes cover 96 quarters.
    if (eForm == QuarterForm::Mask)
        for (std::size_t i = 0; i < 12; ++i) {
            unsigned nBits = 0;
            for (std::size_t b = 0; b < 8; ++b)
                if (quarters.bHas[8 * i + b]) nBits |= 1u << b;
            out += static_cast<char>(nBits);
        }
    // Neighbouring quarters differ little: their differences make short varints.
    std::uint64_t nPrev = 0;
    for (std::size_t k = 0; k < 96; ++k) {
        if (!quarters.bHas[k]) continue;
        const auto n = static_cast<std::uint64_t>(quarters.nHundredths[k]);
        // Unsigned arithmetic wraps, so a fall gives a huge value with its top bit set.
        const std::uint64_t nDiff = n - nPrev;
        // Zigzag turns small falls and rises into small numbers. Example: 100, 103, 99 give
        // differences 100, 3, -4, hence 200, 6, 7, written as the bytes C8 01, 06, 07.
        PutVarint(out, (nDiff << 1) ^ (0 - (nDiff >> 63)));
        nPrev = n;
    }
    return out;
}

bool DecodeQuarters(std::string_view bytes, stDAYQUARTERS& quarters) {
    // Nothing is written into quarters unless the whole input decodes, so on failure the caller's
    // values stay as they were.
    if (bytes.empty()) return false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::uint8_t* const pEnd = p + bytes.size();
    std::array<std::uint8_t, 96> bHas{};
    // The first byte gives the form, and an unknown value makes the input invalid.
    switch (*p++) {
        case static_cast<std::uint8_t>(QuarterForm::None):
            break;
        case static_cast<std::uint8_t>(QuarterForm::All):
            bHas.fill(1);
            break;
        case static_cast<std::uint8_t>(QuarterForm::Hourly):
            for (std::size_t k = 0; k < 96; k += 4) bHas[k] = 1;
            break;
        case static_cast<std::uint8_t>(QuarterForm::Mask):
            if (pEnd - p < 12) return false;
            for (std::size_t k = 0; k < 96; ++k) bHas[k] = (p[k / 8] >> (k % 8)) & 1;
            p += 12;
            break;
        default:
            return false;
    }
    std::array<std::int64_t, 96> nHundredths;
    std::uint64_t nPrev = 0;
    for (std::size_t k = 0; k < 96; ++k) {
        nHundredths[k] = 0;
        if (!bHas[k]) continue;
        if (p == pEnd) return false;
        // A varint of at most ten bytes, the tenth holding the top bit alone; most take one.
        std::uint64_t nZigZag = *p++;
        if (nZigZag >= 0x80) {
            nZigZag &= 0x7F;
            for (int nShift = 7;; nShift += 7) {
                // Input that ends inside a varint, or a varint longer than ten bytes, is invalid.
                if (p == pEnd || nShift > 63) return false;
                const std::uint8_t b = *p++;
                // The tenth byte carries only bit 63, so it may be 0 or 1; anything larger would
                // overflow 64 bits.
                if (nShift == 63 && b > 1) return false;
                nZigZag |= static_cast<std::uint64_t>(b & 0x7F) << nShift;
                if (!(b & 0x80)) break;
            }
        }
        // Undoes the zigzag and adds the difference, wrapping just as EncodeQuarters subtracted.
        nPrev += (nZigZag >> 1) ^ (0 - (nZigZag & 1));
        nHundredths[k] = static_cast<std::int64_t>(nPrev);
    }
    // Bytes left over mean the input was not exactly one encoded day.
    if (p != pEnd) return false;
    quarters.nHundredths = nHundredths;
    quarters.bHas = bHas;
    return true;
}

std::string SummaryCacheRoot() {
    // The disabling variable counts only when it is exactly "1". An empty root means no cache at
    // all.
    if (const char* off = std::getenv("LUMETRA_NO_CACHE"); off != nullptr && std::strcmp(off, "1") == 0) return {};
    // Only absolute paths are taken; a relative value is ignored and the next source tried. When
    // none is left, the root is empty and the cache is off.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/')
        return platform::JoinPath(xdg, "lumetra");
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return platform::JoinPath(platform::JoinPath(home, ".cache"), "lumetra");
    return {};
}

bool FolderTimesTrusted(const std::string& strFolder) {
    const int fd = ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened counts as untrusted.
    if (fd < 0) return false;
    const bool bTrusted = TrustedFolderTimes(fd);
    ::close(fd);
    return bTrusted;
}

// Example: folder /a/b/c gives root/<16 hex digits of Fnv1a("/a/b")>/c.sum. A hash collision is
// caught by Parse, which compares the stored path.
std::string SummaryCacheFile(const std::string& strRoot, const std::string& strResolvedFolder) {
    if (strRoot.empty() || strResolvedFolder.empty()) return {};
    const std::string strParent = platform::FolderOf(strResolvedFolder);
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(Fnv1a(strParent.data(), strParent.size())));
    return platform::JoinPath(platform::JoinPath(strRoot, hash), platform::FileNameOf(strResolvedFolder) + ".sum");
}

// Files changed within nSettleMs of a Store are not cached, and a negative value counts as 0.
CFolderSummary::CFolderSummary(std::string strFile, std::string strFolder, std::string strResolvedFolder, int nSettleMs)
    : m_strFile(std::move(strFile)),
      m_strFolder(std::move(strFolder)),
      m_strResolved(std::move(strResolvedFolder)),
      m_nSettleNs(static_cast<std::int64_t>(std::max(nSettleMs, 0)) * 1000000) {
    // With an empty cache path no folder is opened: Folder() lists plainly, and Find and Store do
    // nothing.
    if (m_strFile.empty()) return;
    // The moment of opening anchors the settle test for keeping a listing in Folder().
    m_nOpenedNs = WallClockNs();
    // The folder stays open as m_dirFd until destruction. It is used to list the folder and to
    // stat its files by name.
    m_dirFd = ::open(m_strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (m_dirFd < 0 || ::fstat(m_dirFd, &st) != 0) {
        m_strFile.clear();  // a folder that cannot be examined is read the slow way, every time
        return;
    }
    m_nFolderDev = static_cast<std::uint64_t>(st.st_dev);
    m_nFolderIno = static_cast<std::uint64_t>(st.st_ino);
    m_nFolderMtimeNs = Nanoseconds(st.st_mtim);
    m_nFolderCtimeNs = Nanoseconds(st.st_ctim);
    // Decided once per object, from the file system's type.
    m_bTrustedTimes = TrustedFolderTimes(m_dirFd);
    m_bLoaded = Read();
    // A failed parse may have filled some state halfway. All of it is dropped, so the object
    // starts as if there were no cache.
    if (!m_bLoaded) {
        m_arrFile.clear();
        m_strBlob.clear();
        m_arrGroup.clear();
        m_bHasListing = false;
        m_listing = CFolderListing();
    }
}

std::shared_ptr<const CLoggerFolder> CFolderSummary::Folder() {
    // The folder is listed once per object, and later calls share it.
    if (m_folder) return m_folder;
    if (m_strFile.empty()) {
        m_folder = std::make_shared<const CLoggerFolder>(m_strFolder);
        return m_folder;
    }
    // The kept listing is used only where folder times are trusted and both times equal those
    // stored with it.
    if (m_bHasListing && m_bTrustedTimes && m_nListingMtimeNs == m_nFolderMtimeNs &&
        m_nListingCtimeNs == m_nFolderCtimeNs) {
        // The listing moves into the folder, and m_bKeepListing lets Serialize write it back from
        // there.
        m_folder = std::make_shared<const CLoggerFolder>(m_strFolder, std::move(m_listing));
        m_bListingFromCache = true;
        m_bKeepListing = true;
    } else {
        int nError = 0;
        // The listing goes through the open descriptor, so it is of the same folder whose times
        // were recorded, even if that folder was renamed meanwhile.
        CFolderListing listing = ListLoggerFolder(m_dirFd, nError, true);
        // Kept when the folder did not change while it was listed, nor shortly before.
        struct stat st {};
        // A second fstat after listing: if either time moved, an entry may have changed during the
        // listing.
        const bool bUnchanged = ::fstat(m_dirFd, &st) == 0 && Nanoseconds(st.st_mtim) == m_nFolderMtimeNs &&
                                Nanoseconds(st.st_ctim) == m_nFolderCtimeNs;
        // Example: opened at T with nSettleMs 0, the threshold is T minus 100 ms. A folder
        // modified 50 ms before opening is listed but not kept.
        const std::int64_t nSettled = m_nOpenedNs - std::max(m_nSettleNs, kListingSettleNs);
        m_bKeepListing = m_bTrustedTimes && nError == 0 && bUnchanged &&
                         FineTimes(m_nFolderMtimeNs, m_nFolderCtimeNs) && m_nFolderMtimeNs < nSettled &&
                         m_nFolderCtimeNs < nSettled;
        // The cache file must change when a new listing is to be kept or the stored one must go.
        if (m_bKeepListing || m_bHasListing) m_bChanged = true;
        m_bHasListing = false;
        m_listing = CFolderListing();
        m_folder = std::make_shared<const CLoggerFolder>(m_strFolder, std::move(listing), nError);
    }
    // Per-entry stamp states: 0 not yet examined, 2 queued by Stamp, 1 a regular file that was
    // stamped, -1 not a regular file or stat failed.
    m_bStamped.assign(m_folder->Count(), 0);
    m_arrStamp.resize(m_folder->Count());
    return m_folder;
}

CFolderSummary::~CFolderSummary() {
    if (m_dirFd >= 0) ::close(m_dirFd);
}

bool CFolderSummary::Read() {
    // O_NOFOLLOW refuses a link. O_NONBLOCK keeps the open from waiting on a FIFO placed there,
    // which S_ISREG then refuses.
    const int fd = ::open(m_strFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    std::string& strBytes = m_strBlob;
    bool bOk = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= kMaxFile;
    if (bOk) {
        strBytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t nDone = 0;
        while (nDone < strBytes.size()) {
            const ssize_t n = ::read(fd, strBytes.data() + nDone, strBytes.size() - nDone);
            if (n < 0 && errno == EINTR) continue;
            // An end of file or an error before the stat size was reached leaves the read short,
            // and the cache is ignored.
            if (n <= 0) break;
            nDone += static_cast<std::size_t>(n);
        }
        bOk = nDone == strBytes.size();
    }
    ::close(fd);
    return bOk && Parse();
}

bool CFolderSummary::Parse() {
    const std::string& strBytes = m_strBlob;
    // The check sum over everything before it comes last: a file cut short or filled with junk
    // ends here.
    if (strBytes.size() < sizeof kMagic + 8) return false;
    // The stored sum is the last eight bytes, in the machine's own order like everything else.
    std::uint64_t nSum = 0;
    std::memcpy(&nSum, strBytes.data() + strBytes.size() - 8, 8);
    if (CheckSum(strBytes.data(), strBytes.size() - 8) != nSum) return false;
    if (std::memcmp(strBytes.data(), kMagic, sizeof kMagic) != 0) return false;
    CReader in(strBytes);
    char magic[sizeof kMagic];
    // The magic was already compared; this only moves the reader past it.
    for (char& c : magic) in.Get(c);
    std::uint32_t nVersion = 0, nOrder = 0;
    std::uint64_t nDev = 0, nIno = 0;
    std::string strFolder;
    if (!in.Get(nVersion) || nVersion != kVersion || !in.Get(nOrder) || nOrder != kByteOrder) return false;
    // Another folder under the same name (a copy, another disk mounted there, a hash that
    // collided) is another folder.
    if (!in.Get(nDev) || !in.Get(nIno) || !in.GetText(strFolder, false)) return false;
    // Device, inode and resolved path must all match the folder opened now.
    if (nDev != m_nFolderDev || nIno != m_nFolderIno || strFolder != m_strResolved) return false;

    std::uint8_t bListing = 0;
    if (!in.Get(bListing) || bListing > 1) return false;
    if (bListing != 0) {
        std::uint32_t nNames = 0, nBytes = 0;
        // Each name takes at least 3 bytes (kind and 16-bit length), and each name byte takes one,
        // so a damaged count fails here before Reserve allocates.
        if (!in.Get(m_nListingMtimeNs) || !in.Get(m_nListingCtimeNs) || !in.Get(nNames) || !in.Get(nBytes) ||
            !in.Room(nNames, 1 + 2) || !in.Room(nBytes, 1))
            return false;
        m_listing.Reserve(nNames, nBytes);
        for (std::uint32_t i = 0; i < nNames; ++i) {
            std::uint8_t nKind = 0;
            std::string_view name;
            // A name is never empty, never holds a slash or a NUL, and is never "." or "..".
            if (!in.Get(nKind) || !in.GetView(name) || !PlainEntryName(name)) return false;
            m_listing.Add(name, nKind);
        }
        m_bHasListing = true;
    }

    std::uint32_t nFiles = 0;
    // 42 bytes is the smallest file record: a 16-bit name length and five 8-byte values.
    if (!in.Get(nFiles) || !in.Room(nFiles, 2 + 5 * 8)) return false;
    m_arrFile.resize(nFiles);
    for (stFILE& f : m_arrFile) {
        std::uint64_t nLine = 0;
        std::string_view name;
        if (!in.GetView(name) || !in.Get(f.stamp.nSize) || !in.Get(f.stamp.nMtimeNs) || !in.Get(f.stamp.nCtimeNs) ||
            !in.Get(f.nSkipped) || !in.Get(nLine))
            return false;
        f.nFirstLine = static_cast<std::size_t>(nLine);
        // A record keeps an offset, not a pointer, into m_strBlob, so later appends to the blob do
        // not invalidate it.
        f.nNameAt = static_cast<std::uint32_t>(name.data() - strBytes.data());
        f.nNameLength = static_cast<std::uint16_t>(name.size());
    }
    std::uint32_t nGroups = 0;
    if (!in.Get(nGroups) || !in.Room(nGroups, 4 + 8 + 4)) return false;
    for (std::uint32_t g = 0; g < nGroups; ++g) {
        std::uint8_t nModel = 0, nKind = 0;
        stGROUP group;
        std::uint32_t nDays = 0;
        if (!in.Get(nModel) || !in.Get(nKind) || !in.Get(group.key.wMask) || !in.Get(group.nUsed) || !in.Get(nDays))
            return false;
        const DevModel eModel = DevModelFromCode(nModel);
        const auto kind = DataKindFromCode(nKind);
        // Only LX30-A and LX50-A groups are valid; any other model code is damage.
        if ((eModel != DevModel::LX30A && eModel != DevModel::LX50A) || !kind) return false;
        group.key.eModel = eModel;
        group.key.eDataKind = *kind;
        // A day takes at least 15 bytes: its day number, flag, total and reference count.
        if (!in.Room(nDays, 4 + 1 + 8 + 2)) return false;
        group.arrRecord.resize(nDays);
        // Each record is checked here and read when its day is asked for.
        for (stRECORD& r : group.arrRecord) {
            if (!in.Get(r.nDay)) return false;
            std::size_t nAt = in.At();
            r.nAt = static_cast<std::uint32_t>(nAt);
            // ReadDay checks the day and finds where it ends, and Skip moves the outer reader
            // there. Files are parsed before groups, so the references can be checked against the
            // file table.
            if (!ReadDay(nAt, group.key, nullptr) || !in.Skip(nAt - in.At())) return false;
        }
        // Days must be in ascending order for the binary searches in Peek, Day, Drop and Has.
        if (!std::ranges::is_sorted(group.arrRecord, {}, &stRECORD::nDay))
            std::ranges::sort(group.arrRecord, {}, &stRECORD::nDay);
        // A day stored twice in one group is damage.
        if (std::ranges::adjacent_find(group.arrRecord, {}, &stRECORD::nDay) != group.arrRecord.end()) return false;
        // The highest use mark read becomes the base for the groups used in this session.
        m_nUseCounter = std::max(m_nUseCounter, group.nUsed);
        m_arrGroup.push_back(std::move(group));
    }
    std::uint64_t nTrailer = 0;
    // The trailer is the check sum, and nothing may follow it.
    return in.Get(nTrailer) && in.AtEnd();
}

std::string CFolderSummary::Serialize() const {
    // Only the files some day still refers to, in a new order.
    std::vector<const stGROUP*> arrKeep;
    for (const stGROUP& g : m_arrGroup) arrKeep.push_back(&g);
    // Groups are ordered most recently used first. Those beyond kMaxGroups are dropped together
    // with their days.
    std::sort(arrKeep.begin(), arrKeep.end(), [](const stGROUP* a, const stGROUP* b) { return a->nUsed > b->nUsed; });
    if (arrKeep.size() > kMaxGroups) arrKeep.resize(kMaxGroups);
    std::vector<std::vector<std::pair<std::int32_t, stDAY>>> arrKeepDays(arrKeep.size());
    for (std::size_t k = 0; k < arrKeep.size(); ++k) arrKeepDays[k] = AllDays(*arrKeep[k]);
    // Renumbers the file records that kept days refer to, in order of first use, and leaves the
    // rest out. Example: references to old files 5, 2, 5 give arrNew[5]=0 and arrNew[2]=1, so two
    // records are written.
    std::vector<std::uint32_t> arrNew(m_arrFile.size(), 0xFFFFFFFFu);
    std::vector<std::uint32_t> arrOld;
    for (const auto& arrDay : arrKeepDays)
        for (const auto& [nDay, day] : arrDay)
            for (std::uint32_t r : day.arrFile) {
                const std::uint32_t nOld = r & ~kConsulted;
                if (arrNew[nOld] != 0xFFFFFFFFu) continue;
                arrNew[nOld] = static_cast<std::uint32_t>(arrOld.size());
                arrOld.push_back(nOld);
            }
    CWriter out;
    out.Bytes().append(kMagic, sizeof kMagic);
    out.Put(kVersion);
    out.Put(kByteOrder);
    out.Put(m_nFolderDev);
    out.Put(m_nFolderIno);
    out.PutText(m_strResolved, false);
    // A listing is written only when Folder() decided to keep it, and it is taken from the folder
    // it was moved into.
    const bool bListing = m_bKeepListing && m_folder;
    out.Put(static_cast<std::uint8_t>(bListing ? 1 : 0));
    if (bListing) {
        const CFolderListing& listing = m_folder->Listing();
        std::size_t nBytes = 0;
        for (std::size_t i = 0; i < listing.Size(); ++i) nBytes += listing.Name(i).size();
        // The folder times stored with the listing are the ones recorded at opening, which
        // Folder() checked against.
        out.Put(m_nFolderMtimeNs);
        out.Put(m_nFolderCtimeNs);
        out.Put(static_cast<std::uint32_t>(listing.Size()));
        out.Put(static_cast<std::uint32_t>(nBytes));
        for (std::size_t i = 0; i < listing.Size(); ++i) {
            out.Put(listing.Kind(i));
            out.PutText(listing.Name(i), true);
        }
    }
    out.Put(static_cast<std::uint32_t>(arrOld.size()));
    for (std::uint32_t nOld : arrOld) {
        const stFILE& f = m_arrFile[nOld];
        out.PutText(Name(f), true);
        out.Put(f.stamp.nSize);
        out.Put(f.stamp.nMtimeNs);
        out.Put(f.stamp.nCtimeNs);
        out.Put(f.nSkipped);
        out.Put(static_cast<std::uint64_t>(f.nFirstLine));
    }
    out.Put(static_cast<std::uint32_t>(arrKeep.size()));
    for (std::size_t k = 0; k < arrKeep.size(); ++k) {
        const stGROUP* g = arrKeep[k];
        out.Put(static_cast<std::uint8_t>(Code(g->key.eModel)));
        out.Put(static_cast<std::uint8_t>(Code(g->key.eDataKind)));
        out.Put(g->key.wMask);
        out.Put(g->nUsed);
        out.Put(static_cast<std::uint32_t>(arrKeepDays[k].size()));
        // Only the key's circuits are written, mirroring what ReadDay reads.
        const std::uint16_t wCircuits = CircuitMask(g->key);
        for (const auto& [nDay, day] : arrKeepDays[k]) {
            out.Put(nDay);
            out.Put(static_cast<std::uint8_t>(day.sum.bAny ? 1 : 0));
            out.Put(day.sum.dTotal);
            for (int c = 0; c < 16; ++c) {
                if (!((wCircuits >> c) & 1)) continue;
                out.Put(day.sum.dCircuit[static_cast<std::size_t>(c)]);
                out.Put(day.sum.bCircuit[static_cast<std::size_t>(c)]);
            }
            if (g->key.eDataKind == DataKind::Power) out.PutText(Quarters(day), true);
            out.Put(static_cast<std::uint16_t>(day.arrFile.size()));
            // References are rewritten to the new numbers, keeping the consulted bit.
            for (std::uint32_t r : day.arrFile) out.Put(arrNew[r & ~kConsulted] | (r & kConsulted));
        }
    }
    // The check sum covers every byte written so far and comes last, where Parse looks for it.
    out.Put(CheckSum(out.Bytes().data(), out.Bytes().size()));
    return std::move(out.Bytes());
}

// A linear search over the few groups. With bMake, a missing group is appended with no days, and
// the caller sets its use mark.
CFolderSummary::stGROUP* CFolderSummary::Group(const stSUMMARYKEY& key, bool bMake) {
    for (stGROUP& g : m_arrGroup)
        if (SameKey(g.key, key)) return &g;
    if (!bMake) return nullptr;
    stGROUP& g = m_arrGroup.emplace_back();
    g.key = key;
    return &g;
}

// Parses one day record at offset nAt of m_strBlob and, on success, moves nAt past it. A null pDay
// only checks the record.
bool CFolderSummary::ReadDay(std::size_t& nAt, const stSUMMARYKEY& key, stDAY* pDay) const {
    CReader in(m_strBlob, nAt);
    std::uint8_t bAny = 0;
    stDAYSUM sum;
    if (!in.Get(bAny) || !in.Get(sum.dTotal)) return false;
    sum.bAny = bAny != 0;
    const std::uint16_t wCircuits = CircuitMask(key);
    for (std::size_t c = 0; c < 16; ++c) {
        if (!((wCircuits >> c) & 1)) continue;
        if (!in.Get(sum.dCircuit[c]) || !in.Get(sum.bCircuit[c])) return false;
    }
    std::string_view quarters;
    if (key.eDataKind == DataKind::Power && !in.GetView(quarters)) return false;
    std::uint16_t nRefs = 0;
    if (!in.Get(nRefs) || !in.Room(nRefs, 4)) return false;
    const std::size_t nRefsAt = in.At();
    for (std::uint16_t i = 0; i < nRefs; ++i) {
        std::uint32_t r = 0;
        // Each reference must name an existing file record, whatever its consulted bit.
        if (!in.Get(r) || (r & ~kConsulted) >= m_arrFile.size()) return false;
    }
    nAt = in.At();
    if (pDay != nullptr) {
        pDay->sum = sum;
        // Quarters are kept as an offset into m_strBlob; no quarters give offset 0 with length 0.
        pDay->nQuartersAt = quarters.empty() ? 0 : static_cast<std::uint32_t>(quarters.data() - m_strBlob.data());
        pDay->nQuartersLength = static_cast<std::uint16_t>(quarters.size());
        pDay->arrFile.resize(nRefs);
        // The references are copied as raw bytes, in the machine's order, as they were written.
        if (nRefs > 0) std::memcpy(pDay->arrFile.data(), m_strBlob.data() + nRefsAt, sizeof(std::uint32_t) * nRefs);
    }
    return true;
}

// Unlike Day, this reads an unread record into the shared m_peeked without loading it, so the
// pointer is valid only until the next Peek.
const CFolderSummary::stDAY* CFolderSummary::Peek(stGROUP& g, std::int32_t nDay) {
    if (auto it = g.mapDay.find(nDay); it != g.mapDay.end()) return &it->second;
    auto rec = std::ranges::lower_bound(g.arrRecord, nDay, {}, &stRECORD::nDay);
    // kGone marks a record that was loaded into mapDay or dropped.
    if (rec == g.arrRecord.end() || rec->nDay != nDay || rec->nAt == kGone) return nullptr;
    std::size_t nAt = rec->nAt;
    return ReadDay(nAt, g.key, &m_peeked) ? &m_peeked : nullptr;
}

// Removes the day from the loaded days and from the unread records, and marks the cache for
// writing.
void CFolderSummary::Drop(stGROUP& g, std::int32_t nDay) {
    g.mapDay.erase(nDay);
    auto rec = std::ranges::lower_bound(g.arrRecord, nDay, {}, &stRECORD::nDay);
    if (rec != g.arrRecord.end() && rec->nDay == nDay) rec->nAt = kGone;
    m_bChanged = true;
}

CFolderSummary::stDAY* CFolderSummary::Day(stGROUP& g, std::int32_t nDay) {
    if (auto it = g.mapDay.find(nDay); it != g.mapDay.end()) return &it->second;
    auto rec = std::ranges::lower_bound(g.arrRecord, nDay, {}, &stRECORD::nDay);
    if (rec == g.arrRecord.end() || rec->nDay != nDay || rec->nAt == kGone) return nullptr;
    std::size_t nAt = rec->nAt;
    // Marked gone before reading, so a record that fails to read is removed for good.
    rec->nAt = kGone;
    stDAY day;
    if (!ReadDay(nAt, g.key, &day)) {  // checked when the file was read: not to be expected
        m_bChanged = true;
        return nullptr;
    }
    return &(g.mapDay[nDay] = std::move(day));
}

std::vector<std::pair<std::int32_t, CFolderSummary::stDAY>> CFolderSummary::AllDays(const stGROUP& g) const {
    std::vector<std::pair<std::int32_t, stDAY>> arrDay;
    arrDay.reserve(g.mapDay.size() + g.arrRecord.size());
    // Loaded days and unread records never share a day number, because loading marks the record
    // gone.
    for (const auto& [nDay, day] : g.mapDay) arrDay.emplace_back(nDay, day);
    for (const stRECORD& r : g.arrRecord) {
        if (r.nAt == kGone) continue;
        std::size_t nAt = r.nAt;
        stDAY day;
        // A record that fails to read is left out.
        if (ReadDay(nAt, g.key, &day)) arrDay.emplace_back(r.nDay, std::move(day));
    }
    std::ranges::sort(arrDay, {}, &std::pair<std::int32_t, stDAY>::first);
    return arrDay;
}

void CFolderSummary::StampEntry(std::size_t i) {
    struct stat st {};
    // As the file is opened to be read: through a link.
    if (::fstatat(m_dirFd, m_folder->Listing().NameZ(i), &st, 0) == 0 && S_ISREG(st.st_mode)) {
        m_arrStamp[i] =
            stFILESTAMP{static_cast<std::int64_t>(st.st_size), Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
        m_bStamped[i] = 1;
    } else {
        // StampOf reports false for such an entry from now on.
        m_bStamped[i] = -1;
    }
}

// Stamps one entry on demand. A negative or out-of-range entry, or any entry before Folder() has
// run, gives false.
bool CFolderSummary::StampOf(int nEntry, stFILESTAMP& stamp) {
    const std::size_t i = static_cast<std::size_t>(nEntry);
    if (nEntry < 0 || i >= m_bStamped.size()) return false;
    if (m_bStamped[i] == 0) StampEntry(i);
    stamp = m_arrStamp[i];
    return m_bStamped[i] == 1;
}

bool CFolderSummary::Has(const stSUMMARYKEY& key, int nDay) const {
    for (const stGROUP& g : m_arrGroup)
        if (SameKey(g.key, key)) {
            if (g.mapDay.count(nDay) != 0) return true;
            auto rec = std::ranges::lower_bound(g.arrRecord, nDay, {}, &stRECORD::nDay);
            return rec != g.arrRecord.end() && rec->nDay == nDay && rec->nAt != kGone;
        }
    return false;
}

// Stamps many entries ahead of Find, skipping those already examined or queued. Returns false when
// not every piece was done.
bool CFolderSummary::Stamp(std::span<const int> arrEntry, CReadAhead* pAhead, const std::function<bool()>& fnIdle) {
    if (m_strFile.empty() || !m_folder) return true;
    std::vector<std::size_t> arrTodo;
    arrTodo.reserve(arrEntry.size());
    for (const int nEntry : arrEntry) {
        const std::size_t i = static_cast<std::size_t>(nEntry);
        if (nEntry < 0 || i >= m_bStamped.size() || m_bStamped[i] != 0) continue;
        // Marked before any thread starts, so an entry listed twice in arrEntry is examined only
        // once.
        m_bStamped[i] = 2;  // listed once
        arrTodo.push_back(i);
    }
    // Each entry is examined by one thread, into its own elements.
    const auto part = [&](std::size_t nFrom, std::size_t nTo) {
        for (std::size_t k = nFrom; k < nTo; ++k) StampEntry(arrTodo[k]);
    };
    // With a read-ahead object the pieces may run on its threads; without one they run on this
    // thread.
    const bool bDone = pAhead != nullptr ? pAhead->ForEachPiece(arrTodo.size(), kStampPiece, part, fnIdle)
                                         : CReadAhead::ForEachPieceHere(arrTodo.size(), kStampPiece, part, fnIdle);
    if (bDone) return true;
    // Entries examined before the stop keep their result; the rest go back to 0, so StampOf will
    // examine them when asked.
    for (const std::size_t i : arrTodo)
        if (m_bStamped[i] == 2) m_bStamped[i] = 0;  // not examined: as if never asked
    return false;
}

// Returns a kept day only if it lists exactly the given entries, in the same order, with the same
// names and stamps. For power, pQuarters receives the decoded quarters.
bool CFolderSummary::Find(const stSUMMARYKEY& key, int nDay, std::span<const int> arrEntry, stDAYSUM& sum,
                          std::vector<stSUMMARYFILE>& arrConsulted, stDAYQUARTERS* pQuarters) {
    arrConsulted.clear();
    if (m_strFile.empty() || !m_folder) return false;
    stGROUP* g = Group(key, false);
    if (g == nullptr) return false;
    const stDAY* pDay = Peek(*g, nDay);
    if (pDay == nullptr) return false;
    const stDAY& day = *pDay;
    bool bSame = day.arrFile.size() == arrEntry.size();
    for (std::size_t i = 0; bSame && i < arrEntry.size(); ++i) {
        const stFILE& f = m_arrFile[day.arrFile[i] & ~kConsulted];
        stFILESTAMP now;
        // An entry whose stamp cannot be taken, such as one that is not a regular file, counts as
        // changed.
        bSame = Name(f) == m_folder->Name(arrEntry[i]) && StampOf(arrEntry[i], now) && now == f.stamp;
    }
    if (bSame && pQuarters != nullptr && key.eDataKind == DataKind::Power)
        bSame = DecodeQuarters(Quarters(day), *pQuarters);
    // A stale day is dropped, so that Store can record the fresh one and the cache is rewritten.
    if (!bSame) {
        Drop(*g, nDay);
        return false;
    }
    arrConsulted.reserve(arrEntry.size());
    // Only the files marked consulted are reported, with the skipped rows and first line kept from
    // when they were read.
    for (std::size_t i = 0; i < arrEntry.size(); ++i) {
        if (!(day.arrFile[i] & kConsulted)) continue;
        const stFILE& f = m_arrFile[day.arrFile[i] & ~kConsulted];
        stSUMMARYFILE& c = arrConsulted.emplace_back();
        c.nEntry = arrEntry[i];
        c.bConsulted = true;
        c.nSkipped = f.nSkipped;
        c.nFirstLine = f.nFirstLine;
    }
    sum = day.sum;
    // Every group used in this session gets the same mark, one above the highest read, so
    // Serialize keeps it ahead of unused groups.
    g->nUsed = m_nUseCounter + 1;
    return true;
}

void CFolderSummary::SetQuarters(stDAY& day, std::string_view bytes) {
    // Appended to the blob. The day stores only an offset and a length, which stay valid as the
    // blob grows.
    day.nQuartersAt = static_cast<std::uint32_t>(m_strBlob.size());
    day.nQuartersLength = static_cast<std::uint16_t>(bytes.size());
    m_strBlob += bytes;
}

// Built once, when first needed: m_arrEntryFile[entry] is the latest file record carrying that
// entry's name, or kGone when there is none.
void CFolderSummary::MapFiles() {
    if (!m_arrEntryFile.empty() || !m_folder) return;
    m_arrEntryFile.assign(m_folder->Count(), kGone);
    if (m_arrFile.empty()) return;
    // The names of the file table are those of folder entries, or of files that are gone.
    const CFolderListing& listing = m_folder->Listing();
    std::unordered_map<std::string_view, std::uint32_t> mapEntry;
    mapEntry.reserve(listing.Size());
    for (std::size_t i = 0; i < listing.Size(); ++i) mapEntry.emplace(listing.Name(i), static_cast<std::uint32_t>(i));
    // Later records overwrite earlier ones of the same name, so the newest record wins.
    for (std::uint32_t k = 0; k < m_arrFile.size(); ++k)
        if (auto it = mapEntry.find(Name(m_arrFile[k])); it != mapEntry.end()) m_arrEntryFile[it->second] = k;
}

// Reuses the entry's latest record when stamp, skipped rows and first line all match; otherwise
// appends a new record and makes it the latest. Records no day refers to are left out by
// Serialize.
std::uint32_t CFolderSummary::FileIndex(int nEntry, const stFILESTAMP& stamp, long long nSkipped,
                                        std::size_t nFirstLine) {
    MapFiles();
    std::uint32_t& nLatest = m_arrEntryFile[static_cast<std::size_t>(nEntry)];
    if (nLatest != kGone) {
        const stFILE& f = m_arrFile[nLatest];
        if (f.stamp == stamp && f.nSkipped == nSkipped && f.nFirstLine == nFirstLine) return nLatest;
    }
    const std::string_view name = m_folder->Name(nEntry);
    stFILE f;
    f.nNameAt = static_cast<std::uint32_t>(m_strBlob.size());
    // Names are capped at 0xFFFF bytes to fit the 16-bit length.
    f.nNameLength = static_cast<std::uint16_t>(std::min<std::size_t>(name.size(), 0xFFFF));
    m_strBlob.append(name.substr(0, f.nNameLength));
    f.stamp = stamp;
    f.nSkipped = nSkipped;
    f.nFirstLine = nFirstLine;
    nLatest = static_cast<std::uint32_t>(m_arrFile.size());
    m_arrFile.push_back(f);
    return nLatest;
}

void CFolderSummary::Store(const stSUMMARYKEY& key, int nDay, const stDAYSUM& sum, const stDAYQUARTERS* pQuarters,
                           const std::vector<stSUMMARYFILE>& arrFile) {
    // A day's reference count is 16 bits, so a day with more than 0xFFFF files is not stored.
    if (m_strFile.empty() || !m_folder || arrFile.size() > 0xFFFF) return;
    const bool bPower = key.eDataKind == DataKind::Power;
    // A power day is stored only with its quarters.
    if (bPower && pQuarters == nullptr) return;
    // Example: with a settle time of 2000 ms, a file modified or changed within the last 2 s keeps
    // the whole day out of the cache.
    const std::int64_t nSettled = WallClockNs() - m_nSettleNs;
    std::vector<stFILESTAMP> arrStamp(arrFile.size());
    for (std::size_t i = 0; i < arrFile.size(); ++i) {
        const stSUMMARYFILE& f = arrFile[i];
        // Any bad entry, or a stamp that cannot be taken, abandons the whole day.
        if (f.nEntry < 0 || static_cast<std::size_t>(f.nEntry) >= m_folder->Count()) return;
        // The stamp the caller took is used when it has one; otherwise StampOf takes one now.
        if (f.bStamped)
            arrStamp[i] = f.stamp;
        else if (!StampOf(f.nEntry, arrStamp[i]))
            return;
        if (arrStamp[i].nMtimeNs >= nSettled || arrStamp[i].nCtimeNs >= nSettled) return;
    }
    const std::string strQuarters = bPower ? EncodeQuarters(*pQuarters) : std::string();
    stGROUP* g = Group(key, true);
    // Marked as used even when nothing new is stored.
    g->nUsed = m_nUseCounter + 1;
    // A day read again as it was kept (the last day of a period is never taken from the cache)
    // changes nothing to write.
    if (const stDAY* pKept = Day(*g, nDay); pKept != nullptr && SameSum(pKept->sum, sum) &&
                                            Quarters(*pKept) == strQuarters &&
                                            pKept->arrFile.size() == arrFile.size()) {
        bool bSame = true;
        for (std::size_t i = 0; bSame && i < arrFile.size(); ++i) {
            const std::uint32_t r = pKept->arrFile[i];
            const stFILE& kept = m_arrFile[r & ~kConsulted];
            const stSUMMARYFILE& f = arrFile[i];
            // A file matches only if its consulted bit, name and stamp agree, and, for a consulted
            // file, also its skipped rows and first line.
            bSame = ((r & kConsulted) != 0) == f.bConsulted && Name(kept) == m_folder->Name(f.nEntry) &&
                    kept.stamp == arrStamp[i] &&
                    (!f.bConsulted || (kept.nSkipped == f.nSkipped && kept.nFirstLine == f.nFirstLine));
        }
        // Nothing changed, so m_bChanged stays as it was, although Day has moved the record into
        // mapDay.
        if (bSame) return;
    }
    stDAY day;
    day.sum = sum;
    SetQuarters(day, strQuarters);
    for (std::size_t i = 0; i < arrFile.size(); ++i) {
        const stSUMMARYFILE& f = arrFile[i];
        // The damaged rows of a file count only where it was consulted; elsewhere they are not known.
        std::uint32_t nIndex = 0;
        // A consulted file needs a record with its exact skipped rows and first line.
        if (f.bConsulted) {
            nIndex = FileIndex(f.nEntry, arrStamp[i], f.nSkipped, f.nFirstLine) | kConsulted;
        } else {
            MapFiles();
            const std::uint32_t nLatest = m_arrEntryFile[static_cast<std::size_t>(f.nEntry)];
            // An unconsulted file reuses the latest record whenever its stamp matches, whatever
            // that record's skipped rows are; otherwise it gets a new record with zeros.
            nIndex = nLatest != kGone && m_arrFile[nLatest].stamp == arrStamp[i]
                         ? nLatest
                         : FileIndex(f.nEntry, arrStamp[i], 0, 0);
        }
        day.arrFile.push_back(nIndex);
    }
    // Replaces any loaded day with the same number.
    g->mapDay[nDay] = std::move(day);
    m_bChanged = true;
}

bool CFolderSummary::Write() {
    // Having nothing to write counts as success.
    if (m_strFile.empty() || !m_bChanged) return true;
    try {
        const std::string strBytes = Serialize();
        // The cache folders, owner-only, are made at the first write that needs them.
        if (!MakeFolders(platform::FolderOf(m_strFile))) return false;
        if (!ReplaceFile(m_strFile, strBytes)) return false;
        // Cleared only once the file is in place, so a failed write is tried again at the next
        // Write.
        m_bChanged = false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace logdata
