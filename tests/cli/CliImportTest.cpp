// lumetra-cli import: the questions answered by the options, the messages printed, the exit status.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/CliImport.h"

namespace {

namespace fs = std::filesystem;

class CliImportTest : public ::testing::Test {
protected:
    CliImportTest() {
        std::string tmpl = (fs::temp_directory_path() / "lumetra-cliimport-XXXXXX").string();
        if (char* p = mkdtemp(tmpl.data())) m_strRoot = p;
    }
    ~CliImportTest() override {
        std::error_code ec;
        fs::remove_all(m_strRoot, ec);
    }
    void Write(const std::string& strRel, const std::string& strText) {
        fs::path p = fs::path(m_strRoot) / strRel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << strText;
    }
    bool Has(const std::string& strRel) const { return fs::exists(fs::path(m_strRoot) / strRel); }
    cli::stIMPORTOPTIONS Options() const { return {m_strRoot + "/card", m_strRoot + "/data", 0, true, false}; }

    std::string m_strRoot;
};

TEST_F(CliImportTest, PrintsEveryMessageWithItsAnswer) {
    Write("card/MTR0001/syunji(240101_0_TRG).csv", "a");
    Write("card/MTR0004/syunji(240101_0_TRG).csv", "b");
    Write("card/MTR0004/syunji_u0(240101_0_TRG).csv", "b");
    Write("data/MTR0001/syunji(231231_0_TRG).csv", "old");
    std::ostringstream out;
    EXPECT_EQ(cli::RunImport(Options(), out), 0);
    EXPECT_EQ(out.str(),
              "MTR0001 exists. Do you want to  write over? [yes]\n\n"
              "[ MTR0004 ] Some data existing. Select a device storing data. [Cancel]\n\n"
              "Importing files completed.\n    01\nDo you want to clear the origin import folder? [no]\n\n");
    EXPECT_TRUE(Has("data/MTR0001/syunji(240101_0_TRG).csv"));
    EXPECT_FALSE(Has("data/MTR0004"));
}

TEST_F(CliImportTest, OptionsAnswerTheDeviceOverwriteAndClearingQuestions) {
    Write("card/MTR0001/syunji(240101_0_TRG).csv", "a");
    Write("card/MTR0004/syunji(240101_0_TRG).csv", "b");
    Write("card/MTR0004/syunji_u0(240101_0_TRG).csv", "b");
    Write("data/MTR0001/syunji(231231_0_TRG).csv", "old");
    cli::stIMPORTOPTIONS options = Options();
    options.nBothModels = 2;
    options.bOverwrite = false;
    options.bClear = true;
    std::ostringstream out;
    EXPECT_EQ(cli::RunImport(options, out), 0);
    EXPECT_EQ(out.str(),
              "MTR0001 exists. Do you want to  write over? [no]\n\n"
              "[ MTR0004 ] Some data existing. Select a device storing data. [LX50-A]\n\n"
              "Importing files completed.\n    04\nDo you want to clear the origin import folder? [yes]\n\n"
              "Are you sure you want to clear files in the origin import folder? [yes]\n\n"
              "Clear completed.\n"
              "Files kept in the origin import folder (no identical copy in the data folder): 1\n\n");
    EXPECT_TRUE(Has("card/MTR0001/syunji(240101_0_TRG).csv"));  // never copied: kept (and counted)
    EXPECT_TRUE(Has("card/MTR0004/syunji(240101_0_TRG).csv"));  // the other model's: never a candidate
    EXPECT_FALSE(Has("card/MTR0004/syunji_u0(240101_0_TRG).csv"));
}

TEST_F(CliImportTest, FailuresExitWithOne) {
    Write("card/MTR0001/syunji(240101_0_TRG).csv", "a");
    Write("data", "a file where the data folder should be");
    std::ostringstream out;
    EXPECT_EQ(cli::RunImport(Options(), out), 1);
    EXPECT_EQ(out.str(), "Failed to create the file.\n" + m_strRoot + "/data\n\n");

    std::ostringstream same;
    cli::stIMPORTOPTIONS options = Options();
    options.strData = m_strRoot + "/card/";
    EXPECT_EQ(cli::RunImport(options, same), 1);
    EXPECT_EQ(same.str(), "Origin import folder and selected import folder are the same.\n\n");
}

}  // namespace
