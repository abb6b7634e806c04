/*
 * Writes an export into folders below an output folder. Open locks the site folder and writes its
 * site file, ReadLedger gathers what earlier exports recorded for each meter, and Apply rewrites
 * one meter's monthly part files and then its ledger. Open must be called first, because
 * ReadLedger and Apply build their paths from the site name it stores, and writing relies on the
 * lock it takes. Interrupt sets an atomic flag, so it may be called from another thread; Apply
 * checks the flag before each month and again before the ledger.
 */
#include "export/DirTarget.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "export/PartFiles.h"
#include "platform/FileOps.h"
#include "platform/FileSearch.h"
#include "platform/PosixIo.h"

namespace exporter {
namespace {

// The size bound passed to ReadFileBounded when reading ledgers and part files: 1 << 31 bytes.
constexpr std::size_t kMaxPart = std::size_t{1} << 31;

// A header line and one tab-separated value line. Open compares this exact text with the stored
// file to decide whether to rewrite it.
std::string TsvText(const std::string& strSite, const std::string& strTimeZone) {
    return "site\ttime_zone\n" + EncodePartValue(strSite) + "\t" + EncodePartValue(strTimeZone) + "\n";
}

// The day of a part line's slot start ("YYYY-MM-DD ..." first).
std::optional<DayNumber> LineDay(std::string_view line) {
    // Only the length and the two dashes are checked here. A valid-looking day that does not
    // exist, such as a 31 in a 30-day month, then fails date.ok() and gives no day.
    if (line.size() < 10 || line[4] != '-' || line[7] != '-') return std::nullopt;
    int y = 0, m = 0, d = 0;
    for (int i : {0, 1, 2, 3}) y = y * 10 + (line[static_cast<std::size_t>(i)] - '0');
    m = (line[5] - '0') * 10 + (line[6] - '0');
    d = (line[8] - '0') * 10 + (line[9] - '0');
    const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                           std::chrono::day{static_cast<unsigned>(d)}};
    if (!date.ok()) return std::nullopt;
    return DayOf(date);
}

}  // namespace

// Trailing slashes are stripped so that paths join with a single "/", but a lone "/" is kept
// because of the size > 1 test.
CDirTarget::CDirTarget(std::string strOut) : m_strOut(std::move(strOut)) {
    while (m_strOut.size() > 1 && m_strOut.back() == '/') m_strOut.pop_back();
}

CDirTarget::~CDirTarget() {
    // Closing the descriptor also releases the flock held on it.
    if (m_nLockFd >= 0) ::close(m_nLockFd);
}

stTARGETRESULT CDirTarget::Open(const std::string& strSite, const std::string& strTimeZone, bool bWrite) {
    m_strSite = strSite;
    // A read-only open only stores the site, so that ReadLedger can still find the ledgers. No
    // folder is made, no lock is taken and no site file is written.
    if (!bWrite) return {};
    const std::string strSiteDir = SiteFolder(m_strOut, strSite);
    if (!platform::CreateFolders(strSiteDir))
        return stTARGETRESULT::Fail("cannot make the output folder " + strSiteDir + ": " + std::strerror(errno));
    const std::string strLock = strSiteDir + "/_lock";
    // The lock file is created when absent and is never removed. O_CLOEXEC keeps the descriptor
    // from passing into child processes.
    m_nLockFd = ::open(strLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_nLockFd < 0) return stTARGETRESULT::Fail("cannot open " + strLock + ": " + std::strerror(errno));
    // LOCK_NB makes the call fail at once, instead of waiting, while another process holds the
    // lock. If it fails, the open descriptor stays in m_nLockFd and the destructor closes it.
    if (::flock(m_nLockFd, LOCK_EX | LOCK_NB) != 0)
        return stTARGETRESULT::Fail(errno == EWOULDBLOCK
                                        ? std::string("another export of this site into the folder is running")
                                        : "cannot lock " + strLock + ": " + std::strerror(errno));
    const std::string strInfo = SiteFolder(m_strOut, strSite) + "/_site.tsv";
    const std::string strText = TsvText(strSite, strTimeZone);
    const std::optional<std::string> old = platform::ReadFileBounded(strInfo, 1 << 16);
    // The site file is written only when it cannot be read back within 64 KiB or its text differs,
    // so an unchanged file is left alone.
    if (!old || *old != strText) {
        const platform::stWRITERESULT w = platform::WriteFileAtomic(strInfo, strText, true);
        if (!w) return stTARGETRESULT::Fail("cannot write " + strInfo + ": " + w.strReason);
    }
    return {};
}

stTARGETRESULT CDirTarget::ReadLedger(std::vector<stLEDGERENTRY>& entries) {
    entries.clear();
    // Meters 1 to 99 are tried in order, and the entries of all readable ledgers are concatenated.
    // A missing ledger is skipped, and the call returns success either way.
    for (int nMeter = 1; nMeter <= 99; ++nMeter) {
        const std::string strPath = LedgerPath(m_strOut, m_strSite, nMeter);
        const std::optional<std::string> text = platform::ReadFileBounded(strPath, kMaxPart);
        if (!text) continue;
        // A ledger that cannot be read is a meter the target knows nothing of: replaced whole next.
        std::optional<std::vector<stLEDGERENTRY>> ledger = ParseLedger(*text);
        if (!ledger) continue;
        for (stLEDGERENTRY& e : *ledger) entries.push_back(std::move(e));
    }
    return {};
}

stTARGETRESULT CDirTarget::Apply(const stFOLDERCHANGE& change) {
    // The planned days as a set, used to decide which old part lines survive.
    const std::set<DayNumber> days(change.plan.days.begin(), change.plan.days.end());
    // The new lines by month.
    std::map<std::pair<int, unsigned>, std::vector<std::string>> months;
    auto monthOf = [](DayNumber nDay) {
        const std::chrono::year_month_day date = DateOf(nDay);
        return std::make_pair(static_cast<int>(date.year()), static_cast<unsigned>(date.month()));
    };
    // Every planned month gets an entry even when it has no new rows. Its old lines are still
    // filtered below, and the file is deleted if nothing remains.
    for (DayNumber d : change.plan.days) months[monthOf(d)];
    for (const stTIDYROW& row : *change.pRows) {
        // A row whose source index is out of range gets an empty source name.
        const std::string& strSource =
            row.nSource >= 0 && static_cast<std::size_t>(row.nSource) < change.pSource->size()
                ? (*change.pSource)[static_cast<std::size_t>(row.nSource)]
                : std::string();
        months[monthOf(row.nDay)].push_back(PartLine(row, change.strModel, strSource));
    }
    // A meter replaced whole loses the months it no longer has.
    const std::string strMeterDir = MeterFolder(m_strOut, m_strSite, change.nMeter);
    std::vector<std::string> arrStale;
    // For a full replacement, the year=/month= folders are scanned, and the part files of months
    // that get no new lines are collected for deletion.
    if (change.plan.bFull) {
        for (const platform::FileEntry& year : platform::ListFolder(strMeterDir)) {
            int y = 0;
            // Entries that are not folders, or whose names do not match the pattern, are ignored.
            if (!year.bDirectory || std::sscanf(year.strName.c_str(), "year=%d", &y) != 1) continue;
            for (const platform::FileEntry& month : platform::ListFolder(strMeterDir + "/" + year.strName)) {
                unsigned m = 0;
                if (!month.bDirectory || std::sscanf(month.strName.c_str(), "month=%u", &m) != 1) continue;
                if (!months.count({y, m}))
                    arrStale.push_back(PartPath(m_strOut, m_strSite, change.nMeter, y, static_cast<int>(m)));
            }
        }
    }
    for (auto& [key, lines] : months) {
        if (m_bInterrupted.load()) return {TargetStatus::Interrupted, "interrupted"};
        const std::string strPath =
            PartPath(m_strOut, m_strSite, change.nMeter, key.first, static_cast<int>(key.second));
        // A partial change needs the old part to parse. Otherwise the whole Apply fails, and
        // earlier months already written stay written.
        if (!change.plan.bFull) {
            // The lines of the days this change does not replace stay.
            const std::optional<std::string> old = platform::ReadFileBounded(strPath, kMaxPart);
            if (old) {
                std::string strError;
                if (!ParsePart(*old, strError))
                    return stTARGETRESULT::Fail("cannot read " + strPath + ": " + strError +
                                                " (remove the folder of the meter to export it again whole)");
                std::string_view text(*old);
                std::size_t start = text.find('\n');
                // Skips the first line, which is the part header.
                start = start == std::string_view::npos ? text.size() : start + 1;
                while (start < text.size()) {
                    std::size_t end = text.find('\n', start);
                    if (end == std::string_view::npos) end = text.size();
                    const std::string_view line = text.substr(start, end - start);
                    start = end + 1;
                    const std::optional<DayNumber> nDay = LineDay(line);
                    // Old lines whose day cannot be read are dropped along with the lines of the
                    // replaced days.
                    if (nDay && !days.count(*nDay)) lines.emplace_back(line);
                }
            }
        }
        if (lines.empty()) {
            // ENOENT is accepted, because a planned month may never have had a file.
            if (!platform::DeleteFile(strPath) && errno != ENOENT)
                return stTARGETRESULT::Fail("cannot delete " + strPath + ": " + std::strerror(errno));
            continue;
        }
        // Sorting merges kept and new lines into one order. Since each line begins with its date,
        // the order is by day.
        std::sort(lines.begin(), lines.end());
        std::string strText = PART_HEADER;
        strText += '\n';
        // The total size is summed first so that the text is allocated only once.
        std::size_t nBytes = strText.size();
        for (const std::string& line : lines) nBytes += line.size() + 1;
        strText.reserve(nBytes);
        for (const std::string& line : lines) {
            strText += line;
            strText += '\n';
        }
        const platform::stWRITERESULT w = platform::WriteFileAtomic(strPath, strText, true);
        if (!w) return stTARGETRESULT::Fail("cannot write " + strPath + ": " + w.strReason);
    }
    // Stale months are deleted only after every new part has been written, so a run that fails or
    // is interrupted earlier deletes nothing.
    for (const std::string& strPath : arrStale)
        if (!platform::DeleteFile(strPath) && errno != ENOENT)
            return stTARGETRESULT::Fail("cannot delete " + strPath + ": " + std::strerror(errno));
    if (m_bInterrupted.load()) return {TargetStatus::Interrupted, "interrupted"};
    const std::string strLedger = LedgerPath(m_strOut, m_strSite, change.nMeter);
    // An empty ledger removes the ledger file, so ReadLedger finds no entries for this meter.
    if (change.ledger.empty()) {
        if (!platform::DeleteFile(strLedger) && errno != ENOENT)
            return stTARGETRESULT::Fail("cannot delete " + strLedger + ": " + std::strerror(errno));
        return {};
    }
    const platform::stWRITERESULT w = platform::WriteFileAtomic(strLedger, LedgerText(change.ledger), true);
    if (!w) return stTARGETRESULT::Fail("cannot write " + strLedger + ": " + w.strReason);
    return {};
}

}  // namespace exporter
