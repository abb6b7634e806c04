// Where the program finds its own files: next to the program in a build tree, in ../share/lumetra
// of an installed program, and only in LUMETRA_RESOURCE_DIR when that is set.
#include "platform/ResourceFiles.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "support/Files.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using testsupport::CTempDir;
using testsupport::WriteFile;

struct stLOOKUPCASE {
    const char* pszName;
    bool bBeside;             // Splash.Opn in prefix/bin
    bool bInstalled;          // Splash.Opn in prefix/share/lumetra
    bool bEnvFile;            // Splash.Opn in the folder LUMETRA_RESOURCE_DIR names
    const char* pszEnv;       // nullptr: not set; "" set but empty; else below the temp folder
    const char* pszExpected;  // below the temp folder
};

class ResourceFilesTest : public ::testing::TestWithParam<stLOOKUPCASE> {};

TEST_P(ResourceFilesTest, FindsTheFileWhereTheProgramKeepsIt) {
    const stLOOKUPCASE& c = GetParam();
    CTempDir tmp;
    for (const char* pszDir : {"prefix/bin", "prefix/share/lumetra", "res"})
        std::filesystem::create_directories(tmp / pszDir);
    if (c.bBeside) WriteFile(tmp / "prefix/bin/Splash.Opn", "BM");
    if (c.bInstalled) WriteFile(tmp / "prefix/share/lumetra/Splash.Opn", "BM");
    if (c.bEnvFile) WriteFile(tmp / "res/Splash.Opn", "BM");
    const std::string strEnv = c.pszEnv && *c.pszEnv ? tmp / c.pszEnv : std::string();
    testsupport::CScopedEnv env("LUMETRA_RESOURCE_DIR", strEnv, c.pszEnv != nullptr);

    EXPECT_EQ(platform::FindResourceFile("Splash.Opn", tmp / "prefix/bin"), tmp / c.pszExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceFilesTest,
    ::testing::Values(
        // A build tree: the files sit next to the program.
        stLOOKUPCASE{"BesideOnly", true, false, false, nullptr, "prefix/bin/Splash.Opn"},
        stLOOKUPCASE{"BesideWinsOverInstalled", true, true, false, nullptr, "prefix/bin/Splash.Opn"},
        // An installed program: PREFIX/bin/lumetra and PREFIX/share/lumetra/Splash.Opn.
        stLOOKUPCASE{"InstalledOnly", false, true, false, nullptr, "prefix/share/lumetra/Splash.Opn"},
        // Nowhere: the place next to the program, whose opening then fails.
        stLOOKUPCASE{"Missing", false, false, false, nullptr, "prefix/bin/Splash.Opn"},
        // The variable names the one folder looked in, also when the file is missing there.
        stLOOKUPCASE{"EnvFolder", true, true, true, "res", "res/Splash.Opn"},
        stLOOKUPCASE{"EnvFolderWithoutTheFile", true, true, false, "res", "res/Splash.Opn"},
        // An empty variable counts as not set.
        stLOOKUPCASE{"EmptyEnv", false, true, true, "", "prefix/share/lumetra/Splash.Opn"}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(ResourceFilesTest, ProgramFolderWithATrailingSlash) {
    // The installed place is handed out as a plain path, without "bin/..".
    CTempDir tmp;
    std::filesystem::create_directories(tmp / "prefix/bin");
    std::filesystem::create_directories(tmp / "prefix/share/lumetra");
    WriteFile(tmp / "prefix/share/lumetra/LumetraResJpn.res", "STRING 1 \"x\"\n");
    testsupport::CScopedEnv env("LUMETRA_RESOURCE_DIR", "", false);
    EXPECT_EQ(platform::FindResourceFile("LumetraResJpn.res", tmp / "prefix/bin/"),
              tmp / "prefix/share/lumetra/LumetraResJpn.res");
}

}  // namespace
