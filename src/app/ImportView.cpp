/*
 * Puts the card import's questions, choices and progress on screen for cardimport::ImportCards,
 * which calls this view through the CImportUi interface. Messages go through ShowMessage, and the
 * folder and device choices go through their modal dialogs. Progress uses one modeless dialog that
 * the view owns: OpenProgress creates it, ProgressText and StepProgress act only while it exists,
 * and CloseProgress or the destructor removes it. Pump lets queued events run and then reports the
 * process-wide continue flag, so a handler that clears the flag during the copy stops the loop
 * that polls it. RunImportFlow builds one view per import and returns only the outcome.
 */
#include "app/ImportView.h"

#include <QCoreApplication>

#include "app/AppStrings.h"
#include "app/SelDevDlg.h"
#include "app/SelDirDlg.h"
#include "import/CardImport.h"
#include "platform/ResourceModule.h"
#include "platform/VolumeTable.h"
#include "ui/ContinueFlag.h"
#include "ui/MessageService.h"
#include "ui/ProgressDlg.h"

using cardimport::Notice;
using cardimport::Question;

// The owner is only the parent for the dialogs and is not owned by the view.
CImportView::CImportView(QWidget* pOwner) : m_pOwner(pOwner) {}

CImportView::~CImportView() {
    // Hides and frees a progress dialog that is still open when the view goes away.
    CloseProgress();
}

void CImportView::Tell(Notice notice, const std::string& strText) {
    ShowMessage(strText, (notice == Notice::Information ? MB_ICONINFORMATION : MB_ICONWARNING) | MB_OK);
}

// Only a Yes answer returns true, so closing the box counts as No.
bool CImportView::AskYesNo(Question question, const std::string& strText) {
    unsigned nFlags = MB_ICONQUESTION | MB_YESNO;
    // Clearing the card is never the default answer.
    if (question == Question::ClearAfterCopy || question == Question::ClearConfirm) nFlags |= MB_DEFBUTTON2;
    return ShowMessage(strText, nFlags) == IDYES;
}

bool CImportView::AskInsertCard(const std::string& strText) {
    return ShowMessage(strText, MB_ICONINFORMATION | MB_OKCANCEL) == IDOK;
}

bool CImportView::AskRetry(const std::string& strText) {
    return ShowMessage(strText, MB_ICONWARNING | MB_RETRYCANCEL) == IDRETRY;
}

// strFolder is both the starting folder and the result, and it is replaced only when the dialog
// ends with OK.
bool CImportView::ChooseOriginFolder(std::string& strFolder) {
    CSelDirDlg dlg(m_pOwner, strFolder, QString::fromStdString(platform::LoadStr(app::IDS_IMPORT_FILES)),
                   QString::fromStdString(platform::LoadStr(app::IDS_SET_ORIGIN_FOLDER)),
                   QString::fromStdString(platform::LoadStr(app::IDS_ORIGIN_FOLDER)));
    if (dlg.DoModal() != IDOK) return false;
    strFolder = dlg.m_strFolder;
    return true;
}

int CImportView::ChooseDevice(const std::string& strFolderName) {
    CSelDevDlg dlg(m_pOwner, strFolderName);
    return dlg.Run();
}

void CImportView::OpenProgress(const std::string& strCaption) {
    // Closing first means a second OpenProgress replaces the dialog instead of keeping two.
    CloseProgress();
    m_pProgress = std::make_unique<CProgressDlg>(m_pOwner, QString::fromStdString(strCaption), QString());
    m_pProgress->Create();
    m_pProgress->CenterOver(m_pOwner);
    m_pProgress->show();
    m_pProgress->SetBarColor(0x00FF00);
    // A range of 0 to 99 with a step of 1, so each StepProgress call moves the bar one place.
    m_pProgress->SetRange(0, 99);
    m_pProgress->SetPos(0);
    m_pProgress->SetStep(1);
    // Lets the new dialog paint before the caller's work blocks the event loop.
    QCoreApplication::processEvents();
}

void CImportView::ProgressText(const std::string& strText) {
    if (m_pProgress) m_pProgress->SetText(QString::fromStdString(strText));
}

void CImportView::StepProgress() {
    if (m_pProgress) m_pProgress->StepIt();
}

void CImportView::CloseProgress() {
    if (!m_pProgress) return;
    m_pProgress->hide();
    m_pProgress.reset();
}

void CImportView::SetContinue(bool bContinue) {
    CContinueFlag::Set(bContinue);
}

bool CImportView::Pump() {
    // Handlers for Escape or the close box run here, and they can clear the flag that is read
    // next.
    QCoreApplication::processEvents();
    return CContinueFlag::Get();
}

// Only the data path, the overwrite question and the language pass from the app settings into the
// import. strOriginDir goes in by reference, so a folder picked by hand is kept for the next
// import. The volume table is read once per import.
cardimport::ImportOutcome CImportView::RunImportFlow(QWidget* pOwner, const app::Settings& settings,
                                                     std::string& strOriginDir) {
    cardimport::stIMPORTSETTINGS importSettings;
    importSettings.strDataPath = settings.dataPath;
    importSettings.bOverwriteConfirm = settings.overwriteConfirm;
    importSettings.nLanguage = settings.language;
    CImportView view(pOwner);
    const platform::CVolumeTable table = platform::CVolumeTable::Current();
    return cardimport::ImportCards(view, table, strOriginDir, importSettings).eOutcome;
}
