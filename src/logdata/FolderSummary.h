#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "logdata/CsvFile.h"
#include "logdata/Kinds.h"
#include "logdata/LoggerFolder.h"
#include "logdata/PeakDemand.h"

namespace logdata {

class CReadAhead;

// The folder the summary caches live in: $XDG_CACHE_HOME/lumetra ($HOME/.cache/lumetra without
// it); empty, for no cache, when LUMETRA_NO_CACHE is 1 or neither variable names a folder.
std::string SummaryCacheRoot();

// The cache file of a logger folder: <root>/<a hash of the data folder's resolved path>/<folder
// name>.sum. strResolvedFolder is the logger folder's path with links resolved.
std::string SummaryCacheFile(const std::string& strRoot, const std::string& strResolvedFolder);

// Whether the folder lies on a file system whose folder times tell every change of the names in a
// folder, so that the cache may keep its listing.
bool FolderTimesTrusted(const std::string& strFolder);

// Whether a name can be a name in a folder: not empty, not "." or "..", no slash and no NUL.
bool PlainEntryName(std::string_view name);

// What a past day of one logger folder adds to a month or a year of one selection (model, data
// kind, load mask): the day's total and whether any of its slots had data, and the same per
// circuit of the mask (index 2u circuit 1, 2u+1 circuit 2 of unit u; 0 for the LX30-A).
struct stDAYSUM {
    double dTotal = 0;
    bool bAny = false;
    std::array<double, 16> dCircuit{};
    std::array<std::uint8_t, 16> bCircuit{};
};

// The compact form the cache keeps a day's quarter hours of electric power in: which quarters had a
// reading (all 96, the first of every hour, or a mask), then the hundredths of those quarters, each as
// the zig-zag varint of its difference to the quarter before. Decoding takes the whole text or
// nothing (false); it leaves the date alone.
std::string EncodeQuarters(const stDAYQUARTERS& quarters);
bool DecodeQuarters(std::string_view bytes, stDAYQUARTERS& quarters);

// A selection whose days are kept apart from the others.
struct stSUMMARYKEY {
    DevModel eModel = DevModel::None;
    DataKind eDataKind = DataKind::Power;
    std::uint16_t wMask = 0;
};

// A log file a day was made from, with what its read told (for the files the read consulted).
struct stSUMMARYFILE {
    int nEntry = -1;          // the folder entry
    bool bConsulted = false;  // the read used its readings
    bool bStamped = false;    // stamp below is that of the file as it was read
    stFILESTAMP stamp;
    long long nSkipped = 0;  // damaged rows of a consulted file
    std::size_t nFirstLine = 0;
};

// The day sums of one logger folder, kept between loads in one small file of a cache folder of
// our own, so that a month or a year of past days need not read their log files again. A day of
// electric power keeps its quarter hours too (the energy of each, summed over the circuits of the
// selection), for the peak demand and the time-of-use prices of a month or a year.
//
// Each day is stored with the log files it was made from (every file of the day and of the day
// before, of every unit of the selection, in the order the read consults them), each tagged with
// its name, size, modification time and status change time (nanoseconds). A day is taken from the
// cache only while exactly those files are in the folder with exactly those tags; otherwise it is
// read again and stored anew. A cache file that is missing, damaged, cut short, written by another
// version or for another folder reads as empty and is written anew; one that cannot be written is
// left alone, without a word: the cache only ever saves time.
//
// The file also keeps the folder's listing, tagged with the folder's modification and status
// change times. Every creation, removal or renaming of a name in a folder sets both anew, on the
// file systems of this computer's own kernel (ext2/3/4, XFS, Btrfs, tmpfs, F2FS, ZFS); a listing is
// taken from the cache only on those, while both times are as they were. It is kept only when the
// times carry nanoseconds and the folder had not changed for a while before it was listed (longer
// than a clock tick, and than nSettleMs), so that a change after the listing cannot carry the same
// times. The content of a file changes no time of its folder: that is what the tags of the files
// are for.
class CFolderSummary {
public:
    // strFile empty: a summary that finds nothing and writes nothing. A day made from a file changed
    // less than nSettleMs ago is not kept, nor a listing of a folder changed that recently.
    CFolderSummary(std::string strFile, std::string strFolder, std::string strResolvedFolder, int nSettleMs = 3000);
    ~CFolderSummary();
    CFolderSummary(const CFolderSummary&) = delete;
    CFolderSummary& operator=(const CFolderSummary&) = delete;

    // The logger folder's listing: the one kept in the cache while the folder is unchanged, else
    // read from the folder (and then kept).
    std::shared_ptr<const CLoggerFolder> Folder();
    bool ListingFromCache() const { return m_bListingFromCache; }

    // The sum of day nDay (YYYYMMDD) when it was stored from exactly the files arrEntry (folder
    // entries in the order of the read) and none of them has changed since; arrConsulted then
    // holds the files its read consulted, in order, with their damaged rows. An entry that no
    // longer holds is dropped. pQuarters (may be nullptr) receives the day's quarter hours of a
    // selection of electric power; they are decoded only when asked for.
    bool Find(const stSUMMARYKEY& key, int nDay, std::span<const int> arrEntry, stDAYSUM& sum,
              std::vector<stSUMMARYFILE>& arrConsulted, stDAYQUARTERS* pQuarters = nullptr);
    // Whether a day of the selection is kept (whether Find may find it).
    bool Has(const stSUMMARYKEY& key, int nDay) const;
    // Examines the folder entries arrEntry that are not examined yet, all at once, on the threads
    // of pAhead (may be nullptr: on this one). Find makes a status call for every file of a kept
    // day, and a year of days makes thousands: they are independent of each other. fnIdle (may be
    // empty) is called about every 20 ms; false when it answered false, with the rest not examined.
    bool Stamp(std::span<const int> arrEntry, CReadAhead* pAhead, const std::function<bool()>& fnIdle = {});
    // Keeps the sum of a day read from the files arrFile, with its quarter hours when the selection
    // is electric power (a day of electric power without them is not kept). Nothing is kept when a
    // file is no regular file, cannot be examined, or has changed in the last seconds (it may still
    // be being written, within the resolution of its time stamps).
    void Store(const stSUMMARYKEY& key, int nDay, const stDAYSUM& sum, const stDAYQUARTERS* pQuarters,
               const std::vector<stSUMMARYFILE>& arrFile);
    // Writes the cache file when anything was stored or dropped: under a temporary name in its
    // folder, renamed over the old one. Never throws; false when it could not be written.
    bool Write();

    bool Loaded() const { return m_bLoaded; }  // the cache file was there and was read

private:
    struct stFILE {
        std::uint32_t nNameAt = 0;  // the name, in m_strBlob
        std::uint16_t nNameLength = 0;
        stFILESTAMP stamp;
        long long nSkipped = 0;
        std::size_t nFirstLine = 0;
    };
    struct stDAY {
        stDAYSUM sum;
        std::uint32_t nQuartersAt = 0;  // electric power: EncodeQuarters of the day, in m_strBlob
        std::uint16_t nQuartersLength = 0;
        std::vector<std::uint32_t> arrFile;  // file table index, top bit: consulted
    };
    struct stRECORD {
        std::int32_t nDay = 0;
        std::uint32_t nAt = 0;  // where the day's record starts in m_strBlob; kGone once taken
    };
    struct stGROUP {
        stSUMMARYKEY key;
        std::uint64_t nUsed = 0;  // when the group was last used (a sequence number)
        // The days of the cache file, by day, read only when asked for: a month needs a few of the
        // hundreds a file keeps.
        std::vector<stRECORD> arrRecord;
        std::unordered_map<std::int32_t, stDAY> mapDay;  // days read from their records or stored
    };
    static constexpr std::uint32_t kGone = 0xFFFFFFFFu;

    bool Read();
    bool Parse();  // m_strBlob
    std::string Serialize() const;
    stGROUP* Group(const stSUMMARYKEY& key, bool bMake);
    // Reads (checks, when pDay is nullptr) the record of a day of the selection key at nAt in
    // m_strBlob, after its date; nAt moves past it. False for a record that does not hold.
    bool ReadDay(std::size_t& nAt, const stSUMMARYKEY& key, stDAY* pDay) const;
    // A day of a group: stored, or read from its record (which is then taken); nullptr for none.
    stDAY* Day(stGROUP& g, std::int32_t nDay);
    // The same to look at: a record is read into m_peeked, valid until the next call, and stays.
    const stDAY* Peek(stGROUP& g, std::int32_t nDay);
    void Drop(stGROUP& g, std::int32_t nDay);  // the day stored or recorded is gone
    // Every day of a group, in the order of days, records read.
    std::vector<std::pair<std::int32_t, stDAY>> AllDays(const stGROUP& g) const;
    // The stamp of a folder entry as it is on disk now (examined once per object).
    bool StampOf(int nEntry, stFILESTAMP& stamp);
    void StampEntry(std::size_t i);  // examines entry i now
    void MapFiles();                 // m_arrEntryFile, made when first needed
    // The file table index of folder entry nEntry with these tags, added when there is none.
    std::uint32_t FileIndex(int nEntry, const stFILESTAMP& stamp, long long nSkipped, std::size_t nFirstLine);

    std::string m_strFile;
    std::string m_strFolder;
    std::shared_ptr<const CLoggerFolder> m_folder;
    std::string m_strResolved;
    std::uint64_t m_nFolderDev = 0, m_nFolderIno = 0;
    int m_dirFd = -1;
    // The folder as it was when this object opened it, and the time just before.
    std::int64_t m_nOpenedNs = 0;
    std::int64_t m_nFolderMtimeNs = 0, m_nFolderCtimeNs = 0;
    bool m_bTrustedTimes = false;  // a file system that sets a folder's times on every change of its names
    // The listing read from the cache file, with the folder's times it was made at.
    bool m_bHasListing = false;
    CFolderListing m_listing;
    std::int64_t m_nListingMtimeNs = 0, m_nListingCtimeNs = 0;
    bool m_bKeepListing = false;  // the listing in use is written with the cache
    bool m_bListingFromCache = false;
    std::int64_t m_nSettleNs = 0;
    bool m_bLoaded = false;
    bool m_bChanged = false;
    std::uint64_t m_nUseCounter = 0;
    // The bytes of the cache file read, and after them the names and quarters stored since.
    std::string m_strBlob;
    std::string_view Blob(std::uint32_t nAt, std::size_t nLength) const {
        return std::string_view(m_strBlob).substr(nAt, nLength);
    }
    std::string_view Name(const stFILE& f) const { return Blob(f.nNameAt, f.nNameLength); }
    std::string_view Quarters(const stDAY& day) const { return Blob(day.nQuartersAt, day.nQuartersLength); }

    std::vector<stFILE> m_arrFile;
    stDAY m_peeked;  // Peek's answer
    // Keeps a day's quarters (EncodeQuarters) in m_strBlob.
    void SetQuarters(stDAY& day, std::string_view bytes);
    // Per folder entry: the last file table index under its name (kGone for none), made when the
    // first day is stored.
    std::vector<std::uint32_t> m_arrEntryFile;
    std::vector<stGROUP> m_arrGroup;
    std::vector<std::int8_t> m_bStamped;  // per folder entry: 0 not yet, 1 stamped, -1 cannot be (2 in Stamp)
    std::vector<stFILESTAMP> m_arrStamp;
};

}  // namespace logdata
