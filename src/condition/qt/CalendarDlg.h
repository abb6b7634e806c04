#pragma once
#include <QColor>
#include <QFont>
#include <array>
#include <functional>

#include "condition/CalendarMonth.h"
#include "ui/DialogBase.h"

// The month calendar of the period page: seven weekday headings over 6 x 7 day cells; a click on
// a day chooses it. Holds the date of the period. Built from template 167 as a page inside the
// period page.
//
// Keyboard: the calendar takes the focus; the arrow keys move a cursor over the days of the
// month (a dotted frame while the calendar has the focus), Space or Enter chooses the day under
// it, Escape goes on to the owner. An arrow past the first or last day goes to the neighbouring
// month and chooses that day (the period's month changes, as in the page's month list). Assistive tools see each day as
// a button named by its date
// ("2 May 2024"; "today" added for today) that is checked when it is the chosen day; pressing it
// chooses the day.
class CCalendarDlg : public CDialogBase {
    Q_OBJECT
public:
    enum { IDD = 167 };
    enum : int { IDC_HEAD_FIRST = 1148, IDC_CELL_FIRST = 1155 };

    CCalendarDlg(QWidget* pParent, int nYear, int nMonth, int nDay);

    // Year, month or day 0 keep the current one; the day is cut to the month's length. False (and
    // nothing changes) for a year below 1900 or a month outside 1..12.
    bool SetDate(int nYear, int nMonth, int nDay, bool bRedraw);
    const condition::stDATE& Date() const { return m_tDate; }

    // Headings and day cells of the month of the date; the chosen cell follows the date.
    void FillMonth();
    // Cells of equal size filling the control, the control cut to seven of them each way.
    void ArrangeCells();
    void SetCalendarEnabled(bool bEnable);
    bool IsCalendarEnabled() const { return m_bEnabled; }
    // A click on day cell i (0..41): an empty cell does nothing.
    void OnCellClicked(int nCell);
    // The cell of the keyboard cursor (a day of the month shown), -1 before the month is filled.
    int CursorCell() const { return m_nCursorCell; }
    // The accessible name of a day cell: its date in the interface language, "" for an empty cell.
    QString CellName(int nCell) const;
    // Cell i shows today's date.
    bool IsTodayCell(int nCell) const;
    // Told when the keyboard moved the date into another month.
    std::function<void()> m_fnDateChanged;

    // How a cell is drawn (control id 1148..1196).
    QColor CellTextColor(int nId) const;
    QColor CellBackColor(int nId) const;

    condition::stDATE m_tDate;
    int m_nFirstDay = 0;
    std::array<QColor, 7> m_crDay;
    int m_nSelCell = -1;
    condition::MonthCells m_nCellDay{};
    bool m_bEnabled = true;
    QColor m_crHighlightText;

protected:
    bool OnInitDialog() override;
    QWidget* CreateControl(const platform::stDLGCONTROL& control, QWidget* pParent) override;
    void OnEnterKey() override {}
    void OnEscapeKey() override {}
    void keyPressEvent(QKeyEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    int m_nCursorCell = -1;

    QFont m_fontHead;
    QFont m_fontDay;

    void RedrawCells();
};
