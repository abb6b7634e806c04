// The import's file operations: the copy under a temporary name, the folder comparison and the
// creation of a folder path.
#include "platform/FolderOps.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using testsupport::CTempDir;
using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

// CopyFileDeferred must overwrite an existing target and carry over the source's permission bits
// and modification time. Afterwards the folder must hold only the two files, so whatever temporary
// name the copy uses must not remain.
TEST(CopyFileDeferredTest, CopiesReplacesAndKeepsTimeAndMode) {
    CTempDir tmp;
    WriteFile(tmp / "src", "new bytes");
    ::chmod((tmp / "src").c_str(), 0640);
    // Access and modification times are both set to a fixed whole second, so the copied mtime can
    // be compared exactly.
    struct timespec times[2] = {{1000000, 0}, {1000000, 0}};
    ::utimensat(AT_FDCWD, (tmp / "src").c_str(), times, 0);
    WriteFile(tmp / "dst", "old");
    std::string strReason;
    ASSERT_TRUE(platform::CopyFileDeferred(tmp / "src", tmp / "dst", &strReason)) << strReason;
    EXPECT_EQ(ReadFile(tmp / "dst"), "new bytes");
    struct stat st {};
    ASSERT_EQ(::stat((tmp / "dst").c_str(), &st), 0);
    // Only the permission bits are compared; the file-type bits in st_mode are masked off.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000);
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()), 2);  // no temporary left
}

// Each source that is not a regular file must fail with a reason and create no target: a symlink,
// a folder, a FIFO and a missing path.
TEST(CopyFileDeferredTest, RefusesWhatIsNoRegularFileAndLeavesNothing) {
    CTempDir tmp;
    WriteFile(tmp / "target", "x");
    fs::create_symlink(tmp / "target", tmp / "link");
    fs::create_directory(tmp / "folder");
    ::mkfifo((tmp / "pipe").c_str(), 0644);
    for (const char* pszName : {"link", "folder", "pipe", "missing"}) {
        std::string strReason;
        EXPECT_FALSE(platform::CopyFileDeferred(tmp / pszName, tmp / "out", &strReason)) << pszName;
        EXPECT_FALSE(strReason.empty()) << pszName;
        EXPECT_FALSE(fs::exists(tmp / "out")) << pszName;
    }
    std::string strReason;
    // A regular source copied into a missing folder fails with the ENOENT text as its reason.
    EXPECT_FALSE(platform::CopyFileDeferred(tmp / "target", tmp / "no/such/folder/out", &strReason));
    EXPECT_EQ(strReason, std::strerror(ENOENT));
    // Four entries (target, link, folder, pipe) show that none of the failed copies left anything
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()), 4);
}

// SameFolder compares the folders the paths reach, so a trailing slash, a symlink and 'b/..' all
// count as the same folder. Paths that do not exist fall back to a text comparison in which a
// trailing slash still does not count. An empty path equals nothing.
TEST(SameFolderTest, ComparesTheFoldersNotTheTexts) {
    CTempDir tmp;
    fs::create_directories(tmp / "a/b");
    fs::create_directory_symlink(tmp / "a", tmp / "link");
    EXPECT_TRUE(platform::SameFolder(tmp / "a", tmp / "a/"));
    EXPECT_TRUE(platform::SameFolder(tmp / "a", tmp / "link"));
    EXPECT_TRUE(platform::SameFolder(tmp / "a", tmp / "a/b/.."));
    EXPECT_TRUE(platform::SameFolder(tmp / "gone/x", tmp / "gone/x/"));  // missing: compared as texts
    EXPECT_FALSE(platform::SameFolder(tmp / "a", tmp / "a/b"));
    EXPECT_FALSE(platform::SameFolder(tmp / "a", ""));
}

// MakeDirectories returns true only when it created at least one level. An existing path, a path
// below a regular file and an empty path all give false.
TEST(MakeDirectoriesTest, CreatesLevelByLevelAndSaysWhetherItCreated) {
    CTempDir tmp;
    EXPECT_TRUE(platform::MakeDirectories(tmp / "a/b/c/"));
    EXPECT_TRUE(fs::is_directory(tmp / "a/b/c"));
    EXPECT_FALSE(platform::MakeDirectories(tmp / "a/b/c"));  // nothing to create
    WriteFile(tmp / "file", "x");
    EXPECT_FALSE(platform::MakeDirectories(tmp / "file/sub"));
    EXPECT_FALSE(platform::MakeDirectories(""));
}

TEST(SyncFileSystemTest, FlushesAnExistingPathAndReportsAMissingOne) {
    CTempDir tmp;
    // SyncFileSystem succeeds on an existing folder. On a missing path it fails with the ENOENT
    // message as its reason.
    EXPECT_TRUE(platform::SyncFileSystem(tmp.Path()));
    std::string strReason;
    EXPECT_FALSE(platform::SyncFileSystem(tmp / "missing", &strReason));
    EXPECT_EQ(strReason, std::strerror(ENOENT));
}

}  // namespace
