/*
 * Exercises the platform file helpers on real files in a fresh temporary folder per test: creating
 * folders, copying and writing files so that a failure keeps the old content, comparing files,
 * bounded reading and deleting. The tests pin down how writes treat what is not a regular file
 * (devices, named pipes, descriptor names, sockets, symbolic links) and which errno and reason
 * text a failed write returns. Most tests end by listing the folder with FolderNames, which proves
 * that no half file or temporary file was left behind. The writes made inside a CFullDisk scope
 * are expected to fail.
 */
#include "platform/FileOps.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

namespace {

using namespace platform;
using testsupport::CFullDisk;
using testsupport::CTempDir;
using testsupport::FolderNames;
using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

// Only the last level is made: an existing folder counts as success, a missing parent fails
// without being created, and a file of that name or an empty path fails.
TEST(FileOpsTest, CreateFolderMakesOneLevel) {
    CTempDir dir;
    EXPECT_TRUE(CreateFolder(dir / "a"));
    EXPECT_TRUE(fs::is_directory(dir / "a"));
    EXPECT_TRUE(CreateFolder(dir / "a"));  // already a folder
    EXPECT_FALSE(CreateFolder(dir / "x/y"));
    EXPECT_FALSE(fs::exists(dir / "x"));
    WriteFile(dir / "file", "1");
    EXPECT_FALSE(CreateFolder(dir / "file"));
    EXPECT_FALSE(CreateFolder(""));
}

// A trailing slash is accepted, and a regular file in the middle of the path makes the call fail.
TEST(FileOpsTest, CreateFoldersMakesEveryMissingLevel) {
    CTempDir dir;
    EXPECT_TRUE(CreateFolders(dir / "a/b/c/"));
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(CreateFolders(dir / "a/b"));
    WriteFile(dir / "file", "1");
    EXPECT_FALSE(CreateFolders(dir / "file/sub"));
    EXPECT_FALSE(CreateFolders(""));
}

TEST(FileOpsTest, CopyKeepsContentModeAndTime) {
    CTempDir dir;
    std::string content(200000, '\0');
    // 7 shares no factor with 256, so i * 7 cycles through every byte value, zero included; a copy
    // that stopped at a zero byte or a buffer boundary would differ.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    WriteFile(dir / "src.csv", content);
    chmod((dir / "src.csv").c_str(), 0640);
    // The source is dated 30 hours back, so a copy stamped with the current time would fail the
    // check of its modification time.
    fs::last_write_time(dir / "src.csv", fs::file_time_type::clock::now() - std::chrono::hours(30));
    fs::create_directory(dir / "out");
    // The third argument is fail-if-exists; it has no effect here, because the destination does
    // not exist yet.
    ASSERT_TRUE(CopyFileAtomic(dir / "src.csv", dir / "out/dst.csv", true));
    EXPECT_EQ(ReadFile(dir / "out/dst.csv"), content);
    EXPECT_EQ(fs::status(dir / "out/dst.csv").permissions(), fs::status(dir / "src.csv").permissions());
    EXPECT_EQ(fs::last_write_time(dir / "out/dst.csv"), fs::last_write_time(dir / "src.csv"));
    EXPECT_TRUE(FilesIdentical(dir / "src.csv", dir / "out/dst.csv"));
    EXPECT_EQ(FolderNames(dir / "out"), std::vector<std::string>{"dst.csv"});
}

TEST(FileOpsTest, LongestFileNamesCanBeWritten) {
    CTempDir dir;
    // 255 bytes is the usual Linux limit for one name, so any temporary name these calls use must
    // fit the folder as well.
    const std::string strName(255, 'n');
    WriteFile(dir / "src", "data");
    EXPECT_TRUE(CopyFileAtomic(dir / "src", dir / strName, true));
    EXPECT_TRUE(WriteFileAtomic(dir / strName, "more"));
    EXPECT_EQ(ReadFile(dir / strName), "more");
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{strName, "src"}));
}

TEST(FileOpsTest, CopyHonoursFailIfExists) {
    CTempDir dir;
    WriteFile(dir / "src", "new");
    WriteFile(dir / "dst", "old");
    // With fail-if-exists set, an existing destination is refused and left as it was; with it
    // cleared, the destination is replaced.
    EXPECT_FALSE(CopyFileAtomic(dir / "src", dir / "dst", true));
    EXPECT_EQ(ReadFile(dir / "dst"), "old");
    EXPECT_TRUE(CopyFileAtomic(dir / "src", dir / "dst", false));
    EXPECT_EQ(ReadFile(dir / "dst"), "new");
    EXPECT_TRUE(CopyFileAtomic(dir / "src", dir / "src", false));  // onto itself: unchanged
    EXPECT_EQ(ReadFile(dir / "src"), "new");
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"dst", "src"}));
}

// what labels the case in failure messages; source and dest are paths relative to the test's own
// folder.
struct CopyFailure {
    const char* what;
    const char* source;
    const char* dest;
};

class CopyFailureTest : public ::testing::TestWithParam<CopyFailure> {};

TEST_P(CopyFailureTest, FailsAndLeavesNothingBehind) {
    CTempDir dir;
    WriteFile(dir / "src", "data");
    fs::create_directory(dir / "folder");
    fs::create_directory(dir / "out");
    auto before = FolderNames(dir / "out");
    // The fixture makes a file, a folder, an empty out folder and a named pipe, so each row can
    // point at one of them; the pipe as source must be refused, since reading from it would wait
    // for a writer.
    mkfifo((dir / "pipe").c_str(), 0600);
    EXPECT_FALSE(CopyFileAtomic(dir / GetParam().source, dir / GetParam().dest, false)) << GetParam().what;
    // out is compared with its listing from before the call, so a half copy or a leftover
    // temporary fails the case.
    EXPECT_EQ(FolderNames(dir / "out"), before) << GetParam().what;
    EXPECT_EQ(ReadFile(dir / "src"), "data");
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyFailureTest,
                         ::testing::Values(CopyFailure{"missing source", "nothing", "out/x"},
                                           CopyFailure{"folder as source", "folder", "out/x"},
                                           CopyFailure{"named pipe as source", "pipe", "out/x"},
                                           CopyFailure{"missing destination folder", "src", "out/none/x"},
                                           CopyFailure{"folder as destination", "src", "out"},
                                           CopyFailure{"destination without a name", "src", "out/"}));

TEST(FileOpsTest, CopyToReadOnlyFolderOrFileFails) {
    CTempDir dir;
    WriteFile(dir / "src", "new");
    fs::create_directory(dir / "ro");
    WriteFile(dir / "ro/dst", "old");
    WriteFile(dir / "rofile", "old");
    chmod((dir / "ro").c_str(), 0555);
    chmod((dir / "rofile").c_str(), 0444);
    // For a user whose rights ignore mode bits, such as root, the chmod calls change nothing, so
    // the test skips instead of failing.
    if (!testsupport::PermissionsApply(dir / "ro")) GTEST_SKIP() << "running with rights that ignore permissions";
    EXPECT_FALSE(CopyFileAtomic(dir / "src", dir / "ro/new", false));
    EXPECT_FALSE(CopyFileAtomic(dir / "src", dir / "ro/dst", false));
    // A read-only destination file is refused even though its folder would allow a new file to be
    // renamed over it.
    EXPECT_FALSE(CopyFileAtomic(dir / "src", dir / "rofile", false));
    EXPECT_EQ(ReadFile(dir / "ro/dst"), "old");
    EXPECT_EQ(ReadFile(dir / "rofile"), "old");
    EXPECT_EQ(FolderNames(dir / "ro"), std::vector<std::string>{"dst"});
}

TEST(FileOpsTest, FullDiskLeavesOldFilesAndNoTemporaryOnes) {
    CTempDir dir;
    WriteFile(dir / "src", std::string(100000, 's'));
    WriteFile(dir / "dst", "old");
    {
        CFullDisk full(4096);
        EXPECT_FALSE(CopyFileAtomic(dir / "src", dir / "dst", false));
        EXPECT_FALSE(CopyFileAtomic(dir / "src", dir / "new", false));
        // After the scope ends, dst still reads "old", and neither new nor any temporary exists.
        EXPECT_FALSE(WriteFileAtomic(dir / "dst", std::string(100000, 'w')));
    }
    EXPECT_EQ(ReadFile(dir / "dst"), "old");
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"dst", "src"}));
}

TEST(FileOpsTest, WriteFileAtomicReplacesWholeFiles) {
    CTempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "f.csv", "first"));
    EXPECT_EQ(ReadFile(dir / "f.csv"), "first");
    // Set before the rewrite, this mode must survive the rewrite, so a replaced file keeps the
    // permissions of the one it replaces.
    chmod((dir / "f.csv").c_str(), 0600);
    // The length of 3 keeps the embedded zero byte, which a plain C string would cut off.
    ASSERT_TRUE(WriteFileAtomic(dir / "f.csv", std::string("a\0b", 3)));
    EXPECT_EQ(ReadFile(dir / "f.csv"), std::string("a\0b", 3));
    EXPECT_EQ(fs::status(dir / "f.csv").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // Empty content makes an empty file rather than a failure.
    ASSERT_TRUE(WriteFileAtomic(dir / "f.csv", ""));
    EXPECT_EQ(fs::file_size(dir / "f.csv"), 0u);
    EXPECT_FALSE(WriteFileAtomic(dir / "missing/f.csv", "x"));
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(WriteFileAtomic(dir / "folder", "x"));
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"f.csv", "folder"}));
}

TEST(FileOpsTest, WriteFailuresSayWhy) {
    CTempDir dir;
    fs::create_directory(dir / "folder");
    WriteFile(dir / "file", "1");
    // The link "loop" points to itself, so resolving it ends in ELOOP.
    fs::create_symlink("loop", dir / "loop");
    // Each case pairs an errno with its standard message text; an empty path fails as ENOENT.
    struct {
        std::string path;
        int nErrno;
        const char* reason;
    } const cases[] = {
        {dir / "missing/f.csv", ENOENT, "No such file or directory"},
        {dir / "folder", EISDIR, "Is a directory"},
        {dir / "file/f.csv", ENOTDIR, "Not a directory"},
        {dir / "loop", ELOOP, "Too many levels of symbolic links"},
        {"", ENOENT, "No such file or directory"},
    };
    for (const auto& c : cases) {
        const stWRITERESULT result = WriteFileAtomic(c.path, "x");
        EXPECT_FALSE(result) << c.path;
        EXPECT_EQ(result.nErrno, c.nErrno) << c.path;
        EXPECT_EQ(result.strReason, c.reason) << c.path;
    }
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"file", "folder", "loop"}));
    // Missing folders are made on request.
    EXPECT_TRUE(WriteFileAtomic(dir / "missing/below/f.csv", "x", true));
    EXPECT_EQ(ReadFile(dir / "missing/below/f.csv"), "x");
}

TEST(FileOpsTest, DevicesAreWrittenDirectlyAndStayDevices) {
    // Replacing /dev/full by a regular file would report success for a write that went nowhere.
    const stWRITERESULT full = WriteFileAtomic("/dev/full", "data");
    EXPECT_FALSE(full);
    EXPECT_EQ(full.nErrno, ENOSPC);
    EXPECT_EQ(full.strReason, "No space left on device");
    EXPECT_TRUE(WriteFileAtomic("/dev/null", "data"));
    for (const char* device : {"/dev/full", "/dev/null"}) {
        struct stat st {};
        // lstat does not follow links, so this checks that the device entries themselves were not
        // replaced.
        ASSERT_EQ(lstat(device, &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << device;
    }
    // A link to a device leads to the device.
    CTempDir dir;
    // A write through the link reaches /dev/full and reports ENOSPC, while the link and the folder
    // stay unchanged.
    fs::create_symlink("/dev/full", dir / "out.json");
    EXPECT_EQ(WriteFileAtomic(dir / "out.json", "data").nErrno, ENOSPC);
    EXPECT_TRUE(fs::is_symlink(dir / "out.json"));
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"out.json"});
}

TEST(FileOpsTest, NamedPipeGetsTheBytesAndStaysAPipe) {
    CTempDir dir;
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::string received;
    // Opening a pipe to write waits for a reader, and 200000 bytes exceed what a Linux pipe
    // buffers, so a reader on another thread must drain it while the write runs.
    std::thread reader([&] { received = ReadFile(dir / "pipe"); });
    const std::string data(200000, 'p');  // more than a pipe holds at once
    EXPECT_TRUE(WriteFileAtomic(dir / "pipe", data));
    reader.join();
    EXPECT_EQ(received, data);
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"pipe"});
}

TEST(FileOpsTest, DescriptorNamesGetTheBytes) {
    // The pipe behind /proc/self/fd/N (what /dev/stdout is when the output is piped).
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The pipe's write end is reached by name; "through the pipe" is 16 bytes, and the zeroed
    // 64-byte buffer keeps it terminated for EXPECT_STREQ.
    EXPECT_TRUE(WriteFileAtomic("/proc/self/fd/" + std::to_string(fds[1]), "through the pipe"));
    close(fds[1]);
    char buf[64] = {};
    EXPECT_EQ(read(fds[0], buf, sizeof buf), 16);
    EXPECT_STREQ(buf, "through the pipe");
    close(fds[0]);

    // A file opened for appending (">>") behind the descriptor: added to, never replaced.
    CTempDir dir;
    WriteFile(dir / "log", "earlier\n");
    struct stat before {};
    ASSERT_EQ(stat((dir / "log").c_str(), &before), 0);
    // The descriptor is opened for appending, so a write through /dev/fd/N must add to the file;
    // the unchanged inode shows the file was not swapped for a new one.
    int fd = open((dir / "log").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(WriteFileAtomic("/dev/fd/" + std::to_string(fd), "added\n"));
    close(fd);
    EXPECT_EQ(ReadFile(dir / "log"), "earlier\nadded\n");
    struct stat st {};
    ASSERT_EQ(stat((dir / "log").c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, before.st_ino) << "the same file, not a new one";
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"log"});
}

TEST(FileOpsTest, SocketIsRefusedWithTheReasonAndKept) {
    CTempDir dir;
    const std::string strSocket = dir / "sock";
    // Binding a Unix socket creates a socket entry at the path; the size check leaves room for the
    // terminating zero that memcpy copies.
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(strSocket.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, strSocket.c_str(), strSocket.size() + 1);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // On Linux, open() on a socket entry fails with ENXIO, and the test expects that errno passed
    // back with the socket left in place.
    const stWRITERESULT result = WriteFileAtomic(strSocket, "data");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.nErrno, ENXIO);
    EXPECT_TRUE(fs::is_socket(strSocket));
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"sock"});
    close(s);
}

// The program's own files (settings, favorites) are only ever regular files: what is none there, also at
// the end of a link, is refused without being opened (a pipe without a reader would wait for ever) and
// stays as it was; a regular file and a new name are written as always.
TEST(FileOpsTest, RegularFileTargetRefusesEverythingElse) {
    using platform::WriteTarget;
    CTempDir dir;
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    // Links are judged by what they end at: the link to the pipe and the link to /dev/null are
    // refused, just as the pipe itself is.
    fs::create_symlink(dir / "pipe", dir / "link-to-pipe");
    fs::create_symlink("/dev/null", dir / "link-to-null");
    for (const std::string& strPath : {dir / "pipe", dir / "link-to-pipe", dir / "link-to-null",
                                       std::string("/dev/null"), std::string("/dev/stdout")}) {
        const stWRITERESULT result = WriteFileAtomic(strPath, "data", false, WriteTarget::RegularFile);
        EXPECT_FALSE(result) << strPath;
        EXPECT_EQ(result.nErrno, EINVAL) << strPath;
        EXPECT_EQ(result.strReason, "not a regular file") << strPath;
    }
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    // A new name is created, and a second call replaces that regular file.
    EXPECT_TRUE(WriteFileAtomic(dir / "new", "data", false, WriteTarget::RegularFile));
    EXPECT_TRUE(WriteFileAtomic(dir / "new", "again", false, WriteTarget::RegularFile));
    EXPECT_EQ(ReadFile(dir / "new"), "again");
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"link-to-null", "link-to-pipe", "new", "pipe"}));
}

TEST(FileOpsTest, SymbolicLinkStaysALinkAndItsFileIsReplaced) {
    CTempDir dir;
    fs::create_directory(dir / "real");
    WriteFile(dir / "real/data.json", "old");
    // The relative link target resolves from the link's own folder, and the write goes to that
    // target while the link stays a link.
    fs::create_symlink("real/data.json", dir / "link.json");     // relative to the link's folder
    fs::create_symlink(dir / "link.json", dir / "chain.json");   // a link to a link
    fs::create_symlink("real/new.json", dir / "dangling.json");  // a link to nothing yet
    ASSERT_TRUE(WriteFileAtomic(dir / "link.json", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(ReadFile(dir / "real/data.json"), "new");
    ASSERT_TRUE(WriteFileAtomic(dir / "chain.json", "newer"));
    EXPECT_TRUE(fs::is_symlink(dir / "chain.json"));
    EXPECT_EQ(ReadFile(dir / "real/data.json"), "newer");
    // A link to a file that does not exist yet makes that file at the link's target.
    ASSERT_TRUE(WriteFileAtomic(dir / "dangling.json", "made"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.json"));
    EXPECT_EQ(ReadFile(dir / "real/new.json"), "made");
    // The temporary files were made next to the files, and are gone.
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"chain.json", "dangling.json", "link.json", "real"}));
    // The real folder holds only the two data files, with no temporary left among them.
    EXPECT_EQ(FolderNames(dir / "real"), (std::vector<std::string>{"data.json", "new.json"}));
}

TEST(FileOpsTest, SameOutputFileThroughLinksAndSpellings) {
    CTempDir dir;
    fs::create_directory(dir / "sub");
    WriteFile(dir / "a.json", "1");
    WriteFile(dir / "b.json", "1");
    fs::create_symlink("a.json", dir / "link.json");
    fs::create_hard_link(dir / "a.json", dir / "hard.json");
    fs::create_directory_symlink(dir.Path(), dir / "alias");
    const fs::path before = fs::current_path();
    // Relative names in the table resolve inside the temporary folder; only EXPECT checks follow,
    // so the working folder is always restored at the end.
    fs::current_path(dir.Path());
    struct {
        std::string a, b;
        bool bSame;
    } const cases[] = {
        {"a.json", "a.json", true},
        {"a.json", "./a.json", true},
        {"a.json", dir / "a.json", true},
        {"a.json", "sub/../a.json", true},
        {"a.json", "link.json", true},
        {"a.json", "hard.json", true},
        {"a.json", "alias/a.json", true},
        {"new.json", "./new.json", true},  // not there yet: one name
        {"new.json", "alias/new.json", true},
        {"a.json", "b.json", false},
        {"new.json", "other.json", false},
        {"new.json", "sub/new.json", false},
        {"/dev/null", "/dev/null", false},      // both writes reach the device
        {"/dev/stdout", "/dev/stdout", false},  // a terminal or pipe here; never one file replaced by the other
    };
    // Spellings, a symbolic link, a hard link and a folder alias that reach one file count as the
    // same, and a name that does not exist yet matches only its own path through the same folder.
    for (const auto& c : cases) EXPECT_EQ(SameOutputFile(c.a, c.b), c.bSame) << c.a << " / " << c.b;
    fs::current_path(before);
}

TEST(FileOpsTest, BoundedReadTakesRegularFilesUpToTheLimit) {
    CTempDir dir;
    WriteFile(dir / "ten", "0123456789");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    bool bCut = true;
    // The third argument reports whether the file was longer than the limit: ten bytes with limit
    // 10 are not cut, while limit 4 returns "0123" and marks the read as cut.
    EXPECT_EQ(ReadFileBounded(dir / "ten", 10, &bCut), "0123456789");
    EXPECT_FALSE(bCut);
    EXPECT_EQ(ReadFileBounded(dir / "ten", 4, &bCut), "0123");
    EXPECT_TRUE(bCut);
    EXPECT_EQ(ReadFileBounded(dir / "ten", 100), "0123456789");
    // Nothing for what is no regular file (a pipe without a writer would block a plain read).
    EXPECT_EQ(ReadFileBounded(dir / "pipe", 100), std::nullopt);
    // A folder, a missing name and an empty path give nullopt, as a pipe does.
    EXPECT_EQ(ReadFileBounded(dir.Path(), 100), std::nullopt);
    EXPECT_EQ(ReadFileBounded(dir / "missing", 100), std::nullopt);
    EXPECT_EQ(ReadFileBounded("", 100), std::nullopt);
}

TEST(FileOpsTest, DeleteFileRemovesFilesAndLinksOnly) {
    CTempDir dir;
    WriteFile(dir / "f", "1");
    fs::create_directory(dir / "d");
    fs::create_symlink(dir / "f", dir / "link");
    // Deleting a link removes only the link, and the file it points to stays.
    EXPECT_TRUE(DeleteFile(dir / "link"));
    EXPECT_TRUE(fs::exists(dir / "f"));
    EXPECT_TRUE(DeleteFile(dir / "f"));
    EXPECT_FALSE(fs::exists(dir / "f"));
    // A second delete of a name that is gone fails, and a folder is refused and kept.
    EXPECT_FALSE(DeleteFile(dir / "f"));
    EXPECT_FALSE(DeleteFile(dir / "d"));
    EXPECT_TRUE(fs::is_directory(dir / "d"));
    EXPECT_FALSE(DeleteFile(""));
}

struct IdenticalCase {
    const char* what;
    std::string a;
    std::string b;
    bool bSame;
};

class FilesIdenticalTest : public ::testing::TestWithParam<IdenticalCase> {};

TEST_P(FilesIdenticalTest, ComparesSizeAndContent) {
    CTempDir dir;
    WriteFile(dir / "a", GetParam().a);
    WriteFile(dir / "b", GetParam().b);
    // Both files are written fresh, so in the size case the contents differ only by the extra
    // trailing newline.
    EXPECT_EQ(FilesIdentical(dir / "a", dir / "b"), GetParam().bSame) << GetParam().what;
}

const std::string kBig(300000, 'x');

INSTANTIATE_TEST_SUITE_P(Cases, FilesIdenticalTest,
                         ::testing::Values(IdenticalCase{"same", "1,2,3\n", "1,2,3\n", true},
                                           IdenticalCase{"both empty", "", "", true},
                                           IdenticalCase{"differs in one byte", "1,2,3\n", "1,2,4\n", false},
                                           IdenticalCase{"differs in size", "1,2,3\n", "1,2,3\n\n", false},
                                           IdenticalCase{"big, same", kBig, kBig, true},
                                           IdenticalCase{"big, last byte", kBig, kBig.substr(1) + "y", false}));

TEST(FileOpsTest, FilesIdenticalNeedsTwoSeparateFiles) {
    CTempDir dir;
    WriteFile(dir / "a", "1,2,3\n");
    fs::create_directory(dir / "d");
    fs::create_symlink(dir / "a", dir / "link");
    fs::create_hard_link(dir / "a", dir / "hard");
    fs::create_directory_symlink(dir.Path(), dir / "alias");
    // None of these is a copy that would survive deleting the other name.
    EXPECT_FALSE(FilesIdentical(dir / "a", dir / "a"));
    EXPECT_FALSE(FilesIdentical(dir / "a", dir / "link"));
    EXPECT_FALSE(FilesIdentical(dir / "link", dir / "a"));
    EXPECT_FALSE(FilesIdentical(dir / "a", dir / "hard"));
    EXPECT_FALSE(FilesIdentical(dir / "a", dir / "alias/a"));
    // A missing file, and a folder compared with itself, also give false rather than an error.
    EXPECT_FALSE(FilesIdentical(dir / "a", dir / "missing"));
    EXPECT_FALSE(FilesIdentical(dir / "d", dir / "d"));
}

}  // namespace
