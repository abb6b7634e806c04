// The main menu opens the graph window for a condition and takes its place back afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "../app/AppTestSupport.h"
#include "app/LumetraApp.h"
#include "app/LumetraDlg.h"
#include "graph/qt/GraphDlg.h"
#include "platform/Clock.h"
#include "platform/RegistryStore.h"
#include "platform/ResourceModule.h"
#include "ui/ModalScript.h"
#include "ui/ScriptedResponder.h"
#include "ui/UiContext.h"

using namespace graph;

namespace {

using apptest::CTempDir;

[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new apptest::CQtEnvironment);

class GraphWindowFlowTest : public ::testing::Test {
protected:
    GraphWindowFlowTest() : m_store(m_tmp / "reg/user.reg", m_tmp / "reg/system.reg"), m_cwd(m_tmp.Path() / "start") {
        m_responder.SetFailureHandler([](const std::string& s) { ADD_FAILURE() << s; });
        m_script.SetFailureHandler([](const std::string& s) { ADD_FAILURE() << s; });
        platform::CClock::SetFixed(platform::LocalTime{2024, 5, 3, 12, 0, 0, 5});
        m_pApp = std::make_unique<CLumetraApp>(&m_store);
        m_pApp->m_cmdInfo.bShowSplash = false;
        m_pApp->StartUp();
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [] {
            ADD_FAILURE() << "a dialog was left open";
            for (QWidget* pWnd : QApplication::topLevelWidgets())
                if (auto* pDlg = qobject_cast<CDialogBase*>(pWnd); pDlg && pDlg->isVisible()) pDlg->EndDialog(IDCANCEL);
        });
        m_watchdog.start(60000);
    }
    ~GraphWindowFlowTest() override {
        m_pApp.reset();
        platform::SetCurrentResources(nullptr);
        platform::CClock::SetFixed(std::nullopt);
        CUiContext::Reset();
    }

    CTempDir m_tmp;
    platform::CRegistryStore m_store;
    apptest::CScopedCwd m_cwd;
    CScriptedResponder m_responder;
    CModalScript m_script;
    std::unique_ptr<CLumetraApp> m_pApp;
    QTimer m_watchdog;
};

}  // namespace

TEST_F(GraphWindowFlowTest, MenuOpensTheGraphWindowForACondition) {
    logdata::stGRAPHCOND cond;
    cond.nYear = 2024;
    cond.nMonth = 5;
    cond.nDay = 2;
    cond.wSelect[1] = 1;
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
        static_cast<CLumetraDlg&>(dlg).OpenGraph(logdata::TermType::Day, 0, &cond, nullptr);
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
    EXPECT_EQ(m_pApp->m_rcWindow.topLeft(), rcGraph.topLeft());
    EXPECT_EQ(m_responder.Pending(), 0);
}
