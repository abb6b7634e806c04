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

#include "output/PdfPage.h"
#include "output/PrintScreen.h"
#include "output/SaveScreen.h"
#include "output/SaveTypes.h"
#include "output/ScreenCapture.h"
#include "platform/Clock.h"
#include "support/Files.h"
#include "support/FixedClock.h"
#include "support/FullDisk.h"
#include "support/RunCommand.h"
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
    SaveResult Save() { return SaveScreen(&m_window, m_strSaveDir, m_strStart, m_content); }

    testsupport::CFixedClock m_clock{platform::LocalTime{2024, 5, 1, 13, 2, 3, 3}};
    CTempDir m_tmp;
    CScriptedSaveFiles m_files;
    CQuarterWindow m_window;
    std::string m_strStart;
    std::string m_strOther;
    std::string m_strSaveDir;
    stSAVECONTENT m_content;
};

// The bitmap as a file: 24 bits a pixel in its header, and the window's grab pixel for pixel.
TEST_F(SaveScreenTest, BitmapIsTheWindowAt24Bits) {
    const QString strPath = Path(m_strStart, "20240501130203.bmp");
    m_files.Answer(strPath);
    ASSERT_EQ(Save(), SaveResult::Saved);
    EXPECT_EQ(m_files.m_vecDefaults, std::vector<QString>{strPath});
    // the bitmap first, as ever, then the other types
    EXPECT_EQ(m_files.m_filters, (QStringList{"bmp File(*.bmp)", "PNG (*.png)", "PDF (*.pdf)", "CSV data (*.csv)"}));
    EXPECT_EQ(m_files.m_vecFilters, std::vector<int>{0});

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
        {"PdfInAMissingFolder", Path(m_strOther, "gone/x.pdf")},
        {"CsvInAMissingFolder", Path(m_strOther, "gone/x.csv")},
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

struct stNAMECASE {
    const char* pszTyped;
    SaveFormat eFilter;
    const char* pszRenamed;  // the name after choosing the filter
    SaveNameOutcome eOutcome;
    SaveFormat eWritten;
    const char* pszWritten;
};

TEST(SaveScreenNameTest, FiltersChangeTheExtensionAndATypedOneWins) {
    const stNAMECASE cases[] = {
        // choosing a filter changes the extension, or adds it
        {"/d/20240501130203.bmp", SaveFormat::Png, "/d/20240501130203.png", SaveNameOutcome::Accepted, SaveFormat::Bmp,
         "/d/20240501130203.bmp"},
        {"/d/report", SaveFormat::Csv, "/d/report.csv", SaveNameOutcome::Accepted, SaveFormat::Csv, "/d/report.csv"},
        {"/d/report.", SaveFormat::Pdf, "/d/report.pdf", SaveNameOutcome::Accepted, SaveFormat::Pdf, "/d/report.pdf"},
        {"/d/x.jpg", SaveFormat::Pdf, "/d/x.pdf", SaveNameOutcome::UnknownExtension, SaveFormat::Bmp, "/d/x.jpg"},
        // a typed extension of an offered type wins, in any letter case
        {"/d/shot.png", SaveFormat::Csv, "/d/shot.csv", SaveNameOutcome::Accepted, SaveFormat::Png, "/d/shot.png"},
        {"/d/SHOT.PDF", SaveFormat::Bmp, "/d/SHOT.bmp", SaveNameOutcome::Accepted, SaveFormat::Pdf, "/d/SHOT.PDF"},
        {"/d/table.Csv", SaveFormat::Png, "/d/table.png", SaveNameOutcome::Accepted, SaveFormat::Csv, "/d/table.Csv"},
        // a name without extension takes the filter's; dots of folders and a leading dot are no extension
        {"/d.old/shot", SaveFormat::Png, "/d.old/shot.png", SaveNameOutcome::Accepted, SaveFormat::Png,
         "/d.old/shot.png"},
        {"/d/.hidden", SaveFormat::Bmp, "/d/.hidden.bmp", SaveNameOutcome::Accepted, SaveFormat::Bmp, "/d/.hidden.bmp"},
        // any other extension is refused
        {"/d/notes.txt", SaveFormat::Bmp, "/d/notes.bmp", SaveNameOutcome::UnknownExtension, SaveFormat::Bmp,
         "/d/notes.txt"},
        {"/d/archive.bmp.gz", SaveFormat::Bmp, "/d/archive.bmp.bmp", SaveNameOutcome::UnknownExtension, SaveFormat::Bmp,
         "/d/archive.bmp.gz"},
    };
    for (const stNAMECASE& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        EXPECT_EQ(NameWithExtension(c.pszTyped, c.eFilter), c.pszRenamed);
        const stSAVETARGET target = ResolveSaveName(c.pszTyped, c.eFilter);
        EXPECT_EQ(target.eOutcome, c.eOutcome);
        EXPECT_EQ(target.strPath, c.pszWritten);
        if (c.eOutcome == SaveNameOutcome::Accepted) {
            EXPECT_EQ(target.eFormat, c.eWritten);
        }
    }
}

// An extension of no offered type is refused with a message naming the file; the dialog comes back
// with that name and filter.
TEST_F(SaveScreenTest, AnUnknownExtensionIsRefusedAndAskedAgain) {
    const QString strText = Path(m_strOther, "shot.txt");
    m_files.Answer(strText, 1).Answer(Path(m_strOther, "shot"), 1);
    m_responder.Expect(QStringLiteral("This type of file cannot be saved.\n") + strText +
                           QStringLiteral("\nChoose a name ending in .bmp, .png, .pdf or .csv."),
                       IDOK);
    ASSERT_EQ(Save(), SaveResult::Saved);
    EXPECT_EQ(m_responder.Pending(), 0);
    EXPECT_EQ(m_responder.Shown()[0].nFlags & MB_ICONMASK, unsigned(MB_ICONWARNING));
    EXPECT_EQ(m_files.m_vecDefaults, (std::vector<QString>{Path(m_strStart, "20240501130203.bmp"), strText}));
    EXPECT_EQ(m_files.m_vecFilters, (std::vector<int>{0, 1}));
    // the name without extension took the chosen filter's: a PNG
    EXPECT_EQ(FolderNames(m_strOther), std::vector<std::string>{"shot.png"});
    EXPECT_EQ(QImageReader(Path(m_strOther, "shot.png")).format(), "png");
}

TEST_F(SaveScreenTest, ATypedExtensionWinsOverTheChosenFilter) {
    m_files.Answer(Path(m_strOther, "shot.png"), 3);
    ASSERT_EQ(Save(), SaveResult::Saved);
    EXPECT_EQ(QImageReader(Path(m_strOther, "shot.png")).format(), "png");
}

TEST_F(SaveScreenTest, CsvIsTheTableOfTheContentByteForByte) {
    const std::string strTable = "\xEF\xBB\xBFslot,sum\n00:00,1.25\ntotal,1.25\n";
    m_content.fnCsv = [&] { return strTable; };
    m_files.Answer(Path(m_strOther, "table"), 3);
    ASSERT_EQ(Save(), SaveResult::Saved);
    EXPECT_EQ(FolderNames(m_strOther), std::vector<std::string>{"table.csv"});
    EXPECT_EQ(testsupport::ReadFile(m_strOther + "/table.csv"), strTable);
    EXPECT_EQ(m_strSaveDir, m_strOther);
}

// The window on one landscape page, where the print would put it, with its period and numbers.
TEST_F(SaveScreenTest, PdfIsTheWindowOnALandscapePage) {
    m_content.pdf.strPeriod = QStringLiteral("2024 / 05/ 02");
    m_content.pdf.strNumbers = QStringLiteral("Office 01,02");
    m_files.Answer(Path(m_strOther, "page"), 2);
    ASSERT_EQ(Save(), SaveResult::Saved);
    const std::string strPdf = m_strOther + "/page.pdf";
    const std::string strBytes = testsupport::ReadFile(strPdf);
    ASSERT_EQ(strBytes.rfind("%PDF-", 0), 0u);
    EXPECT_NE(strBytes.find("Office 01,02"), std::string::npos);
    EXPECT_NE(strBytes.find("2024 / 05/ 02"), std::string::npos);
    // The picture where the print puts it (PrintRect on the page in 300-dpi dots): poppler draws
    // the page at 75 dpi, a quarter of them; the paper around the picture stays white.
    QRect rcPlaced;
    ASSERT_FALSE(PicturePdf(CaptureWindow(&m_window), m_content.pdf, &rcPlaced).isEmpty());
    ASSERT_FALSE(rcPlaced.isEmpty());
    const testsupport::stRUNRESULT run =
        testsupport::RunCommand({"pdftoppm", "-r", "75", "-png", "-singlefile", strPdf, m_strOther + "/page"});
    ASSERT_EQ(run.nStatus, 0) << run.strErr;
    const QImage page(QString::fromStdString(m_strOther + "/page.png"));
    ASSERT_GT(page.width(), page.height()) << "landscape";
    const QRectF rc(rcPlaced.x() / 4.0, rcPlaced.y() / 4.0, rcPlaced.width() / 4.0, rcPlaced.height() / 4.0);
    // A colour as poppler draws it: within a step or two of what was painted.
    auto near = [&](double fx, double fy, QRgb expected) {
        const QColor c =
            page.pixelColor(static_cast<int>(rc.x() + fx * rc.width()), static_cast<int>(rc.y() + fy * rc.height()));
        const QColor e = QColor::fromRgb(expected);
        return std::abs(c.red() - e.red()) <= 4 && std::abs(c.green() - e.green()) <= 4 &&
               std::abs(c.blue() - e.blue()) <= 4;
    };
    EXPECT_TRUE(near(0.25, 0.25, CQuarterWindow::kTopLeft));
    EXPECT_TRUE(near(0.75, 0.25, CQuarterWindow::kTopRight));
    EXPECT_TRUE(near(0.75, 0.75, CQuarterWindow::kBottomRight));
    EXPECT_TRUE(near(0.25, 0.75, CQuarterWindow::kBottomLeft));
    EXPECT_TRUE(near(-0.02, 0.5, 0xFFFFFFFF)) << "white left of the picture";
    EXPECT_TRUE(near(1.02, 0.5, 0xFFFFFFFF)) << "white right of it";
    // the picture is as high as the page lets it be, less 100 dots: the narrow window is centred
    EXPECT_EQ(rcPlaced.y(), 50);
}

TEST_F(SaveScreenTest, SaveWhileAnOutputRunsIsRefused) {
    COutputBusy running;
    EXPECT_EQ(Save(), SaveResult::Busy);
    EXPECT_TRUE(m_files.m_vecDefaults.empty());
}

}  // namespace
