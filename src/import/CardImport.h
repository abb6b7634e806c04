#pragma once
#include <string>
#include <vector>

#include "logdata/Kinds.h"
#include "platform/VolumeTable.h"

namespace cardimport {

class CImportUi;

// What the import takes from the settings record.
struct stIMPORTSETTINGS {
    std::string strDataPath;         // the data folder
    bool bOverwriteConfirm = false;  // ask before copying into a logger folder the data folder has
    int nLanguage = 1;               // 0 Japanese, 1 English, 2 Chinese: the argument order of two messages
};

// The origin import folder the detection found, and whether to go on.
struct stORIGIN {
    bool bGo = false;
    std::string strFolder;
};

// How an import ended, in short.
enum class ImportOutcome {
    NotStarted,  // stopped before copying: a No, a Cancel, the origin is the data folder
    Copied,      // the copy ran to its end or the user stopped it
    Failed,      // the data folder could not be made or a copy failed
};

// How an import ended.
struct stIMPORTRESULT {
    ImportOutcome eOutcome = ImportOutcome::NotStarted;
    bool bStopped = false;         // Escape or the close box ended the copy loop early
    std::vector<int> arrImported;  // loggers that received at least one file, ascending
    int nFilesCopied = 0;
    std::string strFailedFolder;  // the logger folder whose copy failed ("MTR0007")
    std::string strFailedPath;    // the file or folder that failed, and why
    std::string strReason;
    // Entries of the card left there because they cannot be copied (no regular file, unreadable, deeper
    // than 32 levels); the loggers after them are imported. The first one, and why.
    int nSkipped = 0;
    std::string strSkippedPath;
    std::string strSkippedReason;
    bool bInterrupted = false;  // CImportUi::Interrupted ended the copy: nothing asked or cleared after it
    int nStaleRemoved = 0;      // temporary files a killed import had left in the data folder, removed
    bool bCleared = false;      // the card was cleared (both questions answered Yes)
    bool bClearFailed = false;  // a deletion (or the flush before it) failed: message 60
    int nDeleted = 0;           // card files deleted
    int nKept = 0;              // dated card files kept because the data folder has no identical copy
};

// The first mount point of the table (in its descending order) whose type is in the drive type mask and
// that holds the folder name as a folder; "" when none (or the name is empty).
std::string FindDriveWithFolder(const std::string& strFolderName, unsigned nMask, const platform::CVolumeTable& table);

// Finds the origin import folder: "Log" at the root of a removable drive (question 61), else "Insert SD card."
// and a second search, else the manual choice with its Retry/Cancel loop. strOriginDir pre-fills the folder
// dialog and keeps the folder picked by hand.
stORIGIN DetectOriginFolder(CImportUi& ui, const platform::CVolumeTable& table, std::string& strOriginDir);

// The model a logger folder is copied as (LX30A or LX50A), or None to skip it: the card's model against the data
// folder's, with message 66 (skip), message 67 (copy as the data folder's model) and the device dialog for
// a card folder of both models that the data folder lacks.
logdata::DevModel DecideModel(CImportUi& ui, logdata::DevModel eCard, logdata::DevModel eData,
                              const std::string& strName, const std::string& strDest, int nLanguage);

// The whole import from a known origin folder on: the data folder checks (1116, 62), the copy of MTR0001 to
// MTR0099 under the progress dialog, message 54 on a failure, the two clearing questions, the clearing.
stIMPORTRESULT ImportFromOrigin(CImportUi& ui, const std::string& strOrigin, const stIMPORTSETTINGS& settings);

// Detection, then ImportFromOrigin.
stIMPORTRESULT ImportCards(CImportUi& ui, const platform::CVolumeTable& table, std::string& strOriginDir,
                           const stIMPORTSETTINGS& settings);

// Clears the card after an import: for every logger folder whose data folder counterpart has a known model,
// the card's dated log files of that model are deleted, each only when the data folder holds an identical
// copy (same name, size and bytes); the others stay and are counted. The data folder's file system is
// flushed once before the first deletion; when that fails nothing is deleted. Shows 59 or 60, with a line
// naming the kept files when there are any. Fills the clearing fields of the result.
void ClearCard(CImportUi& ui, const std::string& strOrigin, const std::string& strDataPath, stIMPORTRESULT& result);

}  // namespace cardimport
