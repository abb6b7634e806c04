/*
 * Shows the CO2 rate and takes a new one through the conversion-dialog base. The base is given the
 * current and value control ids and three decimals. OK closes the dialog only once TakeValue
 * accepts the edit into m_dRate; otherwise it stays open.
 */
#include "app/SetCO2Prm.h"

#include "ui/Accessibility.h"
#include "ui/AccessibleStrings.h"

CSetCO2Prm::CSetCO2Prm(QWidget* pParent) : CConversionDlg(IDD, IDC_CURRENT, IDC_VALUE, kDecimals, pParent) {}

bool CSetCO2Prm::OnInitDialog() {
    UseInterfaceFont();
    MakeFont(&m_fontValue, 22, IDC_VALUE, {IDC_CURRENT, IDC_CO, IDC_TITLE});
    MakeFont(&m_fontLabel, 16, IDC_CURRENT_LABEL, {IDC_CURRENT_UNIT, IDC_SET_LABEL, IDC_SET_UNIT, IDOK, IDCANCEL});
    MakeFont(&m_fontSub, 16, IDC_TWO, {});
    ShowValue(m_dRate);
    setAccessibleName(AccessibleText(IDS_ACC_CO2_RATE));
    // The value is named by its caption and unit ("Set value kg/kwh").
    if (QWidget* pValue = GetDlgItem(IDC_VALUE))
        pValue->setAccessibleName(LabelName(GetDlgItemText(IDC_SET_LABEL)) + QLatin1Char(' ') +
                                  OneLineName(GetDlgItemText(IDC_SET_UNIT)));
    FocusValue();
    return true;
}

void CSetCO2Prm::OnOK() {
    if (TakeValue(m_dRate)) EndDialog(IDOK);
}
