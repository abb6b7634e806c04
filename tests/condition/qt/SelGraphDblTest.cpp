// The comparative condition dialog and the pattern choice offscreen: the three patterns and the
// pages, titles and shared controls of each mode, the numbers check and the point limit at OK,
// the linked period pages, the digital radios of both conditions, and what each mode returns.
#include <QRadioButton>
#include <QTest>

#include "CondDialogTest.h"
#include "ConditionFixture.h"
#include "condition/qt/CalendarDlg.h"
#include "condition/qt/PageSelDate.h"
#include "condition/qt/PageSelNo.h"
#include "condition/qt/SelDblPtnDlg.h"
#include "condition/qt/SelGraphDbl.h"
#include "support/Conditions.h"
#include "support/qt/ConditionPages.h"
#include "support/qt/DialogControls.h"

namespace {

using logdata::stGRAPHCOND;
using testsupport::Click;
using testsupport::IsChecked;
using testsupport::IsEnabled;
using testsupport::PickDay;
using D = CSelGraphDbl;

// Each text is handed to m_responder.Expect together with the button to answer, and the tests
// below expect them in this order. The limit of 20 is the one the point-limit test crosses with 21
// or 22 lines.
const QString kTotalOver = QStringLiteral("Total selected points for condition 1 and 2 are over 20.");
const QString kCond1Over = QStringLiteral("Selected points for condition 1 are over 20.");
const QString kCond2Over = QStringLiteral("Selected points for condition 2 are over 20.");
const QString kNone1 = QStringLiteral("None the numbers of condition 1 have been selected.");
const QString kNone2 = QStringLiteral("None the numbers of condition 2 have been selected.");
const QString kNone = QStringLiteral("None of the numbers have been selected.");

// The fixture comes from CCondDialogTest, which provides m_data, m_script, m_responder, Run and
// Folders. Each test adds its own logger folders before it builds a dialog.
class SelGraphDblTest : public condtest::CCondDialogTest {
protected:
    // Adds one LX30 logger folder for each number from nFirst to nLast inclusive. For example,
    // AddLx30(1, 3) gives 01, 02 and 03.
    void AddLx30(int nFirst, int nLast) {
        for (int n = nFirst; n <= nLast; ++n) condtest::AddLx30(m_data.Path(), n);
    }
    // Ticks numbers (LX30-A, box index = number below 30) on condition i's page.
    static void Tick(D& dlg, int i, int nFirst, int nLast) {
        // A click toggles the box, so ticking a number that is already ticked clears it.
        // PointLimitOverBothConditions uses this to drop number 11 again.
        for (int n = nFirst; n <= nLast; ++n) Click(*dlg.PageNo(i), CPageSelNo::NumberBoxId(n));
    }
    // A control that GetDlgItem cannot find counts as hidden. A mode that never creates a control
    // therefore passes the same check as a mode that hides it.
    static bool Hidden(const D& dlg, int nId) {
        QWidget* p = dlg.GetDlgItem(nId);
        return !p || p->isHidden();
    }
};

// The three pattern buttons map to pattern codes 1, 2 and 3 with IDOK. Cancel returns IDCANCEL and
// leaves the code at 0.
TEST_F(SelGraphDblTest, PatternDialogChoosesOrEndsTheFlow) {
    const struct {
        int nButton;
        int nResult, nPattern;
    } cases[] = {{CSelDblPtnDlg::IDC_SAME_PERIOD, IDOK, 1},
                 {CSelDblPtnDlg::IDC_SAME_NUMBERS, IDOK, 2},
                 {CSelDblPtnDlg::IDC_BOTH, IDOK, 3},
                 {IDCANCEL, IDCANCEL, 0}};
    for (const auto& c : cases) {
        CSelDblPtnDlg dlg;
        bool bOpenAfterEnter = false, bOKHidden = false;
        // The handler runs while the modal pattern dialog is open. It only records into the two
        // flags, and the flags are checked once DoModal has returned.
        m_script.Expect(CSelDblPtnDlg::IDD, [&](CDialogBase& d) {
            bOKHidden = d.GetDlgItem(IDOK)->isHidden();
            // Enter chooses nothing, even with a pattern button focused.
            d.GetDlgItem(CSelDblPtnDlg::IDC_SAME_PERIOD)->setFocus();
            QTest::keyClick(&d, Qt::Key_Return);
            // The dialog is still visible and its Result() is still 0, which means the Return key
            // closed nothing.
            bOpenAfterEnter = d.isVisible() && d.Result() == 0;
            Click(d, c.nButton);
        });
        // The button id is streamed into the message, so a failure names the case that broke.
        EXPECT_EQ(dlg.DoModal(), c.nResult) << c.nButton;
        EXPECT_EQ(logdata::Code(dlg.m_ePattern), c.nPattern);
        EXPECT_TRUE(bOpenAfterEnter);
        EXPECT_TRUE(bOKHidden);
        // The title is read after DoModal has returned, so the text must outlive the modal run.
        EXPECT_EQ(dlg.GetDlgItemText(CSelDblPtnDlg::IDC_TITLE), QStringLiteral("Select pattern for comparison"));
    }
}

// No logger folder was added, so DoModal shows the "No data" warning and returns -1 without
// opening.
TEST_F(SelGraphDblTest, RefusesToOpenWithoutData) {
    D dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, testsupport::Pattern(1), nullptr, nullptr,
          Folders());
    m_responder.Expect(QStringLiteral("No data. \nPlease import the files."), IDOK);
    EXPECT_EQ(dlg.DoModal(), -1);
}

// Pattern 1 has two number pages and one period page. Pattern 2 has one number page and two period
// pages. Pattern 3 has two of each. Code 9 is outside the range and must behave as pattern 3, as
// the check on m_ePattern shows.
TEST_F(SelGraphDblTest, PagesAndTitlesOfEachPattern) {
    AddLx30(1, 3);
    struct stCASE {
        int nPattern;
        bool bTwoNumbers, bTwoPeriods;
    };
    for (const stCASE c :
         {stCASE{1, true, false}, stCASE{2, false, true}, stCASE{3, true, true}, stCASE{9, true, true}}) {
        D dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, testsupport::Pattern(c.nPattern), nullptr,
              nullptr, Folders());
        Run(dlg, [&](D& d) {
            SCOPED_TRACE(c.nPattern);
            // The out-of-range code 9 is stored as pattern 3.
            EXPECT_EQ(logdata::Code(d.m_ePattern), c.nPattern == 9 ? 3 : c.nPattern);
            EXPECT_EQ(d.GetDlgItemText(IDOK), QStringLiteral("Display graph"));
            EXPECT_EQ(d.GetDlgItemText(IDCANCEL), QStringLiteral("Cancel"));
            ASSERT_NE(d.PageNo(0), nullptr);
            ASSERT_NE(d.PageDate(0), nullptr);
            EXPECT_EQ(d.PageNo(1) != nullptr, c.bTwoNumbers);
            EXPECT_EQ(d.PageDate(1) != nullptr, c.bTwoPeriods);
            // The suffix " 1" is added only when condition 2 has its own group to tell apart. With
            // shared numbers, the single group titles stay bare.
            const QString n1 = c.bTwoNumbers ? QStringLiteral(" 1") : QString();
            EXPECT_EQ(d.GetDlgItemText(D::IDC_NUMBER_GROUP1), QStringLiteral("Condition of number") + n1);
            EXPECT_EQ(d.GetDlgItemText(D::IDC_INDICATION_GROUP1), QStringLiteral("Indication data") + n1);
            EXPECT_EQ(d.GetDlgItemText(D::IDC_GRAPHTYPE_GROUP1), QStringLiteral("Graph type") + n1);
            if (c.bTwoNumbers) {
                EXPECT_EQ(d.GetDlgItemText(D::IDC_NUMBER_GROUP2), QStringLiteral("Condition of number 2"));
                EXPECT_EQ(d.GetDlgItemText(D::IDC_INDICATION_GROUP2), QStringLiteral("Indication data 2"));
                EXPECT_EQ(d.GetDlgItemText(D::IDC_GRAPHTYPE_GROUP2), QStringLiteral("Graph type 2"));
            }
            // Condition 2's number group and its power, digital and line radios exist only when
            // the numbers are not shared.
            for (int nId : {D::IDC_NUMBER_GROUP2, D::IDC_POWER2, D::IDC_DIGITAL2, D::IDC_LINE2})
                EXPECT_EQ(Hidden(d, nId), !c.bTwoNumbers) << nId;
            EXPECT_EQ(d.GetDlgItemText(D::IDC_PERIOD_GROUP1),
                      QStringLiteral("Condition of period") + (c.bTwoPeriods ? QStringLiteral(" 1") : QString()));
            EXPECT_EQ(Hidden(d, D::IDC_PERIOD_GROUP2), !c.bTwoPeriods);
            // The content line is hidden in every pattern, while the device group always shows.
            EXPECT_TRUE(Hidden(d, D::IDC_CONTENT_LINE));
            EXPECT_FALSE(Hidden(d, D::IDC_DEVICE_GROUP));
            // Condition 2's period page follows condition 1's: its radios are never shown.
            if (c.bTwoPeriods) {
                for (int nId : {CPageSelDate::IDC_YEAR, CPageSelDate::IDC_MONTH, CPageSelDate::IDC_DAY})
                    EXPECT_TRUE(d.PageDate(1)->GetDlgItem(nId)->isHidden());
            }
            // Nothing overlaps OK, and the groups stay inside the dialog.
            const QRect rcOK = d.GetDlgItem(IDOK)->geometry();
            // The int casts give the braced list a single element type, since IDCANCEL and the D::
            // ids can have different types.
            for (int nId : {int(IDCANCEL), int(D::IDC_DEVICE_GROUP), int(D::IDC_INTERVAL_GROUP)})
                EXPECT_FALSE(rcOK.intersects(d.GetDlgItem(nId)->geometry())) << nId;
            // Hidden groups are skipped, because condition 2's groups exist in some patterns only.
            for (int nId : {D::IDC_NUMBER_GROUP1, D::IDC_NUMBER_GROUP2, D::IDC_PERIOD_GROUP1, D::IDC_PERIOD_GROUP2})
                if (!Hidden(d, nId)) {
                    EXPECT_TRUE(d.Client()->rect().contains(d.GetDlgItem(nId)->geometry())) << nId;
                }
            Click(d, IDCANCEL);
        });
    }
}

TEST_F(SelGraphDblTest, NumbersCheckNamesTheCondition) {
    AddLx30(1, 3);
    {
        D dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, testsupport::Pattern(3), nullptr, nullptr,
              Folders());
        // The two answers are queued in order: the first OK finds condition 1 empty, and the
        // second finds condition 2 empty. The third OK passes once each condition has a number.
        m_responder.Expect(kNone1, IDOK).Expect(kNone2, IDOK);
        EXPECT_EQ(Run(dlg,
                      [](D& d) {
                          Click(d, IDOK);
                          Tick(d, 0, 1, 1);
                          Click(d, IDOK);
                          Tick(d, 1, 2, 2);
                          Click(d, IDOK);
                      }),
                  IDOK);
        // wSelect is indexed by the number itself. Condition 1 holds 01, and condition 2 holds
        // only the 02 ticked on its own page.
        EXPECT_EQ(dlg.m_cond[0].wSelect[1], 1);
        EXPECT_EQ(dlg.m_cond[1].wSelect[2], 1);
        EXPECT_EQ(dlg.m_cond[1].wSelect[1], 0);
    }
    {
        D dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, testsupport::Pattern(2), nullptr, nullptr,
              Folders());
        m_responder.Expect(kNone, IDOK);
        // With one shared number page there is one message without a condition name. The refused
        // OK leaves the dialog open, and Run reports IDCANCEL.
        EXPECT_EQ(Run(dlg, [](D& d) { Click(d, IDOK); }), IDCANCEL);
    }
    // Every message from both dialogs must carry the warning icon and no other icon bits.
    for (const stMESSAGE& m : m_responder.Shown()) EXPECT_EQ(m.nFlags & MB_ICONMASK, unsigned(MB_ICONWARNING));
}

TEST_F(SelGraphDblTest, PointLimitOverBothConditions) {
    AddLx30(1, 21);
    // Pattern 2: the same 11 numbers twice are 22 lines; 10 pass.
    {
        D dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, testsupport::Pattern(2), nullptr, nullptr,
              Folders());
        bool bOpen = false;
        m_responder.Expect(kTotalOver, IDOK);
        EXPECT_EQ(Run(dlg,
                      [&](D& d) {
                          // These 11 numbers are counted and drawn as lines. Because pattern 2
                          // shares them, both conditions draw them: 11 + 11 = 22 lines, over the
                          // limit of 20.
                          Tick(d, 0, 1, 11);
                          Click(d, D::IDC_COUNT1);
                          Click(d, D::IDC_LINE1);
                          Click(d, IDOK);
                          // The refused OK must leave the dialog open for the second try.
                          bOpen = d.isVisible();
                          // After this untick there are 10 numbers on each side, 20 lines in all,
                          // which OK accepts.
                          Tick(d, 0, 11, 11);  // untick 11
                          Click(d, IDOK);
                      }),
                  IDOK);
        EXPECT_TRUE(bOpen);
        // Shared numbers and radios give both conditions the same result: count values (kind 1),
        // lines (type 1), number 10 kept and number 11 dropped.
        for (const stGRAPHCOND& c : dlg.m_cond) {
            EXPECT_EQ(logdata::Code(c.nGraphType), 1);
            EXPECT_EQ(logdata::Code(c.nDataKind), 1);
            EXPECT_EQ(c.wSelect[10], 1);
            EXPECT_EQ(c.wSelect[11], 0);
        }
    }
    // Pattern 1: only the condition drawn as lines is limited, and the message names it.
    for (int nLineCond : {0, 1}) {
        D dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, testsupport::Pattern(1), nullptr, nullptr,
              Folders());
        m_responder.Expect(nLineCond == 0 ? kCond1Over : kCond2Over, IDOK);
        Run(dlg, [&](D& d) {
            // Both conditions get 21 numbers, but only one of them is switched to count values and
            // lines. The other side is never switched to lines, so its 21 numbers stay within the
            // limit.
            Tick(d, nLineCond, 1, 21);
            Tick(d, 1 - nLineCond, 1, 21);
            Click(d, nLineCond == 0 ? D::IDC_COUNT1 : D::IDC_COUNT2);
            Click(d, nLineCond == 0 ? D::IDC_LINE1 : D::IDC_LINE2);
            Click(d, IDOK);
            // The refused OK keeps the dialog open. Run's result is not checked here.
            EXPECT_TRUE(d.isVisible());
        });
    }
    // Pattern 3: 12 + 9 lines are refused, 12 + 8 accepted.
    {
        D dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, testsupport::Pattern(3), nullptr, nullptr,
              Folders());
        m_responder.Expect(kTotalOver, IDOK);
        EXPECT_EQ(Run(dlg,
                      [](D& d) {
                          Tick(d, 0, 1, 12);
                          Tick(d, 1, 1, 9);
                          // Both conditions use count values and lines, so the limit applies to 12
                          // + 9 = 21 lines.
                          for (int nId : {D::IDC_COUNT1, D::IDC_LINE1, D::IDC_COUNT2, D::IDC_LINE2}) Click(d, nId);
                          Click(d, IDOK);
                          // Unticking 09 on condition 2 leaves 12 + 8 = 20, which is accepted.
                          Tick(d, 1, 9, 9);
                          Click(d, IDOK);
                      }),
                  IDOK);
    }
}

TEST_F(SelGraphDblTest, PatternOneGivesConditionTwoTheSameDate) {
    AddLx30(1, 2);
    D dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, testsupport::Pattern(1), nullptr, nullptr,
          Folders());
    ASSERT_EQ(Run(dlg,
                  [](D& d) {
                      // Only day 2 is picked on condition 1's period page. Year and month stay at
                      // the page's starting ones.
                      PickDay(*d.PageDate(0), 2);
                      Click(d, D::IDC_INTERVAL_30);
                      Tick(d, 0, 1, 1);
                      Tick(d, 1, 2, 2);
                      Click(d, IDOK);
                  }),
              IDOK);
    // c2's year is preset to 1999 so that the test can show GetConditions overwrites condition 2's
    // date with condition 1's.
    stGRAPHCOND c1, c2;
    c2.nYear = 1999;
    dlg.GetConditions(c1, c2);
    for (const stGRAPHCOND* p : {&c1, &c2}) {
        EXPECT_EQ(p->nYear, 2024);
        EXPECT_EQ(p->nMonth, 5);
        EXPECT_EQ(p->nDay, 2);
        // The 30-minute radio is stored as interval code 1 in both conditions.
        EXPECT_EQ(logdata::Code(p->nIntervalKind), 1);
    }
    // Term type code 0 is the day kind, the one the dialog was built with.
    EXPECT_EQ(logdata::Code(dlg.m_eTermType), 0);
    // m_byDevModel is indexed by number. Number 02, an LX30 folder, is recorded as model 1.
    EXPECT_EQ(dlg.m_byDevModel[2], 1);
}

TEST_F(SelGraphDblTest, LinkedPeriodPagesAndTheSharedInterval) {
    AddLx30(1, 2);
    D dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, testsupport::Pattern(2), nullptr, nullptr,
          Folders());
    ASSERT_EQ(Run(dlg,
                  [](D& d) {
                      CPageSelDate& page1 = *d.PageDate(0);
                      CPageSelDate& page2 = *d.PageDate(1);
                      // Choosing month on condition 1's page switches page 2 to month (code 1) and
                      // disables page 2's calendar. It also hides the shared interval group and
                      // disables digital values.
                      Click(page1, CPageSelDate::IDC_MONTH);
                      EXPECT_EQ(logdata::Code(page2.m_eTermType), 1);
                      EXPECT_FALSE(page2.Calendar()->IsCalendarEnabled());
                      EXPECT_TRUE(Hidden(d, D::IDC_INTERVAL_GROUP));
                      EXPECT_FALSE(IsEnabled(d, D::IDC_DIGITAL1));
                      // Going back to day restores page 2's kind (code 0) and re-enables the
                      // digital radio.
                      Click(page1, CPageSelDate::IDC_DAY);
                      EXPECT_EQ(logdata::Code(page2.m_eTermType), 0);
                      EXPECT_TRUE(IsEnabled(d, D::IDC_DIGITAL1));
                      Click(page1, CPageSelDate::IDC_MONTH);
                      page2.OnMonthChosen(2);  // March of condition 2
                      Tick(d, 0, 1, 2);
                      Click(d, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(logdata::Code(dlg.m_eTermType), 1);
    // Condition 1 keeps the starting month 5. Only condition 2's own month choice moved it to 3.
    EXPECT_EQ(dlg.m_cond[0].nMonth, 5);
    EXPECT_EQ(dlg.m_cond[1].nMonth, 3);
    // A month graph has no interval, so both conditions store interval code 0.
    EXPECT_EQ(logdata::Code(dlg.m_cond[0].nIntervalKind), 0);
    EXPECT_EQ(logdata::Code(dlg.m_cond[1].nIntervalKind), 0);
    // Pattern 2 shares the numbers: the numbers ticked on condition 1's page also end up in
    // condition 2's selection.
    EXPECT_EQ(dlg.m_cond[1].wSelect[2], 1);
}

TEST_F(SelGraphDblTest, DigitalValueOfEitherConditionLocksThePeriodKind) {
    AddLx30(1, 2);
    D dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, testsupport::Pattern(3), nullptr, nullptr,
          Folders());
    Run(dlg, [](D& d) {
        CPageSelDate& page1 = *d.PageDate(0);
        auto kindsEnabled = [&] {
            return IsEnabled(page1, CPageSelDate::IDC_YEAR) && IsEnabled(page1, CPageSelDate::IDC_MONTH) &&
                   IsEnabled(page1, CPageSelDate::IDC_DAY);
        };
        EXPECT_TRUE(kindsEnabled());
        // Choosing digital values for condition 2 leaves condition 1 on power but disables page
        // 1's year, month and day radios.
        Click(d, D::IDC_DIGITAL2);
        EXPECT_TRUE(IsChecked(d, D::IDC_POWER1));
        EXPECT_FALSE(kindsEnabled()) << "condition 2's digital values lock the kind";
        Click(d, D::IDC_COUNT1);
        // The lock holds as long as either condition shows digital values.
        EXPECT_FALSE(kindsEnabled()) << "condition 1's click keeps the lock while 2 shows digital";
        Click(d, D::IDC_POWER2);
        EXPECT_TRUE(kindsEnabled());
        // Under power, line is disabled. Condition 1 switched to count, so its line radio is
        // available again.
        EXPECT_FALSE(IsEnabled(d, D::IDC_LINE2));
        EXPECT_TRUE(IsEnabled(d, D::IDC_LINE1));
        Click(d, IDCANCEL);
    });
}

TEST_F(SelGraphDblTest, SharedNumbersIgnoreTheHiddenRadiosOfConditionTwo) {
    AddLx30(1, 2);
    // Records whose condition 2 says digital values: pattern 2 shows condition 1's radios only.
    stGRAPHCOND c1 = testsupport::Condition(2024, 5, 1, {1});
    // Condition 2 is a copy of condition 1 that differs only in data kind 2, the digital kind.
    stGRAPHCOND c2 = c1;
    c2.nDataKind = logdata::DataKind{2};
    D dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, testsupport::Pattern(2), &c1, &c2, Folders());
    Run(dlg, [](D& d) {
        Click(d, D::IDC_COUNT1);
        // Only condition 1's shown radios count, so condition 2's stored digital kind does not
        // lock the month radio.
        EXPECT_TRUE(IsEnabled(*d.PageDate(0), CPageSelDate::IDC_MONTH));
        Click(d, IDOK);
    });
    // Condition 2 takes condition 1's count kind (1) from the shared radios.
    EXPECT_EQ(logdata::Code(dlg.m_cond[1].nDataKind), 1);
}

TEST_F(SelGraphDblTest, PeriodOnlyModeFromTheGraphWindow) {
    AddLx30(1, 2);
    stGRAPHCOND c1 = testsupport::Condition(2024, 4, 10, {1});
    // Interval code 2 is the stored kind that the dialog must show as the 15-minute radio, as the
    // check inside Run confirms.
    c1.nIntervalKind = logdata::IntervalKind{2};
    c1.nDataKind = logdata::DataKind{1};
    c1.nGraphType = logdata::GraphType{1};
    stGRAPHCOND c2 = c1;
    c2.nDay = 11;
    c2.wSelect[1] = 0;
    c2.wSelect[2] = 1;
    // Pattern 1 has one period page and pattern 3 has two. The run is repeated for both.
    for (int nPattern : {1, 3}) {
        D dlg(nullptr, condition::EditMode::Period, logdata::TermType::Day, testsupport::Pattern(nPattern), &c1, &c2,
              Folders());
        ASSERT_EQ(Run(dlg,
                      [&](D& d) {
                          EXPECT_EQ(d.GetDlgItemText(IDOK), QStringLiteral("Save"));
                          EXPECT_EQ(d.GetDlgItemText(IDCANCEL), QStringLiteral("Close without saving"));
                          // Period-only mode builds no number page at all.
                          EXPECT_EQ(d.PageNo(0), nullptr);
                          EXPECT_EQ(d.PageDate(1) != nullptr, nPattern == 3);
                          EXPECT_TRUE(IsChecked(d, D::IDC_INTERVAL_15));
                          // The int casts give the braced list a single element type. Every
                          // indication, graph and device control is hidden in this mode.
                          for (int nId : {int(D::IDC_POWER1), int(D::IDC_BAR2), int(D::IDC_PERIOD_GROUP1),
                                          int(D::IDC_DEVICE_GROUP)})
                              EXPECT_TRUE(Hidden(d, nId)) << nId;
                          // In this mode the number group frames the period pages, and its title
                          // says so. The title gets the " 1" suffix only when there are two
                          // periods.
                          EXPECT_EQ(d.GetDlgItemText(D::IDC_NUMBER_GROUP1),
                                    nPattern == 3 ? QStringLiteral("Condition of period 1")
                                                  : QStringLiteral("Condition of period"));
                          EXPECT_EQ(Hidden(d, D::IDC_NUMBER_GROUP2), nPattern == 1);
                          const QRect rcOK = d.GetDlgItem(IDOK)->geometry();
                          EXPECT_FALSE(rcOK.intersects(d.GetDlgItem(IDCANCEL)->geometry()));
                          EXPECT_FALSE(rcOK.intersects(d.GetDlgItem(D::IDC_INTERVAL_GROUP)->geometry()));
                          // Page 2 is picked first so that the test can show, under pattern 3,
                          // that page 1's later pick does not overwrite it.
                          if (nPattern == 3) PickDay(*d.PageDate(1), 20);
                          PickDay(*d.PageDate(0), 5);
                          Click(d, D::IDC_INTERVAL_30);
                          Click(d, IDOK);
                      }),
                  IDOK);
        // r1 and r2 start as copies of the inputs, so the fields this mode must not write can be
        // compared afterwards.
        stGRAPHCOND r1 = c1, r2 = c2;
        dlg.GetConditions(r1, r2);
        EXPECT_EQ(r1.nDay, 5);
        // Under pattern 1, condition 2 follows condition 1's day, 5. Under pattern 3 it keeps its
        // own pick, 20.
        EXPECT_EQ(r2.nDay, nPattern == 3 ? 20 : 5);
        EXPECT_EQ(r2.nMonth, 4);
        EXPECT_EQ(logdata::Code(r1.nIntervalKind), 1);
        EXPECT_EQ(logdata::Code(r2.nIntervalKind), 1) << "condition 2 takes condition 1's interval";
        // The numbers pass through untouched in period-only mode.
        EXPECT_EQ(r1.wSelect, c1.wSelect);
        EXPECT_EQ(r2.wSelect, c2.wSelect);
        EXPECT_EQ(logdata::Code(r1.nGraphType), 1);
    }
}

TEST_F(SelGraphDblTest, NumbersOnlyModeOnAMonthKeepsTheDigitalRadiosOff) {
    AddLx30(1, 3);
    stGRAPHCOND c1, c2;
    c1.nYear = 2024;
    c1.nMonth = 4;
    c1.wSelect[1] = 1;
    c1.strFavorite = "Gone";
    // Condition 2 is a copy of condition 1 except for its numbers: 03 instead of 01.
    c2 = c1;
    c2.wSelect[1] = 0;
    c2.wSelect[3] = 1;
    D dlg(nullptr, condition::EditMode::Numbers, logdata::TermType::Month, testsupport::Pattern(3), &c1, &c2,
          Folders());
    ASSERT_EQ(Run(dlg,
                  [](D& d) {
                      // Month is the term kind, so digital values cannot be chosen for either
                      // condition.
                      EXPECT_FALSE(IsEnabled(d, D::IDC_DIGITAL1));
                      EXPECT_FALSE(IsEnabled(d, D::IDC_DIGITAL2));
                      EXPECT_EQ(d.PageDate(0), nullptr);
                      EXPECT_TRUE(Hidden(d, D::IDC_PERIOD_GROUP1));
                      EXPECT_TRUE(Hidden(d, D::IDC_INTERVAL_GROUP));
                      // Condition 2's stored number 03 appears ticked on its own page.
                      EXPECT_TRUE(IsChecked(*d.PageNo(1), CPageSelNo::NumberBoxId(3)));
                      Tick(d, 1, 2, 2);
                      Click(d, D::IDC_COUNT2);
                      Click(d, IDOK);
                  }),
              IDOK);
    stGRAPHCOND r1 = c1, r2 = c2;
    dlg.GetConditions(r1, r2);
    EXPECT_EQ(r1.nMonth, 4) << "numbers only never reads a period";
    EXPECT_EQ(r2.wSelect[2], 1);
    EXPECT_EQ(r2.wSelect[3], 1);
    // COUNT2 sets condition 2 to count (1). Condition 1 keeps kind 0, since its radios were not
    // touched.
    EXPECT_EQ(logdata::Code(r2.nDataKind), 1);
    EXPECT_EQ(logdata::Code(r1.nDataKind), 0);
}

TEST_F(SelGraphDblTest, OneNumberWithDataStillCompares) {
    AddLx30(7, 7);
    D dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, testsupport::Pattern(1), nullptr, nullptr,
          Folders());
    // Both conditions can only take number 07: the dialog opens and accepts it.
    EXPECT_EQ(Run(dlg,
                  [](D& d) {
                      // Only number 07 has data, so select-all on each page picks just 07.
                      // Comparing it with itself is still accepted.
                      Click(*d.PageNo(0), CPageSelNo::IDC_SELECT_ALL);
                      Click(*d.PageNo(1), CPageSelNo::IDC_SELECT_ALL);
                      Click(d, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(dlg.m_cond[0].wSelect[7], 1);
    EXPECT_EQ(dlg.m_cond[1].wSelect[7], 1);
}

}  // namespace
