#pragma once
#include <QFont>

#include "ui/DialogBase.h"

// The choice of a comparison pattern before a comparative graph: button 1000 compares other
// numbers in the same period (1), 1001 the same numbers in other periods (2), 1002 other numbers
// in other periods (3). Cancel ends the comparative flow; Enter chooses nothing. Template 178.
class CSelDblPtnDlg : public CDialogBase {
    Q_OBJECT
public:
    enum { IDD = 178 };
    enum : int { IDC_TITLE = 1177, IDC_SAME_PERIOD = 1000, IDC_SAME_NUMBERS = 1001, IDC_BOTH = 1002 };

    explicit CSelDblPtnDlg(QWidget* pParent = nullptr);

    int m_nPattern = 0;  // 1..3 after IDOK

protected:
    bool OnInitDialog() override;
    bool OnCommand(int nId) override;
    void OnEnterKey() override;

private:
    QFont m_fontLarge;
    QFont m_fontSmall;
};
