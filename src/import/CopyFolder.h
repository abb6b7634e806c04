#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSearch.h"

namespace cardimport {

class CImportUi;

// The last entry (name only) that a search of "folder/pattern" returns, in the search order of the
// program (ascending by name without regard to case): the alphabetically last match whatever order the
// file system lists in. Empty when nothing matches or the pattern is empty.
std::string GetLastMatchingFile(const std::string& strPathPattern);
// The same from a listing of the folder (platform::ListFolder, in its order).
std::string LastMatchingName(const std::vector<platform::FileEntry>& arrEntry, std::string_view pattern);

// What a copy left out and where it stopped.
struct stCOPYREPORT {
    std::string strFailedPath;  // the file or folder whose copy failed
    std::string strReason;      // and why
    // Entries left on the card because they cannot be copied: no regular file (a named pipe, a device, a
    // socket), a file or folder that may not be read, a folder deeper than 32 levels. The first one named.
    int nSkipped = 0;
    std::string strSkippedPath;
    std::string strSkippedReason;
    bool bInterrupted = false;  // stopped between two files because the one who runs it asked to
};

// Copies the entries of the source folder that match the pattern ("*" when empty or blank) into the
// destination folder (created when missing) and counts the files copied (*pCounter starts at 0):
//  - a file the destination lacks is copied;
//  - an existing one is left, except when its path contains the filter (trimmed, upper case; the last
//    matching name of the destination before the copy): that one is copied again when the source's file
//    is larger (a log the logger has gone on writing);
//  - a sub-folder is copied whole into the same-named sub-folder by the same rules (pattern "*", no filter,
//    not counted); names beginning with "." are skipped; symbolic links are neither followed nor copied.
// Each copy lands under a temporary name and is renamed into place; its destination path is shown as the
// progress text (control characters escaped), and one waiting message is let through per entry (pUi may be
// null). An entry that cannot be copied by its nature (no regular file, no right to read it, too deep) is
// left and counted in the report, and the copy goes on. A file that is gone from the source while the
// destination has it (another import copied it and cleared the card) is no failure. Returns false on the
// first real failure (reading the card, writing the destination), with the path and the reason, and when
// pUi->Interrupted() said to stop before the next file. Nothing is flushed here (see SyncFileSystem).
bool CopyFolder(const std::string& strSource, const std::string& strDest, CImportUi* pUi, std::string_view pattern,
                int* pCounter, const std::string& strFilter, stCOPYREPORT* pReport = nullptr);
// The same with the source and destination folders already listed (platform::ListFolder; an empty list for
// a destination that does not exist yet), so that the eight units of a logger share one listing of each.
bool CopyListedFolder(const std::string& strSource, const std::vector<platform::FileEntry>& arrSource,
                      const std::string& strDest, const std::vector<platform::FileEntry>& arrDest, CImportUi* pUi,
                      std::string_view pattern, int* pCounter, const std::string& strFilter,
                      stCOPYREPORT* pReport = nullptr);

}  // namespace cardimport
