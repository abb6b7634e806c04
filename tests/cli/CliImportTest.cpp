// lumetra-cli import: the questions answered by the options, the messages printed, the exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "cli/CliImport.h"
#include "cli/CliOptions.h"
#include "support/Files.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class CliImportTest : public ::testing::Test {
protected:
    void Write(const std::string& strRel, const std::string& strText) { testsupport::WriteFile(m_tmp / strRel, strText); }
    bool Has(const std::string& strRel) const { return fs::exists(m_tmp / strRel); }
    cli::stIMPORTOPTIONS Options() const { return {m_tmp / "card", m_tmp / "data", 0, true, false}; }

    testsupport::CTempDir m_tmp;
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
    EXPECT_EQ(out.str(), "Failed to create the file.\n" + (m_tmp / "data") + "\n\n");

    std::ostringstream same;
    cli::stIMPORTOPTIONS options = Options();
    options.strData = m_tmp / "card/";
    EXPECT_EQ(cli::RunImport(options, same), 1);
    EXPECT_EQ(same.str(), "Origin import folder and selected import folder are the same.\n\n");
}

// ---- the command line ------------------------------------------------------------------------------

TEST_F(CliImportTest, CommandLineTakesTheFoldersAndTheAnswers) {
    Write("card/MTR0001/syunji(240101_0_TRG).csv", "a");
    const std::string strCard = m_tmp / "card";
    auto parse = [&](std::vector<std::string> args, cli::stCLIOPTIONS& o, std::string& strError) {
        args.insert(args.begin(), "lumetra-cli");
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        return cli::ParseCliOptions(static_cast<int>(argv.size()), argv.data(), o, strError);
    };
    cli::stCLIOPTIONS o;
    std::string strError;
    ASSERT_TRUE(parse({"import", "--from", strCard, "--data", "/d"}, o, strError)) << strError;
    EXPECT_EQ(o.command, cli::Command::Import);
    EXPECT_EQ(o.import.strFrom, strCard);
    EXPECT_EQ(o.import.strData, "/d");
    EXPECT_EQ(o.import.nBothModels, 0);
    EXPECT_TRUE(o.import.bOverwrite);
    EXPECT_FALSE(o.import.bClear);
    ASSERT_TRUE(parse({"import", "--from", strCard, "--data", "/d", "--both-models", "lx50", "--overwrite", "no",
                       "--clear"},
                      o, strError))
        << strError;
    EXPECT_EQ(o.import.nBothModels, 2);
    EXPECT_FALSE(o.import.bOverwrite);
    EXPECT_TRUE(o.import.bClear);
    // Bad arguments: each refused with a line naming it.
    const struct {
        std::vector<std::string> args;
        const char* pszNamed;
    } bad[] = {
        {{"import", "--data", "/d"}, "--from"},
        {{"import", "--from", strCard}, "--data"},
        {{"import", "--from", m_tmp / "missing", "--data", "/d"}, "--from"},
        {{"import", "--from", strCard, "--data", "/d", "--both-models", "lx40"}, "--both-models"},
        {{"import", "--from", strCard, "--data", "/d", "--overwrite", "maybe"}, "--overwrite"},
    };
    for (const auto& c : bad) {
        strError.clear();
        EXPECT_FALSE(parse(c.args, o, strError)) << c.pszNamed;
        EXPECT_NE(strError.find(c.pszNamed), std::string::npos) << strError;
        EXPECT_EQ(strError.find('\n'), std::string::npos) << strError;
    }
}

TEST_F(CliImportTest, TheProgramImportsAndClears) {
    Write("card/MTR0001/syunji(240101_0_TRG).csv", "a");
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {testsupport::ProgramPath("lumetra-cli"), "import", "--from", m_tmp / "card",
                                   "--data", m_tmp / "data"});
        return testsupport::RunCommand(args);
    };
    const testsupport::stRUNRESULT cleared = run({"--clear"});
    EXPECT_EQ(cleared.nStatus, 0) << cleared.strErr;
    EXPECT_EQ(cleared.strOut,
              "Importing files completed.\n    01\nDo you want to clear the origin import folder? [yes]\n\n"
              "Are you sure you want to clear files in the origin import folder? [yes]\n\n"
              "Clear completed.\n\n");
    EXPECT_EQ(cleared.strErr, "");
    EXPECT_TRUE(Has("data/MTR0001/syunji(240101_0_TRG).csv"));
    EXPECT_FALSE(Has("card/MTR0001/syunji(240101_0_TRG).csv"));
    EXPECT_EQ(run({"--both-models", "all"}).nStatus, 2);
}

}  // namespace
