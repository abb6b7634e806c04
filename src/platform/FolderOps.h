#pragma once
#include <string>

namespace platform {

// Folder and file operations of the card import: the copy that defers its flush to one pass over the
// file system, that pass, the folder comparison that sees through links and spellings, and the creation
// of a folder path level by level.

// Copies a regular file (a symbolic link is refused, never followed) under a temporary name in the
// destination folder and renames it into place, replacing an existing file. Keeps the source's permission
// bits and modification time. The data is not flushed here: the caller runs SyncFileSystem once after a
// batch of copies. A failed copy removes its temporary file and leaves the destination as it was; the
// reason (errno text) goes to pReason.
bool CopyFileDeferred(const std::string& strSource, const std::string& strDest, std::string* pReason = nullptr);

// Flushes everything written to the file system that holds the path (syncfs). False, with the reason, when
// the flush failed: what was written before may not be on the disk.
bool SyncFileSystem(const std::string& strPath, std::string* pReason = nullptr);

// Whether two paths name the same folder: both resolved (links, ".", "..", doubled and trailing "/"), or
// compared as normalised texts where a path does not resolve.
bool SameFolder(const std::string& strA, const std::string& strB);

// Creates every missing folder along the path. Returns the result of the last creation it attempted;
// false when everything existed already (nothing was created).
bool MakeDirectories(const std::string& strPath);

}  // namespace platform
