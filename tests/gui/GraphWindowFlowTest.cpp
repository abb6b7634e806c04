// The main menu opens the graph window for a condition and takes its place back afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "StartedAppTest.h"
#include "app/LumetraApp.h"
#include "app/LumetraDlg.h"
#include "graph/qt/GraphDlg.h"
#include "support/Conditions.h"
#include "support/qt/QtEnvironment.h"

using namespace graph;

namespace {

[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);

class GraphWindowFlowTest : public guitest::CStartedAppTest {};

}  // namespace

TEST_F(GraphWindowFlowTest, MenuOpensTheGraphWindowForACondition) {
    logdata::stGRAPHCOND cond = testsupport::Condition(2024, 5, 2, {1});
    bool bGraphSeen = false;
    bool bMenuHidden = false;
    bool bMenuBack = false;
    QRect rcMenu;
    QRect rcGraph;
    m_responder.Expect(QStringLiteral("Finishing.OK?"), IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& dlg) {
        dlg.move(30, 20);
        rcMenu = dlg.geometry();
        // the condition dialog's OK, in effect
        static_cast<CLumetraDlg&>(dlg).OpenGraph(testsupport::GraphConditions(logdata::TermType::Day, cond));
        bMenuBack = dlg.isVisible();
        dlg.SendCommand(IDCANCEL);
    });
    m_script.Expect(CGraphDlg::IDD, [&](CDialogBase& dlg) {
        bGraphSeen = true;
        bMenuHidden = m_pApp->m_pMenuDlg != nullptr && !m_pApp->m_pMenuDlg->isVisible();
        // the graph window opened where the menu was
        EXPECT_EQ(dlg.geometry().topLeft(), rcMenu.topLeft());
        dlg.move(50, 40);
        rcGraph = dlg.geometry();
        dlg.SendCommand(IDOK);  // Back to menu
    });
    m_pApp->RunMenuLoop();
    EXPECT_TRUE(bGraphSeen);
    EXPECT_TRUE(bMenuHidden);
    EXPECT_TRUE(bMenuBack);
    EXPECT_EQ(m_pApp->m_run.windowRect.topLeft(), rcGraph.topLeft());
    EXPECT_EQ(m_responder.Pending(), 0);
}
