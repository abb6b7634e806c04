// "Create a graph" from the main menu, offscreen: the condition dialog opens on the data folder of
// the settings, hands its condition on, and the next graph starts from today again. Questions and
// dialogs are answered by scripts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "../app/AppTestSupport.h"
#include "app/LumetraApp.h"
#include "app/LumetraDlg.h"
#include "condition/qt/CalendarDlg.h"
#include "condition/qt/PageSelDate.h"
#include "condition/qt/PageSelNo.h"
#include "condition/qt/SelGraphSgl.h"
#include "platform/Clock.h"
#include "platform/RegistryStore.h"
#include "platform/ResourceModule.h"
#include "ui/ModalScript.h"
#include "ui/ScriptedResponder.h"
#include "ui/UiContext.h"

namespace {

using apptest::CTempDir;

const QString kFinishing = QStringLiteral("Finishing.OK?");

void Click(const CDialogBase& dlg, int nId) {
    auto* pButton = dlg.Item<QAbstractButton>(nId);
    ASSERT_NE(pButton, nullptr) << nId;
    pButton->click();
}

// A started application whose data folder holds an LX30-A (01) and an LX50-A (12) with logs.
class CreateGraphFlowTest : public ::testing::Test {
protected:
    CreateGraphFlowTest() : m_store(m_tmp / "reg/user.reg", m_tmp / "reg/system.reg"), m_cwd(m_tmp.Path() / "start") {
        platform::LocalTime now;
        now.nYear = 2024;
        now.nMonth = 5;
        now.nDay = 3;
        now.nHour = 12;
        now.nDayOfWeek = 5;
        platform::CClock::SetFixed(now);
        m_responder.SetFailureHandler([](const std::string& s) { ADD_FAILURE() << s; });
        m_script.SetFailureHandler([](const std::string& s) { ADD_FAILURE() << s; });
        m_pApp = std::make_unique<CLumetraApp>(&m_store);
        m_pApp->m_cmdInfo.bShowSplash = false;
        m_pApp->StartUp();
        const std::string strLog = m_pApp->m_strDataPath;
        apptest::WriteFile(strLog + "/MTR0001/syunji(240502_000000_TRG).csv",
                           "head\n2024/05/02,01:00:00,100.00\n2024/05/02,02:00:00,101.50\n");
        apptest::WriteFile(strLog + "/MTR0012/syunji_u0(240502_001500_TRG).csv",
                           "head\n2024/05/02,00:15:00,10.00,20.00\n2024/05/02,00:30:00,10.25,20.50\n");
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [] {
            ADD_FAILURE() << "a dialog was left open";
            for (QWidget* pWnd : QApplication::topLevelWidgets())
                if (auto* pDlg = qobject_cast<CDialogBase*>(pWnd); pDlg && pDlg->isVisible()) pDlg->EndDialog(IDCANCEL);
        });
        m_watchdog.start(60000);
    }
    ~CreateGraphFlowTest() override {
        m_pApp.reset();
        platform::SetCurrentResources(nullptr);
        CUiContext::Reset();
        platform::CClock::SetFixed(std::nullopt);
    }

    CTempDir m_tmp;
    platform::CRegistryStore m_store;
    apptest::CScopedCwd m_cwd;
    CScriptedResponder m_responder;
    CModalScript m_script;
    std::unique_ptr<CLumetraApp> m_pApp;
    QTimer m_watchdog;
};

TEST_F(CreateGraphFlowTest, TheConditionDialogOpensOnTheDataAndEveryGraphStartsFresh) {
    condition::stDATE dateSecond{};
    std::vector<int> arrNumbers;
    m_responder.Expect(kFinishing, IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& menu) {
        Click(menu, CLumetraDlg::IDC_GRAPH);
        EXPECT_TRUE(menu.isVisible());
        Click(menu, CLumetraDlg::IDC_GRAPH);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    m_script.Expect(CSelGraphSgl::IDD, [&](CDialogBase& d) {
        auto& dlg = static_cast<CSelGraphSgl&>(d);
        arrNumbers = dlg.m_arrDataNo;
        EXPECT_EQ(dlg.m_byDevModel[1], 1);
        EXPECT_EQ(dlg.m_byDevModel[12], 2);
        // 2 May: the day before today.
        CCalendarDlg& cal = *dlg.PageDate()->Calendar();
        cal.OnCellClicked(condition::CellOfDay(cal.m_nCellDay, 2));
        Click(*dlg.PageNo(), CPageSelNo::NumberBoxId(1));
        Click(dlg, IDOK);
    });
    m_script.Expect(CSelGraphSgl::IDD, [&](CDialogBase& d) {
        auto& dlg = static_cast<CSelGraphSgl&>(d);
        dateSecond = dlg.PageDate()->Date();
        EXPECT_EQ(dlg.PageNo()->SelectedCount(), 0);
        Click(dlg, IDCANCEL);
    });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(m_script.Pending(), 0);
    EXPECT_EQ(m_responder.Pending(), 0);
    EXPECT_EQ(arrNumbers, (std::vector<int>{1, 12}));
    EXPECT_EQ(dateSecond, (condition::stDATE{2024, 5, 3}));
}

TEST_F(CreateGraphFlowTest, WithoutDataTheMenuSaysSoAndStays) {
    std::filesystem::remove_all(m_pApp->m_strDataPath);
    m_responder.Expect(QStringLiteral("No data. \nPlease import the files."), IDOK).Expect(kFinishing, IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& menu) {
        Click(menu, CLumetraDlg::IDC_GRAPH);
        EXPECT_TRUE(menu.isVisible());
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(m_responder.Pending(), 0);
    EXPECT_EQ(m_script.Seen(), (std::vector<int>{CLumetraDlg::IDD}));
}

}  // namespace
