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
    std::string* pFailedPath;
    std::string* pReason;
    dev_t devDestRoot;
    ino_t inoDestRoot;
};

bool Fail(const stCOPYJOB& job, const std::string& strPath, const std::string& strReason) {
    if (job.pFailedPath) *job.pFailedPath = strPath;
    if (job.pReason) *job.pReason = strReason;
    return false;
}

bool CopyLevel(const stCOPYJOB& job, const std::string& strSource, const std::string& strDest,
               std::string_view pattern, int* pCounter, const std::string& strFilterIn, int nDepth) {
    if (nDepth > kMaxDepth) return Fail(job, strSource, "too many folder levels");
    // 2: the source must be a real folder (a link is not followed), and not the destination itself.
    if (!IsRealFolder(strSource)) return Fail(job, strSource, std::strerror(errno));
    if (platform::SameFolder(strSource, strDest)) return Fail(job, strSource, "source and destination are the same");
    // 3
    if (!platform::CreateFolder(strDest)) return Fail(job, strDest, std::strerror(errno));
    // 4
    std::string strPattern = platform::Trim(pattern);
    if (strPattern.empty()) strPattern = "*";
    std::vector<platform::FileEntry> entries = platform::FindFiles(strSource, strPattern);
    // 5
    const std::string strFilter = Upper(platform::Trim(strFilterIn));
    // 6
    for (const platform::FileEntry& entry : entries) {
        if (job.pUi) job.pUi->Pump();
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
            if (!CopyLevel(job, strFrom, strTo, "*", nullptr, std::string(), nDepth + 1)) return false;
            continue;
        }
        struct stat stTo {};
        bool bCopy = false;
        if (::lstat(strTo.c_str(), &stTo) != 0) {
            bCopy = true;
        } else if (!strFilter.empty() && Upper(strTo).find(strFilter) != std::string::npos) {
            bCopy = S_ISREG(stTo.st_mode) && entry.nSize > static_cast<std::uintmax_t>(stTo.st_size);
        }
        if (!bCopy) continue;
        if (job.pUi) job.pUi->ProgressText(strTo);
        std::string strReason;
        if (!platform::CopyFileDeferred(strFrom, strTo, &strReason)) return Fail(job, strFrom, strReason);
        if (pCounter) ++*pCounter;
    }
    return true;
}

}  // namespace

std::string GetLastMatchingFile(const std::string& strPathPattern) {
    if (platform::Trim(strPathPattern).empty()) return std::string();
    std::vector<platform::FileEntry> entries = platform::FindFiles(strPathPattern);
    return entries.empty() ? std::string() : entries.back().strName;
}

bool CopyFolder(const std::string& strSource, const std::string& strDest, CImportUi* pUi, std::string_view pattern,
                int* pCounter, const std::string& strFilter, std::string* pFailedPath, std::string* pReason) {
    if (pCounter) *pCounter = 0;
    stCOPYJOB job{pUi, pFailedPath, pReason, 0, 0};
    if (!IsRealFolder(strSource)) return Fail(job, strSource, std::strerror(errno));
    if (platform::SameFolder(strSource, strDest)) return Fail(job, strSource, "source and destination are the same");
    if (!platform::CreateFolder(strDest)) return Fail(job, strDest, std::strerror(errno));
    struct stat stDest {};
    if (::stat(strDest.c_str(), &stDest) == 0) {
        job.devDestRoot = stDest.st_dev;
        job.inoDestRoot = stDest.st_ino;
    }
    return CopyLevel(job, strSource, strDest, pattern, pCounter, strFilter, 0);
}

}  // namespace cardimport
