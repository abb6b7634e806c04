// The program's command line: the options it reads, and --help, which answers without a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LumetraApp.h"
#include "support/RunCommand.h"

namespace {

struct stCMDCASE {
    const char* pszName;
    std::vector<const char*> args;  // without the program name
    bool bShowSplash;
    const char* pszScreenshot;
    bool bShowHelp;
};

class CommandLineTest : public ::testing::TestWithParam<stCMDCASE> {};

TEST_P(CommandLineTest, ReadsTheOptions) {
    const stCMDCASE& c = GetParam();
    std::vector<const char*> argv{"lumetra"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    stCOMMANDLINE cmdInfo;
    CLumetraApp::ReadCommandLine(static_cast<int>(argv.size()), argv.data(), cmdInfo);
    EXPECT_EQ(cmdInfo.bShowSplash, c.bShowSplash);
    EXPECT_EQ(cmdInfo.strScreenshot, c.pszScreenshot);
    EXPECT_EQ(cmdInfo.bShowHelp, c.bShowHelp);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        stCMDCASE{"Nothing", {}, true, "", false},
        stCMDCASE{"NoSplashAndScreenshot", {"--nosplash", "--screenshot", "/tmp/m.png"}, false, "/tmp/m.png", false},
        stCMDCASE{"SlashAndLetterCase", {"/NoSplash", "-SCREENSHOT", "m.png"}, false, "m.png", false},
        stCMDCASE{"Help", {"--help"}, true, "", true}, stCMDCASE{"ShortHelp", {"-h"}, true, "", true},
        stCMDCASE{"WindowsHelp", {"/?"}, true, "", true},
        // A screenshot's file name is never read as an option, even one that looks like one.
        stCMDCASE{"ScreenshotNamedHelp", {"--screenshot", "--help"}, true, "--help", false},
        // Words that are no option, and a screenshot without its file, change nothing.
        stCMDCASE{"Ignored", {"help", "--helpme", "--screenshot"}, true, "", false}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(CommandLineHelpTest, HelpPrintsTheOptionsWithoutADisplay) {
    // No platform plugin and no X display: the program must not start Qt for --help.
    testsupport::stRUNOPTIONS options;
    options.unsetEnv = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    options.setEnv = {{"LUMETRA_REGISTRY_DIR", "/nonexistent/lumetra-help-test"}};
    const testsupport::stRUNRESULT run =
        testsupport::RunCommand({testsupport::ProgramPath("lumetra"), "--help"}, options);
    EXPECT_EQ(run.nStatus, 0) << run.strErr;
    const std::string& strOut = run.strOut;
    EXPECT_EQ(strOut.rfind("Usage: lumetra [OPTION]...\n", 0), 0u) << strOut;
    for (const char* pszLine : {"\n      --nosplash ", "\n      --screenshot FILE ", "\n  -h, --help "})
        EXPECT_NE(strOut.find(pszLine), std::string::npos) << pszLine << "\n" << strOut;
}

}  // namespace
