// Faults during an import. Every case ends with each card file still on the card or identical in the
// data folder, and no half or temporary file left.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ImportFixture.h"
#include "import/CardImport.h"
#include "import/CopyFolder.h"

namespace {

using namespace importtest;

class ImportFaultTest : public ::testing::Test {
protected:
    std::string Card(const std::string& s) const { return m_tmp / ("card/Log/" + s); }
    std::string Data(const std::string& s) const { return m_tmp / ("data/" + s); }
    std::string CardRoot() const { return m_tmp / "card/Log"; }
    std::string DataRoot() const { return m_tmp / "data"; }
    void Remember() {
        m_cardBefore = Snapshot(CardRoot());
        m_dataBefore = Snapshot(DataRoot());
    }
    void ExpectNothingLost() { importtest::ExpectNothingLost(m_cardBefore, m_dataBefore, CardRoot(), DataRoot()); }

    CTempDir m_tmp;
    std::map<std::string, std::string> m_cardBefore, m_dataBefore;
};

TEST_F(ImportFaultTest, CardPulledWhileALoggerIsCopied) {
    for (int k = 1; k <= 3; ++k)
        for (const char* pszDate : {"240101", "240102", "240103"})
            WriteFile(testsupport::Logger(CardRoot(), k) + "/" + Lx30(pszDate), std::string(1000, char('a' + k)));
    Remember();
    CScriptedImportUi ui;
    // The card goes while MTR0002 is copied: the folder is moved away whole, as a pulled card is.
    ui.m_fnOnText = [&](const std::string& s) {
        if (s == Data("MTR0002/" + Lx30("240102"))) fs::rename(m_tmp / "card", m_tmp / "pulled");
    };
    ui.Expect("warning", "Failed to copy the following folder.\nMTR0002");
    cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {DataRoot(), false, 1});
    EXPECT_EQ(r.nResult, -1);
    EXPECT_EQ(r.strFailedFolder, "MTR0002");
    EXPECT_FALSE(Exists(Data("MTR0002/" + Lx30("240102"))));
    fs::rename(m_tmp / "pulled", m_tmp / "card");
    ExpectNothingLost();
}

TEST_F(ImportFaultTest, DiskFullLeavesNoHalfFile) {
    fs::create_directories(DataRoot());
    if (::mount("tmpfs", DataRoot().c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here (" << std::strerror(errno)
                     << "); the full disk is not tried";
    struct Unmount {
        std::string strPath;
        ~Unmount() { ::umount2(strPath.c_str(), MNT_DETACH); }
    } unmount{DataRoot()};
    WriteFile(Card("MTR0001/" + Lx30("240101")), std::string(30000, 'a'));
    WriteFile(Card("MTR0001/" + Lx30("240102")), std::string(30000, 'b'));
    WriteFile(Card("MTR0001/" + Lx30("240103")), std::string(30000, 'c'));
    WriteFile(Card("MTR0002/" + Lx30("240101")), std::string(30000, 'd'));
    Remember();
    CScriptedImportUi ui;
    ui.Expect("warning", "Failed to copy the following folder.\nMTR0001");
    cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {DataRoot(), false, 1});
    EXPECT_EQ(r.nResult, -1);
    EXPECT_EQ(r.strReason, std::strerror(ENOSPC));
    EXPECT_FALSE(Exists(Data("MTR0001/" + Lx30("240103"))));
    ExpectNothingLost();
}

TEST_F(ImportFaultTest, ReadOnlyDataFolder) {
    WriteFile(Card("MTR0001/" + Lx30("240101")), "a");
    WriteFile(Data("MTR0001/" + Lx30("231231")), "earlier");
    ::chmod(Data("MTR0001").c_str(), 0555);
    Remember();
    auto run = [&]() {
        CScriptedImportUi ui;
        ui.Expect("warning", "Failed to copy the following folder.\nMTR0001");
        cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {DataRoot(), false, 1});
        return r.nResult == -1 && !::testing::Test::HasFailure();
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(run());
    } else {
        // Root writes anywhere: the import runs in a child without privileges.
        for (const std::string& s : {m_tmp.Path(), m_tmp / "card", CardRoot(), Card("MTR0001"), DataRoot()})
            ::chmod(s.c_str(), 0755);
        ::chmod(Data("MTR0001").c_str(), 0555);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(77);
            _exit(run() ? 0 : 1);
        }
        int nStatus = 0;
        ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
        ASSERT_TRUE(WIFEXITED(nStatus));
        if (WEXITSTATUS(nStatus) == 77) GTEST_SKIP() << "privileges cannot be dropped here";
        EXPECT_EQ(WEXITSTATUS(nStatus), 0) << "the import in the unprivileged child did not fail as it should";
    }
    ExpectNothingLost();
}

TEST_F(ImportFaultTest, LinksOnTheCardAreNeitherFollowedNorCopied) {
    WriteFile(Card("MTR0001/" + Lx30("240101")), "a");
    WriteFile(m_tmp / "outside.txt", "not on the card");
    // A folder that matches the log pattern holds a loop back to its logger folder and to itself.
    fs::create_directories(Card("MTR0001/syunji(sub).csv"));
    WriteFile(Card("MTR0001/syunji(sub).csv/inner.txt"), "inner");
    fs::create_directory_symlink("..", Card("MTR0001/syunji(sub).csv/up"));
    fs::create_directory_symlink(".", Card("MTR0001/syunji(240109_000000_TRG).csv"));
    fs::create_symlink(m_tmp / "outside.txt", Card("MTR0001/" + Lx30("240102")));
    fs::create_directory_symlink(Card("MTR0001"), Card("MTR0002"));  // a logger folder that is a link
    Remember();
    CScriptedImportUi ui;
    ui.Expect("clear", "Importing files completed.\n    01\nDo you want to clear the origin import folder?", 1)
        .Expect("sure", "", 1)
        .Expect("info", "Clear completed.\n"
                        "Files kept in the origin import folder (no identical copy in the data folder): 2");
    cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {DataRoot(), false, 1});
    EXPECT_EQ(r.nResult, 1);
    EXPECT_EQ(ReadFile(Data("MTR0001/syunji(sub).csv/inner.txt")), "inner");
    EXPECT_FALSE(Exists(Data("MTR0001/syunji(sub).csv/up")));
    EXPECT_FALSE(Exists(Data("MTR0001/syunji(240109_000000_TRG).csv")));
    EXPECT_FALSE(Exists(Data("MTR0001/" + Lx30("240102"))));
    EXPECT_FALSE(Exists(Data("MTR0002")));
    // The links stay on the card (they have no copy), their targets are untouched.
    EXPECT_TRUE(fs::is_symlink(Card("MTR0001/" + Lx30("240102"))));
    EXPECT_EQ(ReadFile(m_tmp / "outside.txt"), "not on the card");
    EXPECT_EQ(r.nDeleted, 1);
    ExpectNothingLost();
}

TEST_F(ImportFaultTest, NoToOverwriteThenClearKeepsWhatWasNotCopied) {
    WriteFile(Data("MTR0001/" + Lx30("240101")), "same");
    WriteFile(Card("MTR0001/" + Lx30("240101")), "same");
    WriteFile(Card("MTR0001/" + Lx30("240102")), "never copied");
    WriteFile(Card("MTR0001/" + Lx30("240103")), "never copied either");
    Remember();
    CScriptedImportUi ui;
    ui.Expect("overwrite", "MTR0001 exists. Do you want to  write over?", 0)
        .Expect("clear", "Already imported.\nDo you want to clear the original imports folder?", 1)
        .Expect("sure", "", 1)
        .Expect("info", "Clear completed.\n"
                        "Files kept in the origin import folder (no identical copy in the data folder): 2");
    cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {DataRoot(), true, 1});
    EXPECT_EQ(r.nDeleted, 1);
    EXPECT_EQ(r.nKept, 2);
    EXPECT_TRUE(Exists(Card("MTR0001/" + Lx30("240102"))));
    ExpectNothingLost();
}

TEST_F(ImportFaultTest, ModelConflictThenClearKeepsTheOtherModelsFiles) {
    WriteFile(Data("MTR0003/" + Lx50(0, "240101")), "u0");
    WriteFile(Card("MTR0003/" + Lx30("240101")), "lx30 on the card");
    WriteFile(Card("MTR0003/" + Lx30("240102")), "lx30 on the card too");
    // Both models on the card against an LX30-A data folder: copied as LX30-A, the LX50-A files stay.
    WriteFile(Data("MTR0004/" + Lx30("231231")), "old");
    WriteFile(Card("MTR0004/" + Lx30("240101")), "lx30");
    WriteFile(Card("MTR0004/" + Lx50(1, "240101")), "lx50 unit 1");
    Remember();
    CScriptedImportUi ui;
    ui.Expect("warning", "Missed copying due to existing LX50-A data in \n" + Data("MTR0003") + ".")
        .Expect("info", "[ MTR0004 ]\n\nCopied LX30-A data despite \nboth LX30-A and LX50-A data stored.")
        .Expect("clear", "", 1)
        .Expect("sure", "", 1)
        .Expect("info", "Clear completed.");
    cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {DataRoot(), false, 1});
    EXPECT_EQ(r.arrImported, std::vector<int>{4});
    EXPECT_EQ(r.nDeleted, 1);
    EXPECT_TRUE(Exists(Card("MTR0003/" + Lx30("240101"))));
    EXPECT_TRUE(Exists(Card("MTR0004/" + Lx50(1, "240101"))));
    EXPECT_FALSE(Exists(Card("MTR0004/" + Lx30("240101"))));
    ExpectNothingLost();
}

TEST_F(ImportFaultTest, DataFolderInsideTheCardFolderIsNotCopiedIntoItself) {
    WriteFile(Card("MTR0001/" + Lx30("240101")), "a");
    fs::create_directories(Card("MTR0001/syunji(data).csv"));
    const std::string strData = Card("MTR0001/syunji(data).csv");
    CScriptedImportUi ui;
    ui.Expect("clear", "", 0);
    cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {strData, false, 1});
    EXPECT_EQ(r.nResult, 1);
    EXPECT_EQ(ReadFile(strData + "/MTR0001/" + Lx30("240101")), "a");
    EXPECT_FALSE(Exists(strData + "/MTR0001/syunji(data).csv/MTR0001"));
}

}  // namespace
