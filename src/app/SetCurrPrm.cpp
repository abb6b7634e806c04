#include "app/SetCurrPrm.h"

#include <QLineEdit>

#include "app/ConversionEdit.h"
#include "app/LumetraApp.h"
#include "platform/TextHelpers.h"
#include "ui/Fonts.h"
#include "ui/MessageService.h"

CSetCurrPrm::CSetCurrPrm(QWidget* pParent) : CDialogBase(IDD, pParent) {}

bool CSetCurrPrm::OnInitDialog() {
    CLumetraApp* pApp = CLumetraApp::Instance();
    if (pApp) setFont(pApp->m_fontUI);
    const int nLanguage = pApp ? pApp->m_nLanguage : LANG_ENGLISH;
    const QString strFace = QString::fromStdString(CLumetraApp::GetLanguageFontFace(nLanguage));

    auto makeFont = [&](QFont* pFont, int nSize, int nFirst, std::initializer_list<int> others) {
        QWidget* pFirst = GetDlgItem(nFirst);
        if (!SetLanguageFont(pFirst, pFont, nSize, strFace)) return;
        if (!SetBoldFont(pFirst, pFont, nSize, strFace, 700)) return;
        for (int nId : others)
            if (QWidget* pItem = GetDlgItem(nId)) pItem->setFont(*pFont);
    };
    makeFont(&m_fontValue, 22, IDC_VALUE, {IDC_CURRENT, IDC_UNIT, IDC_TITLE});
    makeFont(&m_fontLabel, 16, IDC_CURRENT_LABEL,
             {IDC_SET_LABEL, IDC_UNIT_LABEL, IDOK, IDCANCEL, IDC_SET_UNIT, IDC_CURRENT_UNIT});

    auto* pEdit = Item<QLineEdit>(IDC_VALUE);
    AttachNumberFilter(pEdit, kDecimals);
    auto* pUnit = Item<QLineEdit>(IDC_UNIT);
    if (pUnit) pUnit->setAlignment(Qt::AlignHCenter);
    AttachUnitFilter(pUnit);

    const QString strText = QString::fromStdString(platform::FormatNumber(m_dPrice, 11, false));
    SetDlgItemText(IDC_CURRENT, strText);
    SetDlgItemText(IDC_VALUE, strText);
    SetDlgItemText(IDC_UNIT, m_strUnit);
    if (pEdit) pEdit->setFocus();
    raise();
    activateWindow();
    return true;
}

void CSetCurrPrm::OnOK() {
    m_strValue = GetDlgItemText(IDC_VALUE).trimmed();
    m_strUnit = GetDlgItemText(IDC_UNIT);
    if (m_strValue.isEmpty()) {
        ShowMessage(1101, MB_ICONWARNING | MB_OK);
        if (QWidget* pEdit = GetDlgItem(IDC_VALUE)) pEdit->setFocus();
        return;
    }
    m_dPrice = platform::ParseDouble(m_strValue.toStdString());
    EndDialog(IDOK);
}
