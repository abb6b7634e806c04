// "Print screen" and "Save screen" of the graph window opened from the main menu: the window's
// picture on the page and the clipboard, in the file, and the run's printer choice and folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <vector>

#include "StartedAppTest.h"
#include "app/LumetraApp.h"
#include "app/LumetraDlg.h"
#include "graph/GraphTable.h"
#include "graph/qt/GraphDlg.h"
#include "output/ScreenCapture.h"
#include "support/Conditions.h"
#include "support/RunCommand.h"
#include "support/qt/QtEnvironment.h"
#include "support/qt/output/OutputDoubles.h"

using namespace graph;

namespace {

namespace fs = std::filesystem;

// Registers the Qt environment once, at static initialisation; gtest owns the object, and the
// pointer is kept only so that the call is made.
[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);

class GraphOutputTest : public guitest::CStartedAppTest {
protected:
    // Print jobs are written to page.pdf in the test's temporary folder; the print test checks
    // that file's size.
    GraphOutputTest() { m_print.m_strPdf = QString::fromStdString(m_tmp / "page.pdf"); }
    // The application goes before the stand-ins of the file dialog, the printers and the clipboard.
    ~GraphOutputTest() override { m_pApp.reset(); }
    // Opens the graph window of one day from the menu (or of the conditions given) and runs the
    // action in it.
    void InGraphWindow(std::function<void(CGraphDlg&)> action) {
        // Default condition: the day of 2 May 2024 for number 1 only.
        InGraphWindow(testsupport::GraphConditions(logdata::TermType::Day, testsupport::Condition(2024, 5, 2, {1})),
                      std::move(action));
    }
    // The scripts capture edit and action by reference; this is valid only because RunMenuLoop
    // finishes inside this call.
    void InGraphWindow(const condition::ConditionEdit& edit, std::function<void(CGraphDlg&)> action) {
        m_responder.Expect(QStringLiteral("Finishing.OK?"), IDYES);
        m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& dlg) {
            // Opens the graph window without the condition dialog; the graph script runs inside
            // this call, before the menu is cancelled.
            static_cast<CLumetraDlg&>(dlg).OpenGraph(edit);
            // Cancel in the menu raises the exit question, which the responder answers IDYES to
            // end the loop.
            dlg.SendCommand(IDCANCEL);
        });
        m_script.Expect(CGraphDlg::IDD, [&](CDialogBase& dlg) {
            action(static_cast<CGraphDlg&>(dlg));
            dlg.SendCommand(IDOK);  // Back to menu
        });
        m_pApp->RunMenuLoop();
        EXPECT_EQ(m_script.Pending(), 0);
    }

    // Save dialog double: it returns the queued answers in order and records each default path it
    // was offered.
    outputtest::CScriptedSaveFiles m_files;
    // Print double: it answers the print dialogs from m_dialogAnswers in order, records the preset
    // each one was given, and prints to m_strPdf.
    outputtest::CPdfPrintService m_print;
    // Clipboard double: it counts the sets and keeps the last image and text.
    outputtest::CKeptClipboard m_clipboard;
};

TEST_F(GraphOutputTest, SaveScreenWritesTheWindowAndRemembersTheFolder) {
    const std::string strStart = m_tmp / "start";
    const std::string strShots = m_tmp / "shots";
    fs::create_directories(strShots);
    const QString strFile = QString::fromStdString(strShots + "/20240503120000.bmp");
    // The empty second answer cancels the second save, so the file is not rewritten and the
    // remembered folder stays shots.
    m_files.Answer(strFile).Answer("");
    QImage grab;
    InGraphWindow([&](CGraphDlg& wnd) {
        wnd.SendCommand(CGraphDlg::IDC_SAVE);
        // Captured between the two saves, with the same window the first save wrote.
        grab = CaptureWindow(&wnd);
        wnd.SendCommand(CGraphDlg::IDC_SAVE);  // cancelled
    });
    // Both defaults have the same name; only the folder changes, from start to the folder of the
    // first save.
    EXPECT_EQ(m_files.m_vecDefaults,
              (std::vector<QString>{QString::fromStdString(strStart + "/20240503120000.bmp"), strFile}));
    const QImage saved(strFile);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(CGraphDlg::kWidth, CGraphDlg::kHeight));
    // Converted so that both images are compared in one pixel format.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB888), grab);
    EXPECT_EQ(m_pApp->m_run.saveDir, strShots);
}

TEST_F(GraphOutputTest, PrintScreenPrintsTheWindowAndKeepsTheChoiceForTheRun) {
    // Accepts the first print dialog after switching to Portrait; the second answer accepts
    // unchanged.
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
    // The first dialog was offered Landscape; the second was offered the Portrait chosen before,
    // so the choice lasts for the run.
    EXPECT_EQ(m_print.m_vecPresets[0].layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(m_print.m_vecPresets[1].layout.orientation(), QPageLayout::Portrait);
    EXPECT_TRUE(m_pApp->m_run.printChoice.bChosen);
    // Each of the two prints also puts the window's picture on the clipboard.
    EXPECT_EQ(m_clipboard.m_nSets, 2);
    EXPECT_EQ(m_clipboard.m_image, grab);
    EXPECT_TRUE(fs::file_size(m_tmp / "page.pdf") > 0);
}

// One case: name becomes the test name suffix; cond2, when set, is passed as the second condition
// together with nPattern.
struct stCSVCASE {
    const char* name;
    logdata::TermType eTermType;
    int nPattern;
    logdata::stGRAPHCOND cond1;
    std::optional<logdata::stGRAPHCOND> cond2;
    std::vector<std::string> cliArgs;  // the same conditions for lumetra-cli graph
};

// Takes a copy and changes only the kind and the graph type.
logdata::stGRAPHCOND Lines(logdata::stGRAPHCOND cond) {
    cond.nDataKind = logdata::DataKind::Count;
    cond.nGraphType = logdata::GraphType::Line;
    return cond;
}

class GraphOutputCsvTest : public GraphOutputTest, public testing::WithParamInterface<stCSVCASE> {};

// The CSV of the window is lumetra-cli's for the same conditions, byte for byte.
TEST_P(GraphOutputCsvTest, SavedCsvIsTheToolsTable) {
    WriteSampleData(false);
    const stCSVCASE& c = GetParam();
    const QString strFile = QString::fromStdString(m_tmp / "table.csv");
    m_files.Answer(strFile);
    // &*c.cond2 points into the test parameter, which outlives this call.
    InGraphWindow(testsupport::GraphConditions(c.eTermType, c.cond1, c.cond2 ? &*c.cond2 : nullptr, c.nPattern),
                  [&](CGraphDlg& wnd) { wnd.SendCommand(CGraphDlg::IDC_SAVE); });
    // Same data folder and a fixed --now; "--csv -" sends the table to standard output, which is
    // compared with the saved file.
    std::vector<std::string> argv = {testsupport::ProgramPath("lumetra-cli"),
                                     "graph",
                                     "--data",
                                     m_pApp->m_settings.dataPath,
                                     "--now",
                                     "2024-05-03 12:00:05",
                                     "--csv",
                                     "-"};
    // The case's own options follow the common ones.
    argv.insert(argv.end(), c.cliArgs.begin(), c.cliArgs.end());
    const testsupport::stRUNRESULT cli = testsupport::RunCommand(argv);
    ASSERT_EQ(cli.nStatus, 0) << cli.strErr;
    const std::string strSaved = testsupport::ReadFile(strFile.toStdString());
    EXPECT_EQ(strSaved, cli.strOut);
    // rfind with position 0 is a starts-with check: those three bytes, then the slot,sum header.
    EXPECT_EQ(strSaved.rfind("\xEF\xBB\xBFslot,sum", 0), 0u) << strSaved;
}

// The lambda names each instance after the name field, such as powerDay.
INSTANTIATE_TEST_SUITE_P(Cases, GraphOutputCsvTest,
                         testing::Values(stCSVCASE{"powerDay",
                                                   logdata::TermType::Day,
                                                   0,
                                                   testsupport::Condition(2024, 5, 2, {1, 2}),
                                                   std::nullopt,
                                                   {"--select", "1,2", "--period", "day", "--date", "2024-05-02"}},
                                         stCSVCASE{
                                             "countLinesOfTwoMonths",
                                             logdata::TermType::Month,
                                             2,
                                             Lines(testsupport::Condition(2024, 5, 1, {1, 2})),
                                             Lines(testsupport::Condition(2024, 4, 1, {1, 2})),
                                             {"--select", "1,2", "--period", "month", "--date", "2024-05-01", "--kind",
                                              "count", "--type", "line", "--compare", "2", "--date2", "2024-04-01"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl+C: the data grid's values as text, beside the window's picture.
TEST_F(GraphOutputTest, CtrlCPutsTheGridsValuesBesideThePicture) {
    WriteSampleData();
    QImage grab;
    QString strGrid;
    InGraphWindow([&](CGraphDlg& wnd) {
        // Lets pending events run before the window is captured.
        QApplication::processEvents();
        grab = CaptureWindow(&wnd);
        QTest::keyClick(&wnd, Qt::Key_C, Qt::ControlModifier);
        strGrid = QString::fromStdString(graph::DataGridTsv(wnd.Grid()));
    });
    EXPECT_EQ(m_clipboard.m_nSets, 1);
    EXPECT_EQ(m_clipboard.m_image, grab);
    EXPECT_EQ(m_clipboard.m_strText, strGrid);
    // SkipEmptyParts drops the empty piece after a final newline, leaving exactly the header and
    // value rows.
    const QStringList rows = m_clipboard.m_strText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Hour\t00:00\t01:00\t"))) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("kWh\t"))) << rows[1].toStdString();
    // 25 fields: the kWh label plus one value for each hour, 00:00 to 23:00.
    EXPECT_EQ(rows[1].split(QLatin1Char('\t')).size(), 25);
}

}  // namespace
