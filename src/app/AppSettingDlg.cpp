/*
 * Runs the Option dialog on a copy of the host's settings. RunOptionFlow fills m_settings and
 * chooses whether the language list shows, and OnInitDialog loads the controls from them. OnBrowse
 * puts a picked folder into the folder edit. OnOK reads every control back into m_settings and
 * closes only when the folder is non-empty and either exists or can be made. Only after IDOK does
 * the flow hand m_settings to the host to store.
 */
#include "app/AppSettingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/AppStrings.h"
#include "app/FolderBrowser.h"
#include "import/MessageText.h"
#include "platform/DriveType.h"
#include "platform/FolderOps.h"
#include "platform/PathUtil.h"
#include "platform/TextHelpers.h"
#include "ui/Accessibility.h"
#include "ui/Fonts.h"
#include "ui/MessageService.h"
#include "ui/UiContext.h"

namespace {
// Characters the folder edit takes; OnInitDialog also cuts the shown path to this many before
// setting it.
constexpr int kMaxFolderText = 256;
// Minutes offered for the peak demand window, in list order; each item's data is its minutes.
constexpr int kDemandWindows[] = {15, 30, 60};
}  // namespace

CAppSettingDlg::CAppSettingDlg(QWidget* pParent) : CDialogBase(IDD, pParent) {}

bool CAppSettingDlg::OnInitDialog() {
    setFont(CUiContext::InterfaceFont());
    const QString strFace = CUiContext::LanguageFace();
    if (SetLanguageFont(GetDlgItem(IDC_FOLDER_GROUP), &m_font, 9, strFace)) {
        for (int nId : std::initializer_list<int>{IDC_FOLDER, IDC_BROWSE, IDC_LANGUAGE_GROUP, IDC_LANGUAGE, 1, 2,
                                                  IDC_OVERWRITE, IDC_DEMAND_GROUP, IDC_DEMAND_WINDOW})
            if (QWidget* pItem = GetDlgItem(nId)) pItem->setFont(m_font);
    }
    // The languages in this order, the item data equal to the position.
    if (auto* pList = Item<QComboBox>(IDC_LANGUAGE)) {
        const int strings[] = {1002, 1001, 1003};
        for (int i = 0; i < 3; ++i) pList->addItem(QString::fromStdString(platform::LoadStr(strings[i])), i);
        // The stored language is looked up among the item data 0 to 2; a value outside them gives
        // -1, and then index LANG_ENGLISH is chosen.
        int nIndex = pList->findData(static_cast<int>(m_settings.language));
        pList->setCurrentIndex(nIndex >= 0 ? nIndex : LANG_ENGLISH);
    }
    // The demand windows, the item data their minutes; a window the list does not hold shows the
    // default.
    if (auto* pList = Item<QComboBox>(IDC_DEMAND_WINDOW)) {
        for (int nMinutes : kDemandWindows)
            pList->addItem(
                QString::fromStdString(cardimport::FormatString(app::IDS_MINUTES, {std::to_string(nMinutes)})),
                nMinutes);
        int nIndex = pList->findData(m_settings.demandWindow);
        // A stored window such as 45 matches no item, so the default's item is chosen. If even
        // that is absent, the index stays -1, the list shows nothing, and OnOK keeps the old
        // window.
        if (nIndex < 0) nIndex = pList->findData(logdata::DEFAULT_DEMAND_WINDOW);
        pList->setCurrentIndex(nIndex);
    }
    // The list is still created and read by OnOK, so a hidden list hands back the index set above.
    if (!m_bLanguageList) {
        for (int nId : std::initializer_list<int>{IDC_LANGUAGE_GROUP, IDC_LANGUAGE}) {
            if (QWidget* pItem = GetDlgItem(nId)) {
                pItem->hide();
                pItem->setEnabled(false);
            }
        }
    }
    if (auto* pEdit = Item<QLineEdit>(IDC_FOLDER)) {
        pEdit->setMaxLength(kMaxFolderText);
        pEdit->setText(LeftWholeCharacters(QString::fromStdString(m_settings.dataPath), kMaxFolderText));
        // The first focus selects the whole path, so typing replaces it.
        SelectAllOnFocus(pEdit);
    }
    if (auto* pCheck = Item<QCheckBox>(IDC_OVERWRITE)) pCheck->setChecked(m_settings.overwriteConfirm);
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
    // Trimmed, so a path of blanks counts as empty and is refused below.
    m_settings.dataPath = platform::Trim(GetDlgItemText(IDC_FOLDER).toStdString());
    if (auto* pCheck = Item<QCheckBox>(IDC_OVERWRITE)) m_settings.overwriteConfirm = pCheck->isChecked();
    // LanguageOf takes the list position, which equals the item data set in OnInitDialog.
    if (auto* pList = Item<QComboBox>(IDC_LANGUAGE)) m_settings.language = LanguageOf(pList->currentIndex());
    // An index of -1 means no item is chosen; the window then keeps its earlier value.
    if (auto* pList = Item<QComboBox>(IDC_DEMAND_WINDOW); pList && pList->currentIndex() >= 0)
        m_settings.demandWindow = pList->currentData().toInt();
    // Each refusal warns, puts the focus back in the folder edit and leaves the dialog open.
    auto stay = [this](const std::string& strText) {
        ShowMessage(strText, MB_ICONWARNING | MB_OK);
        if (QWidget* pEdit = GetDlgItem(IDC_FOLDER)) pEdit->setFocus();
    };
    if (m_settings.dataPath.empty()) {
        stay(platform::LoadStr(app::IDS_ENTER_FOLDER_NAME));
        return;
    }
    // An existing folder on a fixed or removable drive passes. Otherwise MakeDirectories must
    // succeed before the dialog closes with IDOK.
    if (platform::PathExists(m_settings.dataPath, true, platform::DRIVE_MASK_FIXED | platform::DRIVE_MASK_REMOVABLE) ||
        platform::MakeDirectories(m_settings.dataPath)) {
        EndDialog(IDOK);
        return;
    }
    // The path goes through PrintableText before it is put into the message.
    stay(cardimport::FormatString(app::IDS_FOLDER_NOT_MADE, {platform::PrintableText(m_settings.dataPath)}));
}

void CAppSettingDlg::RunOptionFlow(QWidget* pParent, app::IMenuHost& host) {
    CAppSettingDlg dlg(pParent);
    dlg.m_settings = host.CurrentSettings();
    // With one registered language, or none, the list is hidden.
    dlg.m_bLanguageList = host.RegisteredLanguageCount() > 1;
    // Any result but IDOK discards the edits, including what a refused OK already wrote into
    // m_settings.
    if (dlg.DoModal() != IDOK) return;
    host.StoreSettings(dlg.m_settings, app::SettingsPart::Options);
}
