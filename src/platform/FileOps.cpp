#include "platform/FileOps.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/PathUtil.h"
#include "platform/PosixIo.h"

namespace platform {

namespace {

// Makes a rename in the folder durable. File systems that cannot sync a folder are no failure.
bool SyncFolder(const std::string& strFolder) {
    int dfd = ::open(strFolder.empty() ? "." : strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return true;
    bool bOk = fsync(dfd) == 0 || errno == EINVAL || errno == ENOTSUP;
    int saved = errno;
    ::close(dfd);
    errno = saved;
    return bOk;
}

// Moves the finished temporary file to its real name; with bNoReplace an existing file is never replaced.
bool Publish(const std::string& strTemp, const std::string& strDest, bool bNoReplace) {
    if (!bNoReplace) return ::rename(strTemp.c_str(), strDest.c_str()) == 0;
    if (renameat2(AT_FDCWD, strTemp.c_str(), AT_FDCWD, strDest.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the no-replace rename: check, then rename.
    struct stat st {};
    if (lstat(strDest.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(strTemp.c_str(), strDest.c_str()) == 0;
}

void Discard(int fd, const std::string& strTemp) {
    int saved = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(strTemp.c_str());
    errno = saved;
}

stWRITERESULT Failure(int nErrno) {
    stWRITERESULT result;
    result.nErrno = nErrno;
    result.strReason = std::strerror(nErrno);
    return result;
}

bool OnProcFs(const std::string& strFolder) {
    struct statfs fs {};
    return statfs(strFolder.empty() ? "." : strFolder.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// The descriptor of this process a /proc link stands for ("/proc/self/fd/1", "/dev/fd/3"); -1 for others.
int OwnDescriptor(const std::string& strLink) {
    const std::string strFolder = FolderOf(strLink);
    if (strFolder != "/proc/self/fd" && strFolder != "/dev/fd" && strFolder != "/proc/thread-self/fd" &&
        strFolder != "/proc/" + std::to_string(getpid()) + "/fd")
        return -1;
    const std::string strNumber = FileNameOf(strLink);
    int fd = 0;
    for (char c : strNumber) {
        if (c < '0' || c > '9' || fd > 100000000) return -1;
        fd = fd * 10 + (c - '0');
    }
    return !strNumber.empty() && fcntl(fd, F_GETFD) != -1 ? fd : -1;
}

// Follows symbolic links from strPath to the name they lead to, which need not exist. bDescriptor: a link
// of /proc was met (the one /dev/stdout and /dev/fd/N lead to); it stands for an open descriptor, not for
// a name that could be replaced, and strTarget is that link.
bool FollowLinks(const std::string& strPath, std::string& strTarget, bool& bDescriptor) {
    constexpr int kMaxLinks = 40;
    strTarget = strPath;
    bDescriptor = false;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat lst {};
        if (lstat(strTarget.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) return true;
        if (OnProcFs(FolderOf(strTarget))) {
            bDescriptor = true;
            return true;
        }
        std::vector<char> link(PATH_MAX + 1);
        ssize_t n = readlink(strTarget.c_str(), link.data(), link.size());
        if (n < 0) return false;
        if (static_cast<size_t>(n) >= link.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        std::string strLink(link.data(), static_cast<size_t>(n));
        strTarget = strLink[0] == '/' ? strLink : JoinPath(FolderOf(strTarget), strLink);
    }
    errno = ELOOP;
    return false;
}

// Writes into what is there (a device, a pipe, a descriptor), without a temporary file.
stWRITERESULT WriteDirect(const std::string& strPath, std::string_view bytes, int nFlags) {
    int fd = ::open(strPath.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | nFlags);
    if (fd < 0) return Failure(errno);
    bool bOk = WriteAll(fd, bytes.data(), bytes.size());
    struct stat st {};
    if (bOk && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) bOk = fsync(fd) == 0;
    int saved = errno;
    if (::close(fd) != 0 && bOk && errno != EINTR) {
        bOk = false;
        saved = errno;
    }
    return bOk ? stWRITERESULT{} : Failure(saved);
}

}  // namespace

bool CreateFolder(const std::string& strPath) {
    if (strPath.empty()) {
        errno = ENOENT;
        return false;
    }
    if (::mkdir(strPath.c_str(), 0777) == 0) return true;
    int saved = errno;
    if (saved == EEXIST && IsFolder(strPath)) return true;
    errno = saved;
    return false;
}

bool CreateFolders(const std::string& strPath) {
    if (strPath.empty()) {
        errno = ENOENT;
        return false;
    }
    if (IsFolder(strPath)) return true;
    std::string strParent = FolderOf(strPath);
    while (strParent.size() > 1 && strParent.back() == '/') strParent.pop_back();
    if (!strParent.empty() && strParent != strPath && !CreateFolders(strParent)) return false;
    return CreateFolder(strPath);
}

bool CopyFileAtomic(const std::string& strSource, const std::string& strDest, bool bFailIfExists) {
    // Non-blocking, so that a named pipe in place of a file is refused instead of waited on.
    int src = ::open(strSource.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (src < 0) return false;
    struct stat st {};
    if (fstat(src, &st) != 0 || !S_ISREG(st.st_mode)) {
        int saved = S_ISREG(st.st_mode) ? errno : EISDIR;
        ::close(src);
        errno = saved;
        return false;
    }
    struct stat dst {};
    if (stat(strDest.c_str(), &dst) == 0) {
        if (bFailIfExists || S_ISDIR(dst.st_mode)) {
            ::close(src);
            errno = S_ISDIR(dst.st_mode) ? EISDIR : EEXIST;
            return false;
        }
        if (access(strDest.c_str(), W_OK) != 0) {  // a read-only destination stays as it is
            ::close(src);
            errno = EACCES;
            return false;
        }
    }
    std::string strTemp;
    int out = CreateTemp(strDest, strTemp);
    if (out < 0) {
        ::close(src);
        return false;
    }
    bool bOk = CopyContents(src, out, st);
    int saved = errno;
    ::close(src);
    errno = saved;
    if (bOk) bOk = fsync(out) == 0;
    if (!bOk) {
        Discard(out, strTemp);
        return false;
    }
    if (::close(out) != 0 || !Publish(strTemp, strDest, bFailIfExists)) {
        Discard(-1, strTemp);
        return false;
    }
    SyncFolder(FolderOf(strDest));
    return true;
}

stWRITERESULT WriteFileAtomic(const std::string& strPath, std::string_view bytes, bool bCreateFolders,
                              WriteTarget eTarget) {
    if (strPath.empty()) return Failure(ENOENT);
    std::string strTarget;
    bool bDescriptor = false;
    if (!FollowLinks(strPath, strTarget, bDescriptor)) return Failure(errno);
    stWRITERESULT notRegular{EINVAL, "not a regular file"};
    if (bDescriptor && eTarget == WriteTarget::RegularFile) return notRegular;
    // A descriptor (/dev/stdout): one of this process is written as it is, so that its position is shared
    // with other writes to it; one of another process gets the bytes after what it holds already.
    if (bDescriptor) {
        const int fd = OwnDescriptor(strTarget);
        return fd >= 0 ? WriteToDescriptor(fd, bytes) : WriteDirect(strPath, bytes, O_APPEND);
    }
    struct stat st {};
    mode_t mode = 0644;
    if (stat(strTarget.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return Failure(EISDIR);
        if (!S_ISREG(st.st_mode))
            return eTarget == WriteTarget::RegularFile ? notRegular : WriteDirect(strTarget, bytes, 0);
        if (access(strTarget.c_str(), W_OK) != 0) return Failure(EACCES);  // a read-only file stays as it is
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return Failure(errno);
    } else if (bCreateFolders) {
        const std::string strFolder = FolderOf(strTarget);
        if (!strFolder.empty() && !CreateFolders(strFolder)) return Failure(errno);
    }
    std::string strTemp;
    int out = CreateTemp(strTarget, strTemp);
    if (out < 0) return Failure(errno);
    if (!WriteAll(out, bytes.data(), bytes.size()) || fchmod(out, mode) != 0 || fsync(out) != 0) {
        Discard(out, strTemp);
        return Failure(errno);
    }
    if (::close(out) != 0 || !Publish(strTemp, strTarget, false)) {
        Discard(-1, strTemp);
        return Failure(errno);
    }
    if (!SyncFolder(FolderOf(strTarget))) return Failure(errno);
    return {};
}

stWRITERESULT WriteToDescriptor(int fd, std::string_view bytes) {
    if (!WriteAll(fd, bytes.data(), bytes.size())) return Failure(errno);
    return {};
}

bool SameOutputFile(const std::string& strA, const std::string& strB) {
    std::string strTargetA, strTargetB;
    bool bDescriptorA = false, bDescriptorB = false;
    if (!FollowLinks(strA, strTargetA, bDescriptorA) || !FollowLinks(strB, strTargetB, bDescriptorB)) return false;
    if (bDescriptorA) strTargetA = strA;
    if (bDescriptorB) strTargetB = strB;
    struct stat sa {};
    struct stat sb {};
    const bool bHaveA = stat(strTargetA.c_str(), &sa) == 0;
    const bool bHaveB = stat(strTargetB.c_str(), &sb) == 0;
    if (bHaveA && bHaveB) return S_ISREG(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (bHaveA || bHaveB || FileNameOf(strTargetA) != FileNameOf(strTargetB)) return false;
    // Neither file is there yet: the same name in the same folder.
    const std::string strFolderA = FolderOf(strTargetA), strFolderB = FolderOf(strTargetB);
    if (stat(strFolderA.empty() ? "." : strFolderA.c_str(), &sa) != 0 ||
        stat(strFolderB.empty() ? "." : strFolderB.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::optional<std::string> ReadFileBounded(const std::string& strPath, size_t nMaxBytes, bool* pbCut) {
    if (pbCut) *pbCut = false;
    if (strPath.empty()) return std::nullopt;
    // Non-blocking, so that a named pipe in place of the file is refused instead of waited on.
    int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // Sized by the file (it may still grow while being read), never beyond one byte over the limit.
    const size_t nCap = nMaxBytes + 1;
    std::string data;
    data.resize(std::min(nCap, static_cast<size_t>(std::max<off_t>(st.st_size, 0)) + 1));
    size_t nHave = 0;
    while (nHave < nCap) {
        if (nHave == data.size()) data.resize(std::min(nCap, data.size() * 2));
        ssize_t n = ::read(fd, data.data() + nHave, data.size() - nHave);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        nHave += static_cast<size_t>(n);
    }
    ::close(fd);
    if (nHave > nMaxBytes) {
        if (pbCut) *pbCut = true;
        nHave = nMaxBytes;
    }
    data.resize(nHave);
    return data;
}

bool DeleteFile(const std::string& strPath) {
    if (strPath.empty()) {
        errno = ENOENT;
        return false;
    }
    return ::unlink(strPath.c_str()) == 0;
}

bool FilesIdentical(const std::string& strA, const std::string& strB) {
    // Symbolic links and two names of one file are no copy: deleting one of them could lose the only data.
    struct stat sa {};
    struct stat sb {};
    if (lstat(strA.c_str(), &sa) != 0 || lstat(strB.c_str(), &sb) != 0) return false;
    if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size) return false;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return false;
    int fa = ::open(strA.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fa < 0) return false;
    int fb = ::open(strB.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fb < 0) {
        ::close(fa);
        return false;
    }
    std::vector<char> ba(1 << 16), bb(1 << 16);
    bool bSame = true;
    off_t nTotal = 0;
    while (bSame) {
        ssize_t na = ::read(fa, ba.data(), ba.size());
        if (na < 0 && errno == EINTR) continue;
        if (na < 0) {
            bSame = false;
            break;
        }
        // Read exactly as much from the second file.
        size_t nb = 0;
        while (nb < static_cast<size_t>(na)) {
            ssize_t r = ::read(fb, bb.data() + nb, static_cast<size_t>(na) - nb);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            nb += static_cast<size_t>(r);
        }
        if (nb != static_cast<size_t>(na) || std::memcmp(ba.data(), bb.data(), nb) != 0) bSame = false;
        if (na == 0) {
            // The end of the first file: the second must end here too (both may have changed since stat).
            char c;
            ssize_t r;
            do r = ::read(fb, &c, 1);
            while (r < 0 && errno == EINTR);
            bSame = bSame && r == 0 && nTotal == sa.st_size;
            break;
        }
        nTotal += na;
    }
    ::close(fa);
    ::close(fb);
    return bSame;
}

}  // namespace platform
