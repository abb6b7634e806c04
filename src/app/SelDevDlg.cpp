/*
 * Asks which device model a card folder holds. Run resets the answer, shows the dialog modally and
 * returns what the button handler set: 1 or 2, or 0 when it is cancelled.
 */
#include "app/SelDevDlg.h"

#include "ui/Accessibility.h"
#include "ui/AccessibleStrings.h"
#include "ui/Fonts.h"
#include "ui/UiContext.h"

CSelDevDlg::CSelDevDlg(QWidget* pParent, const std::string& strFolderName)
    : CDialogBase(IDD, pParent), m_strFolderName(strFolderName) {}

int CSelDevDlg::Run() {
    m_nModel = 0;
    DoModal();
    return m_nModel;
}

bool CSelDevDlg::OnInitDialog() {
    setFont(CUiContext::InterfaceFont());
    const QString strFace = CUiContext::LanguageFace();
    // The model buttons and item 2 get the 14-point bold language font only when both the plain
    // and the bold font could be made. Otherwise they keep the interface font.
    if (SetLanguageFont(GetDlgItem(IDC_TEXT), &m_font, 14, strFace) &&
        SetBoldFont(GetDlgItem(IDC_TEXT), &m_font, 14, strFace, 700)) {
        for (int nId : std::initializer_list<int>{IDC_LX30A, IDC_LX50A, 2})
            if (QWidget* pItem = GetDlgItem(nId)) pItem->setFont(m_font);
    }
    setWindowTitle(QString::fromStdString(m_strFolderName));
    setAccessibleName(
        AccessibleText(IDS_ACC_AND, {AccessibleText(IDS_ACC_DEVICE_CHOICE), QString::fromStdString(m_strFolderName)}));
    raise();
    activateWindow();
    return true;
}

bool CSelDevDlg::OnCommand(int nId) {
    if (nId == IDC_LX30A || nId == IDC_LX50A) {
        m_nModel = nId == IDC_LX30A ? 1 : 2;
        EndDialog(IDOK);
        return true;
    }
    // Cancel clears the answer again before the base class handles the command.
    if (nId == IDCANCEL) m_nModel = 0;
    return CDialogBase::OnCommand(nId);
}

void CSelDevDlg::OnOK() {}
