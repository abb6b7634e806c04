#include <QApplication>
#include <cstdio>

#include "app/LumetraApp.h"

int main(int argc, char* argv[]) {
    // --help needs no display: answer it before Qt looks for one.
    stCOMMANDLINE cmdInfo;
    CLumetraApp::ReadCommandLine(argc, argv, cmdInfo);
    if (cmdInfo.bShowHelp) {
        std::fputs(CLumetraApp::CommandLineHelp(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    QApplication application(argc, argv);
    CLumetraApp app;
    app.ParseCommandLine(argc, argv);
    app.InitInstance();
    return app.m_nExitCode;
}
