#include "platform/FolderOps.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/PathUtil.h"
#include "platform/PosixIo.h"
#include "platform/VolumeTable.h"

namespace platform {

namespace {

void SetReason(std::string* pReason, int nError) {
    if (pReason) *pReason = std::strerror(nError);
}

}  // namespace

stCOPYRESULT CopyFileDeferred(const std::string& strSource, const std::string& strDest, std::string* pReason) {
    stCOPYRESULT result;
    auto fail = [&](CopyProblem eProblem, std::string strReason) {
        result.eProblem = eProblem;
        result.strReason = std::move(strReason);
        if (pReason) *pReason = result.strReason;
        return result;
    };
    // What is no regular file is refused before it is opened: opening a device can do things.
    struct stat lst {};
    if (::lstat(strSource.c_str(), &lst) != 0) {
        const int nError = errno;
        return fail(nError == ENOENT || nError == ENOTDIR ? CopyProblem::SourceMissing : CopyProblem::Failed,
                    std::strerror(nError));
    }
    if (!S_ISREG(lst.st_mode)) return fail(CopyProblem::SourceRefused, "not a regular file");
    // Non-blocking, so that a named pipe put in place of the file meanwhile is refused instead of waited on.
    int src = ::open(strSource.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (src < 0) {
        const int nError = errno;
        if (nError == ENOENT || nError == ENOTDIR) return fail(CopyProblem::SourceMissing, std::strerror(nError));
        if (nError == EACCES || nError == EPERM) return fail(CopyProblem::SourceRefused, std::strerror(nError));
        if (nError == ELOOP || nError == ENXIO) return fail(CopyProblem::SourceRefused, "not a regular file");
        return fail(CopyProblem::Failed, std::strerror(nError));
    }
    struct stat st {};
    if (fstat(src, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int nError = errno;
        const bool bRegular = S_ISREG(st.st_mode);
        ::close(src);
        return bRegular ? fail(CopyProblem::Failed, std::strerror(nError))
                        : fail(CopyProblem::SourceRefused, "not a regular file");
    }
    // The temporary file is locked until it has its real name (the lock lives in the open file; a second
    // descriptor keeps it after the first is closed). A cleaner may take a new file in the moment before
    // the lock: then it is gone (no link left) and another is made.
    std::string strTemp;
    int out = -1;
    for (int nTry = 0; nTry < 3 && out < 0; ++nTry) {
        out = CreateTemp(strDest, strTemp);
        if (out < 0) break;
        (void)::flock(out, LOCK_EX);  // file systems without locks: no cleaner can lock either
        struct stat tst {};
        if (::fstat(out, &tst) == 0 && tst.st_nlink == 0) {
            ::close(out);
            out = -1;
            errno = ENOENT;
        }
    }
    if (out < 0) {
        int nError = errno;
        ::close(src);
        result.bDestination = true;
        return fail(CopyProblem::Failed, std::strerror(nError));
    }
    const int lock = ::fcntl(out, F_DUPFD_CLOEXEC, 0);
    bool bOk = CopyContents(src, out, st);
    int nError = errno;
    // Errors of a full or read-only disk come from the copy's side; others (EIO of a pulled card) from reading.
    result.bDestination = nError == ENOSPC || nError == EDQUOT || nError == EFBIG || nError == EROFS;
    ::close(src);
    if (::close(out) != 0 && bOk) {
        bOk = false;
        nError = errno;
        result.bDestination = true;
    }
    if (bOk && ::rename(strTemp.c_str(), strDest.c_str()) != 0) {
        bOk = false;
        nError = errno;
        result.bDestination = true;
    }
    if (!bOk) ::unlink(strTemp.c_str());
    if (lock >= 0) ::close(lock);
    if (!bOk) return fail(CopyProblem::Failed, std::strerror(nError));
    return result;
}

int RemoveStaleTemporaries(const std::string& strFolder, const std::vector<FileEntry>& arrListing) {
    int nRemoved = 0;
    for (const FileEntry& entry : arrListing) {
        if (entry.bDirectory || entry.bLink || !IsTempName(entry.strName)) continue;
        const std::string strPath = JoinPath(strFolder, entry.strName);
        const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat st {};
        // A copy in the making is locked by its program; one nobody holds was left by a program that died.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(strPath.c_str()) == 0)
            ++nRemoved;
        ::close(fd);
    }
    return nRemoved;
}

bool SyncFileSystem(const std::string& strPath, std::string* pReason) {
    int fd = ::open(strPath.empty() ? "." : strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        SetReason(pReason, errno);
        return false;
    }
    bool bOk = syncfs(fd) == 0;
    int nError = errno;
    ::close(fd);
    if (!bOk) SetReason(pReason, nError);
    return bOk;
}

bool SameFolder(const std::string& strA, const std::string& strB) {
    if (strA == strB) return true;
    if (strA.empty() || strB.empty()) return false;
    char* pszA = realpath(strA.c_str(), nullptr);
    char* pszB = realpath(strB.c_str(), nullptr);
    bool bSame;
    if (pszA && pszB)
        bSame = std::strcmp(pszA, pszB) == 0;
    else
        bSame = CVolumeTable::NormalisePath(strA) == CVolumeTable::NormalisePath(strB);
    free(pszA);
    free(pszB);
    return bSame;
}

bool MakeDirectories(const std::string& strPath) {
    std::string strFull = strPath;
    while (strFull.size() > 1 && strFull.back() == '/') strFull.pop_back();
    if (strFull.empty()) return false;
    bool bResult = false;
    bool bTried = false;
    for (size_t i = 1; i <= strFull.size(); ++i) {
        if (i < strFull.size() && strFull[i] != '/') continue;
        std::string strPart = strFull.substr(0, i);
        struct stat st {};
        if (::stat(strPart.c_str(), &st) == 0) continue;
        bTried = true;
        bResult = ::mkdir(strPart.c_str(), 0777) == 0 || (errno == EEXIST && IsFolder(strPart));
    }
    return bTried && bResult;
}

}  // namespace platform
