#pragma once
#include <memory>
#include <string>

#include "app/Settings.h"
#include "import/CardImport.h"
#include "import/ImportUi.h"

class QWidget;
class CProgressDlg;

// The import on screen: its questions as the program's message boxes, the folder and device dialogs,
// and the modeless progress dialog ("Copying ...", "Deleting ...") with a green bar stepped once per
// logger, letting waiting messages through so that Escape or the close box can stop the copy.
class CImportView : public cardimport::CImportUi {
public:
    explicit CImportView(QWidget* pOwner);
    ~CImportView() override;

    void Tell(cardimport::Notice notice, const std::string& strText) override;
    bool AskYesNo(cardimport::Question question, const std::string& strText) override;
    bool AskInsertCard(const std::string& strText) override;
    bool AskRetry(const std::string& strText) override;
    bool ChooseOriginFolder(std::string& strFolder) override;
    int ChooseDevice(const std::string& strFolderName) override;

    void OpenProgress(const std::string& strCaption) override;
    void ProgressText(const std::string& strText) override;
    void StepProgress() override;
    void CloseProgress() override;
    void SetContinue(bool bContinue) override;
    bool Pump() override;

    CProgressDlg* Progress() const { return m_pProgress.get(); }

    // The "Import files" button of the main menu: detection, checks, copy and clearing into the
    // data folder of the settings, asking before overwriting when they say so. strOriginDir keeps
    // the folder picked by hand.
    static cardimport::ImportOutcome RunImportFlow(QWidget* pOwner, const app::Settings& settings,
                                                   std::string& strOriginDir);

private:
    QWidget* m_pOwner;
    std::unique_ptr<CProgressDlg> m_pProgress;
};
