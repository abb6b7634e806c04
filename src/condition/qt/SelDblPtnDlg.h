#pragma once
#include <QFont>

#include "condition/ConditionEdit.h"
#include "ui/DialogBase.h"

// The choice of a comparison pattern before a comparative graph: button 1000 compares other
// numbers in the same period, 1001 the same numbers in other periods, 1002 other numbers in other
// periods. Cancel ends the comparative flow; Enter chooses nothing. Template 178.
class CSelDblPtnDlg : public CDialogBase {
    Q_OBJECT
public:
    enum { IDD = 178 };
    enum : int { IDC_TITLE = 1177, IDC_SAME_PERIOD = 1000, IDC_SAME_NUMBERS = 1001, IDC_BOTH = 1002 };

    explicit CSelDblPtnDlg(QWidget* pParent = nullptr);

    condition::Comparison m_ePattern = condition::Comparison::Single;  // the pattern chosen, after IDOK

protected:
    bool OnInitDialog() override;
    bool OnCommand(int nId) override;
    void OnEnterKey() override;

private:
    bool Choose(condition::Comparison ePattern);

    QFont m_fontLarge;
    QFont m_fontSmall;
};
