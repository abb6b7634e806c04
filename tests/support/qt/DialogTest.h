#pragma once
#include <gtest/gtest.h>

#include <QTimer>

#include "support/qt/ModalScript.h"
#include "support/qt/ScriptedResponder.h"

namespace testsupport {

// A test that runs the program's dialogs: message boxes and modal dialogs are answered by scripts
// whose faults become test failures, expectations left unasked fail the test, and a watchdog ends
// a dialog a script left open (after a minute), so that a run never waits for a person.
class CDialogTest : public ::testing::Test {
protected:
    CDialogTest();
    ~CDialogTest() override;

    CScriptedResponder m_responder;
    CModalScript m_script;
    QTimer m_watchdog;
};

}  // namespace testsupport
