#include "platform/FolderOps.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/PosixIo.h"
#include "platform/VolumeTable.h"

namespace platform {

namespace {

void SetReason(std::string* pReason, int nError) {
    if (pReason) *pReason = std::strerror(nError);
}

}  // namespace

bool CopyFileDeferred(const std::string& strSource, const std::string& strDest, std::string* pReason) {
    // Non-blocking, so that a named pipe in place of a file is refused instead of waited on.
    int src = ::open(strSource.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (src < 0) {
        SetReason(pReason, errno == ELOOP ? EINVAL : errno);
        return false;
    }
    struct stat st {};
    if (fstat(src, &st) != 0 || !S_ISREG(st.st_mode)) {
        int nError = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(src);
        SetReason(pReason, nError);
        return false;
    }
    std::string strTemp;
    int out = CreateTemp(strDest, strTemp);
    if (out < 0) {
        int nError = errno;
        ::close(src);
        SetReason(pReason, nError);
        return false;
    }
    bool bOk = CopyContents(src, out, st);
    int nError = errno;
    ::close(src);
    if (::close(out) != 0 && bOk) {
        bOk = false;
        nError = errno;
    }
    if (bOk && ::rename(strTemp.c_str(), strDest.c_str()) != 0) {
        bOk = false;
        nError = errno;
    }
    if (!bOk) {
        ::unlink(strTemp.c_str());
        SetReason(pReason, nError);
    }
    return bOk;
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
