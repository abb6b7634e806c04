// "Print screen" and "Save screen" of the graph window opened from the main menu: the window's
// picture on the page and the clipboard, in the file, and the run's printer choice and folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <filesystem>

#include "StartedAppTest.h"
#include "app/LumetraApp.h"
#include "app/LumetraDlg.h"
#include "graph/qt/GraphDlg.h"
#include "output/ScreenCapture.h"
#include "support/Conditions.h"
#include "support/qt/QtEnvironment.h"
#include "support/qt/output/OutputDoubles.h"

using namespace graph;

namespace {

namespace fs = std::filesystem;

[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);

class GraphOutputTest : public guitest::CStartedAppTest {
protected:
    GraphOutputTest() { m_print.m_strPdf = QString::fromStdString(m_tmp / "page.pdf"); }
    // The application goes before the stand-ins of the file dialog, the printers and the clipboard.
    ~GraphOutputTest() override { m_pApp.reset(); }
    // Opens the graph window of one day from the menu and runs the action in it.
    void InGraphWindow(std::function<void(CGraphDlg&)> action) {
        logdata::stGRAPHCOND cond = testsupport::Condition(2024, 5, 2, {1});
        m_responder.Expect(QStringLiteral("Finishing.OK?"), IDYES);
        m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& dlg) {
            static_cast<CLumetraDlg&>(dlg).OpenGraph(testsupport::GraphConditions(logdata::TermType::Day, cond));
            dlg.SendCommand(IDCANCEL);
        });
        m_script.Expect(CGraphDlg::IDD, [&](CDialogBase& dlg) {
            action(static_cast<CGraphDlg&>(dlg));
            dlg.SendCommand(IDOK);  // Back to menu
        });
        m_pApp->RunMenuLoop();
        EXPECT_EQ(m_script.Pending(), 0);
    }

    outputtest::CScriptedSaveFiles m_files;
    outputtest::CPdfPrintService m_print;
    outputtest::CKeptClipboard m_clipboard;
};

TEST_F(GraphOutputTest, SaveScreenWritesTheWindowAndRemembersTheFolder) {
    const std::string strStart = m_tmp / "start";
    const std::string strShots = m_tmp / "shots";
    fs::create_directories(strShots);
    const QString strFile = QString::fromStdString(strShots + "/20240503120000.bmp");
    m_files.Answer(strFile).Answer("");
    QImage grab;
    InGraphWindow([&](CGraphDlg& wnd) {
        wnd.SendCommand(CGraphDlg::IDC_SAVE);
        grab = CaptureWindow(&wnd);
        wnd.SendCommand(CGraphDlg::IDC_SAVE);  // cancelled
    });
    EXPECT_EQ(m_files.m_vecDefaults,
              (std::vector<QString>{QString::fromStdString(strStart + "/20240503120000.bmp"), strFile}));
    const QImage saved(strFile);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(CGraphDlg::kWidth, CGraphDlg::kHeight));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB888), grab);
    EXPECT_EQ(m_pApp->m_strSaveDir, strShots);
}

TEST_F(GraphOutputTest, PrintScreenPrintsTheWindowAndKeepsTheChoiceForTheRun) {
    m_print.m_dialogAnswers.push_back([](stPRINTCHOICE& choice) {
        choice.layout.setOrientation(QPageLayout::Portrait);
        return true;
    });
    m_print.m_dialogAnswers.push_back([](stPRINTCHOICE&) { return true; });
    QImage grab;
    InGraphWindow([&](CGraphDlg& wnd) {
        wnd.SendCommand(CGraphDlg::IDC_PRINT);
        grab = CaptureWindow(&wnd);
        wnd.SendCommand(CGraphDlg::IDC_PRINT);
    });
    ASSERT_EQ(m_print.m_vecPresets.size(), 2u);
    EXPECT_EQ(m_print.m_vecPresets[0].layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(m_print.m_vecPresets[1].layout.orientation(), QPageLayout::Portrait);
    EXPECT_TRUE(m_pApp->m_printChoice.bChosen);
    EXPECT_EQ(m_clipboard.m_nSets, 2);
    EXPECT_EQ(m_clipboard.m_image, grab);
    EXPECT_TRUE(fs::file_size(m_tmp / "page.pdf") > 0);
}

}  // namespace
