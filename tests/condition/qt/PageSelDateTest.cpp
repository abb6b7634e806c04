// The period page and its calendar offscreen: year and month changes that keep the day within the
// month, the year range, the grid of a month, clicks on day cells, the kinds and what they enable,
// the colours, linked pages, and Enter and Escape.
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTest>

#include "condition/qt/CalendarDlg.h"
#include "condition/qt/PageSelDate.h"
#include "support/FixedClock.h"
#include "support/qt/CommandOwner.h"
#include "support/qt/DialogControls.h"
#include "support/qt/DialogTest.h"
#include "ui/UiContext.h"

namespace {

using condition::stDATE;
using testsupport::Click;
using testsupport::IsChecked;
using testsupport::IsEnabled;

// "Now" is Saturday 2026-12-12.
class PageSelDateTest : public testsupport::CDialogTest {
protected:
    // Resets the UI context so a language set by one test, such as the Japanese one, does not leak
    // into the next.
    ~PageSelDateTest() override { CUiContext::Reset(); }
    // nKind is cast straight to a TermType (0 day, 1 month, 2 year, as the kind test shows), and
    // each page is created on the recording owner.
    std::unique_ptr<CPageSelDate> MakePage(int nKind, int y, int m, int d, bool bLinked = false,
                                           CPageSelDate* pPartner = nullptr) {
        auto pPage =
            std::make_unique<CPageSelDate>(&m_owner, static_cast<logdata::TermType>(nKind), y, m, d, bLinked, pPartner);
        EXPECT_TRUE(pPage->Create(&m_owner));
        return pPage;
    }

    // The fixed "now" sets the picker's upper bound, so the latest year it offers is 2026.
    testsupport::CFixedClock m_clock{2026, 12, 12, 0, 0, 6};
    // Records the commands that pages forward to it, checked as m_arrCommands at the end of the
    // kind test.
    testsupport::CCommandOwner m_owner;
};

TEST_F(PageSelDateTest, YearAndMonthChangesKeepTheDayInTheMonth) {
    auto pPage = MakePage(0, 2008, 2, 29);
    auto* pPicker = pPage->Item<QDateEdit>(CPageSelDate::IDC_PICKER);
    auto* pMonths = pPage->Item<QComboBox>(CPageSelDate::IDC_MONTHS);
    ASSERT_NE(pPicker, nullptr);
    ASSERT_NE(pMonths, nullptr);
    EXPECT_EQ(pPicker->displayFormat(), QStringLiteral("yyyy"));
    EXPECT_EQ(pMonths->count(), 12);
    EXPECT_EQ(pMonths->currentText(), QStringLiteral("2"));

    // The picker's year: 29 February 2008 becomes 28 February 2009.
    pPicker->setDate(QDate(2009, 2, 28));
    EXPECT_EQ(pPage->Date(), (stDATE{2009, 2, 28}));
    EXPECT_EQ(pPicker->date(), QDate(2009, 2, 28));

    // 31 March, month changed to April: 30 April.
    pPage->Calendar()->SetDate(0, 3, 31, true);
    // Index 3 is April, so day 31 is clamped to 30.
    pPage->OnMonthChosen(3);
    EXPECT_EQ(pPage->Date(), (stDATE{2009, 4, 30}));
    EXPECT_EQ(pMonths->currentIndex(), 3);
    EXPECT_EQ(pPicker->date(), QDate(2009, 4, 30));

    // The picker offers 1980 up to the current year.
    EXPECT_EQ(pPicker->minimumDate(), QDate(1980, 1, 1));
    EXPECT_EQ(pPicker->maximumDate(), QDate(2026, 12, 31));
    // 1975 is below the range and is raised to 1980.
    pPicker->setDate(QDate(1975, 4, 30));
    EXPECT_EQ(pPage->Date().nYear, 1980);
    QTest::keyClick(pPicker, Qt::Key_Down);  // cannot go below 1980
    EXPECT_EQ(pPage->Date().nYear, 1980);
    pPicker->setDate(QDate(2026, 4, 30));
    // Up at the last offered year does nothing, because the maximum comes from the fixed clock.
    QTest::keyClick(pPicker, Qt::Key_Up);
    EXPECT_EQ(pPage->Date().nYear, 2026);

    // Refused input changes nothing.
    EXPECT_FALSE(pPage->Calendar()->SetDate(1899, 0, 0, true));
    EXPECT_FALSE(pPage->Calendar()->SetDate(0, 13, 0, true));
    EXPECT_EQ(pPage->Date(), (stDATE{2026, 4, 30}));
}

TEST_F(PageSelDateTest, TheCalendarShowsTheMonthAndTakesClicksOnDays) {
    auto pPage = MakePage(0, 2024, 6, 10);
    CCalendarDlg& cal = *pPage->Calendar();
    // June 2024 starts on a Saturday: cells 0-5 empty, day 1 in cell 6, six rows.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(cal.GetDlgItemText(CCalendarDlg::IDC_CELL_FIRST + i), QString());
    EXPECT_EQ(cal.GetDlgItemText(CCalendarDlg::IDC_CELL_FIRST + 6), QStringLiteral("1"));
    EXPECT_EQ(cal.GetDlgItemText(CCalendarDlg::IDC_CELL_FIRST + 35), QStringLiteral("30"));
    EXPECT_EQ(cal.GetDlgItemText(CCalendarDlg::IDC_CELL_FIRST + 36), QString());
    EXPECT_EQ(cal.m_nSelCell, 15);
    EXPECT_EQ(cal.GetDlgItemText(CCalendarDlg::IDC_HEAD_FIRST), QStringLiteral("S"));
    EXPECT_EQ(cal.GetDlgItemText(CCalendarDlg::IDC_HEAD_FIRST + 1), QStringLiteral("M"));

    // Cell 3 is before the 1st, so clicking it must leave the date alone.
    cal.OnCellClicked(3);  // empty
    EXPECT_EQ(pPage->Date(), (stDATE{2024, 6, 10}));
    QTest::mouseClick(cal.GetDlgItem(CCalendarDlg::IDC_CELL_FIRST + 35), Qt::LeftButton);
    EXPECT_EQ(pPage->Date(), (stDATE{2024, 6, 30}));
    EXPECT_EQ(cal.m_nSelCell, 35);
    EXPECT_EQ(cal.CellBackColor(CCalendarDlg::IDC_CELL_FIRST + 35), QColor(63, 63, 63));
    EXPECT_EQ(cal.CellBackColor(CCalendarDlg::IDC_CELL_FIRST + 34), QColor(255, 255, 255));
    EXPECT_EQ(cal.CellTextColor(CCalendarDlg::IDC_CELL_FIRST + 34), QColor(0, 0, 0));

    // Equal cells filling the calendar, which sits in the right half of the page.
    const QRect rcHead = cal.GetDlgItem(CCalendarDlg::IDC_HEAD_FIRST + 2)->geometry();
    const QRect rcCell = cal.GetDlgItem(CCalendarDlg::IDC_CELL_FIRST + 9)->geometry();
    // Cell 9 is row 1, column 2 of the day grid; it is drawn one row lower because the header row
    // comes first.
    EXPECT_EQ(rcHead.topLeft(), QPoint(2 * rcHead.width(), 0));
    EXPECT_EQ(rcCell.topLeft(), QPoint(2 * rcHead.width(), 2 * rcHead.height()));
    // Seven columns, and seven rows: one header row plus six week rows.
    EXPECT_EQ(cal.size(), QSize(7 * rcHead.width(), 7 * rcHead.height()));
    EXPECT_GE(cal.x(), pPage->Client()->width() / 2);

    // A month kind disables the calendar: the chosen day turns grey and clicks do nothing.
    Click(*pPage, CPageSelDate::IDC_MONTH);
    EXPECT_EQ(cal.CellBackColor(CCalendarDlg::IDC_CELL_FIRST + 35), QColor(192, 192, 192));
    EXPECT_EQ(cal.CellTextColor(CCalendarDlg::IDC_CELL_FIRST + 35), QColor(255, 255, 255));
    cal.OnCellClicked(10);
    EXPECT_EQ(pPage->Date().nDay, 30);
}

TEST_F(PageSelDateTest, KindsEnableTheirControlsAndTellTheOwner) {
    // Kind 2 opens the page as a year.
    auto pPage = MakePage(2, 2024, 6, 10);
    std::vector<int> arrTold;
    pPage->m_fnTermTypeChanged = [&](int nId) { arrTold.push_back(nId); };
    struct stCASE {
        int nRadio;
        int nKind;
        bool bCalendar, bMonths;
    };
    // Opened as a year: only the picker.
    EXPECT_TRUE(IsChecked(*pPage, CPageSelDate::IDC_YEAR));
    EXPECT_FALSE(IsEnabled(*pPage, CPageSelDate::IDC_MONTHS));
    EXPECT_FALSE(pPage->Calendar()->IsCalendarEnabled());
    for (const stCASE& c :
         {stCASE{CPageSelDate::IDC_DAY, 0, true, true}, stCASE{CPageSelDate::IDC_MONTH, 1, false, true},
          stCASE{CPageSelDate::IDC_YEAR, 2, false, false}}) {
        Click(*pPage, c.nRadio);
        EXPECT_EQ(logdata::Code(pPage->m_eTermType), c.nKind);
        EXPECT_EQ(pPage->Calendar()->IsCalendarEnabled(), c.bCalendar);
        EXPECT_EQ(IsEnabled(*pPage, CPageSelDate::IDC_MONTHS), c.bMonths);
        EXPECT_TRUE(IsEnabled(*pPage, CPageSelDate::IDC_PICKER));
    }
    // The owner is told once per click, in click order.
    EXPECT_EQ(arrTold, (std::vector<int>{1167, 1166, 1165}));

    // Digital values: the radios are disabled; enabling the page again restores the kind's controls.
    pPage->OnIndicationChanged(2);
    EXPECT_FALSE(IsEnabled(*pPage, CPageSelDate::IDC_DAY));
    pPage->OnIndicationChanged(1);
    EXPECT_TRUE(IsEnabled(*pPage, CPageSelDate::IDC_DAY));
    pPage->EnablePage(false);
    EXPECT_FALSE(IsEnabled(*pPage, CPageSelDate::IDC_PICKER));
    EXPECT_FALSE(IsEnabled(*pPage, CPageSelDate::IDC_YEAR));
    pPage->EnablePage(true);
    EXPECT_TRUE(IsEnabled(*pPage, CPageSelDate::IDC_PICKER));
    // Enabling the page again leaves the months disabled because the current kind is still year.
    EXPECT_FALSE(IsEnabled(*pPage, CPageSelDate::IDC_MONTHS));

    // Enter and Escape are the owner's.
    QTest::keyClick(pPage->GetDlgItem(CPageSelDate::IDC_DAY), Qt::Key_Return);
    QTest::keyClick(pPage->GetDlgItem(CPageSelDate::IDC_DAY), Qt::Key_Escape);
    EXPECT_EQ(m_owner.m_arrCommands, (std::vector<int>{IDOK, IDCANCEL}));
}

TEST_F(PageSelDateTest, LinkedPagesShareTheKind) {
    // The second page is built first because the first page needs a pointer to it as its partner.
    auto pSecond = MakePage(0, 2024, 6, 10, true, nullptr);
    auto pFirst = MakePage(0, 2024, 5, 1, true, pSecond.get());
    for (int nId : {CPageSelDate::IDC_YEAR, CPageSelDate::IDC_MONTH, CPageSelDate::IDC_DAY}) {
        // The partner page hides its own kind radios; only the first page shows them.
        EXPECT_TRUE(pSecond->GetDlgItem(nId)->isHidden());
        EXPECT_FALSE(pFirst->GetDlgItem(nId)->isHidden());
    }
    // A kind chosen on the first page is pushed to the partner, which disables its calendar for a
    // month.
    Click(*pFirst, CPageSelDate::IDC_MONTH);
    EXPECT_EQ(logdata::Code(pSecond->m_eTermType), 1);
    EXPECT_FALSE(pSecond->Calendar()->IsCalendarEnabled());
    EXPECT_TRUE(pSecond->GetDlgItem(CPageSelDate::IDC_MONTH)->isHidden());
}

TEST_F(PageSelDateTest, JapaneseWeekendsAreColoured) {
    CUiContext::SetLanguage(0);
    auto pPage = MakePage(0, 2024, 6, 10);
    const CCalendarDlg& cal = *pPage->Calendar();
    // In Japanese the Sunday header is red and the Saturday header is blue.
    EXPECT_EQ(cal.CellTextColor(CCalendarDlg::IDC_HEAD_FIRST), QColor(255, 0, 0));
    EXPECT_EQ(cal.CellTextColor(CCalendarDlg::IDC_HEAD_FIRST + 6), QColor(0, 0, 255));
    // Day 2 is in cell 5 + 2 = 7, a Sunday, so it is red; cell 8, Monday, stays black.
    EXPECT_EQ(cal.CellTextColor(CCalendarDlg::IDC_CELL_FIRST + 7), QColor(255, 0, 0));  // Sunday 2 June
    EXPECT_EQ(cal.CellTextColor(CCalendarDlg::IDC_CELL_FIRST + 8), QColor(0, 0, 0));
}

}  // namespace
