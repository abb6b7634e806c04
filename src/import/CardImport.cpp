/*
 * Imports logger data from a memory card into the data folder. ImportCards finds the origin
 * folder, either a removable volume holding the card folder or a folder the user picks, then
 * ImportFromOrigin copies logger folders 1 to 99 one by one. The device model of each folder is
 * decided from the card's files and the data already there. After a copy that neither failed nor
 * was interrupted, and after a file-system sync, the user may have the card cleared. ClearCard
 * deletes only card files the data folder holds an identical copy of. Every question, progress
 * step and message goes through CImportUi, and stIMPORTRESULT collects the counts, skipped entries
 * and the failing path and reason.
 */
#include "import/CardImport.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "import/CopyFolder.h"
#include "import/ImportList.h"
#include "import/ImportUi.h"
#include "import/MessageText.h"
#include "logdata/DataFolder.h"
#include "logdata/GraphCond.h"
#include "logdata/LogNames.h"
#include "platform/DriveType.h"
#include "platform/FileOps.h"
#include "platform/FileSearch.h"
#include "platform/FolderOps.h"
#include "platform/PathUtil.h"
#include "platform/ResourceModule.h"
#include "platform/TextHelpers.h"

namespace cardimport {

namespace {

// String numbers of the import's texts.
enum : int {
    IDS_INSERT_CARD = 52,
    IDS_IMPORT_DONE = 53,
    IDS_COPY_FAILED = 54,
    IDS_CLEAR_SURE = 57,
    IDS_NO_ORIGIN = 58,
    IDS_CLEARED = 59,
    IDS_CLEAR_FAILED = 60,
    IDS_ORIGIN_FOUND = 61,
    IDS_SAME_FOLDER = 62,
    IDS_SELECT_UPPER = 64,
    IDS_ALREADY_IMPORTED = 65,
    IDS_MODEL_CONFLICT = 66,
    IDS_MODEL_BOTH = 67,
    IDS_FILES_KEPT = 68,
    IDS_ENTRIES_SKIPPED = 69,
    IDS_COPY_STOPPED_AT = 70,
    IDS_CARD_FOLDER = 301,
    IDS_LOGGER_WILDCARD = 311,
    IDS_OVERWRITE = 2003,
    IDS_COPYING = 2013,
    IDS_DELETING = 2014,
    IDS_CREATE_FAILED = 1116,
};

bool IsRealFolder(const std::string& strPath) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link to a folder is not counted as a real folder.
    return ::lstat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& strPath) {
    struct stat st {};
    // lstat also succeeds for a link whose target is gone.
    return ::lstat(strPath.c_str(), &st) == 0;
}

// A path and why, as our own lines after a message name them.
std::string PathAndReason(const std::string& strPath, const std::string& strReason) {
    return platform::PrintableText(strPath) + ": " + strReason;
}

void AddSkipped(stIMPORTRESULT& result, int nCount, const std::string& strPath, const std::string& strReason) {
    // Only the first skipped path and reason are kept; later calls only add to the count, and a
    // count of zero or less changes nothing.
    if (nCount <= 0) return;
    if (result.nSkipped == 0) {
        result.strSkippedPath = strPath;
        result.strSkippedReason = strReason;
    }
    result.nSkipped += nCount;
}

std::string Pattern(const char* pszFormat, const std::string& strUnit = std::string()) {
    // "%s(*).%s", "%s_u%d(*).%s" and friends with "syunji" and "csv"
    return std::string(logdata::LOG_PREFIX) + strUnit + pszFormat + logdata::LOG_EXTENSION;
}

// Copies one logger folder as the model; false on the first failing copy or when the copy was interrupted.
// The source and the destination are listed once for all units (the units' patterns never match each
// other's files, so the destination's listing before the copy gives every unit's filter).
bool CopyLogger(CImportUi& ui, const std::string& strSource, const std::vector<platform::FileEntry>& arrSource,
                const std::string& strDest, const std::vector<platform::FileEntry>& arrDest, logdata::DevModel nModel,
                int& nCopied, stIMPORTRESULT& result) {
    nCopied = 0;
    stCOPYREPORT report;
    bool bOk = true;
    if (nModel == logdata::DevModel::LX30A) {
        // LX30A takes one pattern for all its files. The filter is the last destination name
        // matching the dated pattern, and it is passed on to CopyListedFolder.
        const std::string strFilter = LastMatchingName(arrDest, Pattern("(*_*_*)."));
        bOk = CopyListedFolder(strSource, arrSource, strDest, arrDest, &ui, Pattern("(*)."), &nCopied, strFilter,
                               &report);
    } else {
        // The other model is copied unit by unit from _u0 to _u7, each unit with its own pattern
        // and filter. The loop stops after the first failing unit, and the report builds up across
        // all units.
        for (int u = 0; u <= 7 && bOk; ++u) {
            const std::string strPattern = Pattern("(*).", platform::FormatPrintf("_u%d", u));
            const std::string strFilter = LastMatchingName(arrDest, strPattern);
            int nUnit = 0;
            bOk = CopyListedFolder(strSource, arrSource, strDest, arrDest, &ui, strPattern, &nUnit, strFilter, &report);
            nCopied += nUnit;
        }
    }
    AddSkipped(result, report.nSkipped, report.strSkippedPath, report.strSkippedReason);
    result.bInterrupted = result.bInterrupted || report.bInterrupted;
    // An interrupted copy leaves no failure path, so the caller sees only bInterrupted.
    if (!bOk && !report.bInterrupted) {
        result.strFailedPath = report.strFailedPath;
        result.strReason = report.strReason;
    }
    return bOk;
}

}  // namespace

std::string FindDriveWithFolder(const std::string& strFolderName, unsigned nMask, const platform::CVolumeTable& table) {
    // An empty folder name finds nothing.
    if (strFolderName.empty()) return std::string();
    for (const platform::stVOLUME& volume : table.Volumes()) {
        unsigned nBit = 0;
        // Each volume type maps to its mask bit. A type with no case keeps nBit at 0 and is never
        // searched.
        switch (volume.type) {
            case platform::VolumeType::Unknown:
                nBit = platform::DRIVE_MASK_UNKNOWN;
                break;
            case platform::VolumeType::NoRoot:
                nBit = platform::DRIVE_MASK_NO_ROOT;
                break;
            case platform::VolumeType::Removable:
                nBit = platform::DRIVE_MASK_REMOVABLE;
                break;
            case platform::VolumeType::Fixed:
                nBit = platform::DRIVE_MASK_FIXED;
                break;
            case platform::VolumeType::Remote:
                nBit = platform::DRIVE_MASK_REMOTE;
                break;
            case platform::VolumeType::CdRom:
                nBit = platform::DRIVE_MASK_CDROM;
                break;
            case platform::VolumeType::RamDisk:
                nBit = platform::DRIVE_MASK_RAMDISK;
                break;
        }
        if (!(nBit & nMask)) continue;
        // Returns the first volume, in table order, whose mount point holds the folder.
        if (platform::PathExists(platform::JoinPath(volume.strMountPoint, strFolderName), true, 0))
            return volume.strMountPoint;
    }
    return std::string();
}

stORIGIN DetectOriginFolder(CImportUi& ui, const platform::CVolumeTable& table, std::string& strOriginDir) {
    stORIGIN origin;
    const std::string strCardFolder = platform::LoadStr(IDS_CARD_FOLDER);
    // Runs at most two passes: look for the card, ask once for it to be inserted, look again, then
    // give up on the drives.
    for (int j = 0;; ++j) {
        // A card in a removable drive.
        std::string strDrive = FindDriveWithFolder(strCardFolder, platform::DRIVE_MASK_REMOVABLE, table);
        if (!strDrive.empty()) {
            origin.strFolder = platform::JoinPath(strDrive, strCardFolder);
            // The found folder is returned whatever the answer; bGo carries whether the user wants
            // to start.
            origin.bGo = ui.AskYesNo(Question::StartImport,
                                     FormatString(IDS_ORIGIN_FOUND, {platform::PrintableText(origin.strFolder)}));
            return origin;
        }
        // None: ask for the card once, then look again.
        if (j == 0) {
            if (!ui.AskInsertCard(platform::LoadStr(IDS_INSERT_CARD))) return origin;
            continue;
        }
        break;
    }
    // Still none: the user picks the origin folder.
    for (;;) {
        // Repeats until a valid folder is chosen, the user cancels, or the user declines a retry.
        // strOriginDir keeps even an invalid choice, so the next dialog opens there.
        std::string strChosen = strOriginDir;
        if (!ui.ChooseOriginFolder(strChosen) || strChosen.empty()) return origin;
        strOriginDir = strChosen;
        std::vector<platform::FileEntry> matches =
            platform::FindFiles(strChosen, platform::LoadStr(IDS_LOGGER_WILDCARD));
        // Only the first entry matching the logger wildcard is checked to be a folder.
        if (!matches.empty() && matches.front().bDirectory) {
            origin.bGo = true;
            origin.strFolder = strChosen;
            return origin;
        }
        const std::string strText = platform::LoadStr(IDS_NO_ORIGIN) + "\n" + platform::LoadStr(IDS_SELECT_UPPER);
        if (!ui.AskRetry(strText)) return origin;
    }
}

logdata::DevModel DecideModel(CImportUi& ui, logdata::DevModel eCard, logdata::DevModel eData,
                              const std::string& strName, const std::string& strDest, int nLanguage) {
    using logdata::DevModel;
    if (eCard == DevModel::None) return DevModel::None;
    // Any language other than 0 and 2 counts as English. English texts name the data's model
    // first, the others name it last.
    const bool bEnglish = nLanguage != 0 && nLanguage != 2;
    // With no data yet, the card's model is used. A card holding both models asks the user: 1
    // gives LX30A, 2 gives LX50A, and any other answer skips the logger.
    if (eData == DevModel::None) {
        if (eCard != DevModel::Both) return eCard;
        const int nChoice = ui.ChooseDevice(strName);
        return nChoice == 1 ? DevModel::LX30A : nChoice == 2 ? DevModel::LX50A : DevModel::None;
    }
    // Data of a model other than LX30A or LX50A means the logger is skipped.
    if (eData != DevModel::LX30A && eData != DevModel::LX50A) return DevModel::None;
    const std::string strData = logdata::DevModelName(eData);
    if (eCard == eData) return eCard;
    // When the card holds both models, the model of the data already there wins, and the user is
    // told.
    if (eCard == DevModel::Both) {
        const std::string strLx30 = logdata::DevModelName(DevModel::LX30A);
        const std::string strLx50 = logdata::DevModelName(DevModel::LX50A);
        std::string strText = "[ " + strName + " ]\n\n" +
                              (bEnglish ? FormatString(IDS_MODEL_BOTH, {strData, strLx30, strLx50})
                                        : FormatString(IDS_MODEL_BOTH, {strLx30, strLx50, strData}));
        ui.Tell(Notice::Information, strText);
        return eData;
    }
    // The card holds the other model only.
    const std::string strShown = platform::PrintableText(strDest);
    // The card holds the other model only: the user gets a warning and the logger is not copied.
    ui.Tell(Notice::Warning, bEnglish ? FormatString(IDS_MODEL_CONFLICT, {strData, strShown})
                                      : FormatString(IDS_MODEL_CONFLICT, {strShown, strData}));
    return DevModel::None;
}

stIMPORTRESULT ImportFromOrigin(CImportUi& ui, const std::string& strOrigin, const stIMPORTSETTINGS& settings) {
    stIMPORTRESULT result;
    const std::string& strData = settings.strDataPath;
    // Checks before the copy.
    // A folder another import made meanwhile is no failure (MakeDirectories is false when all was there).
    const unsigned nMask = platform::DRIVE_MASK_FIXED | platform::DRIVE_MASK_REMOVABLE;
    // A data folder that cannot be created ends the import as Failed before anything is copied.
    if (!platform::PathExists(strData, true, nMask) && !platform::MakeDirectories(strData) &&
        !platform::PathExists(strData, true, nMask)) {
        ui.Tell(Notice::Warning, FormatString(IDS_CREATE_FAILED, {platform::PrintableText(strData)}));
        result.eOutcome = ImportOutcome::Failed;
        return result;
    }
    // The folders themselves are compared, so another spelling of the same folder or a link to it counts.
    if (platform::SameFolder(strOrigin, strData)) {
        ui.Tell(Notice::Warning, platform::LoadStr(IDS_SAME_FOLDER));
        return result;
    }

    // The copy, logger by logger.
    ui.SetContinue(true);
    ui.OpenProgress(platform::LoadStr(IDS_COPYING));
    bool bFailed = false;
    // Before each logger, a false Pump marks the import as stopped and an Interrupted check marks
    // it as interrupted; either one ends the loop.
    for (int k = 1; k <= 99; ++k) {
        if (!ui.Pump()) {
            result.bStopped = true;
            break;
        }
        if (ui.Interrupted()) {
            result.bInterrupted = true;
            break;
        }
        const std::string strName = logdata::LoggerFolderName(k);
        const std::string strSource = platform::JoinPath(strOrigin, strName);
        const std::string strDest = platform::JoinPath(strData, strName);
        if (IsRealFolder(strSource)) {
            bool bGo = true;
            // The overwrite question is asked only when the destination already exists. A "no"
            // skips that logger, but its progress step is still taken.
            if (settings.bOverwriteConfirm && IsRealFolder(strDest))
                bGo = ui.AskYesNo(Question::Overwrite, FormatString(IDS_OVERWRITE, {strName}));
            if (bGo) {
                int nListError = 0;
                const std::vector<platform::FileEntry> arrSource = platform::ListFolder(strSource, nListError);
                // A listing error counts as one skipped entry with the system's error text, and
                // the listing returned is still used.
                if (nListError != 0) AddSkipped(result, 1, strSource, std::strerror(nListError));
                const logdata::DevModel eCard = logdata::DetectDevModel(arrSource, true);
                const std::vector<platform::FileEntry> arrDest =
                    IsRealFolder(strDest) ? platform::ListFolder(strDest) : std::vector<platform::FileEntry>();
                // Copies an import that was killed left half made.
                result.nStaleRemoved += platform::RemoveStaleTemporaries(strDest, arrDest);
                const logdata::DevModel eData = logdata::DetectDevModel(arrDest, false);
                const logdata::DevModel nModel = DecideModel(ui, eCard, eData, strName, strDest, settings.nLanguage);
                if (nModel != logdata::DevModel::None) {
                    int nCopied = 0;
                    const bool bOk = CopyLogger(ui, strSource, arrSource, strDest, arrDest, nModel, nCopied, result);
                    result.nFilesCopied += nCopied;
                    // Only loggers with at least one file copied are counted as imported.
                    if (nCopied > 0) result.arrImported.push_back(k);
                    if (!bOk) {
                        // A copy stopped by an interruption ends the loop without a failure
                        // message.
                        if (result.bInterrupted) break;
                        result.strFailedFolder = strName;
                        bFailed = true;
                        break;
                    }
                }
            }
        }
        ui.StepProgress();
    }
    ui.CloseProgress();
    // What was copied reaches the disk in one pass (the card may be pulled once the import is over).
    std::string strReason;
    // A failed sync counts as a failure only when the copy itself did not already fail, so the
    // first reason is the one kept.
    if (!platform::SyncFileSystem(strData, &strReason) && !bFailed) {
        bFailed = true;
        result.strFailedFolder = strData;
        result.strFailedPath = strData;
        result.strReason = strReason;
    }
    if (bFailed) {
        // The message of the folder, then a line of our own with the path that failed and why.
        std::string strText = FormatString(IDS_COPY_FAILED, {platform::PrintableText(result.strFailedFolder)});
        // The second line is added only when the failing path is known.
        if (!result.strFailedPath.empty())
            strText +=
                "\n" + FormatString(IDS_COPY_STOPPED_AT, {PathAndReason(result.strFailedPath, result.strReason)});
        ui.Tell(Notice::Warning, strText);
        result.eOutcome = ImportOutcome::Failed;
        return result;
    }
    result.eOutcome = ImportOutcome::Copied;
    // Stopped during the copy or just after it: nothing is asked or cleared; the one who runs the import
    // reports what was copied.
    if (result.bInterrupted || ui.Interrupted()) {
        result.bInterrupted = true;
        return result;
    }

    // Clearing, when the user wants it twice.
    std::string strQuestion = result.arrImported.empty()
                                  ? platform::LoadStr(IDS_ALREADY_IMPORTED)
                                  : FormatString(IDS_IMPORT_DONE, {FormatImportList(result.arrImported)});
    if (result.nSkipped > 0)
        strQuestion +=
            "\n" + FormatString(IDS_ENTRIES_SKIPPED, {std::to_string(result.nSkipped),
                                                      PathAndReason(result.strSkippedPath, result.strSkippedReason)});
    // Declining either question returns the Copied result with the card untouched.
    if (!ui.AskYesNo(Question::ClearAfterCopy, strQuestion)) return result;
    if (!ui.AskYesNo(Question::ClearConfirm, platform::LoadStr(IDS_CLEAR_SURE))) return result;
    ClearCard(ui, strOrigin, strData, result);
    return result;
}

stIMPORTRESULT ImportCards(CImportUi& ui, const platform::CVolumeTable& table, std::string& strOriginDir,
                           const stIMPORTSETTINGS& settings) {
    stORIGIN origin = DetectOriginFolder(ui, table, strOriginDir);
    if (!origin.bGo) return stIMPORTRESULT{};
    return ImportFromOrigin(ui, origin.strFolder, settings);
}

void ClearCard(CImportUi& ui, const std::string& strOrigin, const std::string& strDataPath, stIMPORTRESULT& result) {
    // bCleared is set before any deletion, so it records that clearing was attempted.
    result.bCleared = true;
    ui.OpenProgress(platform::LoadStr(IDS_DELETING));
    // The copies the deletions rely on are on the disk first; when they cannot be, nothing is deleted.
    const bool bSynced = platform::SyncFileSystem(strDataPath);
    std::string strOrigin2 = strOrigin;
    while (strOrigin2.size() > 1 && strOrigin2.back() == '/') strOrigin2.pop_back();
    for (int l = 1; l <= 99; ++l) {
        // Pump's result is ignored, so clearing runs through all 99 loggers.
        ui.Pump();
        const std::string strName = logdata::LoggerFolderName(l);
        const std::string strCard = platform::JoinPath(strOrigin2, strName);
        const std::string strData = platform::JoinPath(strDataPath, strName);
        // The model comes from the data folder. LX30A removes dated files, LX50A removes dated
        // files of every unit, and any other model removes nothing.
        const logdata::DevModel nModel =
            IsRealFolder(strData) ? logdata::DetectDevModel(strData, false) : logdata::DevModel::None;
        std::string strPattern;
        if (nModel == logdata::DevModel::LX30A) strPattern = Pattern("(*_*_*).");
        if (nModel == logdata::DevModel::LX50A) strPattern = Pattern("(*_*_*).", "_u*");
        if (!strPattern.empty() && IsRealFolder(strCard)) {
            for (const platform::FileEntry& entry : platform::FindFiles(strCard, strPattern)) {
                // Folders on the card are left alone.
                if (entry.bDirectory) continue;
                const std::string strFile = platform::JoinPath(strCard, entry.strName);
                if (!bSynced) {
                    result.bClearFailed = true;
                    ++result.nKept;
                    continue;
                }
                // Only a file the data folder holds an identical copy of leaves the card.
                if (!platform::FilesIdentical(strFile, platform::JoinPath(strData, entry.strName))) {
                    if (Exists(strFile)) ++result.nKept;  // else another import took it off the card
                    continue;
                }
                ui.ProgressText(platform::PrintableText(strFile));
                // A deleted file adds to nDeleted; a file already gone is neither counted nor
                // treated as a failure.
                if (platform::DeleteFile(strFile))
                    ++result.nDeleted;
                else if (errno != ENOENT)  // gone already: another import deleted it after the same check
                    result.bClearFailed = true;
            }
        }
        ui.StepProgress();
    }
    ui.CloseProgress();
    // The final message is a warning after any failure and information otherwise, followed by the
    // number of files kept.
    std::string strText = platform::LoadStr(result.bClearFailed ? IDS_CLEAR_FAILED : IDS_CLEARED);
    if (result.nKept > 0) strText += "\n" + FormatString(IDS_FILES_KEPT, {std::to_string(result.nKept)});
    ui.Tell(result.bClearFailed ? Notice::Warning : Notice::Information, strText);
}

}  // namespace cardimport
