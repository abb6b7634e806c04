#pragma once
#include <string>
#include <vector>

#include "platform/FileSearch.h"

namespace platform {

// Folder and file operations of the card import: the copy that defers its flush to one pass over the
// file system, that pass, the folder comparison that sees through links and spellings, and the creation
// of a folder path level by level.

// How a copy went: the source could not be copied because it is gone (missing), because it is no regular
// file or may not be read (refused: nothing of it is opened beyond that check), or the copy failed on the
// way (reading it, or writing, syncing or renaming the copy).
enum class CopyProblem { None, SourceMissing, SourceRefused, Failed };

struct stCOPYRESULT {
    CopyProblem eProblem = CopyProblem::None;
    std::string strReason;      // the errno text, or "not a regular file"
    bool bDestination = false;  // Failed: the copy's side failed (creating, writing, renaming), not the source's
    explicit operator bool() const { return eProblem == CopyProblem::None; }
};

// Copies a regular file (a symbolic link is refused, never followed) under a temporary name in the
// destination folder and renames it into place, replacing an existing file. Keeps the source's permission
// bits and modification time. The data is not flushed here: the caller runs SyncFileSystem once after a
// batch of copies. A failed copy removes its temporary file and leaves the destination as it was; the
// reason (errno text) also goes to pReason. The temporary file is locked (flock) until it has its real
// name, so that RemoveStaleTemporaries of another program never takes a copy still being made.
stCOPYRESULT CopyFileDeferred(const std::string& strSource, const std::string& strDest, std::string* pReason = nullptr);

// Removes the temporary files CopyFileDeferred left in a folder when its program was killed: entries of
// the listing (ListFolder of the folder) with the name of such a file (".<start of a name>.XXXXXX") that are
// regular files nobody holds locked. Returns how many went.
int RemoveStaleTemporaries(const std::string& strFolder, const std::vector<FileEntry>& arrListing);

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
