// The main menu offscreen: the exit question, Enter, the busy flag, the Version dialog, the layout
// per language and the rebuild after a language switch. Questions and dialogs are answered by
// scripts; nothing waits for a person.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "StartedAppTest.h"
#include "app/LumetraApp.h"
#include "app/LumetraDlg.h"
#include "platform/RegistryStore.h"
#include "platform/ResourceModule.h"
#include "support/Files.h"
#include "support/ProgramFolders.h"
#include "support/qt/DialogControls.h"
#include "support/qt/DialogTest.h"
#include "support/qt/QtEnvironment.h"
#include "ui/UiContext.h"
#include "ui/XPStyleButtonST.h"

namespace {

using platform::RegRoot;
using testsupport::PressMenuItem;

// gtest takes ownership of the environment object. The pointer is kept only so that the
// registration runs during static initialisation, before any test.
[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);

// The responder matches shown questions by this exact text, so a change to the exit question's
// wording must be copied here or every exit test fails.
const QString kFinishing = QStringLiteral("Finishing.OK?");
const std::string kMachineKey = "Software\\Corvane Control\\Lumetra";

// A started application in a folder of its own, with a Japanese fixture module and scripts
// that report their faults to the test.
class MainMenuTest : public guitest::CAppTest {
protected:
    // Each test gets a freshly started application whose fixture module holds only this one string
    // resource.
    MainMenuTest() { Start("STRING 57344 \"Lumetra JP\"\n"); }
    // The cast is unchecked. Every call in this file passes a dialog that a script received under
    // CLumetraDlg::IDD, which is what makes it valid.
    static CLumetraDlg& Menu(CDialogBase& dlg) { return static_cast<CLumetraDlg&>(dlg); }
};

// How the user tries to leave, and the answers to "Finishing.OK?".
struct stEXITCASE {
    // Becomes the generated test name through the lambda at the end of the instantiation, so it
    // must be a valid identifier and unique across cases.
    const char* pszName;
    // One attempt to leave the menu; each case calls it twice, once for each queued answer.
    std::function<void(CLumetraDlg&)> leave;
};

class ExitQuestionTest : public MainMenuTest, public ::testing::WithParamInterface<stEXITCASE> {};

// The first attempt is answered No and must leave the menu open. The second is answered Yes and
// must end RunMenuLoop.
TEST_P(ExitQuestionTest, NoKeepsTheMenuYesEndsIt) {
    const stEXITCASE& c = GetParam();
    bool bStillOpen = false;
    // Answers are consumed in the order the questions appear, so the first question gets IDNO and
    // the second gets IDYES.
    m_responder.Expect(kFinishing, IDNO).Expect(kFinishing, IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& dlg) {
        c.leave(Menu(dlg));  // answered No
        // Sampled between the two attempts, because after the Yes the menu is gone.
        bStillOpen = dlg.isVisible();
        c.leave(Menu(dlg));  // answered Yes
    });
    // The script runs inside this call. It returns only when the menu has ended.
    m_pApp->RunMenuLoop();
    EXPECT_TRUE(bStillOpen);
    // A count of zero proves both queued answers were used, that is, the question was asked both
    // times.
    EXPECT_EQ(m_responder.Pending(), 0);
    ASSERT_EQ(m_responder.Shown().size(), 2u);
    // The masks separate the button set from the icon bits, so extra flags in the question do not
    // break these checks.
    EXPECT_EQ(m_responder.Shown()[0].nFlags & MB_TYPEMASK, unsigned(MB_YESNO));
    EXPECT_EQ(m_responder.Shown()[0].nFlags & MB_ICONMASK, unsigned(MB_ICONQUESTION));
    // Once the loop has ended, the application no longer points at a menu dialog.
    EXPECT_EQ(m_pApp->m_pMenuDlg, nullptr);
}

// One instance per way of leaving: keyboard Escape, the Exit button, the Exit menu item and the
// window's close box.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitQuestionTest,
    ::testing::Values(stEXITCASE{"EscapeKey", [](CLumetraDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
                      stEXITCASE{"ExitButton",
                                 [](CLumetraDlg& d) {
                                     // The button is found by its control ID and clicked like a
                                     // user would.
                                     QTest::mouseClick(d.GetDlgItem(CLumetraDlg::IDC_EXIT), Qt::LeftButton);
                                 }},
                      stEXITCASE{"MenuExit", [](CLumetraDlg& d) { PressMenuItem(d, CLumetraDlg::ID_APP_EXIT); }},
                      stEXITCASE{"CloseBox", [](CLumetraDlg& d) { d.close(); }}),
    [](const auto& info) { return std::string(info.param.pszName); });

// The single queued Yes is meant for the closing Escape. Any question raised by Enter would take
// it and then fail the size check below.
TEST_F(MainMenuTest, EnterDoesNothing) {
    bool bStillOpen = false;
    m_responder.Expect(kFinishing, IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& dlg) {
        // Enter on the dialog and on a focused picture button: no question, no flow.
        QTest::keyClick(&dlg, Qt::Key_Return);
        // A picture button gets focus so that Enter goes to the button rather than to the dialog
        // as a whole.
        QWidget* pGraph = dlg.GetDlgItem(CLumetraDlg::IDC_GRAPH);
        pGraph->setFocus();
        // Key_Enter (keypad) after Key_Return above, so both Enter keys are covered.
        QTest::keyClick(pGraph, Qt::Key_Enter);
        bStillOpen = dlg.isVisible();
        // Checked before the closing Escape, whose question would otherwise be counted.
        EXPECT_EQ(m_responder.Shown().size(), 0u);
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    m_pApp->RunMenuLoop();
    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ(m_responder.Pending(), 0);
}

TEST_F(MainMenuTest, BusyMenuIgnoresEveryCommand) {
    m_responder.Expect(kFinishing, IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& dlg) {
        CLumetraDlg& menu = Menu(dlg);
        // The busy flag is set directly. While it is non-zero, Escape, both menu items and the
        // close box below must all be ignored.
        menu.m_bBusy = 1;
        QTest::keyClick(&menu, Qt::Key_Escape);
        PressMenuItem(menu, CLumetraDlg::ID_APP_EXIT);
        PressMenuItem(menu, CLumetraDlg::ID_APP_ABOUT);  // no Version dialog either
        // Even close() must not hide the menu while it is busy.
        menu.close();
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(m_responder.Shown().size(), 0u);
        // Once the flag is cleared, the next Escape asks as usual and uses the queued Yes.
        menu.m_bBusy = 0;
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    m_pApp->RunMenuLoop();
    // Only the menu was ever seen, so the About item opened no Version dialog while busy.
    EXPECT_EQ(m_script.Seen(), std::vector<int>{CLumetraDlg::IDD});
}

TEST_F(MainMenuTest, VersionDialogShowsTheVersion) {
    QString strVersion;
    QString strTitle;
    m_responder.Expect(kFinishing, IDYES);
    m_script
        .Expect(CLumetraDlg::IDD,
                [&](CDialogBase& dlg) {
                    // The second expectation runs nested inside this call. Escape on the menu
                    // follows only after the Version dialog has closed.
                    PressMenuItem(Menu(dlg), CLumetraDlg::ID_APP_ABOUT);  // returns when the Version dialog ends
                    QTest::keyClick(&dlg, Qt::Key_Escape);
                })
        .Expect(100, [&](CDialogBase& dlg) {
            // Read before Return closes the dialog.
            strVersion = dlg.GetDlgItemText(1178);
            strTitle = dlg.windowTitle();
            QTest::keyClick(&dlg, Qt::Key_Return);
        });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(strVersion, "Ver. 1.53");
    EXPECT_EQ(strTitle, "Version");
    // Both expectations were used: the menu and the dialog opened from its About item.
    EXPECT_EQ(m_script.Pending(), 0);
}

// The layout table: each language places the buttons, and only Japanese has the CO2 icon.
struct stLAYOUTCASE {
    int nLanguage;
    int nId;
    QRect rcExpected;
};

class MenuLayoutTest : public MainMenuTest, public ::testing::WithParamInterface<stLAYOUTCASE> {};

TEST_P(MenuLayoutTest, PlacesTheButton) {
    const stLAYOUTCASE& c = GetParam();
    // Build reads the language from the settings, so it must be set before the dialog is built.
    m_pApp->m_settings.language = static_cast<Language>(c.nLanguage);
    CLumetraDlg dlg(*m_pApp);
    // Built but never shown, so the geometries are the layout's own, with no window manager
    // involved.
    ASSERT_TRUE(dlg.Build());
    QWidget* pItem = dlg.GetDlgItem(c.nId);
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(pItem->geometry(), c.rcExpected);
    // isVisibleTo judges visibility relative to the unshown dialog, which isVisible could not do
    // here.
    EXPECT_TRUE(pItem->isVisibleTo(&dlg));
}

// Japanese and Chinese shrink some buttons against English. For example, Japanese 1003 moves down
// 60 (31 to 91) and its height drops from 300 to 210, and Japanese 1000 narrows from 300 to 215.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuLayoutTest,
    ::testing::Values(
        stLAYOUTCASE{LANG_ENGLISH, 1003, {176, 31, 300, 300}}, stLAYOUTCASE{LANG_ENGLISH, 1006, {541, 31, 300, 300}},
        stLAYOUTCASE{LANG_ENGLISH, 1000, {176, 418, 300, 90}}, stLAYOUTCASE{LANG_ENGLISH, 1001, {176, 528, 300, 60}},
        stLAYOUTCASE{LANG_ENGLISH, 1010, {176, 608, 300, 60}}, stLAYOUTCASE{LANG_ENGLISH, 1002, {636, 528, 205, 60}},
        stLAYOUTCASE{LANG_JAPANESE, 1003, {176, 91, 300, 210}}, stLAYOUTCASE{LANG_JAPANESE, 1000, {176, 418, 215, 90}},
        stLAYOUTCASE{LANG_JAPANESE, 1001, {176, 528, 215, 60}}, stLAYOUTCASE{LANG_JAPANESE, 1010, {176, 608, 215, 60}},
        stLAYOUTCASE{LANG_CHINESE, 1006, {541, 91, 300, 210}}, stLAYOUTCASE{LANG_CHINESE, 1000, {176, 418, 300, 90}},
        stLAYOUTCASE{LANG_CHINESE, 1002, {636, 528, 205, 60}},
        // Any other index lays out as English.
        stLAYOUTCASE{7, 1003, {176, 31, 300, 300}}));

TEST_F(MainMenuTest, ButtonsCarryIconsFontsAndSize) {
    // A new dialog is built for each language, so nothing carries over from the previous pass.
    for (int nLanguage : {int(LANG_ENGLISH), int(LANG_JAPANESE)}) {
        m_pApp->m_settings.language = static_cast<Language>(nLanguage);
        CLumetraDlg dlg(*m_pApp);
        ASSERT_TRUE(dlg.Build());
        // The fixed design size; the scrolling test depends on it as the content size.
        EXPECT_EQ(dlg.size(), QSize(1024, 768));
        auto* pCO2 = dlg.Item<CXPStyleButtonST>(CLumetraDlg::IDC_SET_CO2);
        ASSERT_NE(pCO2, nullptr);
        // Only Japanese gets the CO2 icon. The streamed language index names the failing pass.
        EXPECT_EQ(pCO2->Icon().isNull(), nLanguage != LANG_JAPANESE) << nLanguage;
        auto* pGraph = dlg.Item<CXPStyleButtonST>(CLumetraDlg::IDC_GRAPH);
        auto* pCompare = dlg.Item<CXPStyleButtonST>(CLumetraDlg::IDC_COMPARE);
        auto* pImport = dlg.Item<CXPStyleButtonST>(CLumetraDlg::IDC_IMPORT);
        auto* pExit = dlg.Item<CXPStyleButtonST>(CLumetraDlg::IDC_EXIT);
        ASSERT_TRUE(pGraph && pCompare && pImport && pExit);
        EXPECT_FALSE(pGraph->Icon().isNull());
        // The graph buttons stack icon and text vertically, while Import lays them side by side.
        EXPECT_EQ(pGraph->Align(), CButtonST::ST_ALIGN_VERT);
        EXPECT_EQ(pCompare->Align(), CButtonST::ST_ALIGN_VERT);
        EXPECT_FALSE(pImport->Icon().isNull());
        EXPECT_EQ(pImport->Align(), CButtonST::ST_ALIGN_HORIZ);
        EXPECT_TRUE(pExit->Icon().isNull());
        // Both passes expect this caption.
        EXPECT_EQ(pGraph->text(), "Create a graph");
        // The three fonts: large on the graph buttons and Exit, middle on Import, small on the settings.
        EXPECT_EQ(pExit->font(), pGraph->font());
        EXPECT_EQ(pExit->font(), pCompare->font());
        EXPECT_TRUE(pExit->font().bold());
        // Strict ordering of the three font sizes: Exit is larger than Import, which is larger
        // than CO2.
        EXPECT_GT(pExit->font().pointSizeF(), pImport->font().pointSizeF());
        EXPECT_GT(pImport->font().pointSizeF(), pCO2->font().pointSizeF());
        // All the settings buttons share one font, so comparing against the price button is
        // enough.
        EXPECT_EQ(pCO2->font(), dlg.GetDlgItem(CLumetraDlg::IDC_SET_PRICE)->font());
        EXPECT_TRUE(pCO2->font().bold());
        // Checked only on the CO2 button.
        EXPECT_NE(pCO2->ThemeHelper(), nullptr);
        // The hidden routes stay hidden.
        for (int nId : {1, 2, 1004, 1005, 1007, 1008}) EXPECT_FALSE(dlg.GetDlgItem(nId)->isVisibleTo(&dlg)) << nId;
    }
}

TEST_F(MainMenuTest, SmallerWindowScrolls) {
    CLumetraDlg dlg(*m_pApp);
    ASSERT_TRUE(dlg.Build());
    // Without show() the resizes below would not toggle the scroll bars.
    dlg.show();  // resize events reach shown windows only
    // The content keeps the design size however large the window is.
    EXPECT_EQ(dlg.ContentSize(), QSize(1024, 768));
    EXPECT_FALSE(dlg.IsVertActive());
    EXPECT_FALSE(dlg.IsHorzActive());
    // The window becomes smaller than the content in both directions.
    dlg.resize(800, 600);
    ASSERT_TRUE(dlg.IsVertActive());
    ASSERT_TRUE(dlg.IsHorzActive());
    // For example, 768 - 600 + 10 = 178 vertically and 1024 - 800 + 10 = 234 horizontally.
    EXPECT_EQ(dlg.VertMax(), 768 - 600 + 10);  // the missing height plus 10 pixels
    EXPECT_EQ(dlg.HorzMax(), 1024 - 800 + 10);
    const QPoint ptExit = dlg.GetDlgItem(CLumetraDlg::IDC_EXIT)->pos();
    // Scrolling down 30 moves every child up by 30 pixels.
    dlg.ScrollBy(Qt::Vertical, 30);
    EXPECT_EQ(dlg.GetDlgItem(CLumetraDlg::IDC_EXIT)->pos(), ptExit - QPoint(0, 30));
    // Back at full size, the scroll bars switch off and the contents return to their unscrolled
    // place.
    dlg.resize(1024, 768);
    EXPECT_FALSE(dlg.IsVertActive());
    EXPECT_EQ(dlg.GetDlgItem(CLumetraDlg::IDC_EXIT)->pos(), ptExit);
    dlg.hide();
}

// The hand-off around the graph window: what the graph dialog gives back and what the menu does.
struct stGRAPHFLOWCASE {
    const char* pszName;
    // The value the graph callback returns. -1 stands for a graph that never opened.
    int nGraphResult;
    std::vector<int> answers;  // to "Finishing.OK?"
    bool bMoved;               // the graph window was moved and handed its place back
    // Whether the flow itself should end the menu loop. When it does not, the test leaves with
    // Escape.
    bool bMenuEnds;
};

class GraphFlowTest : public MainMenuTest, public ::testing::WithParamInterface<stGRAPHFLOWCASE> {};

TEST_P(GraphFlowTest, MenuComesBackWhereTheGraphWindowWas) {
    const stGRAPHFLOWCASE& c = GetParam();
    // Queued in the order the menu will ask after the graph returns.
    for (int nAnswer : c.answers) m_responder.Expect(kFinishing, nAnswer);
    if (!c.bMenuEnds) m_responder.Expect(kFinishing, IDYES);  // the test's own way out
    // Deliberately different from the menu's position, so a handed-back rectangle can be told
    // apart.
    const QRect rcGraph(90, 70, 980, 720);
    QRect rcHanded;
    QRect rcAfter;
    bool bVisibleAfter = false;
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& dlg) {
        // A known position, so the rectangle handed to the graph can be compared with the menu's
        // geometry.
        dlg.move(20, 10);
        const QRect rcMenu = dlg.geometry();
        // The lambda stands in for the graph window. It runs after the menu has put its own
        // rectangle into m_run.windowRect and before the menu reacts to the returned value.
        Menu(dlg).RunGraphFlow([&] {
            rcHanded = m_pApp->m_run.windowRect;
            dlg.hide();  // the graph window takes the menu's place
            if (c.bMoved) {
                // Writing the rectangle back plays the part of a graph window that was moved. The
                // menu must then take this geometry.
                m_pApp->m_run.windowRect = rcGraph;
                m_pApp->m_run.showCmd = 1;
            }
            return c.nGraphResult;
        });
        // The rectangle handed over is the menu's geometry at the moment of the call.
        EXPECT_EQ(rcHanded, rcMenu);
        rcAfter = dlg.geometry();
        bVisibleAfter = dlg.isVisible();
        // The menu stayed, so Escape uses the extra Yes queued at the top.
        if (!c.bMenuEnds) QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(m_responder.Pending(), 0);
    // The menu is visible again only in the cases where it does not end.
    EXPECT_EQ(bVisibleAfter, !c.bMenuEnds);
    if (!c.bMenuEnds && c.bMoved) {
        // Only a moved graph window hands back a rectangle, so only then is the menu's geometry
        // compared.
        EXPECT_EQ(rcAfter, rcGraph);
    }
}

// For example, IDCANCEL brings up the exit question: No keeps the menu and Yes ends it. IDOK and
// -1 return to the menu without a question.
INSTANTIATE_TEST_SUITE_P(Cases, GraphFlowTest,
                         ::testing::Values(stGRAPHFLOWCASE{"BackToMenu", IDOK, {}, true, false},
                                           stGRAPHFLOWCASE{"GraphNotOpened", -1, {}, false, false},
                                           stGRAPHFLOWCASE{"GraphCancelledThenNo", IDCANCEL, {IDNO}, false, false},
                                           stGRAPHFLOWCASE{"GraphCancelledThenYes", IDCANCEL, {IDYES}, false, true}),
                         [](const auto& info) { return std::string(info.param.pszName); });

// A language switch closes the menu without asking and builds it again in the new language,
// where the old one was and in the same show state.
TEST_F(MainMenuTest, LanguageSwitchRebuildsTheMenuInPlace) {
    QRect rcOld;
    QRect rcNew;
    QRect rcCO2;
    bool bNewMaximised = false;
    bool bOldHadIcon = true;
    bool bNewHasIcon = false;
    m_responder.Expect(kFinishing, IDYES);
    m_script
        .Expect(CLumetraDlg::IDD,
                [&](CDialogBase& dlg) {
                    // A known position, so the rebuilt menu can be checked to appear in the same
                    // place.
                    dlg.move(40, 30);
                    rcOld = dlg.geometry();
                    // With English loaded, control 1001 has no icon. The rebuilt Japanese menu
                    // must give it one.
                    bOldHadIcon = !Menu(dlg).Item<CXPStyleButtonST>(1001)->Icon().isNull();
                    // Returns true and ends this menu with no exit question. The loop then builds
                    // the second menu, which the next expectation receives.
                    EXPECT_TRUE(m_pApp->SwitchLanguage(LANG_JAPANESE));  // ends this menu, no question
                })
        .Expect(CLumetraDlg::IDD, [&](CDialogBase& dlg) {
            // normalGeometry is used when valid so that a show state other than normal does not
            // distort the comparison.
            rcNew = dlg.normalGeometry().isValid() ? dlg.normalGeometry() : dlg.geometry();
            rcCO2 = dlg.GetDlgItem(1001)->geometry();
            bNewHasIcon = !Menu(dlg).Item<CXPStyleButtonST>(1001)->Icon().isNull();
            // Maximised before switching back, to check that the third menu inherits the show
            // state.
            dlg.showMaximized();
            EXPECT_TRUE(m_pApp->SwitchLanguage(LANG_ENGLISH));
        });
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& dlg) {
        // The English rebuild keeps the maximised state of the Japanese menu it replaced.
        bNewMaximised = dlg.windowState().testFlag(Qt::WindowMaximized);
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(m_script.Pending(), 0);
    EXPECT_FALSE(bOldHadIcon);
    EXPECT_TRUE(bNewHasIcon);
    // The rebuilt menu takes exactly the place of the one it replaced.
    EXPECT_EQ(rcNew, rcOld);
    // Matches the Japanese entry for 1001 in the layout table.
    EXPECT_EQ(rcCO2, QRect(176, 528, 215, 60));
    EXPECT_TRUE(bNewMaximised);
    EXPECT_EQ(m_responder.Shown().size(), 1u);  // only the last Escape asked
    EXPECT_EQ(m_pApp->m_settings.language, LANG_ENGLISH);
    // The rebuild request is cleared once the new menu is running.
    EXPECT_EQ(m_pApp->m_bRestartMenu, 0);
}

TEST_F(MainMenuTest, SwitchToALanguageWithoutModuleKeepsTheMenu) {
    m_responder.Expect(kFinishing, IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& dlg) {
        // With no module for Chinese, the switch reports failure and the menu is not closed.
        EXPECT_FALSE(m_pApp->SwitchLanguage(LANG_CHINESE));
        EXPECT_TRUE(dlg.isVisible());
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    m_pApp->RunMenuLoop();
    // The chosen language is still written to the settings even though the switch failed.
    EXPECT_EQ(m_pApp->m_settings.language, LANG_CHINESE);
    // Only one menu appeared, so no rebuild took place.
    EXPECT_EQ(m_script.Seen().size(), 1u);
}

}  // namespace
