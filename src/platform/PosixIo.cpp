/*
 * Holds POSIX helpers that the copy code shares. WriteAll loops write until every byte is taken.
 * CreateTemp makes a hidden temporary file beside the destination, and IsTempName recognises those
 * names, so the two must agree on the 32-byte stem and the 7-byte suffix. CopyContents streams
 * data through a per-thread buffer, then applies the source's mode and times.
 */
#include "platform/PosixIo.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/PathUtil.h"

namespace platform {

bool IsFolder(const std::string& strPath) {
    struct stat st {};
    return stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // A write that takes nothing is reported as ENOSPC, so callers always have an errno to
            // give.
            if (w == 0) errno = ENOSPC;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

int CreateTemp(const std::string& strDest, std::string& strTemp) {
    constexpr std::size_t kStemBytes = 32;
    std::string strFolder = FolderOf(strDest);
    std::string strName = FileNameOf(strDest);
    if (strName.empty()) {
        errno = EINVAL;
        return -1;
    }
    std::size_t nStem = std::min(strName.size(), kStemBytes);
    // Never inside a UTF-8 character.
    while (nStem > 0 && nStem < strName.size() && (static_cast<unsigned char>(strName[nStem]) & 0xC0) == 0x80) --nStem;
    strTemp = JoinPath(strFolder, "." + strName.substr(0, nStem) + ".XXXXXX");
    // mkostemp replaces the XXXXXX in place, so strTemp then holds the created name.
    return mkostemp(strTemp.data(), O_CLOEXEC);
}

bool IsTempName(std::string_view strName) {
    constexpr std::size_t kSuffix = 7;  // ".XXXXXX"
    // Length runs from 9 (".", 1 byte, ".XXXXXX") to 40 (1 + 32 + 7).
    if (strName.size() < 2 + kSuffix || strName.size() > 1 + 32 + kSuffix || strName[0] != '.') return false;
    const std::string_view suffix = strName.substr(strName.size() - kSuffix);
    if (suffix[0] != '.') return false;
    for (char c : suffix.substr(1))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

bool CopyContents(int src, int out, const struct stat& st) {
    constexpr std::size_t kBufferBytes = 1 << 17;
    // One buffer a thread: an import copies many files one after the other.
    thread_local std::unique_ptr<char[]> buf(new char[kBufferBytes]);
    for (;;) {
        ssize_t n = ::read(src, buf.get(), kBufferBytes);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        if (!WriteAll(out, buf.get(), static_cast<std::size_t>(n))) return false;
    }
    // times[0] is access and times[1] is modification. They are set after the data, because
    // writing would update the modification time. 07777 also keeps the setuid, setgid and sticky
    // bits.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    return fchmod(out, st.st_mode & 07777) == 0 && futimens(out, times) == 0;
}

}  // namespace platform
