#include "app/SetCurrPrm.h"

#include <QLineEdit>

#include "app/ConversionEdit.h"
#include "app/TariffDlg.h"
#include "ui/Accessibility.h"
#include "ui/AccessibleStrings.h"

CSetCurrPrm::CSetCurrPrm(QWidget* pParent) : CConversionDlg(IDD, IDC_CURRENT, IDC_VALUE, kDecimals, pParent) {}

bool CSetCurrPrm::OnInitDialog() {
    UseInterfaceFont();
    MakeFont(&m_fontValue, 22, IDC_VALUE, {IDC_CURRENT, IDC_UNIT, IDC_TITLE});
    MakeFont(&m_fontLabel, 16, IDC_CURRENT_LABEL,
             {IDC_SET_LABEL, IDC_UNIT_LABEL, IDOK, IDCANCEL, IDC_SET_UNIT, IDC_CURRENT_UNIT, IDC_TIME_OF_USE});
    ShowValue(m_dPrice);
    auto* pUnit = Item<QLineEdit>(IDC_UNIT);
    if (pUnit) pUnit->setAlignment(Qt::AlignHCenter);
    AttachUnitFilter(pUnit);
    SetDlgItemText(IDC_UNIT, m_strUnit);
    setAccessibleName(AccessibleText(IDS_ACC_PRICE));
    // The price is named by its caption and unit ("Set value /kwh"); the unit field by its caption.
    if (QWidget* pValue = GetDlgItem(IDC_VALUE))
        pValue->setAccessibleName(LabelName(GetDlgItemText(IDC_SET_LABEL)) + QLatin1Char(' ') +
                                  OneLineName(GetDlgItemText(IDC_SET_UNIT)));
    SetCommandHandler(IDC_TIME_OF_USE, [this] {
        CTariffDlg dlg(this);
        dlg.m_strTariff = m_strTariff;
        if (dlg.DoModal() != IDOK) return;
        m_strTariff = dlg.m_strTariff;
        m_bTariffChanged = true;
    });
    FocusValue();
    return true;
}

void CSetCurrPrm::OnOK() {
    // The unit is taken over even when the price is refused.
    m_strUnit = GetDlgItemText(IDC_UNIT);
    if (TakeValue(m_dPrice)) EndDialog(IDOK);
}
