// The condition dialogs through the eyes of assistive tools: every control named, radios in their
// groups, number boxes counted by their state whatever ticks them (an assistive tool's Toggle
// action included), the calendar driven by keys and by its day buttons, the comparative dialog
// telling its two conditions apart, and long favorite names read whole.
#include <QAccessibleValueInterface>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <vector>

#include "CondDialogTest.h"
#include "ConditionFixture.h"
#include "condition/qt/CalendarDlg.h"
#include "condition/qt/PageFavorite.h"
#include "condition/qt/PageSelDate.h"
#include "condition/qt/PageSelNo.h"
#include "condition/qt/SelGraphDbl.h"
#include "condition/qt/SelGraphSgl.h"
#include "condition/qt/SelLX50AUnit.h"
#include "support/Conditions.h"
#include "support/qt/AccessibleTree.h"
#include "support/qt/DialogControls.h"
#include "ui/UiContext.h"

namespace {

using testsupport::AccessibilityFaults;
using testsupport::DoAccessibleAction;
using testsupport::FindAccessible;

// Numbers 01 and 02 (LX30-A) and 12 (LX50-A with a power unit); "now" is Wednesday 15 May 2024.
class ConditionAccessibilityTest : public condtest::CCondDialogTest {
protected:
    ConditionAccessibilityTest() {
        condtest::AddLx30(m_data.Path(), 1);
        condtest::AddLx30(m_data.Path(), 2);
        condtest::AddLx50(m_data.Path(), 12, {1});
    }
};

QString Name(QAccessibleInterface* p) {
    return p ? p->text(QAccessible::Name) : QStringLiteral("<none>");
}

TEST_F(ConditionAccessibilityTest, EveryControlIsNamedAndRadiosAreRadiosOfTheirGroup) {
    CSelGraphSgl dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, nullptr, Folders());
    Run(dlg, [](CSelGraphSgl& d) {
        EXPECT_EQ(AccessibilityFaults(&d).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(Name(QAccessible::queryAccessibleInterface(&d)), "Lumetra graph condition");
        // The window title stays as it was.
        EXPECT_EQ(d.windowTitle(), "Lumetra");

        // Fields are named by the caption beside them, the pickers by the radios of their kinds.
        EXPECT_NE(FindAccessible(&d, QAccessible::ComboBox, "Select from favorites"), nullptr);
        EXPECT_NE(FindAccessible(&d, QAccessible::ComboBox, "Month"), nullptr);
        QAccessibleInterface* pYear = FindAccessible(&d, QAccessible::SpinBox, "Year");
        ASSERT_NE(pYear, nullptr);
        ASSERT_NE(pYear->valueInterface(), nullptr);
        EXPECT_EQ(pYear->valueInterface()->currentValue().toInt(), 2024);
        EXPECT_EQ(pYear->valueInterface()->minimumValue().toInt(), 1980);
        EXPECT_EQ(pYear->valueInterface()->maximumValue().toInt(), 2024);

        // Radios report their role, read a caption of two lines as one and are described by
        // the group box around them.
        struct {
            const char* pszName;
            const char* pszGroup;
        } const radios[] = {{"Electric power", "Indication data"},
                            {"Digital conversion value", "Indication data"},
                            {"Line graph", "Graph type"},
                            {"15min.", "Display interval(Only LX50-A)"},
                            {"Month", ""}};
        for (const auto& r : radios) {
            QAccessibleInterface* p = FindAccessible(&d, QAccessible::RadioButton, QString::fromUtf8(r.pszName));
            ASSERT_NE(p, nullptr) << r.pszName;
            EXPECT_EQ(p->text(QAccessible::Description), QString::fromUtf8(r.pszGroup)) << r.pszName;
        }
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(ConditionAccessibilityTest, TheToggleActionCountsAsAClickDoes) {
    CSelGraphSgl dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, nullptr, Folders());
    Run(dlg, [this](CSelGraphSgl& d) {
        CPageSelNo& page = *d.PageNo();
        const QString kToggle = QAccessibleActionInterface::toggleAction();
        // Each box ticked and unticked through the action alone, as an assistive tool does.
        struct {
            const char* pszBox;
            int nTicked;
        } const cases[] = {{"01", 1}, {"02", 1}, {"00-09", 2}, {"Select all", 3}};
        for (const auto& c : cases) {
            QAccessibleInterface* pBox = FindAccessible(&d, QAccessible::CheckBox, QString::fromUtf8(c.pszBox));
            ASSERT_NE(pBox, nullptr) << c.pszBox;
            ASSERT_TRUE(DoAccessibleAction(pBox, kToggle)) << c.pszBox;
            EXPECT_TRUE(pBox->state().checked) << c.pszBox;
            EXPECT_EQ(page.SelectedCount(), c.nTicked) << c.pszBox;
            ASSERT_TRUE(DoAccessibleAction(pBox, kToggle)) << c.pszBox;
            EXPECT_FALSE(pBox->state().checked) << c.pszBox;
            EXPECT_EQ(page.SelectedCount(), 0) << c.pszBox;
        }

        // An LX50-A number asks for its circuits once the action has been answered.
        bool bAsked = false;
        m_script.Expect(CSelLX50AUnit::IDD, [&](CDialogBase& unit) {
            bAsked = true;
            testsupport::Click(unit, CSelLX50AUnit::IDC_MAIN_1);
            testsupport::Click(unit, CSelLX50AUnit::IDC_SET_ONE);
        });
        ASSERT_TRUE(DoAccessibleAction(FindAccessible(&d, QAccessible::CheckBox, "12"), kToggle));
        EXPECT_FALSE(bAsked);
        QCoreApplication::processEvents();
        EXPECT_TRUE(bAsked);
        EXPECT_EQ(page.SelectedCount(), 1);
        EXPECT_NE(page.Values()[12], 0);

        // The dialog counts the ticks: OK takes the graph of 01 and 12.
        ASSERT_TRUE(DoAccessibleAction(FindAccessible(&d, QAccessible::CheckBox, "01"), kToggle));
        testsupport::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.Result(), IDOK);
    EXPECT_NE(dlg.m_wSelect[1], 0);
    EXPECT_NE(dlg.m_wSelect[12], 0);
}

TEST_F(ConditionAccessibilityTest, TheCalendarMovesByArrowsAndChoosesByKeysAndByItsDayButtons) {
    CSelGraphSgl dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, nullptr, Folders());
    const int nResult = Run(dlg, [](CSelGraphSgl& d) {
        CCalendarDlg& cal = *d.PageDate()->Calendar();
        EXPECT_EQ(cal.accessibleName(), "Calendar");
        EXPECT_EQ(cal.focusPolicy(), Qt::StrongFocus);
        // Today is chosen, and said.
        QAccessibleInterface* pToday = FindAccessible(&d, QAccessible::Button, "15 May 2024, today");
        ASSERT_NE(pToday, nullptr);
        EXPECT_TRUE(pToday->state().checked);

        // The arrows move over the days of the month; Space and Enter choose.
        struct {
            std::vector<Qt::Key> keys;
            int nDay;
        } const steps[] = {
            {{Qt::Key_Left, Qt::Key_Up, Qt::Key_Space}, 7},
            {{Qt::Key_Left, Qt::Key_Return}, 6},
            {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter}, 27},
            {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Space}, 31},
        };
        for (const auto& step : steps) {
            for (Qt::Key key : step.keys) QTest::keyClick(&cal, key);
            EXPECT_EQ(cal.Date().nDay, step.nDay);
        }
        EXPECT_FALSE(pToday->state().checked);
        QAccessibleInterface* pChosen = FindAccessible(&d, QAccessible::Button, "31 May 2024");
        ASSERT_NE(pChosen, nullptr);
        EXPECT_TRUE(pChosen->state().checked);

        // Past the month's last or first day: the next or previous month, its day chosen, the
        // month list following.
        QTest::keyClick(&cal, Qt::Key_Right);
        EXPECT_EQ(cal.Date(), (condition::stDATE{2024, 6, 1}));
        EXPECT_EQ(d.PageDate()->GetDlgItemText(CPageSelDate::IDC_MONTHS), "6");
        QTest::keyClick(&cal, Qt::Key_Up);
        EXPECT_EQ(cal.Date(), (condition::stDATE{2024, 5, 25}));
        EXPECT_EQ(d.PageDate()->GetDlgItemText(CPageSelDate::IDC_MONTHS), "5");
        // Not beyond the years the year picker offers.
        cal.SetDate(2024, 12, 31, true);
        QTest::keyClick(&cal, Qt::Key_Down);
        EXPECT_EQ(cal.Date(), (condition::stDATE{2024, 12, 31}));
        cal.SetDate(1980, 1, 2, true);
        QTest::keyClick(&cal, Qt::Key_Left);
        QTest::keyClick(&cal, Qt::Key_Left);
        EXPECT_EQ(cal.Date(), (condition::stDATE{1980, 1, 2}));  // the cursor is on the 1st, not chosen
        EXPECT_EQ(cal.CursorCell(), condition::CellOfDay(cal.m_nCellDay, 1));
        cal.SetDate(2024, 5, 31, true);

        // A day button pressed by an assistive tool chooses its day.
        ASSERT_TRUE(DoAccessibleAction(FindAccessible(&d, QAccessible::Button, "2 May 2024"),
                                       QAccessibleActionInterface::pressAction()));
        EXPECT_EQ(cal.Date(), (condition::stDATE{2024, 5, 2}));

        // Escape in the calendar is the dialog's Cancel.
        QTest::keyClick(&cal, Qt::Key_Escape);
    });
    EXPECT_EQ(nResult, IDCANCEL);
}

// The controls Tab reaches, in its order from the first control of the dialog's chain.
std::vector<QWidget*> TabChain(QWidget* pFirst) {
    std::vector<QWidget*> chain;
    QWidget* p = pFirst;
    do {
        if ((p->focusPolicy() & Qt::TabFocus) && p->isVisibleTo(pFirst->window()) && p->isEnabled()) chain.push_back(p);
        p = p->nextInFocusChain();
    } while (p && p != pFirst);
    return chain;
}

TEST_F(ConditionAccessibilityTest, TabGoesFromTheIndicationThroughNumbersAndPeriodToTheButtons) {
    CSelGraphSgl dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, nullptr, Folders());
    Run(dlg, [](CSelGraphSgl& d) {
        const std::vector<QWidget*> chain = TabChain(d.GetDlgItem(CSelGraphSgl::IDC_POWER));
        auto at = [&chain](QWidget* p) {
            return static_cast<int>(std::find(chain.begin(), chain.end(), p) - chain.begin());
        };
        const std::vector<QWidget*> expected = {d.GetDlgItem(CSelGraphSgl::IDC_POWER),
                                                d.PageNo()->GetDlgItem(CPageSelNo::IDC_SELECT_ALL),
                                                d.PageNo()->GetDlgItem(CPageSelNo::NumberBoxId(1)),
                                                d.PageNo()->GetDlgItem(CPageSelNo::IDC_FAVORITES),
                                                d.GetDlgItem(CSelGraphSgl::IDC_REGISTER),
                                                d.PageDate()->GetDlgItem(CPageSelDate::IDC_DAY),
                                                d.PageDate()->Calendar(),
                                                d.GetDlgItem(IDOK),
                                                d.GetDlgItem(IDCANCEL)};
        for (size_t i = 0; i < expected.size(); ++i) ASSERT_LT(at(expected[i]), static_cast<int>(chain.size())) << i;
        for (size_t i = 1; i < expected.size(); ++i) EXPECT_LT(at(expected[i - 1]), at(expected[i])) << i;
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(ConditionAccessibilityTest, TheComparativeDialogTellsItsConditionsApart) {
    for (int nPattern : {1, 2, 3}) {
        CSelGraphDbl dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, testsupport::Pattern(nPattern),
                         nullptr, nullptr, Folders());
        Run(dlg, [nPattern](CSelGraphDbl& d) {
            EXPECT_EQ(AccessibilityFaults(&d).join(QLatin1Char('\n')).toStdString(), "") << nPattern;
            EXPECT_EQ(Name(QAccessible::queryAccessibleInterface(&d)), "Lumetra comparative graph condition");
            if (nPattern != 2) {
                EXPECT_NE(FindAccessible(&d, QAccessible::RadioButton, "Electric power, condition 2"), nullptr);
            }
            if (nPattern != 2) {
                EXPECT_NE(FindAccessible(&d, QAccessible::CheckBox, "01, condition 2"), nullptr);
            }
            if (nPattern != 1) {
                EXPECT_NE(FindAccessible(&d, QAccessible::Button, "15 May 2024, today, condition 2"), nullptr);
            }
            d.EndDialog(IDCANCEL);
        });
    }
}

TEST_F(ConditionAccessibilityTest, FavoriteNamesOfTenJapaneseCharactersAreReadWhole) {
    CUiContext::SetLanguage(0);
    CSelGraphSgl dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, nullptr, Folders());
    Run(dlg, [](CSelGraphSgl& d) {
        testsupport::Click(d, CSelGraphSgl::IDC_REGISTER);
        CPageFavorite& fav = *d.PageFavorite();
        EXPECT_EQ(AccessibilityFaults(&d).join(QLatin1Char('\n')).toStdString(), "");
        auto* pEdit = fav.Item<QLineEdit>(CPageFavorite::EditId(1));
        ASSERT_NE(pEdit, nullptr);
        // Eleven characters typed: the eleventh is cut, the ten stay whole.
        pEdit->setText(QString::fromUtf8("電力量計測定値一覧表示"));
        const QString strName = Name(QAccessible::queryAccessibleInterface(fav.GetDlgItem(CPageFavorite::RadioId(1))));
        EXPECT_EQ(strName, QString::fromUtf8("Favorite 1, 電力量計測定値一覧表"));
        EXPECT_TRUE(testsupport::WholeCharacters(strName));
        d.EndDialog(IDCANCEL);
    });
}

}  // namespace
