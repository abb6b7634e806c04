#include "import/CopyFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "import/ImportUi.h"
#include "platform/FileOps.h"
#include "platform/FileSearch.h"
#include "platform/FolderOps.h"
#include "platform/PathUtil.h"
#include "platform/TextHelpers.h"

namespace cardimport {

namespace {

// A card holds logger folders with files and perhaps a folder or two; deeper trees are not the loggers'.
constexpr int kMaxDepth = 32;

std::string Upper(std::string strText) {
    std::transform(strText.begin(), strText.end(), strText.begin(),
                   [](unsigned char c) { return static_cast<char>((c >= 'a' && c <= 'z') ? c - 32 : c); });
    return strText;
}

// A folder and not a link to one; errno tells why not.
bool IsRealFolder(const std::string& strPath) {
    struct stat st {};
    if (::lstat(strPath.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
}

struct stCOPYJOB {
    CImportUi* pUi;
    stCOPYREPORT* pReport;
    dev_t devDestRoot;
    ino_t inoDestRoot;
    const std::vector<platform::FileEntry>* pDestListed;  // the destination's listing (top level), or null
};

// Whether the listing holds exactly this name (it is in NameLess order, where only equal names are equivalent).
bool Listed(const std::vector<platform::FileEntry>& arrEntry, const std::string& strName) {
    auto it = std::lower_bound(
        arrEntry.begin(), arrEntry.end(), strName,
        [](const platform::FileEntry& e, const std::string& s) { return platform::NameLess(e.strName, s); });
    return it != arrEntry.end() && it->strName == strName;
}

bool Fail(const stCOPYJOB& job, const std::string& strPath, const std::string& strReason) {
    if (job.pReport) {
        job.pReport->strFailedPath = strPath;
        job.pReport->strReason = strReason;
    }
    return false;
}

// An entry left on the card; the copy goes on.
void Skip(const stCOPYJOB& job, const std::string& strPath, const std::string& strReason) {
    if (!job.pReport) return;
    if (job.pReport->nSkipped++ == 0) {
        job.pReport->strSkippedPath = strPath;
        job.pReport->strSkippedReason = strReason;
    }
}

bool Exists(const std::string& strPath) {
    struct stat st {};
    return ::lstat(strPath.c_str(), &st) == 0;
}

bool CopyLevel(const stCOPYJOB& job, const std::string& strSource, const std::vector<platform::FileEntry>* pListed,
               const std::string& strDest, std::string_view pattern, int* pCounter, const std::string& strFilterIn,
               int nDepth) {
    if (nDepth > kMaxDepth) {
        Skip(job, strSource, "more than " + std::to_string(kMaxDepth) + " folder levels");
        return true;
    }
    // The source must be a real folder (a link is not followed), and not the destination itself.
    if (!IsRealFolder(strSource)) return Fail(job, strSource, std::strerror(errno));
    if (platform::SameFolder(strSource, strDest)) return Fail(job, strSource, "source and destination are the same");
    // The entries of the source that match the pattern (those listed before when given).
    std::string strPattern = platform::Trim(pattern);
    if (strPattern.empty()) strPattern = "*";
    std::vector<platform::FileEntry> entries;
    if (pListed) {
        for (const platform::FileEntry& entry : *pListed)
            if (platform::MatchWildcard(strPattern, entry.strName)) entries.push_back(entry);
    } else {
        int nError = 0;
        for (platform::FileEntry& entry : platform::ListFolder(strSource, nError))
            if (platform::MatchWildcard(strPattern, entry.strName)) entries.push_back(std::move(entry));
        if (nError != 0) {
            // A folder that may not be read stays on the card (whatever of it could be listed is copied).
            Skip(job, strSource, std::strerror(nError));
            if (entries.empty()) return true;
        }
    }
    // The destination folder.
    if (!platform::CreateFolder(strDest)) return Fail(job, strDest, std::strerror(errno));
    // Files whose path holds the filter (compared in capitals) are copied again when the source has grown.
    const std::string strFilter = Upper(platform::Trim(strFilterIn));
    // Each entry: subfolders copied whole, files by the overwrite rules.
    for (const platform::FileEntry& entry : entries) {
        if (job.pUi) job.pUi->Pump();
        if (job.pUi && job.pUi->Interrupted()) {
            if (job.pReport) job.pReport->bInterrupted = true;
            return false;
        }
        if (entry.strName.empty() || entry.strName[0] == '.') continue;
        if (entry.bLink) continue;  // links on a card are not data: never copied, never followed
        const std::string strFrom = platform::JoinPath(strSource, entry.strName);
        const std::string strTo = platform::JoinPath(strDest, entry.strName);
        if (entry.bDirectory) {
            // The destination inside the source (a data folder on the card) is not copied into itself.
            struct stat stDir {};
            if (::lstat(strFrom.c_str(), &stDir) == 0 && stDir.st_dev == job.devDestRoot &&
                stDir.st_ino == job.inoDestRoot)
                continue;
            if (!CopyLevel(job, strFrom, nullptr, strTo, "*", nullptr, std::string(), nDepth + 1)) return false;
            continue;
        }
        const bool bFilterFile = !strFilter.empty() && Upper(strTo).find(strFilter) != std::string::npos;
        // A name the destination listed before the copy is there: only the filter file needs a closer look.
        if (nDepth == 0 && job.pDestListed && !bFilterFile && Listed(*job.pDestListed, entry.strName)) continue;
        struct stat stTo {};
        bool bCopy = false;
        if (::lstat(strTo.c_str(), &stTo) != 0) {
            bCopy = true;
        } else if (bFilterFile) {
            bCopy = S_ISREG(stTo.st_mode) && entry.nSize > static_cast<std::uintmax_t>(stTo.st_size);
        }
        if (!bCopy) continue;
        if (job.pUi) job.pUi->ProgressText(platform::PrintableText(strTo));
        const platform::stCOPYRESULT copy = platform::CopyFileDeferred(strFrom, strTo);
        switch (copy.eProblem) {
            case platform::CopyProblem::None:
                if (pCounter) ++*pCounter;
                break;
            case platform::CopyProblem::SourceRefused:
                Skip(job, strFrom, copy.strReason);
                break;
            case platform::CopyProblem::SourceMissing:
                // Another import copied it and took it off the card: the copy is there.
                if (Exists(strTo)) break;
                return Fail(job, strFrom, copy.strReason);
            case platform::CopyProblem::Failed:
                return Fail(job, copy.bDestination ? strTo : strFrom, copy.strReason);
        }
    }
    return true;
}

bool CopyTop(const std::string& strSource, const std::vector<platform::FileEntry>* pSource, const std::string& strDest,
             const std::vector<platform::FileEntry>* pDest, CImportUi* pUi, std::string_view pattern, int* pCounter,
             const std::string& strFilter, stCOPYREPORT* pReport) {
    if (pCounter) *pCounter = 0;
    stCOPYJOB job{pUi, pReport, 0, 0, pDest};
    if (!IsRealFolder(strSource)) return Fail(job, strSource, std::strerror(errno));
    if (platform::SameFolder(strSource, strDest)) return Fail(job, strSource, "source and destination are the same");
    if (!platform::CreateFolder(strDest)) return Fail(job, strDest, std::strerror(errno));
    struct stat stDest {};
    if (::stat(strDest.c_str(), &stDest) == 0) {
        job.devDestRoot = stDest.st_dev;
        job.inoDestRoot = stDest.st_ino;
    }
    return CopyLevel(job, strSource, pSource, strDest, pattern, pCounter, strFilter, 0);
}

}  // namespace

std::string GetLastMatchingFile(const std::string& strPathPattern) {
    if (platform::Trim(strPathPattern).empty()) return std::string();
    std::vector<platform::FileEntry> entries = platform::FindFiles(strPathPattern);
    return entries.empty() ? std::string() : entries.back().strName;
}

std::string LastMatchingName(const std::vector<platform::FileEntry>& arrEntry, std::string_view pattern) {
    if (platform::Trim(pattern).empty()) return std::string();
    auto it = std::find_if(arrEntry.rbegin(), arrEntry.rend(), [&](const platform::FileEntry& entry) {
        return platform::MatchWildcard(pattern, entry.strName);
    });
    return it == arrEntry.rend() ? std::string() : it->strName;
}

bool CopyFolder(const std::string& strSource, const std::string& strDest, CImportUi* pUi, std::string_view pattern,
                int* pCounter, const std::string& strFilter, stCOPYREPORT* pReport) {
    return CopyTop(strSource, nullptr, strDest, nullptr, pUi, pattern, pCounter, strFilter, pReport);
}

bool CopyListedFolder(const std::string& strSource, const std::vector<platform::FileEntry>& arrSource,
                      const std::string& strDest, const std::vector<platform::FileEntry>& arrDest, CImportUi* pUi,
                      std::string_view pattern, int* pCounter, const std::string& strFilter, stCOPYREPORT* pReport) {
    return CopyTop(strSource, &arrSource, strDest, &arrDest, pUi, pattern, pCounter, strFilter, pReport);
}

}  // namespace cardimport
