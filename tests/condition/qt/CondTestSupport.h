#pragma once
// What the dialog tests of the condition folder share: scripts for message boxes and modal dialogs
// that report their faults to the test, and a watchdog that ends a dialog a script left open.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include "ui/DialogBase.h"
#include "ui/ModalScript.h"
#include "ui/ScriptedResponder.h"

namespace condtest {

class CDialogTest : public ::testing::Test {
protected:
    CDialogTest() {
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
    ~CDialogTest() override {
        EXPECT_EQ(m_responder.Pending(), 0) << "messages expected but not shown";
        EXPECT_EQ(m_script.Pending(), 0) << "dialogs expected but not run";
    }

    CScriptedResponder m_responder;
    CModalScript m_script;
    QTimer m_watchdog;
};

// Clicks a control of a dialog as the user does (nothing happens when it is disabled).
inline void Click(const CDialogBase& dlg, int nId) {
    auto* pButton = dlg.Item<QAbstractButton>(nId);
    ASSERT_NE(pButton, nullptr) << "no button " << nId;
    pButton->click();
}

inline bool IsChecked(const CDialogBase& dlg, int nId) {
    auto* pButton = dlg.Item<QAbstractButton>(nId);
    return pButton && pButton->isChecked();
}

inline bool IsEnabled(const CDialogBase& dlg, int nId) {
    QWidget* p = dlg.GetDlgItem(nId);
    return p && p->isEnabled();
}

}  // namespace condtest
