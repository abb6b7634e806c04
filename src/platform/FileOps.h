#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// File operations of the program. Every file it writes goes to a temporary name in the destination folder,
// is flushed and then renamed into place, so a crash, a full disk or a pulled card never leaves a half file
// under the real name. Failures are reported by the result (errno tells the cause).

// One folder level (the parent must exist). True when the folder was made or already is a folder.
bool CreateFolder(const std::string& strPath);
// The folder and every missing folder above it. True when the path is a folder at the end.
bool CreateFolders(const std::string& strPath);

// Copies a regular file. bFailIfExists: an existing destination is kept and the copy fails. The copy keeps
// the source's permission bits and modification time. A failed copy leaves nothing behind.
bool CopyFileAtomic(const std::string& strSource, const std::string& strDest, bool bFailIfExists);

// The outcome of a write: true when the file was written, otherwise the reason (the errno text, such as
// "No space left on device") and the errno value (0 for a failure that has none).
struct stWRITERESULT {
    int nErrno = 0;
    std::string strReason;
    explicit operator bool() const { return strReason.empty(); }
};

// The one writer of the program's files. A regular file, or a name where nothing is yet, is written whole
// under a short temporary name in its folder, flushed and synced, renamed over the name, and the folder is
// synced; a read-only file stays as it is. A symbolic link stays a link: the file it leads to is replaced
// that way (or made, for a link to nothing). What is no regular file - a character device such as
// /dev/null or /dev/full, a named pipe, a socket, and the descriptors behind /dev/stdout, /dev/fd/N and
// /proc - is written directly (there is nothing to replace) and its errors are reported; a pipe without a
// reader waits for one, as a shell's ">" does. bCreateFolders makes missing folders above a new file.
// WriteTarget::RegularFile is for the program's own files (settings, favorites): what is no regular file
// there, also at the end of a link, is refused ("not a regular file", EINVAL) and never opened.
enum class WriteTarget { Any, RegularFile };
stWRITERESULT WriteFileAtomic(const std::string& strPath, std::string_view bytes, bool bCreateFolders = false,
                              WriteTarget eTarget = WriteTarget::Any);

// Writes all bytes to an open descriptor (standard output), going on after short writes and interruptions.
stWRITERESULT WriteToDescriptor(int fd, std::string_view bytes);

// Whether two output names lead to one regular file, or to one name where a file is still to be made
// (through links, "./", ".." or another spelling), so that writing the second would replace the first.
// Two names of one device or pipe are not: both writes reach it.
bool SameOutputFile(const std::string& strA, const std::string& strB);

// Reads a regular file of at most nMaxBytes; *pbCut tells that the file went on beyond (the first nMaxBytes
// are returned). Nothing for a missing or unreadable file and for anything but a regular file: a named
// pipe under the name is refused, never waited on.
std::optional<std::string> ReadFileBounded(const std::string& strPath, std::size_t nMaxBytes, bool* pbCut = nullptr);

// Deletes a file (never a folder; a symbolic link itself, not its target).
bool DeleteFile(const std::string& strPath);

// Both are separate regular files with the same size and the same content. Symbolic links and two names
// of the same file (hard links, or one file reached through two paths) give false, so that a file is never
// deleted in the belief that a copy of it exists elsewhere.
bool FilesIdentical(const std::string& strA, const std::string& strB);

}  // namespace platform
