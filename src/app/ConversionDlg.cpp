/*
 * Shared steps of the value dialogs. A subclass calls UseInterfaceFont first, so m_strFace is set
 * before MakeFont uses it. It then calls ShowValue and FocusValue, and calls TakeValue at OK. The
 * current and value controls are named by the ids given to the constructor.
 */
#include "app/ConversionDlg.h"

#include <QLineEdit>

#include "app/AppStrings.h"
#include "app/ConversionEdit.h"
#include "platform/TextHelpers.h"
#include "ui/Fonts.h"
#include "ui/MessageService.h"
#include "ui/UiContext.h"

CConversionDlg::CConversionDlg(int nTemplateId, int nCurrentId, int nValueId, int nDecimals, QWidget* pParent)
    : CDialogBase(nTemplateId, pParent), m_nCurrentId(nCurrentId), m_nValueId(nValueId), m_nDecimals(nDecimals) {}

void CConversionDlg::UseInterfaceFont() {
    setFont(CUiContext::InterfaceFont());
    m_strFace = CUiContext::LanguageFace();
}

void CConversionDlg::MakeFont(QFont* pFont, int nSize, int nFirst, std::initializer_list<int> others) {
    QWidget* pFirst = GetDlgItem(nFirst);
    // If the language font or the bold font fails, the other controls keep the interface font.
    if (!SetLanguageFont(pFirst, pFont, nSize, m_strFace)) return;
    if (!SetBoldFont(pFirst, pFont, nSize, m_strFace, 700)) return;
    for (int nId : others)
        if (QWidget* pItem = GetDlgItem(nId)) pItem->setFont(*pFont);
}

void CConversionDlg::ShowValue(double dValue) {
    AttachNumberFilter(Item<QLineEdit>(m_nValueId), m_nDecimals);
    // The same formatted text goes to the current-value control and to the edit.
    const QString strText = QString::fromStdString(platform::FormatNumber(dValue, 11, false));
    SetDlgItemText(m_nCurrentId, strText);
    SetDlgItemText(m_nValueId, strText);
}

void CConversionDlg::FocusValue() {
    if (QWidget* pEdit = Item<QLineEdit>(m_nValueId)) pEdit->setFocus();
    raise();
    activateWindow();
}

bool CConversionDlg::TakeValue(double& dValue) {
    m_strValue = GetDlgItemText(m_nValueId).trimmed();
    // Checked after trimming, so blanks alone are refused like an empty edit.
    if (m_strValue.isEmpty()) {
        ShowMessage(app::IDS_ENTER_VALUE, MB_ICONWARNING | MB_OK);
        if (QWidget* pEdit = GetDlgItem(m_nValueId)) pEdit->setFocus();
        return false;
    }
    dValue = platform::ParseDouble(m_strValue.toStdString());
    return true;
}
