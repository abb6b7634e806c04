// lumetra-cli import: the questions answered by the options, the messages printed, the exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>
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
    void Write(const std::string& strRel, const std::string& strText) {
        testsupport::WriteFile(m_tmp / strRel, strText);
    }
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
    ASSERT_TRUE(
        parse({"import", "--from", strCard, "--data", "/d", "--both-models", "lx50", "--overwrite", "no", "--clear"}, o,
              strError))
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

// ---- paths with control characters, signals, two imports at once -------------------------------------

// A path holding ESC or another control character is printed escaped (\xHH) in every message of the
// import, as scan and graph print theirs: it can no longer change the terminal.
TEST_F(CliImportTest, ControlCharactersOfPathsArePrintedEscaped) {
    const std::string strCard = m_tmp / "card\x1b[31m";
    fs::create_directories(strCard + "/MTR0001");
    ASSERT_EQ(mkfifo((strCard + "/MTR0001/syunji(240101_0_TRG).csv").c_str(), 0600), 0);
    testsupport::WriteFile(strCard + "/MTR0001/syunji(240102_0_TRG).csv", "a");
    cli::stIMPORTOPTIONS options = Options();
    options.strFrom = strCard;
    std::ostringstream out;
    EXPECT_EQ(cli::RunImport(options, out), 0);
    EXPECT_EQ(out.str(),
              "Importing files completed.\n    01\nDo you want to clear the origin import folder?\n"
              "Entries of the origin import folder not copied (no regular file, unreadable or too deep): "
              "1, the first: " +
                  m_tmp.Path() + "/card\\x1B[31m/MTR0001/syunji(240101_0_TRG).csv: not a regular file [no]\n\n");

    Write("data\x1b]0;title\x07", "a file where the data folder should be");
    options.strData = m_tmp / "data\x1b]0;title\x07";
    std::ostringstream failed;
    EXPECT_EQ(cli::RunImport(options, failed), 1);
    EXPECT_EQ(failed.str(), "Failed to create the file.\n" + m_tmp.Path() + "/data\\x1B]0;title\\x07\n\n");
}

// lumetra-cli import started in the background, standard output and error into files.
pid_t StartImport(const std::vector<std::string>& args, const std::string& strOut, const std::string& strErr) {
    std::vector<std::string> argv = {testsupport::ProgramPath("lumetra-cli"), "import"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit status, or minus the signal that ended the program.
int WaitFor(pid_t pid) {
    int nStatus = 0;
    if (waitpid(pid, &nStatus, 0) != pid) return -1000;
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -WTERMSIG(nStatus);
}

// Names below a folder that begin with "." (temporary copies).
std::vector<std::string> HiddenNames(const std::string& strRoot) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(strRoot, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().filename().string()[0] == '.') names.push_back(it->path().string());
    return names;
}

// Every file of the data folder is a whole copy of the card's file of the same name.
void ExpectWholeCopies(const std::string& strCard, const std::string& strData) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(strData, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string strRel = fs::relative(it->path(), strData).string();
        EXPECT_EQ(testsupport::ReadFile(it->path().string()), testsupport::ReadFile(strCard + "/" + strRel)) << strRel;
    }
}

// A card of many loggers, so that an import takes a while: logger k, day d holds the text "k/d" and filler.
void WriteBigCard(const std::string& strCard, int nLoggers, int nDays, size_t nBytes) {
    for (int k = 1; k <= nLoggers; ++k)
        for (int d = 1; d <= nDays; ++d) {
            char name[64];
            std::snprintf(name, sizeof name, "/MTR%04d/syunji(24%02d%02d_000000_TRG).csv", k, 1 + d / 28, 1 + d % 28);
            std::string text = std::to_string(k) + "/" + std::to_string(d) + "\n";
            text.resize(nBytes, 'x');
            testsupport::WriteFile(strCard + name, text);
        }
}

// SIGINT, SIGTERM and SIGHUP during an import: the file being copied is finished, the import stops with
// the status of the signal and a line saying what it imported, no temporary file is left, the card is
// not cleared, and the next import completes the rest. (The signals killed the program and left
// ".syunji...XXXXXX" files for ever.)
TEST_F(CliImportTest, ASignalStopsTheImportCleanly) {
    const std::string strCard = m_tmp / "card", strData = m_tmp / "data";
    WriteBigCard(strCard, 40, 40, 16 * 1024);
    for (const int nSignal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(nSignal);
        fs::remove_all(strData);
        const pid_t pid = StartImport({"--from", strCard, "--data", strData, "--clear"}, m_tmp / "out", m_tmp / "err");
        ASSERT_GT(pid, 0);
        // As soon as the first copy is there.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(strData + "/MTR0001") || fs::is_empty(strData + "/MTR0001")) {
            if (std::chrono::steady_clock::now() > deadline) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        kill(pid, nSignal);
        const int nStatus = WaitFor(pid);
        if (nStatus == 0) {
            ADD_FAILURE() << "the import was over before the signal came; the card is too small for this machine";
            continue;
        }
        EXPECT_EQ(nStatus, 128 + nSignal);
        const std::string strErr = testsupport::ReadFile(m_tmp / "err");
        const std::string strName = nSignal == SIGINT ? "SIGINT" : nSignal == SIGTERM ? "SIGTERM" : "SIGHUP";
        EXPECT_EQ(strErr.rfind("lumetra-cli: import stopped by " + strName + ": ", 0), 0u) << strErr;
        EXPECT_NE(strErr.find(" imported (loggers 01"), std::string::npos) << strErr;
        EXPECT_EQ(HiddenNames(strData), std::vector<std::string>{});
        ExpectWholeCopies(strCard, strData);
        EXPECT_EQ(testsupport::ReadFile(m_tmp / "out").find("clear"), std::string::npos) << "no clearing question";
    }
    // The next import completes what the stopped one left.
    const pid_t pid = StartImport({"--from", strCard, "--data", strData}, m_tmp / "out", m_tmp / "err");
    EXPECT_EQ(WaitFor(pid), 0);
    EXPECT_TRUE(fs::exists(strData + "/MTR0040/syunji(240212_000000_TRG).csv"));
    ExpectWholeCopies(strCard, strData);
    EXPECT_EQ(HiddenNames(strData), std::vector<std::string>{});
}

// Two imports of one card into a data folder that does not exist yet, both clearing the card: both end
// with status 0 and "Clear completed.", the data folder holds every file and the card is cleared.
// (About one run in eight failed with "Failed to create the file.", and both reported "Failed to clear"
// with hundreds of files kept when they cleared at once.)
TEST_F(CliImportTest, TwoImportsAtOnceBothSucceed) {
    const std::string strCard = m_tmp / "card", strData = m_tmp / "data";
    constexpr int kRounds = 6;
    for (int nRound = 0; nRound < kRounds; ++nRound) {
        SCOPED_TRACE(nRound);
        fs::remove_all(strData);
        fs::remove_all(strCard);
        WriteBigCard(strCard, 10, 30, 64);
        const std::vector<std::string> args = {"--from", strCard, "--data", strData, "--clear"};
        const pid_t a = StartImport(args, m_tmp / "out-a", m_tmp / "err-a");
        const pid_t b = StartImport(args, m_tmp / "out-b", m_tmp / "err-b");
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        EXPECT_EQ(WaitFor(a), 0) << testsupport::ReadFile(m_tmp / "out-a") << testsupport::ReadFile(m_tmp / "err-a");
        EXPECT_EQ(WaitFor(b), 0) << testsupport::ReadFile(m_tmp / "out-b") << testsupport::ReadFile(m_tmp / "err-b");
        for (const char* pszOut : {"out-a", "out-b"}) {
            const std::string strOut = testsupport::ReadFile(m_tmp / pszOut);
            EXPECT_EQ(strOut.find("Failed"), std::string::npos) << strOut;
            EXPECT_EQ(strOut.find("Files kept"), std::string::npos) << strOut;
            EXPECT_NE(strOut.find("Clear completed."), std::string::npos) << strOut;
        }
        for (int k = 1; k <= 10; ++k) {
            char folder[16];
            std::snprintf(folder, sizeof folder, "/MTR%04d", k);
            EXPECT_EQ(testsupport::FolderNames(strData + folder).size(), 30u) << folder;
            EXPECT_EQ(testsupport::FolderNames(strCard + folder).size(), 0u) << folder;
        }
        EXPECT_EQ(HiddenNames(strData), std::vector<std::string>{});
        if (HasFailure()) break;
    }
}

}  // namespace
