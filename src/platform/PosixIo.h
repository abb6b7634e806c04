#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <string>

// Small POSIX pieces the file and folder operations of this library share; not for other layers.
namespace platform {

// Whether the path is a folder (links followed).
bool IsFolder(const std::string& strPath);

// Writes all n bytes, again after an interrupted or short write. False with errno set (ENOSPC when
// the device takes nothing more).
bool WriteAll(int fd, const char* p, std::size_t n);

// Copies what is left to read of src into out and gives out the source's permission bits and
// times (st: the source's status). False with errno set; out then holds an incomplete copy.
bool CopyContents(int src, int out, const struct stat& st);

}  // namespace platform
