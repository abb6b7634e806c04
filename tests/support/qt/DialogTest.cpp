/*
 * Prepares each dialog test: the application object comes first, and both scripts turn their
 * faults into ADD_FAILURE. A one-shot timer of one minute fails the test and cancels every visible
 * top-level CDialogBase. The destructor checks that neither script has expectations left.
 */
#include "support/qt/DialogTest.h"

#include <QApplication>

#include "support/qt/TestApp.h"
#include "ui/DialogBase.h"

namespace testsupport {

CDialogTest::CDialogTest() {
    TestApp();
    m_responder.SetFailureHandler([](const std::string& s) { ADD_FAILURE() << s; });
    m_script.SetFailureHandler([](const std::string& s) { ADD_FAILURE() << s; });
    m_watchdog.setSingleShot(true);
    QObject::connect(&m_watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "a dialog was left open";
        for (QWidget* pWnd : QApplication::topLevelWidgets())
            if (auto* pDlg = qobject_cast<CDialogBase*>(pWnd); pDlg && pDlg->isVisible()) pDlg->EndDialog(IDCANCEL);
    });
    m_watchdog.start(60000);
}

CDialogTest::~CDialogTest() {
    EXPECT_EQ(m_responder.Pending(), 0) << "messages expected but not shown";
    EXPECT_EQ(m_script.Pending(), 0) << "dialogs expected but not run";
}

}  // namespace testsupport
