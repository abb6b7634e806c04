#pragma once
#include <string>

namespace cardimport {

// The questions of the import, so that the core can say which one it asks.
enum class Question {
    StartImport,     // "Detected the origin import folder. ..." (Yes/No)
    Overwrite,       // "%s exists. Do you want to  write over?" (Yes/No)
    ClearAfterCopy,  // "Importing files completed. ..." or "Already imported. ..." (Yes/No, No default)
    ClearConfirm,    // "Are you sure you want to clear files ..." (Yes/No, No default)
};

enum class Notice { Information, Warning };

// What the import needs from the one who runs it: the answers to its questions, the dialogs for the
// origin folder and the device, and a progress display that lets waiting messages through and can be
// stopped. The main menu fills it with message boxes and dialogs; lumetra-cli with its options.
class CImportUi {
public:
    virtual ~CImportUi() = default;

    // A message with OK only.
    virtual void Tell(Notice notice, const std::string& strText) = 0;
    // A question with Yes and No; true for Yes. ClearAfterCopy and ClearConfirm have No as the default.
    virtual bool AskYesNo(Question question, const std::string& strText) = 0;
    // "Insert SD card." with OK and Cancel (information); true for OK.
    virtual bool AskInsertCard(const std::string& strText) = 0;
    // A warning with Retry and Cancel; true for Retry.
    virtual bool AskRetry(const std::string& strText) = 0;
    // The folder dialog of the manual choice, pre-filled with strFolder; false when cancelled.
    // On true strFolder holds an existing folder (or is empty).
    virtual bool ChooseOriginFolder(std::string& strFolder) = 0;
    // The device dialog for a card folder with files of both models, captioned with the folder's name:
    // 1 (LX30-A), 2 (LX50-A) or 0 (cancelled).
    virtual int ChooseDevice(const std::string& strFolderName) = 0;

    // Progress: a dialog with a caption and a text line, a bar of 0..99 stepped once per logger.
    virtual void OpenProgress(const std::string& strCaption) = 0;
    virtual void ProgressText(const std::string& strText) = 0;
    virtual void StepProgress() = 0;
    virtual void CloseProgress() = 0;
    // Sets the go-on flag (1 before the copy starts).
    virtual void SetContinue(bool bContinue) = 0;
    // Lets one waiting message through; returns the go-on flag (false after Escape or the close box).
    virtual bool Pump() = 0;
    // The one who runs the import wants it to end at once (lumetra-cli on SIGINT, SIGTERM or SIGHUP):
    // the copy stops before its next file, asks nothing more and clears nothing. Escape is Pump's.
    virtual bool Interrupted() { return false; }
};

}  // namespace cardimport
