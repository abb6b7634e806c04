// Save screen offscreen: the proposed name and folder, the overwrite question, the written
// picture, and every way the write can fail without leaving a half file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <csignal>
#include <filesystem>

#include "output/SaveScreen.h"
#include "output/ScreenCapture.h"
#include "platform/Clock.h"
#include "support/Files.h"
#include "support/FixedClock.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"
#include "support/qt/DialogTest.h"
#include "support/qt/QtEnvironment.h"
#include "support/qt/output/OutputDoubles.h"

namespace {

using outputtest::CQuarterWindow;
using outputtest::CScriptedSaveFiles;
using testsupport::CFullDisk;
using testsupport::CTempDir;
using testsupport::FolderNames;
namespace fs = std::filesystem;

[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);

const QString kOverwrite = QStringLiteral("File name already exists.Do you want to write over?\n");
const QString kCreateFailed = QStringLiteral("Failed to create the file.\n");

TEST(SaveScreenTextTest, DefaultNameIsTheTimeInFourteenDigits) {
    EXPECT_EQ(DefaultSaveName(platform::LocalTime{2024, 5, 1, 13, 2, 3, 3}), "20240501130203");
    EXPECT_EQ(DefaultSaveName(platform::LocalTime{1999, 12, 31, 23, 59, 59, 5}), "19991231235959");
}

TEST(SaveScreenTextTest, FilterOfTheStringTableInQtForm) {
    EXPECT_EQ(QtFileFilter("bmp File(*.bmp)|*.bmp"), "bmp File(*.bmp)");
    EXPECT_EQ(QtFileFilter("bmp File(*.bmp)|*.bmp||"), "bmp File(*.bmp)");
    EXPECT_EQ(QtFileFilter("Bitmap|*.bmp|Pictures|*.png;*.jpg"), "Bitmap (*.bmp);;Pictures (*.png *.jpg)");
    EXPECT_EQ(QtFileFilter(""), "");
}

TEST(SaveScreenTextTest, FillTextFillsOnlyStrings) {
    EXPECT_EQ(FillText("Failed to create the file.\n%s", {"/a/b.bmp"}), "Failed to create the file.\n/a/b.bmp");
    EXPECT_EQ(FillText("%s\n%s", {"Question", "/x%s.bmp"}), "Question\n/x%s.bmp");
    // A damaged language text never reads more than it is given.
    EXPECT_EQ(FillText("%d %s %s %n 100%%", {"one"}), "%d one %s %n 100%");
    EXPECT_EQ(FillText("ends in %", {}), "ends in %");
}

class SaveScreenTest : public testsupport::CDialogTest {
protected:
    SaveScreenTest() : m_window(200, 250) {
        m_strStart = m_tmp / "start";
        m_strOther = m_tmp / "other";
        fs::create_directories(m_strStart);
        fs::create_directories(m_strOther);
        m_strSaveDir = m_strStart;
        m_window.show();
    }
    QString Path(const std::string& strFolder, const char* pszName) const {
        return QString::fromStdString((fs::path(strFolder) / pszName).string());
    }
    SaveResult Save() { return SaveScreen(&m_window, m_strSaveDir, m_strStart); }

    testsupport::CFixedClock m_clock{platform::LocalTime{2024, 5, 1, 13, 2, 3, 3}};
    CTempDir m_tmp;
    CScriptedSaveFiles m_files;
    CQuarterWindow m_window;
    std::string m_strStart;
    std::string m_strOther;
    std::string m_strSaveDir;
};

// The bitmap as a file: 24 bits a pixel in its header, and the window's grab pixel for pixel.
TEST_F(SaveScreenTest, BitmapIsTheWindowAt24Bits) {
    const QString strPath = Path(m_strStart, "20240501130203.bmp");
    m_files.Answer(strPath);
    ASSERT_EQ(Save(), SaveResult::Saved);
    EXPECT_EQ(m_files.m_vecDefaults, std::vector<QString>{strPath});
    EXPECT_EQ(m_files.m_strFilter, "bmp File(*.bmp)");
    EXPECT_EQ(m_files.m_strSuffix, "bmp");

    const std::string strBytes = testsupport::ReadFile(strPath.toStdString());
    ASSERT_GT(strBytes.size(), 54u);
    EXPECT_EQ(strBytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(strBytes[28]), 24u);  // bits a pixel
    EXPECT_EQ(static_cast<unsigned char>(strBytes[29]), 0u);
    EXPECT_EQ(strBytes.size(), 54u + 250u * 600u);  // rows of 200 * 3 bytes, already a multiple of 4

    const QImage saved(strPath);
    ASSERT_EQ(saved.size(), QSize(200, 250));
    const QImage grab = m_window.grab().toImage().convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB888), grab);
    EXPECT_EQ(saved.pixel(10, 10), CQuarterWindow::kTopLeft);
    EXPECT_EQ(saved.pixel(190, 240), CQuarterWindow::kBottomRight);
    EXPECT_EQ(FolderNames(m_strStart), std::vector<std::string>{"20240501130203.bmp"});
    EXPECT_TRUE(m_responder.Shown().empty());
}

TEST_F(SaveScreenTest, ExtensionChoosesTheFormat) {
    m_files.Answer(Path(m_strStart, "shot.png"));
    ASSERT_EQ(Save(), SaveResult::Saved);
    QImageReader reader(Path(m_strStart, "shot.png"));
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB888), CaptureWindow(&m_window));
}

// Two saves in one second propose the same name: the second asks, No goes back to the dialog
// with the chosen name, Yes writes over.
TEST_F(SaveScreenTest, SameSecondAsksBeforeWritingOver) {
    const QString strFirst = Path(m_strStart, "20240501130203.bmp");
    const QString strOther = Path(m_strOther, "mine.bmp");
    testsupport::WriteFile(strOther.toStdString(), "old");
    m_files.Answer(strFirst);
    ASSERT_EQ(Save(), SaveResult::Saved);

    m_files.Answer(strFirst).Answer(strOther).Answer(strOther);
    m_responder.Expect(kOverwrite + strFirst, IDNO)
        .Expect(kOverwrite + strOther, IDNO)
        .Expect(kOverwrite + strOther, IDYES);
    ASSERT_EQ(Save(), SaveResult::Saved);
    EXPECT_TRUE(m_files.m_answers.empty());
    // The dialogs of the second save: the proposed name, then each chosen name after No.
    EXPECT_EQ(m_files.m_vecDefaults, (std::vector<QString>{strFirst, strFirst, strFirst, strOther}));
    EXPECT_EQ(m_responder.Pending(), 0);
    EXPECT_EQ(m_responder.Shown()[0].nFlags & MB_TYPEMASK, unsigned(MB_YESNO));
    EXPECT_EQ(m_responder.Shown()[0].nFlags & MB_ICONMASK, unsigned(MB_ICONQUESTION));
    EXPECT_EQ(QImage(strOther).size(), QSize(200, 250));
}

TEST_F(SaveScreenTest, CancelWritesNothingAndKeepsTheFolder) {
    m_strSaveDir = m_strOther;
    m_files.Answer("");
    EXPECT_EQ(Save(), SaveResult::Cancelled);
    EXPECT_EQ(m_strSaveDir, m_strOther);
    EXPECT_TRUE(FolderNames(m_strStart).empty());
    EXPECT_TRUE(FolderNames(m_strOther).empty());
    EXPECT_TRUE(m_responder.Shown().empty());
}

// The folder of the last save is proposed next; a deleted one gives way to the start folder.
TEST_F(SaveScreenTest, RemembersTheFolderWhileItExists) {
    m_files.Answer(Path(m_strOther, "a.bmp")).Answer("").Answer("");
    ASSERT_EQ(Save(), SaveResult::Saved);
    EXPECT_EQ(m_strSaveDir, m_strOther);
    EXPECT_EQ(Save(), SaveResult::Cancelled);
    fs::remove_all(m_strOther);
    EXPECT_EQ(Save(), SaveResult::Cancelled);
    EXPECT_EQ(m_files.m_vecDefaults,
              (std::vector<QString>{Path(m_strStart, "20240501130203.bmp"), Path(m_strOther, "20240501130203.bmp"),
                                    Path(m_strStart, "20240501130203.bmp")}));
}

// Every write that cannot be done says so with the path and leaves no file, half or temporary.
TEST_F(SaveScreenTest, FailedWriteSaysSoWithThePath) {
    struct stCASE {
        const char* pszName;
        QString strPath;
    };
    const stCASE cases[] = {
        // Nobody may create files in /proc, not even the superuser.
        {"FolderWithoutWritePermission", QStringLiteral("/proc/lumetra-screen.bmp")},
        {"MissingFolder", Path(m_strOther, "gone/x.bmp")},
        {"NameOfAFolder", Path(m_strStart, "shots.bmp")},
        {"NameOf300Characters", Path(m_strOther, (std::string(296, 'n') + ".bmp").c_str())},
        {"ExtensionOfNoPictureFormat", Path(m_strOther, "x.txt")},
    };
    fs::create_directories(fs::path(m_strStart) / "shots.bmp");
    for (const stCASE& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_files.Answer(c.strPath);
        m_responder.Expect(kCreateFailed + c.strPath, IDOK);
        EXPECT_EQ(Save(), SaveResult::WriteFailed);
        EXPECT_EQ(m_responder.Pending(), 0);
        EXPECT_TRUE(FolderNames(m_strOther).empty());
    }
    EXPECT_EQ(m_responder.Shown().back().nFlags & MB_ICONMASK, unsigned(MB_ICONWARNING));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/lumetra-screen.bmp")));
    EXPECT_EQ(FolderNames(m_strStart), std::vector<std::string>{"shots.bmp"});
    EXPECT_TRUE(fs::is_directory(fs::path(m_strStart) / "shots.bmp"));
    EXPECT_TRUE(FolderNames(fs::path(m_strStart) / "shots.bmp").empty());
}

// A full disk while writing over an existing picture keeps the old one whole.
TEST_F(SaveScreenTest, FullDiskKeepsTheOldFile) {
    const QString strPath = Path(m_strOther, "keep.bmp");
    testsupport::WriteFile(strPath.toStdString(), "old picture");
    m_files.Answer(strPath);
    m_responder.Expect(kOverwrite + strPath, IDYES).Expect(kCreateFailed + strPath, IDOK);
    {
        CFullDisk full(4096);
        EXPECT_EQ(Save(), SaveResult::WriteFailed);
    }
    EXPECT_EQ(testsupport::ReadFile(strPath.toStdString()), "old picture");
    EXPECT_EQ(FolderNames(m_strOther), std::vector<std::string>{"keep.bmp"});
    EXPECT_EQ(m_responder.Pending(), 0);
}

TEST_F(SaveScreenTest, SaveWhileAnOutputRunsIsRefused) {
    COutputBusy running;
    EXPECT_EQ(Save(), SaveResult::Busy);
    EXPECT_TRUE(m_files.m_vecDefaults.empty());
}

}  // namespace
