/*
 * Asks the import for an origin folder. The caller supplies the caption, message and group text,
 * and the edit starts with the given folder. Browse fills the edit from a folder picker. OK
 * accepts the trimmed text only when it names an existing folder or drive root; otherwise it warns
 * and returns focus to the edit. The chosen folder is left in m_strFolder.
 */
#include "app/SelDirDlg.h"

#include <QLineEdit>

#include "app/AppStrings.h"
#include "app/FolderBrowser.h"
#include "import/MessageText.h"
#include "platform/DriveType.h"
#include "platform/PathUtil.h"
#include "ui/Accessibility.h"
#include "ui/Fonts.h"
#include "ui/MessageService.h"
#include "ui/UiContext.h"

CSelDirDlg::CSelDirDlg(QWidget* pParent, const std::string& strFolder, const QString& strCaption,
                       const QString& strMessage, const QString& strGroup)
    : CDialogBase(IDD, pParent),
      m_strFolder(strFolder),
      m_strCaption(strCaption),
      m_strMessage(strMessage),
      m_strGroup(strGroup) {}

bool CSelDirDlg::OnInitDialog() {
    setFont(CUiContext::InterfaceFont());
    // The language font is made from the message and shared with the group, Browse, the edit and
    // items 1 and 2 only when it could be made.
    if (SetLanguageFont(GetDlgItem(IDC_MESSAGE), &m_font, 9, CUiContext::LanguageFace())) {
        for (int nId : std::initializer_list<int>{IDC_GROUP, IDC_BROWSE, IDC_FOLDER, 1, 2})
            if (QWidget* pItem = GetDlgItem(nId)) pItem->setFont(m_font);
    }
    setWindowTitle(m_strCaption);
    SetDlgItemText(IDC_MESSAGE, m_strMessage);
    SetDlgItemText(IDC_GROUP, m_strGroup);
    if (auto* pEdit = Item<QLineEdit>(IDC_FOLDER)) {
        // The edit is capped at 256 characters, and the start folder is cut to as many whole
        // characters to match.
        pEdit->setMaxLength(256);
        pEdit->setText(LeftWholeCharacters(QString::fromStdString(m_strFolder), 256));
        SelectAllOnFocus(pEdit);
    }
    return true;
}

bool CSelDirDlg::OnCommand(int nId) {
    if (nId == IDC_BROWSE) {
        std::string strResult;
        // The picker starts from what the edit holds now. A cancelled or empty pick leaves the
        // edit unchanged.
        if (BrowseForFolder(strResult, QString::fromStdString(platform::LoadStr(app::IDS_SELECT_FOLDER)), this,
                            GetDlgItemText(IDC_FOLDER).toStdString()) &&
            !strResult.empty())
            SetDlgItemText(IDC_FOLDER, QString::fromStdString(strResult));
        return true;
    }
    return CDialogBase::OnCommand(nId);
}

void CSelDirDlg::OnOK() {
    m_strFolder = platform::Trim(GetDlgItemText(IDC_FOLDER).toStdString());
    std::string strProblem;
    if (m_strFolder.empty()) {
        strProblem = platform::LoadStr(app::IDS_ENTER_FOLDER_NAME);
    } else if (!platform::PathExists(m_strFolder, true,
                                     platform::DRIVE_MASK_REMOVABLE | platform::DRIVE_MASK_FIXED |
                                         platform::DRIVE_MASK_REMOTE | platform::DRIVE_MASK_CDROM |
                                         platform::DRIVE_MASK_RAMDISK)) {
        strProblem = cardimport::FormatString(app::IDS_FOLDER_MISSING, {m_strFolder});
    }
    if (strProblem.empty()) {
        EndDialog(IDOK);
        return;
    }
    // A refused entry keeps the dialog open. m_strFolder already holds the trimmed text, but the
    // edit keeps what was typed.
    ShowMessage(strProblem, MB_ICONWARNING | MB_OK);
    if (QWidget* pEdit = GetDlgItem(IDC_FOLDER)) pEdit->setFocus();
}
