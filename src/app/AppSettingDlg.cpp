#include "app/AppSettingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/AppStrings.h"
#include "app/FolderBrowser.h"
#include "app/LumetraApp.h"
#include "import/MessageText.h"
#include "platform/DriveType.h"
#include "platform/FolderOps.h"
#include "platform/PathUtil.h"
#include "platform/TextHelpers.h"
#include "ui/Accessibility.h"
#include "ui/Fonts.h"
#include "ui/MessageService.h"

namespace {
constexpr int kMaxFolderText = 256;
}

CAppSettingDlg::CAppSettingDlg(QWidget* pParent) : CDialogBase(IDD, pParent) {}

bool CAppSettingDlg::OnInitDialog() {
    CLumetraApp* pApp = CLumetraApp::Instance();
    if (pApp) setFont(pApp->m_fontUI);
    const int nLanguage = pApp ? pApp->m_nLanguage : LANG_ENGLISH;
    const QString strFace = QString::fromStdString(CLumetraApp::GetLanguageFontFace(nLanguage));
    if (SetLanguageFont(GetDlgItem(IDC_FOLDER_GROUP), &m_font, 9, strFace)) {
        for (int nId :
             std::initializer_list<int>{IDC_FOLDER, IDC_BROWSE, IDC_LANGUAGE_GROUP, IDC_LANGUAGE, 1, 2, IDC_OVERWRITE})
            if (QWidget* pItem = GetDlgItem(nId)) pItem->setFont(m_font);
    }
    // The languages in this order, the item data equal to the position.
    if (auto* pList = Item<QComboBox>(IDC_LANGUAGE)) {
        const int strings[] = {1002, 1001, 1003};
        for (int i = 0; i < 3; ++i) pList->addItem(QString::fromStdString(platform::LoadStr(strings[i])), i);
        int nIndex = pList->findData(m_nLanguage);
        pList->setCurrentIndex(nIndex >= 0 ? nIndex : LANG_ENGLISH);
    }
    int nIterator = -1;
    if (pApp && pApp->EnumRegisteredLanguage(nIterator, 1) <= 1) {
        for (int nId : std::initializer_list<int>{IDC_LANGUAGE_GROUP, IDC_LANGUAGE}) {
            if (QWidget* pItem = GetDlgItem(nId)) {
                pItem->hide();
                pItem->setEnabled(false);
            }
        }
    }
    if (auto* pEdit = Item<QLineEdit>(IDC_FOLDER)) {
        pEdit->setMaxLength(kMaxFolderText);
        pEdit->setText(LeftWholeCharacters(QString::fromStdString(m_strDataPath), kMaxFolderText));
        SelectAllOnFocus(pEdit);
    }
    if (auto* pCheck = Item<QCheckBox>(IDC_OVERWRITE)) pCheck->setChecked(m_bOverwriteConfirm);
    return true;
}

bool CAppSettingDlg::OnCommand(int nId) {
    if (nId == IDC_BROWSE) {
        OnBrowse();
        return true;
    }
    return CDialogBase::OnCommand(nId);
}

void CAppSettingDlg::OnBrowse() {
    std::string strFolder = GetDlgItemText(IDC_FOLDER).toStdString();
    std::string strResult;
    if (BrowseForFolder(strResult, QString::fromStdString(platform::LoadStr(app::IDS_SELECT_FOLDER)), this,
                        strFolder) &&
        !strResult.empty())
        SetDlgItemText(IDC_FOLDER, QString::fromStdString(strResult));
}

void CAppSettingDlg::OnOK() {
    m_strDataPath = platform::Trim(GetDlgItemText(IDC_FOLDER).toStdString());
    if (auto* pCheck = Item<QCheckBox>(IDC_OVERWRITE)) m_bOverwriteConfirm = pCheck->isChecked();
    if (auto* pList = Item<QComboBox>(IDC_LANGUAGE)) m_nLanguage = pList->currentIndex();
    auto stay = [this](const std::string& strText) {
        ShowMessage(strText, MB_ICONWARNING | MB_OK);
        if (QWidget* pEdit = GetDlgItem(IDC_FOLDER)) pEdit->setFocus();
    };
    if (m_strDataPath.empty()) {
        stay(platform::LoadStr(app::IDS_ENTER_FOLDER_NAME));
        return;
    }
    if (platform::PathExists(m_strDataPath, true, platform::DRIVE_MASK_FIXED | platform::DRIVE_MASK_REMOVABLE) ||
        platform::MakeDirectories(m_strDataPath)) {
        if (CLumetraApp* pApp = CLumetraApp::Instance()) pApp->WriteLanguageSetting(m_nLanguage);
        EndDialog(IDOK);
        return;
    }
    stay(cardimport::FormatString(app::IDS_FOLDER_NOT_MADE, {platform::PrintableText(m_strDataPath)}));
}

void CAppSettingDlg::RunOptionFlow(QWidget* pParent) {
    CLumetraApp* pApp = CLumetraApp::Instance();
    if (!pApp) return;
    CAppSettingDlg dlg(pParent);
    dlg.m_strDataPath = pApp->m_strDataPath;
    dlg.m_bOverwriteConfirm = pApp->m_bOverwriteConfirm;
    dlg.m_nLanguage = pApp->m_nLanguage;
    if (dlg.DoModal() != IDOK) return;
    const int nBefore = pApp->m_nLanguage;
    pApp->m_strDataPath = dlg.m_strDataPath;
    pApp->m_bOverwriteConfirm = dlg.m_bOverwriteConfirm;
    pApp->m_nLanguage = dlg.m_nLanguage;
    pApp->WriteProfileString("Settings", "CurrentPath", pApp->m_strDataPath);
    pApp->WriteProfileInt("Settings", "CopyOverWriteChk", pApp->m_bOverwriteConfirm ? 1 : 0);
    if (dlg.m_nLanguage != nBefore) pApp->SwitchLanguage(dlg.m_nLanguage);
}
