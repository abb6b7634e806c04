/*
 * Hands out the process's QApplication: an existing one is reused, otherwise one is made once on
 * the offscreen platform, and responder failures then become GoogleTest failures.
 */
#include "support/qt/TestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/qt/ScriptedResponder.h"

namespace testsupport {

QApplication& TestApp() {
    if (auto* pApp = qobject_cast<QApplication*>(QCoreApplication::instance())) return *pApp;
    static QApplication* pApp = [] {
        // A zero last argument keeps any platform already set in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char arg0[] = "lumetra-test";
        static char* argv[] = {arg0, nullptr};
        auto* p = new QApplication(argc, argv);
        CScriptedResponder::SetDefaultFailureHandler([](const std::string& s) { ADD_FAILURE() << s; });
        return p;
    }();
    return *pApp;
}

}  // namespace testsupport
