// Faults during an import. Every case ends with each card file still on the card or identical in the
// data folder, and no half or temporary file left.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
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
    ui.Expect("warning", "Failed to copy the following folder.\nMTR0002\nThe copy stopped at " +
                             Card("MTR0002/" + Lx30("240102")) + ": No such file or directory");
    cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {DataRoot(), false, 1});
    EXPECT_EQ(r.eOutcome, cardimport::ImportOutcome::Failed);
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
    ui.Expect("warning", "Failed to copy the following folder.\nMTR0001\nThe copy stopped at " +
                             Data("MTR0001/" + Lx30("240103")) + ": No space left on device");
    cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {DataRoot(), false, 1});
    EXPECT_EQ(r.eOutcome, cardimport::ImportOutcome::Failed);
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
        ui.Expect("warning", "Failed to copy the following folder.\nMTR0001\nThe copy stopped at " +
                                 Data("MTR0001/" + Lx30("240101")) + ": Permission denied");
        cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {DataRoot(), false, 1});
        return r.eOutcome == cardimport::ImportOutcome::Failed && !::testing::Test::HasFailure();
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
        .Expect("info",
                "Clear completed.\n"
                "Files kept in the origin import folder (no identical copy in the data folder): 2");
    cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {DataRoot(), false, 1});
    EXPECT_EQ(r.eOutcome, cardimport::ImportOutcome::Copied);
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
        .Expect("info",
                "Clear completed.\n"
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
    EXPECT_EQ(r.eOutcome, cardimport::ImportOutcome::Copied);
    EXPECT_EQ(ReadFile(strData + "/MTR0001/" + Lx30("240101")), "a");
    EXPECT_FALSE(Exists(strData + "/MTR0001/syunji(data).csv/MTR0001"));
}

// ---- entries that cannot be copied, another import at the same time, a killed import ------------------

const char* const kSkippedLine =
    "Entries of the origin import folder not copied (no regular file, unreadable or too deep): ";

// A named pipe, a socket, a device node and a folder 34 levels deep on the card stay there and are
// counted; the files beside them and the loggers after them are imported, and the closing question names
// the first of them with its reason. (They stopped that logger and every later one with "Failed to copy".)
TEST_F(ImportFaultTest, EntriesThatCannotBeCopiedAreSkippedAndLaterLoggersImported) {
    WriteFile(Card("MTR0001/" + Lx30("240102")), "a2");
    ASSERT_EQ(mkfifo(Card("MTR0001/" + Lx30("240101")).c_str(), 0600), 0);  // first in the folder's order
    int nExpected = 1;
    const std::string strSocket = Card("MTR0001/" + Lx30("240103"));
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (s >= 0 && strSocket.size() < sizeof addr.sun_path) {
        std::memcpy(addr.sun_path, strSocket.c_str(), strSocket.size() + 1);
        if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) ++nExpected;
    }
    if (mknod(Card("MTR0001/" + Lx30("240104")).c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) ++nExpected;
    std::string strDeep = Card("MTR0001/syunji(deep).csv");
    for (int i = 0; i < 34; ++i) strDeep += "/d";
    WriteFile(strDeep + "/f.txt", "deep");
    ++nExpected;
    WriteFile(Card("MTR0002/" + Lx30("240101")), "b1");
    Remember();
    CScriptedImportUi ui;
    ui.Expect("clear",
              "Importing files completed.\n    01,02\nDo you want to clear the origin import folder?\n" +
                  std::string(kSkippedLine) + std::to_string(nExpected) +
                  ", the first: " + Card("MTR0001/" + Lx30("240101")) + ": not a regular file",
              0);
    cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {DataRoot(), false, 1});
    if (s >= 0) close(s);
    EXPECT_EQ(r.eOutcome, cardimport::ImportOutcome::Copied);
    EXPECT_EQ(r.nSkipped, nExpected);
    EXPECT_EQ(r.strSkippedPath, Card("MTR0001/" + Lx30("240101")));
    EXPECT_EQ(r.strSkippedReason, "not a regular file");
    EXPECT_EQ(ReadFile(Data("MTR0001/" + Lx30("240102"))), "a2");
    EXPECT_EQ(ReadFile(Data("MTR0002/" + Lx30("240101"))), "b1");
    EXPECT_FALSE(Exists(Data("MTR0001/" + Lx30("240101"))));
    EXPECT_TRUE(fs::is_fifo(Card("MTR0001/" + Lx30("240101"))));
    ExpectNothingLost();
}

// A card file that may not be read is left and named with its reason; the rest is imported. Root reads
// anything: the import runs in a child without privileges.
TEST_F(ImportFaultTest, AnUnreadableCardFileIsSkippedWithItsReason) {
    WriteFile(Card("MTR0001/" + Lx30("240101")), "secret");
    WriteFile(Card("MTR0001/" + Lx30("240102")), "a2");
    WriteFile(Card("MTR0002/" + Lx30("240101")), "b1");
    ::chmod(Card("MTR0001/" + Lx30("240101")).c_str(), 0);
    for (const std::string& s : {m_tmp.Path(), m_tmp / "card", CardRoot(), Card("MTR0001"), Card("MTR0002")})
        ::chmod(s.c_str(), 0777);
    auto run = [&]() {
        CScriptedImportUi ui;
        ui.Expect("clear",
                  "Importing files completed.\n    01,02\nDo you want to clear the origin import folder?\n" +
                      std::string(kSkippedLine) + "1, the first: " + Card("MTR0001/" + Lx30("240101")) +
                      ": Permission denied",
                  0);
        cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {DataRoot(), false, 1});
        EXPECT_EQ(r.eOutcome, cardimport::ImportOutcome::Copied);
        EXPECT_EQ(ReadFile(Data("MTR0002/" + Lx30("240101"))), "b1");
        return !::testing::Test::HasFailure();
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(run());
        return;
    }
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
    EXPECT_EQ(WEXITSTATUS(nStatus), 0) << "the unprivileged import did not skip the unreadable file as it should";
}

// Another import runs at the same time: it copies a file and takes it off the card just as this one
// copies it, and clears files while this one clears (one just before this one deletes it). Neither is a
// failure, nothing counts as kept, and the card ends cleared. (They gave "Failed to copy", "Failed to
// clear" and files counted as kept.)
TEST_F(ImportFaultTest, WhatAnotherImportTookOffTheCardIsNoFailure) {
    const char* const dates[] = {"240101", "240102", "240103", "240104"};
    for (const char* pszDate : dates) WriteFile(Card("MTR0001/" + Lx30(pszDate)), pszDate);
    Remember();
    auto otherImportTakes = [&](const char* pszDate) {
        const std::string strName = Lx30(pszDate);
        fs::create_directories(Data("MTR0001"));
        fs::copy_file(Card("MTR0001/" + strName), Data("MTR0001/" + strName), fs::copy_options::overwrite_existing);
        fs::remove(Card("MTR0001/" + strName));
    };
    CScriptedImportUi ui;
    ui.m_fnOnText = [&](const std::string& s) {
        if (s == Data("MTR0001/" + Lx30("240102"))) otherImportTakes("240102");  // the file about to be copied
        if (s == Card("MTR0001/" + Lx30("240101"))) otherImportTakes("240103");  // one further on, while clearing
        if (s == Card("MTR0001/" + Lx30("240104"))) otherImportTakes("240104");  // the one about to be deleted
    };
    ui.Expect("clear", "Importing files completed.\n    01\nDo you want to clear the origin import folder?", 1)
        .Expect("sure", "", 1)
        .Expect("info", "Clear completed.");
    cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {DataRoot(), false, 1});
    EXPECT_EQ(r.eOutcome, cardimport::ImportOutcome::Copied);
    EXPECT_FALSE(r.bClearFailed);
    EXPECT_EQ(r.nKept, 0);
    EXPECT_EQ(r.nDeleted, 1);
    for (const char* pszDate : dates) {
        EXPECT_EQ(ReadFile(Data("MTR0001/" + Lx30(pszDate))), pszDate);
        EXPECT_FALSE(Exists(Card("MTR0001/" + Lx30(pszDate))));
    }
    ExpectNothingLost();
}

// Temporary files an import left when it was killed (hidden, the name of a copy and six characters) are
// removed by the next import that writes into that folder; one that another import is still writing (it
// holds it locked) stays, and so does a hidden file of another kind.
TEST_F(ImportFaultTest, TemporaryFilesOfAKilledImportAreRemovedByTheNext) {
    WriteFile(Card("MTR0001/" + Lx30("240101")), "a1");
    const std::string strStale = Data("MTR0001/." + Lx30("240101") + ".Ab3xYz");
    const std::string strBusy = Data("MTR0001/." + Lx30("240102") + ".Q9w8E7");
    WriteFile(strStale, "");
    WriteFile(strBusy, "half");
    WriteFile(Data("MTR0001/.directory"), "a file of the desktop");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();  // another import, writing its copy
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const int fd = open(strBusy.c_str(), O_RDWR);
        if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
        if (write(ready[1], "x", 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    close(ready[1]);
    CScriptedImportUi ui;
    ui.Expect("clear", "", 0);
    cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {DataRoot(), false, 1});
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(r.eOutcome, cardimport::ImportOutcome::Copied);
    EXPECT_EQ(r.nStaleRemoved, 1);
    EXPECT_FALSE(Exists(strStale));
    EXPECT_EQ(ReadFile(strBusy), "half");
    EXPECT_EQ(ReadFile(Data("MTR0001/.directory")), "a file of the desktop");
    EXPECT_EQ(ReadFile(Data("MTR0001/" + Lx30("240101"))), "a1");
}

// The one who runs the import asks it to end (lumetra-cli on a signal): during a copy, the file being
// copied is finished and the next is not begun; just after the copy, nothing is asked or cleared either.
TEST_F(ImportFaultTest, AnInterruptionEndsTheImportWithoutQuestions) {
    for (const char* pszDate : {"240101", "240102", "240103"}) WriteFile(Card("MTR0001/" + Lx30(pszDate)), pszDate);
    WriteFile(Card("MTR0002/" + Lx30("240101")), "b");
    Remember();
    {
        CScriptedImportUi ui;  // no question expected
        ui.m_fnOnText = [&](const std::string& s) {
            if (s == Data("MTR0001/" + Lx30("240102"))) ui.m_bInterrupted = true;
        };
        cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {DataRoot(), false, 1});
        EXPECT_EQ(r.eOutcome, cardimport::ImportOutcome::Copied);
        EXPECT_TRUE(r.bInterrupted);
        EXPECT_EQ(r.nFilesCopied, 2);
        EXPECT_EQ(r.arrImported, std::vector<int>{1});
        EXPECT_EQ(ReadFile(Data("MTR0001/" + Lx30("240102"))), "240102");
        EXPECT_FALSE(Exists(Data("MTR0001/" + Lx30("240103"))));
        EXPECT_FALSE(Exists(Data("MTR0002")));
    }
    {
        CScriptedImportUi ui;  // the copy is over when the signal comes: still no clearing question
        ui.m_fnOnStep = [&](int nStep) {
            if (nStep == 99) ui.m_bInterrupted = true;
        };
        cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, CardRoot(), {DataRoot(), false, 1});
        EXPECT_EQ(r.eOutcome, cardimport::ImportOutcome::Copied);
        EXPECT_TRUE(r.bInterrupted);
        EXPECT_FALSE(r.bCleared);
        EXPECT_EQ(ReadFile(Data("MTR0002/" + Lx30("240101"))), "b");
    }
    ExpectNothingLost();
}

}  // namespace
