// The whole program started offscreen with an empty settings folder: it shows the main menu,
// saves a picture of it and leaves the settings a first start writes.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "support/Files.h"
#include "support/ProgramFolders.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

struct stSMOKECASE {
    const char* pszName;
    const char* pszShot;  // below the test's folder
    int nExitCode;
    const char* pszLinkTo;  // the picture's name is a link to this
    const char* pszError;   // what standard error says
};

class ProgramSmokeTest : public ::testing::TestWithParam<stSMOKECASE> {};

TEST_P(ProgramSmokeTest, FirstStartShowsTheMenuAndWritesTheDefaults) {
    const stSMOKECASE& c = GetParam();
    testsupport::CTempDir tmp;
    std::filesystem::create_directories(tmp / "registry");
    std::filesystem::create_directories(tmp / "start");
    const std::string strShot = tmp / c.pszShot;
    if (*c.pszLinkTo) std::filesystem::create_symlink(c.pszLinkTo, strShot);

    testsupport::stRUNOPTIONS options;
    options.setEnv = {{"LUMETRA_REGISTRY_DIR", tmp / "registry"},
                      {"QT_QPA_PLATFORM", "offscreen"},
                      {"HOME", tmp.Path()},
                      {"XDG_CONFIG_HOME", tmp / "config"}};
    options.strCwd = tmp / "start";
    const testsupport::stRUNRESULT run =
        testsupport::RunCommand({testsupport::ProgramPath("lumetra"), "--nosplash", "--screenshot", strShot}, options);
    EXPECT_FALSE(run.bTimedOut);
    EXPECT_EQ(run.nStatus, c.nExitCode) << run.strErr;
    EXPECT_NE(run.strErr.find(c.pszError), std::string::npos) << run.strErr;

    EXPECT_TRUE(testsupport::HasFirstStartSettings(tmp / "registry/system.reg", tmp / "registry/user.reg"));

    // The menu was on the screen: its picture has the window's size. A picture that cannot be
    // written leaves no file and fails the run.
    if (*c.pszLinkTo) return;  // the device is no picture to read back
    QImage image(QString::fromStdString(strShot));
    EXPECT_EQ(image.isNull(), c.nExitCode != 0);
    if (!image.isNull()) {
        EXPECT_EQ(image.size(), QSize(1024, 768));
    }
    EXPECT_FALSE(std::filesystem::exists(tmp / (std::string(c.pszShot) + ".tmp")));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramSmokeTest,
                         ::testing::Values(stSMOKECASE{"Screenshot", "menu.png", 0, "", ""},
                                           stSMOKECASE{"ScreenshotFolderMissing", "missing/menu.png", 1, "",
                                                       "menu.png: No such file or directory"},
                                           stSMOKECASE{"ScreenshotOntoAFullDevice", "full.png", 1, "/dev/full",
                                                       "full.png: No space left on device"}),
                         [](const auto& info) { return std::string(info.param.pszName); });

}  // namespace
