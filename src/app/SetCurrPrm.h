#pragma once
#include <QFont>
#include <QString>
#include <string>

#include "app/ConversionDlg.h"

// The price dialog (template 184): shows the price per kWh and the currency unit, takes a new price
// of up to 10 digits and 4 decimals and a unit of up to 10 characters, refuses an empty price.
// m_dPrice and m_strUnit go in and, after OK, come out. "Time-of-use…" opens the tariff dialog.
class CSetCurrPrm : public CConversionDlg {
    Q_OBJECT
public:
    enum { IDD = 184 };
    enum : int {
        IDC_TITLE = 1217,
        IDC_CURRENT_LABEL = 1218,
        IDC_SET_LABEL = 1219,
        IDC_CURRENT = 1220,
        IDC_VALUE = 1221,
        IDC_UNIT_LABEL = 1222,
        IDC_UNIT = 1223,
        IDC_SET_UNIT = 1249,
        IDC_CURRENT_UNIT = 1250,
        IDC_TIME_OF_USE = 3500,
    };
    static constexpr int kDecimals = 4;

    explicit CSetCurrPrm(QWidget* pParent = nullptr);

    double m_dPrice = 0.0;
    QString m_strUnit;
    // The time-of-use prices as the settings keep them (empty: the flat price), changed through
    // "Time-of-use…" (the tariff dialog); m_bTariffChanged after its OK. Taken over with the
    // price at OK.
    std::string m_strTariff;
    bool m_bTariffChanged = false;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    QFont m_fontValue;  // 22: the price, the edits and the title
    QFont m_fontLabel;  // 16: labels, units and buttons
};
