#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

// Small POSIX pieces the file and folder operations of this library share; not for other layers.
namespace platform {

// Whether the path is a folder (links followed).
bool IsFolder(const std::string& strPath);

// Writes all n bytes, again after an interrupted or short write. False with errno set (ENOSPC when
// the device takes nothing more).
bool WriteAll(int fd, const char* p, std::size_t n);

// Creates and opens a temporary file next to the destination: "." + the start of its name (at most
// 32 bytes, never cut inside a UTF-8 character) + ".XXXXXX". Hidden, short enough for any name the
// folder takes, and no longer matching the name's own wildcard searches ("syunji(*).csv", "*.csv").
// The descriptor, or -1 with errno set (EINVAL for a path without a file name).
int CreateTemp(const std::string& strDest, std::string& strTemp);
// Whether a name is one CreateTemp gives: "." + 1 to 32 bytes + "." + six letters or digits.
bool IsTempName(std::string_view strName);

// Copies what is left to read of src into out and gives out the source's permission bits and
// times (st: the source's status). False with errno set; out then holds an incomplete copy.
bool CopyContents(int src, int out, const struct stat& st);

}  // namespace platform
