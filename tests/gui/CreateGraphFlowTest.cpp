// "Create a graph" from the main menu, offscreen: the condition dialog opens on the data folder of
// the settings, hands its condition on, and the next graph starts from today again. Questions and
// dialogs are answered by scripts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "StartedAppTest.h"
#include "app/LumetraApp.h"
#include "app/LumetraDlg.h"
#include "condition/qt/CalendarDlg.h"
#include "condition/qt/PageSelDate.h"
#include "condition/qt/PageSelNo.h"
#include "condition/qt/SelGraphSgl.h"
#include "graph/qt/GraphDlg.h"
#include "graph/qt/HeaderPanel.h"
#include "support/Conditions.h"
#include "support/Files.h"
#include "support/qt/ConditionPages.h"
#include "support/qt/DialogControls.h"

using namespace graph;

namespace {

// Exact text of the exit question; every test here expects it once and answers IDYES after the
// menu script presses Escape, so RunMenuLoop can return.
const QString kFinishing = QStringLiteral("Finishing.OK?");

using guitest::SaveShot;
using testsupport::Click;
using testsupport::IsChecked;

// A started application whose data folder holds an LX30-A (01) and an LX50-A (12) with logs.
class CreateGraphFlowTest : public guitest::CStartedAppTest {
protected:
    // Runs before each test body, so the logs are on disk when the menu opens the condition
    // dialog; the folder suffixes 0001 and 0012 are the numbers the first test expects in
    // m_arrDataNo, and the first test expects model 1 for 01 and model 2 for 12.
    CreateGraphFlowTest() {
        const std::string strLog = m_pApp->m_settings.dataPath;
        // Each log is a header line followed by rows of date, time and values; the two files
        // differ in name pattern and in value columns.
        testsupport::WriteFile(strLog + "/MTR0001/syunji(240502_000000_TRG).csv",
                               "head\n2024/05/02,01:00:00,100.00\n2024/05/02,02:00:00,101.50\n");
        testsupport::WriteFile(strLog + "/MTR0012/syunji_u0(240502_001500_TRG).csv",
                               "head\n2024/05/02,00:15:00,10.00,20.00\n2024/05/02,00:30:00,10.25,20.50\n");
    }
};

// Each click on IDC_GRAPH runs the whole condition dialog, and after OK the graph window, before
// it returns, so the four scripts are used in this order: menu, condition dialog, graph, condition
// dialog again.
TEST_F(CreateGraphFlowTest, TheConditionDialogOpensOnTheDataAndEveryGraphStartsFresh) {
    // Filled inside the scripts and checked only after RunMenuLoop, where a failed expectation no
    // longer runs inside a dialog.
    condition::stDATE dateSecond{};
    std::vector<int> arrNumbers;
    m_responder.Expect(kFinishing, IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& menu) {
        Click(menu, CLumetraDlg::IDC_GRAPH);
        // The menu is shown again once the graph window has been closed with OK.
        EXPECT_TRUE(menu.isVisible());
        // A second graph from the same menu; it must not inherit the first one's date or numbers.
        Click(menu, CLumetraDlg::IDC_GRAPH);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    m_script.Expect(CSelGraphSgl::IDD, [&](CDialogBase& d) {
        auto& dlg = static_cast<CSelGraphSgl&>(d);
        // Copied while the dialog is alive; the final check expects {1, 12}, one entry per log
        // folder, in ascending order.
        arrNumbers = dlg.m_arrDataNo;
        // m_byDevModel is indexed by the log number, not by its position in m_arrDataNo.
        EXPECT_EQ(dlg.m_byDevModel[1], 1);
        EXPECT_EQ(dlg.m_byDevModel[12], 2);
        // 2 May: the day before today.
        testsupport::PickDay(*dlg.PageDate(), 2);
        testsupport::ClickNumbers(*dlg.PageNo(), {1});
        Click(dlg, IDOK);
    });
    // OK in the graph window returns to the menu, which then continues with its second click.
    m_script.Expect(CGraphDlg::IDD, [&](CDialogBase& graph) { Click(graph, IDOK); });
    m_script.Expect(CSelGraphSgl::IDD, [&](CDialogBase& d) {
        auto& dlg = static_cast<CSelGraphSgl&>(d);
        // Read before Cancel: 2024-05-03, today again, not the 2 May picked for the first graph.
        dateSecond = dlg.PageDate()->Date();
        // No numbers are ticked, so the earlier choice of 01 was not kept.
        EXPECT_EQ(dlg.PageNo()->SelectedCount(), 0);
        Click(dlg, IDCANCEL);
    });
    m_pApp->RunMenuLoop();
    // Zero means each scripted dialog appeared, in the expected order.
    EXPECT_EQ(m_script.Pending(), 0);
    EXPECT_EQ(m_responder.Pending(), 0);
    EXPECT_EQ(arrNumbers, (std::vector<int>{1, 12}));
    EXPECT_EQ(dateSecond, (condition::stDATE{2024, 5, 3}));
}

// With no data folder, IDC_GRAPH shows a message instead of the condition dialog, and the menu
// stays open.
TEST_F(CreateGraphFlowTest, WithoutDataTheMenuSaysSoAndStays) {
    std::filesystem::remove_all(m_pApp->m_settings.dataPath);
    // The responder answers in sequence: the no-data message first, then the exit question.
    m_responder.Expect(QStringLiteral("No data. \nPlease import the files."), IDOK).Expect(kFinishing, IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& menu) {
        Click(menu, CLumetraDlg::IDC_GRAPH);
        EXPECT_TRUE(menu.isVisible());
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(m_responder.Pending(), 0);
    // Seen lists only the menu's IDD, so neither the condition dialog nor the graph window opened.
    EXPECT_EQ(m_script.Seen(), (std::vector<int>{CLumetraDlg::IDD}));
}

// The program's sample data instead.
class CreateGraphSampleTest : public CreateGraphFlowTest {
protected:
    // Runs after the CreateGraphFlowTest constructor, so its two logs are written first.
    CreateGraphSampleTest() { WriteSampleData(); }
};

TEST_F(CreateGraphSampleTest, FromTheMenuToTheGraphAndBack) {
    double dFirst = 0, dNumbers = 0, dPeriod = 0;
    // Starts at -1 so that the final check for 1 fails if the graph script never ran.
    int nTermAfter = -1;
    bool bMenuHidden = false, bMenuBack = false;
    logdata::stGRAPHCOND condShown;
    m_responder.Expect(kFinishing, IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& menu) {
        Click(menu, CLumetraDlg::IDC_GRAPH);
        // Read after the whole condition-to-graph flow has returned to the menu.
        bMenuBack = menu.isVisible();
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    // Numbers 01, 11 and 12 for 2 May.
    m_script.Expect(CSelGraphSgl::IDD, [&](CDialogBase& d) {
        auto& dlg = static_cast<CSelGraphSgl&>(d);
        testsupport::PickDay(*dlg.PageDate(), 2);
        testsupport::ClickNumbers(*dlg.PageNo(), {1, 11, 12});
        EXPECT_EQ(dlg.PageNo()->Values()[11], 0x0003);
        EXPECT_EQ(dlg.PageNo()->Values()[12], 0x0001);
        SaveShot(dlg, "condition-dialog.png");
        Click(dlg, IDOK);
    });
    // The LX50-A numbers: both main circuits of 11, circuit 1 of 12's main unit.
    m_script.Expect(186, [](CDialogBase& unit) {
        Click(unit, 1270);
        Click(unit, 1271);
        Click(unit, 1260);
    });
    m_script.Expect(186, [](CDialogBase& unit) {
        Click(unit, 1270);
        Click(unit, 1260);
    });
    m_script.Expect(CGraphDlg::IDD, [&](CDialogBase& d) {
        auto& graph = static_cast<CGraphDlg&>(d);
        // Checks m_pMenuDlg first so a missing menu records false instead of crashing.
        bMenuHidden = m_pApp->m_pMenuDlg && !m_pApp->m_pMenuDlg->isVisible();
        dFirst = graph.Display().Total(0);
        SaveShot(graph, "created-graph.png");
        CHeaderPanel* pPanel = graph.Panel(testsupport::Pattern(0));
        ASSERT_NE(pPanel, nullptr);
        Click(*pPanel, 1134);  // Change numbers
        // Read after the click returns, by which time the numbers-only dialog scripted below has
        // taken out 11 and 12.
        dNumbers = graph.Display().Total(0);
        Click(*pPanel, 1135);  // Change period
        dPeriod = graph.Display().Total(0);
        // Taken after the period change; the final check expects 1.
        nTermAfter = logdata::Code(graph.Term());
        Click(graph, IDOK);  // Back to menu
    });
    // Change numbers: the dialog in numbers-only mode, 11 and 12 taken out.
    m_script.Expect(CSelGraphSgl::IDD, [](CDialogBase& dlg) {
        auto& sel = static_cast<CSelGraphSgl&>(dlg);
        EXPECT_EQ(sel.m_eEditMode, condition::EditMode::Numbers);
        EXPECT_TRUE(IsChecked(*sel.PageNo(), CPageSelNo::NumberBoxId(11)));
        // Box 11 is ticked (checked just above), so this click unticks it; the next click does the
        // same for 12.
        Click(*sel.PageNo(), CPageSelNo::NumberBoxId(11));
        Click(*sel.PageNo(), CPageSelNo::NumberBoxId(12));
        Click(sel, IDOK);
    });
    // Change period: the month.
    m_script.Expect(CSelGraphSgl::IDD, [](CDialogBase& dlg) {
        auto& sel = static_cast<CSelGraphSgl&>(dlg);
        EXPECT_EQ(sel.m_eEditMode, condition::EditMode::Period);
        Click(*sel.PageDate(), CPageSelDate::IDC_MONTH);
        Click(sel, IDOK);
    });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(m_script.Pending(), 0);
    EXPECT_EQ(m_responder.Pending(), 0);
    EXPECT_TRUE(bMenuHidden);
    EXPECT_TRUE(bMenuBack);
    // The graph shows the data of what was chosen: fewer numbers give less, a month more.
    EXPECT_GT(dFirst, 0.0);
    EXPECT_GT(dNumbers, 0.0);
    // Only 01 is left after the change, so the total must fall below the first total and stay
    // above zero.
    EXPECT_LT(dNumbers, dFirst);
    // A month of data adds to the same numbers, so the total must rise.
    EXPECT_GT(dPeriod, dNumbers);
    EXPECT_EQ(nTermAfter, 1);
}

}  // namespace
