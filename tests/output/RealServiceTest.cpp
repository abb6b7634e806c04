// The real services offscreen: Qt's save dialog as the program opens it, and the clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QPrinter>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "output/ClipboardService.h"
#include "output/PrintService.h"
#include "output/SaveFileService.h"
#include "support/ScopedCwd.h"
#include "support/TempDir.h"
#include "support/qt/QtEnvironment.h"

namespace {

using testsupport::CTempDir;
namespace fs = std::filesystem;

[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);

// Runs the action on the save dialog once it is open, and fails the test when none opens.
void OnFileDialog(std::function<void(QFileDialog&)> action) {
    QTimer::singleShot(0, [action] {
        auto* pDlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!pDlg) {
            ADD_FAILURE() << "no save dialog";
            if (QWidget* pModal = QApplication::activeModalWidget()) pModal->close();
            return;
        }
        action(*pDlg);
    });
}

struct stDIALOGSEEN {
    QString strFolder;
    QStringList selected;
    QString strSuffix;
    QFileDialog::AcceptMode nMode = QFileDialog::AcceptOpen;
    bool bConfirmsOverwrite = true;
};

TEST(RealSaveFileServiceTest, OpensOnTheDefaultPathAndAddsTheSuffix) {
    CTempDir tmp;
    const QString strFolder = QString::fromStdString(tmp / "shots");
    QDir().mkpath(strFolder);
    stDIALOGSEEN seen;
    OnFileDialog([&](QFileDialog& dlg) {
        seen.strFolder = dlg.directory().absolutePath();
        seen.selected = dlg.selectedFiles();
        seen.strSuffix = dlg.defaultSuffix();
        seen.nMode = dlg.acceptMode();
        seen.bConfirmsOverwrite = !dlg.testOption(QFileDialog::DontConfirmOverwrite);
        dlg.selectFile(QStringLiteral("mine"));
        static_cast<QDialog&>(dlg).accept();  // as the Save button does
    });
    QString strChosen;
    ASSERT_TRUE(CSaveFileService::Instance().AskSavePath(nullptr, strFolder + "/20240501130203.bmp", "bmp File(*.bmp)",
                                                         "bmp", &strChosen));
    EXPECT_EQ(seen.strFolder, strFolder);
    EXPECT_EQ(seen.selected, QStringList{strFolder + "/20240501130203.bmp"});
    EXPECT_EQ(seen.strSuffix, "bmp");
    EXPECT_EQ(seen.nMode, QFileDialog::AcceptSave);
    EXPECT_FALSE(seen.bConfirmsOverwrite);  // the program asks itself
    EXPECT_EQ(strChosen, strFolder + "/mine.bmp");
}

TEST(RealSaveFileServiceTest, MissingFolderOpensTheCurrentFolderAndCancelGivesNothing) {
    CTempDir tmp;
    testsupport::CScopedCwd cwd(tmp / "cwd");
    QString strFolder;
    OnFileDialog([&](QFileDialog& dlg) {
        strFolder = dlg.directory().absolutePath();
        dlg.reject();
    });
    QString strChosen = "untouched";
    EXPECT_FALSE(CSaveFileService::Instance().AskSavePath(nullptr, QString::fromStdString(tmp / "gone/x.bmp"),
                                                          "bmp File(*.bmp)", "bmp", &strChosen));
    EXPECT_EQ(strFolder, QString::fromStdString(tmp / "cwd"));
    EXPECT_EQ(strChosen, "untouched");
}

TEST(RealClipboardServiceTest, PutsThePictureOnTheClipboard) {
    QImage image(30, 20, QImage::Format_RGB888);
    image.fill(QColor(10, 200, 30));
    CClipboardService::Instance().SetImage(image);
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888), image);
}

// A choice put on a printer comes back as it was.
TEST(PrintChoiceTest, RoundTripsThroughAPrinter) {
    stPRINTCHOICE choice;
    choice.layout =
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(5, 6, 7, 8), QPageLayout::Millimeter);
    choice.nCopies = 3;
    choice.nColorMode = QPrinter::GrayScale;
    choice.strOutputFile = "/tmp/never-written.pdf";
    QPrinter printer;
    ApplyPrintChoice(printer, choice);
    const stPRINTCHOICE back = PrintChoiceOf(printer);
    EXPECT_TRUE(back.bChosen);
    EXPECT_EQ(back.layout.orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(back.layout.pageSize().isEquivalentTo(QPageSize(QPageSize::A4)));
    EXPECT_EQ(back.layout.margins(QPageLayout::Millimeter), QMarginsF(5, 6, 7, 8));
    EXPECT_EQ(back.nCopies, 3);
    EXPECT_EQ(back.nColorMode, QPrinter::GrayScale);
    EXPECT_EQ(back.strOutputFile, "/tmp/never-written.pdf");
}

}  // namespace
