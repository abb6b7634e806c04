#pragma once
#include <QFont>
#include <functional>
#include <memory>

#include "condition/CalendarMonth.h"
#include "condition/qt/ConditionPage.h"
#include "logdata/Kinds.h"

class CCalendarDlg;

// The period page of the condition dialogs: the kind of period (year, month, day), a year picker
// (1980 up to the current year), a month combo box and the calendar that holds the date. Two
// pages can be linked so that their kinds always agree. Built from template 175 as a page inside
// its owner; Enter and Escape go to the owner's OK and Cancel.
class CPageSelDate : public CConditionPage {
    Q_OBJECT
public:
    enum { IDD = 175 };
    enum : int { IDC_YEAR = 1165, IDC_MONTH = 1166, IDC_DAY = 1167, IDC_MONTHS = 1168, IDC_PICKER = 1169 };

    CPageSelDate(CDialogBase* pOwner, logdata::TermType eTermType, int nYear, int nMonth, int nDay,
                 bool bLinked = false, CPageSelDate* pPartner = nullptr);
    ~CPageSelDate() override;

    // The period kind: radios and the enabling of calendar, combo box and picker.
    void SetTermType(logdata::TermType eTermType);
    // The indication of the owner: digital conversion values (2) allow only days.
    void OnIndicationChanged(int nIndication);
    // Enables or disables the page (the owner's favorites panel).
    void EnablePage(bool bEnable);
    // The year chosen in the picker, the month chosen in the combo box (item i = month i + 1).
    void OnPickerChanged(int nYear);
    void OnMonthChosen(int nItem);

    CCalendarDlg* Calendar() const { return m_pCalendar.get(); }
    condition::stDATE Date() const;

    // Told with the id of the period radio just clicked (1165 year, 1166 month, 1167 day).
    std::function<void(int nRadioId)> m_fnTermTypeChanged;

    logdata::TermType m_eTermType;
    bool m_bLinked;
    CPageSelDate* m_pPartner;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int nId) override;

private:
    std::unique_ptr<CCalendarDlg> m_pCalendar;
    QFont m_fontRadio;
    QFont m_fontPicker;
    QFont m_fontLabel;
    bool m_bSetting = false;  // the page sets its own controls

    void ShowDateInControls();
    void OnRadioClicked(int nId);
};
