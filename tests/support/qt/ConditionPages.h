#pragma once
// The date and number pages of the condition dialogs as the user meets them. Header only: the
// tests that include it link the condition dialogs themselves.
#include <initializer_list>

#include "condition/CalendarMonth.h"
#include "condition/qt/CalendarDlg.h"
#include "condition/qt/PageSelDate.h"
#include "condition/qt/PageSelNo.h"
#include "support/qt/DialogControls.h"

namespace testsupport {

// Clicks a day of the month that the page's calendar shows.
inline void PickDay(CPageSelDate& page, int nDay) {
    CCalendarDlg& cal = *page.Calendar();
    cal.OnCellClicked(condition::CellOfDay(cal.m_nCellDay, nDay));
}

// Clicks number boxes of the page, ticking or unticking them (an LX30-A number below 30 has the
// box of its own number).
inline void ClickNumbers(CPageSelNo& page, std::initializer_list<int> boxes) {
    for (int nBox : boxes) Click(page, CPageSelNo::NumberBoxId(nBox));
}

}  // namespace testsupport
