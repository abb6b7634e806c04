// The real services offscreen: Qt's save dialog as the program opens it, and the clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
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

// Registered during static initialisation, so gtest sets it up before any test runs; the dialogs
// and the clipboard below depend on it.
[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);

// Runs the action on the save dialog once it is open, and fails the test when none opens.
void OnFileDialog(std::function<void(QFileDialog&)> action) {
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop of the
    // dialog opened by AskSaveFile, so by then the dialog is the active modal widget.
    QTimer::singleShot(0, [action] {
        auto* pDlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!pDlg) {
            ADD_FAILURE() << "no save dialog";
            // Closing whatever other modal widget is open lets the blocked call return instead of
            // hanging the test.
            if (QWidget* pModal = QApplication::activeModalWidget()) pModal->close();
            return;
        }
        action(*pDlg);
    });
}

// Filled inside the timer callback and checked after AskSaveFile returns. The defaults are the
// opposite of what the first test expects, so a value that was never set makes it fail.
struct stDIALOGSEEN {
    QString strFolder;
    QStringList selected;
    QString strSuffix;
    QFileDialog::AcceptMode nMode = QFileDialog::AcceptOpen;
    bool bConfirmsOverwrite = true;
};

// The order matters: a position in this list is what answer.nFilter reports and what fnRename
// indexes.
QStringList Filters() {
    return {"bmp File(*.bmp)", "PNG (*.png)", "PDF (*.pdf)", "CSV data (*.csv)"};
}

stSAVEASK Ask(const QString& strDefaultPath) {
    stSAVEASK ask;
    ask.strDefaultPath = strDefaultPath;
    ask.filters = Filters();
    // Keeps the text before the first dot and adds the extension at the filter's index, so
    // "20240501130203.bmp" with index 3 becomes "20240501130203.csv". Everything after the first
    // dot is dropped.
    ask.fnRename = [](const QString& strName, int nFilter) {
        return strName.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".") +
               QStringList{"bmp", "png", "pdf", "csv"}[nFilter];
    };
    return ask;
}

TEST(RealSaveFileServiceTest, OpensOnTheDefaultPathWithItsTypesAndAddsNoSuffix) {
    CTempDir tmp;
    const QString strFolder = QString::fromStdString(tmp / "shots");
    QDir().mkpath(strFolder);
    stDIALOGSEEN seen;
    QString strFilterSeen;
    OnFileDialog([&](QFileDialog& dlg) {
        seen.strFolder = dlg.directory().absolutePath();
        seen.selected = dlg.selectedFiles();
        seen.strSuffix = dlg.defaultSuffix();
        seen.nMode = dlg.acceptMode();
        seen.bConfirmsOverwrite = !dlg.testOption(QFileDialog::DontConfirmOverwrite);
        strFilterSeen = dlg.selectedNameFilter();
        EXPECT_EQ(dlg.nameFilters(), Filters());
        // Replaces the preset name, so the answer is the folder plus "/mine", with no extension
        // added.
        dlg.selectFile(QStringLiteral("mine"));
        static_cast<QDialog&>(dlg).accept();  // as the Save button does
    });
    stSAVEANSWER answer;
    ASSERT_TRUE(CSaveFileService::Instance().AskSaveFile(nullptr, Ask(strFolder + "/20240501130203.bmp"), answer));
    EXPECT_EQ(seen.strFolder, strFolder);
    EXPECT_EQ(seen.selected, QStringList{strFolder + "/20240501130203.bmp"});
    EXPECT_EQ(strFilterSeen, "bmp File(*.bmp)");
    EXPECT_EQ(seen.strSuffix, "");  // the program adds the chosen type's extension itself
    EXPECT_EQ(seen.nMode, QFileDialog::AcceptSave);
    EXPECT_FALSE(seen.bConfirmsOverwrite);  // the program asks itself
    EXPECT_EQ(answer.strPath, strFolder + "/mine");
    EXPECT_EQ(answer.nFilter, 0);
}

// Choosing a type in the dialog's list changes the extension of the name typed so far.
TEST(RealSaveFileServiceTest, ChoosingATypeChangesTheName) {
    CTempDir tmp;
    const QString strFolder = QString::fromStdString(tmp / "shots");
    QDir().mkpath(strFolder);
    QString strShown;
    OnFileDialog([&](QFileDialog& dlg) {
        // These object names belong to Qt's own widget-based file dialog, and the test depends on
        // them.
        auto* pTypes = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(pTypes, nullptr);
        pTypes->setCurrentIndex(3);
        // setCurrentIndex alone emits only currentIndexChanged, so activated is emitted by hand to
        // reach the rename hook.
        emit pTypes->activated(3);  // as a choice by the user
        strShown = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        static_cast<QDialog&>(dlg).accept();
    });
    stSAVEANSWER answer;
    ASSERT_TRUE(CSaveFileService::Instance().AskSaveFile(nullptr, Ask(strFolder + "/20240501130203.bmp"), answer));
    EXPECT_EQ(strShown, "20240501130203.csv");
    EXPECT_EQ(answer.strPath, strFolder + "/20240501130203.csv");
    EXPECT_EQ(answer.nFilter, 3);
}

TEST(RealSaveFileServiceTest, MissingFolderOpensTheCurrentFolderAndCancelGivesNothing) {
    CTempDir tmp;
    // The default path's folder "gone" is never created, so the dialog has to fall back to this
    // current directory.
    testsupport::CScopedCwd cwd(tmp / "cwd");
    QString strFolder;
    OnFileDialog([&](QFileDialog& dlg) {
        strFolder = dlg.directory().absolutePath();
        dlg.reject();
    });
    stSAVEANSWER answer;
    // A marker value that shows a refused dialog leaves the answer as it was.
    answer.strPath = "untouched";
    EXPECT_FALSE(
        CSaveFileService::Instance().AskSaveFile(nullptr, Ask(QString::fromStdString(tmp / "gone/x.bmp")), answer));
    EXPECT_EQ(strFolder, QString::fromStdString(tmp / "cwd"));
    EXPECT_EQ(answer.strPath, "untouched");
}

TEST(RealClipboardServiceTest, PutsTheDataBesideThePicture) {
    QImage image(30, 20, QImage::Format_RGB888);
    image.fill(QColor(10, 200, 30));
    CClipboardService::Instance().SetImageAndText(image, QStringLiteral("Hour\t00:00\nkWh\t1.25\n"));
    // Converted back to RGB888 before comparing, because the clipboard may hand the image back in
    // another format.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888), image);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Hour\t00:00\nkWh\t1.25\n");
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
    // Every field gets a value other than its default, so a field lost on the way through the
    // printer shows up as a mismatch.
    choice.layout =
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(5, 6, 7, 8), QPageLayout::Millimeter);
    choice.nCopies = 3;
    choice.nColorMode = QPrinter::GrayScale;
    // Only stored on the printer and read back; nothing is printed, so the file is never written.
    choice.strOutputFile = "/tmp/never-written.pdf";
    QPrinter printer;
    ApplyPrintChoice(printer, choice);
    const stPRINTCHOICE back = PrintChoiceOf(printer);
    // bChosen is never set on the input choice, so true here comes from PrintChoiceOf.
    EXPECT_TRUE(back.bChosen);
    EXPECT_EQ(back.layout.orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(back.layout.pageSize().isEquivalentTo(QPageSize(QPageSize::A4)));
    EXPECT_EQ(back.layout.margins(QPageLayout::Millimeter), QMarginsF(5, 6, 7, 8));
    EXPECT_EQ(back.nCopies, 3);
    EXPECT_EQ(back.nColorMode, QPrinter::GrayScale);
    EXPECT_EQ(back.strOutputFile, "/tmp/never-written.pdf");
}

}  // namespace
