#pragma once
#include <QFont>

#include "app/ConversionDlg.h"

// The CO2 rate dialog (template 180): shows the rate in kg/kWh, takes a new one of up to 10 digits
// and 3 decimals, refuses an empty value. m_dRate goes in and, after OK, comes out.
class CSetCO2Prm : public CConversionDlg {
    Q_OBJECT
public:
    enum { IDD = 180 };
    enum : int {
        IDC_CO = 1177,
        IDC_TWO = 1178,
        IDC_TITLE = 1179,
        IDC_CURRENT_LABEL = 1180,
        IDC_CURRENT_UNIT = 1181,
        IDC_SET_LABEL = 1182,
        IDC_SET_UNIT = 1183,
        IDC_CURRENT = 1184,
        IDC_VALUE = 1185,
    };
    static constexpr int kDecimals = 3;

    explicit CSetCO2Prm(QWidget* pParent = nullptr);

    double m_dRate = 0.0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    QFont m_fontValue;  // 22: the value, the edit and the title
    QFont m_fontLabel;  // 16: labels, units and buttons
    QFont m_fontSub;    // 16: the hidden subscript
};
