// The single-graph condition dialog offscreen: refusing to open without data, the three modes and
// what each returns, the radios and the messages between the pages, the checks at OK, the
// favorites panel with its files and messages, and the arrangement around the pages.
#include <sys/stat.h>
#include <unistd.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

#include "CondDialogTest.h"
#include "ConditionFixture.h"
#include "condition/qt/CalendarDlg.h"
#include "condition/qt/PageFavorite.h"
#include "condition/qt/PageSelDate.h"
#include "condition/qt/PageSelNo.h"
#include "condition/qt/SelGraphSgl.h"
#include "condition/qt/SelLX50AUnit.h"
#include "support/Conditions.h"
#include "support/qt/ConditionPages.h"
#include "support/qt/DialogControls.h"

namespace {

using logdata::stGRAPHCOND;
using testsupport::Click;
using testsupport::IsChecked;
using testsupport::IsEnabled;

// Each text is answered through m_responder.Expect.
const QString kNoData = QStringLiteral("No data. \nPlease import the files.");
const QString kNoneSelected = QStringLiteral("None of the numbers have been selected.");
const QString kOver20 = QStringLiteral("Selected points are over 20.");
const QString kRegister = QStringLiteral("Do you want to register favorites?");
const QString kWriteFailed = QStringLiteral("Failed to write the setting for favorites.");
const QString kReadFailed = QStringLiteral("Failed to read the setting for favorites.");

class SelGraphSglTest : public condtest::CCondDialogTest {
protected:
    // Clicks one number box on the single number page through ClickNumbers.
    static void ClickNumber(CSelGraphSgl& dlg, int nBox) { testsupport::ClickNumbers(*dlg.PageNo(), {nBox}); }
};

TEST_F(SelGraphSglTest, RefusesToOpenWithoutNumbersWithData) {
    // The first pass has no folders at all. The second adds an MTR0000-style folder for number 00,
    // which must still count as no data.
    for (const bool bNumberZero : {false, true}) {
        // Number 00 is never scanned: a folder MTR0000 alone is no data either.
        if (bNumberZero) condtest::AddLx30(m_data.Path(), 0);
        CSelGraphSgl dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, nullptr, Folders());
        m_responder.Expect(kNoData, IDOK);
        EXPECT_EQ(dlg.DoModal(), -1);
        // The assertion guards the back() call below from reading an empty list.
        ASSERT_FALSE(m_responder.Shown().empty());
        EXPECT_EQ(m_responder.Shown().back().nFlags & MB_ICONMASK, unsigned(MB_ICONWARNING));
    }
}

TEST_F(SelGraphSglTest, CreatesAConditionFromAFreshRecord) {
    condtest::AddLx30(m_data.Path(), 3);
    condtest::AddLx50(m_data.Path(), 15, {2});
    stGRAPHCOND cond;
    // The year is preset to 2010 to show that GetCondition replaces it with the picked date.
    cond.nYear = 2010;
    // Without a record the mode is always "all", and the dialog starts from today.
    CSelGraphSgl dlg(nullptr, condition::EditMode::Period, logdata::TermType::Day, nullptr, Folders());
    const int nResult = Run(dlg, [](CSelGraphSgl& d) {
        EXPECT_EQ(d.m_eEditMode, condition::EditMode::All);
        EXPECT_EQ(d.GetDlgItemText(IDOK), QStringLiteral("Display graph"));
        EXPECT_EQ(d.GetDlgItemText(IDCANCEL), QStringLiteral("Cancel"));
        EXPECT_EQ(d.m_nPageLayout, 2);  // 03 and 15: two groups, the large boxes
        EXPECT_EQ(d.PageNo()->TemplateId(), 177);
        // The page starts from today's date as the test environment supplies it. The picked day
        // below changes only the day.
        EXPECT_EQ(d.PageDate()->Date(), (condition::stDATE{2024, 5, 15}));
        EXPECT_TRUE(IsChecked(d, CSelGraphSgl::IDC_POWER));
        EXPECT_TRUE(IsChecked(d, CSelGraphSgl::IDC_BAR));
        // With power as the indication, the bar radio is checked but locked.
        EXPECT_FALSE(IsEnabled(d, CSelGraphSgl::IDC_BAR));
        EXPECT_TRUE(IsChecked(d, CSelGraphSgl::IDC_INTERVAL_60));
        EXPECT_EQ(d.GetDlgItemText(CSelGraphSgl::IDC_LX30_NAME), QStringLiteral(": LX30-A"));
        EXPECT_EQ(d.GetDlgItemText(CSelGraphSgl::IDC_LX50_NAME), QStringLiteral(": LX50-A"));

        ClickNumber(d, 3);                  // 03
        Click(d, CSelGraphSgl::IDC_COUNT);  // count values, drawn as lines
        Click(d, CSelGraphSgl::IDC_LINE);
        Click(d, CSelGraphSgl::IDC_INTERVAL_15);
        testsupport::PickDay(*d.PageDate(), 2);
        Click(d, IDOK);
    });
    ASSERT_EQ(nResult, IDOK);
    dlg.GetCondition(cond);
    EXPECT_EQ(logdata::Code(dlg.m_eTermType), 0);
    EXPECT_EQ(cond.nYear, 2024);
    EXPECT_EQ(cond.nMonth, 5);
    EXPECT_EQ(cond.nDay, 2);
    // The 15-minute click, count values and line graph all come back through GetCondition.
    EXPECT_EQ(cond.nIntervalKind, logdata::IntervalKind::Min15);
    EXPECT_EQ(cond.nDataKind, logdata::DataKind::Count);
    EXPECT_EQ(cond.nGraphType, logdata::GraphType::Line);
    // Value-initialised select words, with only number 03 set.
    condition::SelectWords expected{};
    expected[3] = 1;
    EXPECT_EQ(cond.wSelect, expected);
    EXPECT_EQ(cond.strFavorite, "");
    // m_byDevModel records the model found for each number: 1 for the LX30 folder 03, 2 for the
    // LX50 folder 15, and 0 where no folder exists.
    EXPECT_EQ(dlg.m_byDevModel[3], 1);
    EXPECT_EQ(dlg.m_byDevModel[15], 2);
    EXPECT_EQ(dlg.m_byDevModel[4], 0);
}

TEST_F(SelGraphSglTest, OkRefusesNothingSelectedAndTooManyLines) {
    for (int n = 1; n <= 21; ++n) condtest::AddLx30(m_data.Path(), n);
    CSelGraphSgl dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, nullptr, Folders());
    bool bOpenAfterNone = false, bOpenAfterLines = false;
    // The answers are queued in order: first the empty-selection warning, then the 21-line
    // warning.
    m_responder.Expect(kNoneSelected, IDOK).Expect(kOver20, IDOK);
    const int nResult = Run(dlg, [&](CSelGraphSgl& d) {
        EXPECT_EQ(d.PageNo()->TemplateId(), 176);  // 01-21: three groups
        Click(d, IDOK);
        bOpenAfterNone = d.isVisible();
        Click(*d.PageNo(), CPageSelNo::IDC_SELECT_ALL);
        Click(d, CSelGraphSgl::IDC_COUNT);
        Click(d, CSelGraphSgl::IDC_LINE);
        // Select-all on 01-21 as count lines gives 21 lines, one over the limit.
        Click(d, IDOK);  // 21 lines
        bOpenAfterLines = d.isVisible();
        // Switching to bars keeps the same 21 numbers, and OK now passes.
        Click(d, CSelGraphSgl::IDC_BAR);  // the same as bars has no limit
        Click(d, IDOK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_TRUE(bOpenAfterNone);
    EXPECT_TRUE(bOpenAfterLines);
    // Graph type 0 is the bar graph chosen last.
    EXPECT_EQ(dlg.m_nGraphType, 0);
    // Exactly two messages were shown, both as warnings.
    ASSERT_EQ(m_responder.Shown().size(), 2u);
    for (const stMESSAGE& m : m_responder.Shown()) EXPECT_EQ(m.nFlags & MB_ICONMASK, unsigned(MB_ICONWARNING));
}

TEST_F(SelGraphSglTest, IndicationSetsGraphTypeAndPeriodKinds) {
    condtest::AddLx30(m_data.Path(), 3);
    CSelGraphSgl dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, nullptr, Folders());
    Run(dlg, [](CSelGraphSgl& d) {
        CPageSelDate& page = *d.PageDate();
        Click(d, CSelGraphSgl::IDC_COUNT);
        // Bar graph stays checked, now enabled.
        EXPECT_TRUE(IsChecked(d, CSelGraphSgl::IDC_BAR));
        EXPECT_TRUE(IsEnabled(d, CSelGraphSgl::IDC_BAR));
        Click(d, CSelGraphSgl::IDC_LINE);
        // Going back to power moves the graph type back to bars and disables line.
        Click(d, CSelGraphSgl::IDC_POWER);
        EXPECT_TRUE(IsChecked(d, CSelGraphSgl::IDC_BAR));
        EXPECT_FALSE(IsChecked(d, CSelGraphSgl::IDC_LINE));
        EXPECT_FALSE(IsEnabled(d, CSelGraphSgl::IDC_LINE));

        // Digital values allow only days: the period radios are disabled, the kind stays.
        Click(d, CSelGraphSgl::IDC_DIGITAL);
        for (int nId : {CPageSelDate::IDC_YEAR, CPageSelDate::IDC_MONTH, CPageSelDate::IDC_DAY})
            EXPECT_FALSE(IsEnabled(page, nId));
        // The period kind stays day (code 0) while its radios are locked.
        EXPECT_EQ(logdata::Code(page.m_eTermType), 0);
        Click(d, CSelGraphSgl::IDC_COUNT);
        EXPECT_TRUE(IsEnabled(page, CPageSelDate::IDC_MONTH));

        // Month: no interval, no digital values; day brings both back.
        Click(page, CPageSelDate::IDC_MONTH);
        // Month hides the interval group and its radios, disables digital values and disables the
        // calendar. The months list becomes enabled.
        EXPECT_TRUE(d.GetDlgItem(CSelGraphSgl::IDC_INTERVAL_GROUP)->isHidden());
        EXPECT_TRUE(d.GetDlgItem(CSelGraphSgl::IDC_INTERVAL_30)->isHidden());
        EXPECT_FALSE(IsEnabled(d, CSelGraphSgl::IDC_DIGITAL));
        EXPECT_FALSE(page.Calendar()->IsCalendarEnabled());
        EXPECT_TRUE(IsEnabled(page, CPageSelDate::IDC_MONTHS));
        // Year swaps the months list for the picker.
        Click(page, CPageSelDate::IDC_YEAR);
        EXPECT_FALSE(IsEnabled(page, CPageSelDate::IDC_MONTHS));
        EXPECT_TRUE(IsEnabled(page, CPageSelDate::IDC_PICKER));
        Click(page, CPageSelDate::IDC_DAY);
        EXPECT_FALSE(d.GetDlgItem(CSelGraphSgl::IDC_INTERVAL_GROUP)->isHidden());
        EXPECT_TRUE(IsEnabled(d, CSelGraphSgl::IDC_DIGITAL));
        EXPECT_TRUE(page.Calendar()->IsCalendarEnabled());

        Click(page, CPageSelDate::IDC_MONTH);
        // The 15-minute radio is clicked while month hides the group. The stored interval below
        // still comes out as 0.
        Click(d, CSelGraphSgl::IDC_INTERVAL_15);
        ClickNumber(d, 3);
        Click(d, IDOK);
    });
    // Term code 1 is the month kind chosen last.
    EXPECT_EQ(logdata::Code(dlg.m_eTermType), 1);
    EXPECT_EQ(dlg.m_nIntervalKind, 0);  // a month has no interval
}

TEST_F(SelGraphSglTest, PeriodOnlyModeTakesDateAndIntervalAndNeverChecksNumbers) {
    condtest::AddLx30(m_data.Path(), 3);
    stGRAPHCOND cond = testsupport::Condition(2023, 3, 31);
    cond.nIntervalKind = logdata::IntervalKind::Min30;
    cond.nDataKind = logdata::DataKind::Count;  // nothing selected: mode 1 does not mind
    CSelGraphSgl dlg(nullptr, condition::EditMode::Period, logdata::TermType::Day, &cond, Folders());
    const int nResult = Run(dlg, [](CSelGraphSgl& d) {
        // Period-only mode has neither a number page nor a favorites panel.
        EXPECT_EQ(d.PageNo(), nullptr);
        EXPECT_EQ(d.PageFavorite(), nullptr);
        EXPECT_EQ(d.GetDlgItemText(IDOK), QStringLiteral("Save"));
        EXPECT_EQ(d.GetDlgItemText(IDCANCEL), QStringLiteral("Close without saving"));
        EXPECT_EQ(d.Item<QGroupBox>(CSelGraphSgl::IDC_PERIOD_GROUP)->title(), QStringLiteral("Condition of period"));
        // The int casts give the braced list a single element type. Everything outside the period
        // and interval is hidden.
        for (int nId : {int(CSelGraphSgl::IDC_INDICATION_GROUP), int(CSelGraphSgl::IDC_GRAPHTYPE_GROUP),
                        int(CSelGraphSgl::IDC_NUMBER_GROUP), int(CSelGraphSgl::IDC_REGISTER),
                        int(CSelGraphSgl::IDC_DEVICE_GROUP)})
            EXPECT_TRUE(d.GetDlgItem(nId)->isHidden()) << nId;
        EXPECT_TRUE(IsChecked(d, CSelGraphSgl::IDC_INTERVAL_30));
        // 31 March, month to April: 30 April.
        d.PageDate()->OnMonthChosen(3);
        EXPECT_EQ(d.PageDate()->Date(), (condition::stDATE{2023, 4, 30}));
        // The months list is zero-based: index 3 is April.
        EXPECT_EQ(d.PageDate()->Item<QComboBox>(CPageSelDate::IDC_MONTHS)->currentIndex(), 3);
        Click(d, IDOK);
    });
    ASSERT_EQ(nResult, IDOK);
    stGRAPHCOND out = cond;
    // Digital is preset on the output to show that GetCondition leaves the data kind as it was.
    out.nDataKind = logdata::DataKind::Digital;
    dlg.GetCondition(out);
    EXPECT_EQ(out.nMonth, 4);
    EXPECT_EQ(out.nDay, 30);
    EXPECT_EQ(out.nIntervalKind, logdata::IntervalKind::Min30);
    EXPECT_EQ(out.nDataKind, logdata::DataKind::Digital);  // not a field of this mode
}

TEST_F(SelGraphSglTest, NumbersOnlyModeKeepsThePeriod) {
    condtest::AddLx30(m_data.Path(), 3);
    condtest::AddLx30(m_data.Path(), 4);
    stGRAPHCOND cond = testsupport::Condition(2023, 7, 9, {3});
    cond.nIntervalKind = logdata::IntervalKind::Min15;  // a month graph stores no interval
    cond.nDataKind = logdata::DataKind::Digital;
    cond.nGraphType = logdata::GraphType::Line;
    CSelGraphSgl dlg(nullptr, condition::EditMode::Numbers, logdata::TermType::Month, &cond, Folders());
    // The constructor already drops the interval for a month term, before the dialog runs.
    EXPECT_EQ(dlg.m_nIntervalKind, 0);
    const int nResult = Run(dlg, [](CSelGraphSgl& d) {
        EXPECT_EQ(d.PageDate(), nullptr);
        // In numbers-only mode the period group is reused to frame the number page, with this
        // title.
        EXPECT_EQ(d.Item<QGroupBox>(CSelGraphSgl::IDC_PERIOD_GROUP)->title(), QStringLiteral("Condition of number"));
        EXPECT_TRUE(d.GetDlgItem(CSelGraphSgl::IDC_INTERVAL_GROUP)->isHidden());
        EXPECT_TRUE(d.GetDlgItem(CSelGraphSgl::IDC_REGISTER)->isHidden());
        // A month graph: digital values cannot be chosen here.
        EXPECT_FALSE(IsEnabled(d, CSelGraphSgl::IDC_DIGITAL));
        // The stored digital kind stays checked even though the radio is disabled.
        EXPECT_TRUE(IsChecked(d, CSelGraphSgl::IDC_DIGITAL));
        EXPECT_TRUE(IsChecked(d, CSelGraphSgl::IDC_LINE));
        EXPECT_TRUE(IsChecked(*d.PageNo(), CPageSelNo::NumberBoxId(3)));
        ClickNumber(d, 4);
        Click(d, CSelGraphSgl::IDC_COUNT);
        Click(d, IDOK);
    });
    ASSERT_EQ(nResult, IDOK);
    stGRAPHCOND out = cond;
    dlg.GetCondition(out);
    EXPECT_EQ(out.wSelect[3], 1);
    EXPECT_EQ(out.wSelect[4], 1);
    // The count click replaces the stored digital kind. The graph type keeps its line.
    EXPECT_EQ(out.nDataKind, logdata::DataKind::Count);
    EXPECT_EQ(out.nGraphType, logdata::GraphType::Line);
    EXPECT_EQ(out.nMonth, 7);
    EXPECT_EQ(out.nIntervalKind, logdata::IntervalKind::Min15);  // untouched by this mode
}

TEST_F(SelGraphSglTest, ArrangesItselfAroundThePages) {
    // Numbers 01, 11, 21, 31, 41 and 51 spread over six groups, which gives template 137.
    for (int n : {1, 11, 21, 31, 41, 51}) condtest::AddLx30(m_data.Path(), n);
    CSelGraphSgl dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, nullptr, Folders());
    Run(dlg, [](CSelGraphSgl& d) {
        const QRect rcNumber = d.GetDlgItem(CSelGraphSgl::IDC_NUMBER_GROUP)->geometry();
        const QRect rcPeriod = d.GetDlgItem(CSelGraphSgl::IDC_PERIOD_GROUP)->geometry();
        const QRect rcInterval = d.GetDlgItem(CSelGraphSgl::IDC_INTERVAL_GROUP)->geometry();
        const QRect rcPage = d.PageNo()->geometry();
        const QRect rcDate = d.PageDate()->geometry();
        const QRect rcOK = d.GetDlgItem(IDOK)->geometry();
        const QRect rcCancel = d.GetDlgItem(IDCANCEL)->geometry();
        const QRect rcBox = d.GetDlgItem(CSelGraphSgl::IDC_DEVICE_GROUP)->geometry();
        EXPECT_EQ(d.PageNo()->TemplateId(), 137);
        // The number page sits 5 right and 10 down inside its group. The group ends 5 below the
        // page. The group's right edge adds the device box width plus 10.
        EXPECT_EQ(rcPage.topLeft(), rcNumber.topLeft() + QPoint(5, 10));
        EXPECT_EQ(rcNumber.bottom(), rcPage.bottom() + 5);
        EXPECT_EQ(rcNumber.right(), rcPage.right() + rcBox.width() + 10);
        EXPECT_EQ(rcBox.top(), rcPage.top());
        EXPECT_GT(rcBox.left(), rcPage.right());
        // The device box's labels sit at fixed offsets from the box's top-left corner.
        EXPECT_EQ(d.GetDlgItem(CSelGraphSgl::IDC_LX30_MARK)->pos(), rcBox.topLeft() + QPoint(5, 18));
        EXPECT_EQ(d.GetDlgItem(CSelGraphSgl::IDC_LX50_NAME)->pos(), rcBox.topLeft() + QPoint(34, 36));
        // QRect::bottom() is the last row inside the rectangle, so bottom() + 1 is the edge below.
        // The period group starts 2 rows under it.
        EXPECT_EQ(rcPeriod.top(), rcNumber.bottom() + 1 + 2);
        EXPECT_EQ(rcPeriod.left(), rcNumber.left());
        EXPECT_EQ(rcDate.topLeft(), rcPeriod.topLeft() + QPoint(5, 10));
        EXPECT_EQ(rcPeriod.bottomRight(), rcDate.bottomRight() + QPoint(5, 5));
        // The interval group starts 3 rows under the period group, at the same left edge.
        EXPECT_EQ(rcInterval.topLeft(), QPoint(rcPeriod.left(), rcPeriod.bottom() + 1 + 3));
        // OK lines up with the period group's top, and Cancel lines up with its bottom, in the
        // same column as OK.
        EXPECT_EQ(rcOK.top(), rcPeriod.top());
        EXPECT_EQ(rcCancel.left(), rcOK.left());
        EXPECT_EQ(rcCancel.bottom(), rcPeriod.bottom());
        for (int nId : {CSelGraphSgl::IDC_INDICATION_GROUP, CSelGraphSgl::IDC_GRAPHTYPE_GROUP})
            EXPECT_EQ(d.GetDlgItem(nId)->geometry().right(), rcNumber.right());
        // The client area ends 10 below the interval group, at the number group's right edge plus its margin.
        EXPECT_EQ(d.height(), rcInterval.bottom() + 1 + 10);
        // The right margin mirrors the left margin of the number group.
        EXPECT_EQ(d.width(), rcNumber.right() + 1 + rcNumber.left());
        // Every control lies inside the dialog.
        for (QWidget* p : d.Client()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!p->isHidden()) {
                EXPECT_TRUE(d.rect().contains(p->geometry())) << p->objectName().toStdString();
            }
        }
        Click(d, IDCANCEL);
    });
}

TEST_F(SelGraphSglTest, RegistersAFavoriteAndShowsItChosen) {
    condtest::AddLx30(m_data.Path(), 1);
    condtest::AddLx50(m_data.Path(), 5, {1});
    CSelGraphSgl dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, nullptr, Folders());
    // The first OK on the panel is answered No and the second Yes, in this order.
    m_responder.Expect(kRegister, IDNO).Expect(kRegister, IDYES);
    const int nResult = Run(dlg, [](CSelGraphSgl& d) {
        Click(*d.PageNo(), CPageSelNo::GroupBoxId(0));  // 01, and 05 with every circuit
        Click(d, CSelGraphSgl::IDC_REGISTER);
        CPageFavorite& fav = *d.PageFavorite();
        // Favorite mode shows the panel and hides OK and the date page. It disables the number
        // boxes and the indication radios.
        EXPECT_TRUE(d.m_bFavoriteMode);
        EXPECT_TRUE(fav.isVisible());
        EXPECT_FALSE(d.GetDlgItem(IDOK)->isVisible());
        EXPECT_FALSE(d.PageDate()->isVisible());
        EXPECT_FALSE(IsEnabled(*d.PageNo(), CPageSelNo::NumberBoxId(1)));
        EXPECT_FALSE(IsEnabled(d, CSelGraphSgl::IDC_POWER));
        // The panel starts at slot 1.
        EXPECT_EQ(fav.m_nSlot, 1);
        // The number group now frames the favorites panel under the number page.
        const QRect rcFav = fav.geometry();
        // The panel sits directly under the number page. The number group grows to frame it with a
        // margin of 5, and the dialog ends 10 below that group.
        EXPECT_EQ(rcFav.topLeft(), QPoint(d.PageNo()->x(), d.PageNo()->geometry().bottom() + 1));
        EXPECT_EQ(d.GetDlgItem(CSelGraphSgl::IDC_NUMBER_GROUP)->geometry().bottomRight(),
                  rcFav.bottomRight() + QPoint(5, 5));
        EXPECT_EQ(d.height(), d.GetDlgItem(CSelGraphSgl::IDC_NUMBER_GROUP)->geometry().bottom() + 1 + 10);

        Click(fav, CPageFavorite::RadioId(3));
        auto* pEdit = fav.Item<QLineEdit>(CPageFavorite::EditId(3));
        EXPECT_FALSE(pEdit->isReadOnly());
        // Only the chosen slot's edit is writable. The unregistered slot 4 stays disabled.
        EXPECT_FALSE(IsEnabled(fav, CPageFavorite::EditId(4)));
        // A double quote goes at once, and so does an eleventh character.
        pEdit->clear();
        // The quote is dropped as it is typed, and input stops at ten characters, which leaves
        // "Office,Nor".
        QTest::keyClicks(pEdit, QStringLiteral("Of\"fice,North"));
        EXPECT_EQ(pEdit->text(), QStringLiteral("Office,Nor"));
        Click(fav, IDOK);  // answered No: nothing happens
        EXPECT_TRUE(d.m_bFavoriteMode);
        Click(fav, IDOK);
        EXPECT_FALSE(d.m_bFavoriteMode);
        EXPECT_TRUE(d.GetDlgItem(IDOK)->isVisible());
        EXPECT_TRUE(IsEnabled(*d.PageNo(), CPageSelNo::NumberBoxId(1)));
        // After registering, the number page's favorites list shows the new name as chosen.
        EXPECT_EQ(d.PageNo()->GetDlgItemText(CPageSelNo::IDC_FAVORITES), QStringLiteral("Office,Nor"));
        Click(d, IDOK);
    });
    ASSERT_EQ(nResult, IDOK);
    EXPECT_EQ(dlg.m_strFavorite, "Office,Nor");
    const std::string strData = testsupport::ReadFile(m_start / "favorite_data.csv");
    // A slot line holds the slot number 3, a 1, the quoted name and then 100 select words. Index 1
    // holds 1 for 01, and index 5 holds 65535 for 05 with every circuit. The 94 zeros fill indexes
    // 6 to 99.
    std::string strLine3 = "3,1,\"Office,Nor\",0,1,0,0,0,65535";
    for (int i = 0; i < 94; ++i) strLine3 += ",0";
    EXPECT_NE(strData.find("\r\n" + strLine3 + "\r\n"), std::string::npos);
    // The second file has one line per slot, ten in all, each ending in CR LF.
    EXPECT_EQ(testsupport::ReadFile(m_start / "favorite_locale.csv"),
              "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
}

TEST_F(SelGraphSglTest, AFavoritesFileThatCannotBeWrittenIsReportedAndTheDialogGoesOn) {
    condtest::AddLx30(m_data.Path(), 1);
    // A folder in the place of favorite_data.csv.
    std::filesystem::create_directory(m_start / "favorite_data.csv");
    CSelGraphSgl dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, nullptr, Folders());
    m_responder.Expect(kRegister, IDYES).Expect(kWriteFailed, IDOK);
    const int nResult = Run(dlg, [](CSelGraphSgl& d) {
        ClickNumber(d, 1);
        Click(d, CSelGraphSgl::IDC_REGISTER);
        Click(*d.PageFavorite(), IDOK);  // slot 1 under its default name
        EXPECT_FALSE(d.m_bFavoriteMode);
        // After the failure the panel closes, but slot 1 stays unregistered and the favorites list
        // stays empty.
        EXPECT_FALSE(d.m_Favorite[0].bRegistered);
        EXPECT_EQ(d.PageNo()->Item<QComboBox>(CPageSelNo::IDC_FAVORITES)->count(), 0);
        Click(d, IDOK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(dlg.m_strFavorite, "");
    EXPECT_TRUE(std::filesystem::is_directory(m_start / "favorite_data.csv"));
    // The directory is left as it was, and no locale file is created.
    EXPECT_FALSE(std::filesystem::exists(m_start / "favorite_locale.csv"));
}

TEST_F(SelGraphSglTest, AnUnreadableFavoritesFileGivesDefaultsAndIsNotOverwritten) {
    condtest::AddLx30(m_data.Path(), 1);
    // Something that exists under the name but cannot be read as a file (a pipe: no hang either).
    const std::string strPath = m_start / "favorite_data.csv";
    ASSERT_EQ(mkfifo(strPath.c_str(), 0600), 0);
    CSelGraphSgl dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, nullptr, Folders());
    m_responder.Expect(kReadFailed, IDOK);
    const int nResult = Run(dlg, [](CSelGraphSgl& d) {
        // The read failure leaves slot 1 with its default name and unregistered.
        EXPECT_EQ(d.m_Favorite[0].strName, "Favorite1");
        EXPECT_EQ(d.m_Favorite[0].bRegistered, 0);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(m_responder.Shown().front().nFlags & MB_ICONMASK, unsigned(MB_ICONWARNING));
    // The pipe is still a pipe, so nothing was written over it.
    EXPECT_TRUE(std::filesystem::is_fifo(strPath));
}

TEST_F(SelGraphSglTest, ThePanelChecksTheNameAndKeepsWhatTheFileCanStore) {
    condtest::AddLx30(m_data.Path(), 1);
    // All ten slots registered: the panel starts at slot 1.
    std::string strData;
    // Each line holds the slot number, 1, the quoted name "Fk", 0 and 1, ending in CR LF, for all
    // ten slots.
    for (int k = 1; k <= 10; ++k) strData += std::to_string(k) + ",1,\"F" + std::to_string(k) + "\",0,1\r\n";
    testsupport::WriteFile(m_start / "favorite_data.csv", strData);
    CSelGraphSgl dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, nullptr, Folders());
    m_responder.Expect(QStringLiteral("Choose name for the favorite."), IDOK);
    Run(dlg, [](CSelGraphSgl& d) {
        // All ten registered names appear in the number page's favorites list.
        EXPECT_EQ(d.PageNo()->Item<QComboBox>(CPageSelNo::IDC_FAVORITES)->count(), 10);
        Click(d, CSelGraphSgl::IDC_REGISTER);
        CPageFavorite& fav = *d.PageFavorite();
        EXPECT_EQ(fav.m_nSlot, 1);
        EXPECT_TRUE(IsChecked(fav, CPageFavorite::RadioId(1)));
        // Registered slots show their names, enabled; only the chosen one can be written.
        EXPECT_EQ(fav.GetDlgItemText(CPageFavorite::EditId(7)), QStringLiteral("F7"));
        EXPECT_TRUE(IsEnabled(fav, CPageFavorite::EditId(7)));
        EXPECT_TRUE(fav.Item<QLineEdit>(CPageFavorite::EditId(7))->isReadOnly());
        auto* pEdit = fav.Item<QLineEdit>(CPageFavorite::EditId(1));
        pEdit->clear();
        // Korean and emoji cannot be stored in the code page of an English line.
        for (const char* pszKey : {"A", "\xED\x95\x9C", "B", "\xF0\x9F\x98\x80", "\xC3\xA9"}) {
            // Each event carries only text, with no key code. The edit keeps A, B and é and drops
            // the other two.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(pszKey));
            QApplication::sendEvent(pEdit, &key);
        }
        EXPECT_EQ(pEdit->text(), QStringLiteral("ABé"));
        pEdit->setText(QStringLiteral("   "));
        Click(fav, IDOK);  // blanks only: 1105, the panel stays
        EXPECT_TRUE(d.m_bFavoriteMode);
        // Escape leaves the panel without writing.
        QTest::keyClick(pEdit, Qt::Key_Escape);
        EXPECT_FALSE(d.m_bFavoriteMode);
        Click(d, IDCANCEL);
    });
    // The file is byte-for-byte what the test wrote, so neither the blank name nor Escape saved
    // anything.
    EXPECT_EQ(testsupport::ReadFile(m_start / "favorite_data.csv"), strData);
}

TEST_F(SelGraphSglTest, ADataFolderThatVanishesWhileOpenDoesNotHurt) {
    condtest::AddLx30(m_data.Path(), 3);
    condtest::AddLx50(m_data.Path(), 12, {1, 1});
    CSelGraphSgl dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, nullptr, Folders());
    const std::string strData = m_data.Path();
    const int nResult = Run(dlg, [&](CSelGraphSgl& d) {
        ClickNumber(d, 3);
        // The data folder is removed while the dialog is open. Number 03 is already ticked.
        std::filesystem::remove_all(strData);
        // The circuit choice of a number whose folder is gone shows no expansion units.
        m_script.Expect(CSelLX50AUnit::IDD, [](CDialogBase& u) {
            EXPECT_FALSE(IsEnabled(u, CSelLX50AUnit::CircuitBoxId(1, 1)));
            Click(u, 1270);
            Click(u, CSelLX50AUnit::IDC_SET_ONE);
        });
        ClickNumber(d, 12);
        Click(d, CSelGraphSgl::IDC_COUNT);
        Click(d, CSelGraphSgl::IDC_LINE);
        Click(d, IDOK);
    });
    ASSERT_EQ(nResult, IDOK);
    // 03 keeps its 1. 12 gets select word 0x0001, the one circuit set in the unit dialog.
    EXPECT_EQ(dlg.m_wSelect[3], 1);
    EXPECT_EQ(dlg.m_wSelect[12], 0x0001);
    // Count values drawn as lines give graph type 1.
    EXPECT_EQ(dlg.m_nGraphType, 1);
}

TEST_F(SelGraphSglTest, EditConditionChangesOnlyWhatItsModeShows) {
    condtest::AddLx30(m_data.Path(), 3);
    condtest::AddLx30(m_data.Path(), 4);
    condition::ConditionEdit view;
    stGRAPHCOND& cond = view.cond[0];
    cond = testsupport::Condition(2023, 7, 9, {3});
    cond.nDataKind = logdata::DataKind::Count;
    cond.strFavorite = "Old";
    logdata::DevModelTable& models = view.devModels;

    // Opens the dialog in a mode, clicks one control of its date or number page, then OK or Cancel.
    enum class Page { Date, Numbers };
    // Queues a handler for the single dialog, then calls EditCondition. The return value is the
    // button that closed the dialog, and on OK the call writes into view.
    auto edit = [&](condition::EditMode eMode, Page ePage, int nControl, int nButton) {
        m_script.Expect(CSelGraphSgl::IDD, [=](CDialogBase& d) {
            auto& dlg = static_cast<CSelGraphSgl&>(d);
            if (ePage == Page::Date)
                Click(*dlg.PageDate(), nControl);
            else
                Click(*dlg.PageNo(), nControl);
            Click(d, nButton);
        });
        return CSelGraphSgl::EditCondition(nullptr, eMode, Folders(), false, view);
    };

    // Period only: the year page, and the interval goes with a year.
    cond.nIntervalKind = logdata::IntervalKind::Min15;
    // Year is term code 2. The interval becomes Min60, and the year, numbers and device model of
    // 03 are filled in.
    EXPECT_EQ(edit(condition::EditMode::Period, Page::Date, CPageSelDate::IDC_YEAR, IDOK), IDOK);
    EXPECT_EQ(logdata::Code(view.term), 2);
    EXPECT_EQ(cond.nIntervalKind, logdata::IntervalKind::Min60);
    EXPECT_EQ(cond.nYear, 2023);
    EXPECT_EQ(cond.wSelect[3], 1);
    EXPECT_EQ(models[3], 1);

    // Numbers only, cancelled: nothing changes.
    models.fill(0);
    EXPECT_EQ(edit(condition::EditMode::Numbers, Page::Numbers, CPageSelNo::NumberBoxId(4), IDCANCEL), IDCANCEL);
    EXPECT_EQ(cond.wSelect[4], 0);
    EXPECT_EQ(models[3], 0);

    // Numbers only: the numbers and the indication, not the period kind.
    EXPECT_EQ(edit(condition::EditMode::Numbers, Page::Numbers, CPageSelNo::NumberBoxId(4), IDOK), IDOK);
    EXPECT_EQ(cond.wSelect[4], 1);
    // OK in numbers-only mode clears the stored favorite name. The period kind stays the year
    // chosen before.
    EXPECT_EQ(cond.strFavorite, "");
    EXPECT_EQ(logdata::Code(view.term), 2);
    EXPECT_EQ(models[4], 1);
}

TEST_F(SelGraphSglTest, ALoggerFolderWithoutLogFilesIsNotOffered) {
    condtest::AddLx30(m_data.Path(), 3);
    // Folder 05 is empty, and folder 27 holds only a text file. Neither counts as a number with
    // data.
    std::filesystem::create_directories(testsupport::Logger(m_data.Path(), 5));
    testsupport::WriteFile(testsupport::Logger(m_data.Path(), 27) + "/notes.txt", "not a log\n");
    CSelGraphSgl dlg(nullptr, condition::EditMode::All, logdata::TermType::Day, nullptr, Folders());
    Run(dlg, [](CSelGraphSgl& d) {
        // Only 03 is offered. Number 05 gets no model, and its box is disabled.
        EXPECT_EQ(d.m_arrDataNo, std::vector<int>{3});
        EXPECT_EQ(d.m_byDevModel[5], 0);
        EXPECT_FALSE(IsEnabled(*d.PageNo(), CPageSelNo::NumberBoxId(5)));
        EXPECT_TRUE(d.PageNo()->GetDlgItem(CPageSelNo::GroupBoxId(1))->isHidden());
        Click(d, IDCANCEL);
    });
}

}  // namespace
