#pragma once
#include <QFont>
#include <QString>
#include <optional>
#include <string>

#include "logdata/Tariff.h"
#include "ui/DialogBase.h"

class QTableWidget;

// The time-of-use prices (template 190): up to 8 bands, each a name, a price per kWh (the price
// dialog's number filter) and its hours on weekdays, Saturdays and Sundays/holidays ("8-17,21-22",
// "22-8"), a basic charge per kW of the month's peak demand and the holiday dates. A grid shows the
// band of every hour as the hours are typed. OK refuses a tariff with an hour of no band or of two,
// naming the hour; with every band empty the flat price applies again (m_strTariff empty).
// m_strTariff, the text the settings keep, goes in and, after OK, comes out.
class CTariffDlg : public CDialogBase {
    Q_OBJECT
public:
    enum { IDD = 190 };
    enum : int {
        IDC_TITLE = 3501,
        IDC_BASIC = 3503,
        IDC_HOLIDAYS = 3505,
        IDC_GRID = 3507,
        IDC_BAND_NUMBER = 3520,  // + band 0..7
        IDC_NAME = 3530,
        IDC_PRICE = 3540,
        IDC_HOURS = 3550,  // + 10 x kind of day + band
    };
    static constexpr int kDecimals = 4;

    explicit CTariffDlg(QWidget* pParent = nullptr);

    std::string m_strTariff;

    // The tariff the edits describe; nothing, with the message shown and the focus on the field at
    // fault, when they describe none. *pNone is set when every band is empty.
    std::optional<logdata::stTARIFF> ReadTariff(bool* pNone);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ShowTariff(const logdata::stTARIFF& tariff);
    void UpdateGrid();
    bool Refuse(const QString& strMessage, int nFocusId);

    QTableWidget* m_pGrid = nullptr;
    QFont m_fontTitle;
};
