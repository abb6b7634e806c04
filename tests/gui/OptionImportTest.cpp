// The Option dialog, the folder and device dialogs and the import from the main menu, offscreen:
// questions and dialogs are answered by scripts.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <optional>

#include "StartedAppTest.h"
#include "app/AppSettingDlg.h"
#include "app/FolderBrowser.h"
#include "app/LumetraApp.h"
#include "app/LumetraDlg.h"
#include "app/SelDevDlg.h"
#include "app/SelDirDlg.h"
#include "platform/RegistryStore.h"
#include "platform/ResourceModule.h"
#include "support/Files.h"
#include "support/ProgramFolders.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/qt/DialogControls.h"
#include "support/qt/DialogTest.h"
#include "support/qt/QtEnvironment.h"
#include "ui/ProgressDlg.h"
#include "ui/UiContext.h"

namespace {

using platform::RegRoot;
using testsupport::CTempDir;
namespace fs = std::filesystem;

// Same global Qt environment as the menu tests; gtest owns the object.
[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);

// The per-user key; tests read CurrentPath, CopyOverWriteChk and DemandWindow from it.
const std::string kUserKey = "Software\\Corvane Control\\Lumetra\\Settings";
// The machine-wide key; tests use it for LangMax and Language.
const std::string kMachineKey = "Software\\Corvane Control\\Lumetra";

class OptionImportTest : public guitest::CAppTest {
protected:
    OptionImportTest() {
        Start("STRING 57344 \"Lumetra JP\"\n");
        // Points the data folder inside the test's temporary folder without creating it. Tests
        // that need it to exist create it themselves.
        m_pApp->m_settings.dataPath = m_tmp / "data";
    }
    ~OptionImportTest() override {
        // Browse hooks capture test locals by reference, so the hook is cleared before those
        // locals are gone.
        SetBrowseHook(nullptr);
        // The application is released here, while this fixture's members, m_volumes among them,
        // still exist.
        m_pApp.reset();
    }
    // Expects the menu (before the dialogs the action opens), does the action in it, then leaves it
    // with Escape.
    void ExpectMenu(const std::function<void(CLumetraDlg&)>& action) {
        // action is copied into the closure because the script runs later, inside RunMenuLoop,
        // after the caller's reference may be gone. The trailing Escape needs a queued Yes from
        // the caller.
        m_script.Expect(CLumetraDlg::IDD, [action](CDialogBase& dlg) {
            action(static_cast<CLumetraDlg&>(dlg));
            QTest::keyClick(&dlg, Qt::Key_Escape);
        });
    }
    static QLineEdit* Edit(CDialogBase& dlg, int nId) { return dlg.Item<QLineEdit>(nId); }

    // Every test starts with LUMETRA_VOLUMES empty. The import test below overrides it with a
    // scoped value of its own.
    testsupport::CScopedEnv m_volumes{"LUMETRA_VOLUMES", ""};
};

// ---- Option dialog --------------------------------------------------------------------------------

TEST_F(OptionImportTest, OkUntouchedKeepsEverythingAndDoesNotRebuildTheMenu) {
    // Set beforehand so the check box can be seen to reflect the stored setting.
    m_pApp->m_settings.overwriteConfirm = 1;
    // The folder already exists, so OK goes through without creating anything.
    fs::create_directories(m_tmp / "data");
    QString strShown;
    int nLanguageRow = -1;
    bool bChecked = false;
    m_script.Expect(CAppSettingDlg::IDD, [&](CDialogBase& dlg) {
        strShown = Edit(dlg, CAppSettingDlg::IDC_FOLDER)->text();
        // The list rows follow the Language values: row 0 is Japanese, row 2 is Chinese, and the
        // English row equals LANG_ENGLISH.
        nLanguageRow = dlg.Item<QComboBox>(CAppSettingDlg::IDC_LANGUAGE)->currentIndex();
        bChecked = dlg.Item<QCheckBox>(CAppSettingDlg::IDC_OVERWRITE)->isChecked();
        EXPECT_TRUE(dlg.GetDlgItem(CAppSettingDlg::IDC_LANGUAGE)->isVisible());
        EXPECT_EQ(dlg.Item<QComboBox>(CAppSettingDlg::IDC_LANGUAGE)->itemText(0), "Japanese");
        EXPECT_EQ(dlg.Item<QComboBox>(CAppSettingDlg::IDC_LANGUAGE)->itemText(2), "Chinese");
        // Acts as if the OK button had been pressed.
        dlg.SendCommand(IDOK);
    });
    // Called with no parent and outside the menu loop; the script takes the dialog when it opens.
    CAppSettingDlg::RunOptionFlow(nullptr, *m_pApp);
    EXPECT_EQ(strShown.toStdString(), m_tmp / "data");
    EXPECT_EQ(nLanguageRow, LANG_ENGLISH);
    EXPECT_TRUE(bChecked);
    EXPECT_EQ(m_pApp->m_settings.dataPath, m_tmp / "data");
    EXPECT_EQ(m_pApp->m_settings.overwriteConfirm, 1);
    EXPECT_EQ(m_pApp->m_settings.language, LANG_ENGLISH);
    // The language did not change, so the menu is not marked for rebuilding.
    EXPECT_EQ(m_pApp->m_bRestartMenu, 0);
    // OK writes the values to the store even when nothing was changed.
    EXPECT_EQ(m_store.GetString(RegRoot::CurrentUser, kUserKey, "CurrentPath"), m_tmp / "data");
    EXPECT_EQ(m_store.GetDword(RegRoot::CurrentUser, kUserKey, "CopyOverWriteChk"), 1u);
}

TEST_F(OptionImportTest, FolderIsTrimmedAndCreatedLevelByLevel) {
    // Three missing levels, x, y and z, all of which OK must create.
    const std::string strNew = m_tmp / "x/y/z";
    m_script.Expect(CAppSettingDlg::IDD, [&](CDialogBase& dlg) {
        // Leading spaces and a trailing space and tab must be trimmed before the folder is used.
        Edit(dlg, CAppSettingDlg::IDC_FOLDER)->setText(QString::fromStdString("  " + strNew + " \t"));
        dlg.Item<QCheckBox>(CAppSettingDlg::IDC_OVERWRITE)->setChecked(true);
        dlg.SendCommand(IDOK);
    });
    CAppSettingDlg::RunOptionFlow(nullptr, *m_pApp);
    EXPECT_TRUE(fs::is_directory(strNew));
    EXPECT_EQ(m_pApp->m_settings.dataPath, strNew);
    EXPECT_EQ(m_pApp->m_settings.overwriteConfirm, 1);
    EXPECT_EQ(m_store.GetString(RegRoot::CurrentUser, kUserKey, "CurrentPath"), strNew);
}

TEST_F(OptionImportTest, EmptyOrUncreatableFolderKeepsTheDialogOpen) {
    // A regular file, so no folder can be created beneath it.
    testsupport::WriteFile(m_tmp / "file", "x");
    const std::string strBad = m_tmp / "file/sub";
    bool bOpenAfterEmpty = false, bOpenAfterBad = false;
    // Two warnings in order: one for the blank entry and one for the failed creation, naming the
    // trimmed path.
    m_responder.Expect("Enter folder name.", IDOK)
        .Expect(QString::fromStdString("Failed to create the file.\n" + strBad), IDOK);
    m_script.Expect(CAppSettingDlg::IDD, [&](CDialogBase& dlg) {
        // Blanks only count as empty once trimmed.
        Edit(dlg, CAppSettingDlg::IDC_FOLDER)->setText("   ");
        dlg.SendCommand(IDOK);
        bOpenAfterEmpty = dlg.isVisible();
        Edit(dlg, CAppSettingDlg::IDC_FOLDER)->setText(QString::fromStdString(strBad));
        dlg.SendCommand(IDOK);
        bOpenAfterBad = dlg.isVisible();
        // Cancel after the failures, so the data folder keeps its earlier value.
        dlg.SendCommand(IDCANCEL);
    });
    CAppSettingDlg::RunOptionFlow(nullptr, *m_pApp);
    EXPECT_TRUE(bOpenAfterEmpty);
    EXPECT_TRUE(bOpenAfterBad);
    EXPECT_EQ(m_responder.Shown().at(0).nFlags & MB_ICONMASK, unsigned(MB_ICONWARNING));
    EXPECT_EQ(m_pApp->m_settings.dataPath, m_tmp / "data");
}

TEST_F(OptionImportTest, OneRegisteredLanguageHidesTheLanguageList) {
    // Stored before the dialog opens. With only one registered language, the dialog hides the
    // language choice.
    m_store.SetDword(RegRoot::LocalMachine, kMachineKey, "LangMax", 1);
    bool bGroupVisible = true, bListVisible = true;
    m_script.Expect(CAppSettingDlg::IDD, [&](CDialogBase& dlg) {
        bGroupVisible = dlg.GetDlgItem(CAppSettingDlg::IDC_LANGUAGE_GROUP)->isVisible();
        bListVisible = dlg.GetDlgItem(CAppSettingDlg::IDC_LANGUAGE)->isVisible();
        dlg.SendCommand(IDOK);
    });
    CAppSettingDlg::RunOptionFlow(nullptr, *m_pApp);
    EXPECT_FALSE(bGroupVisible);
    EXPECT_FALSE(bListVisible);
    EXPECT_EQ(m_pApp->m_settings.language, LANG_ENGLISH);
    EXPECT_EQ(m_pApp->m_bRestartMenu, 0);
}

TEST_F(OptionImportTest, BrowsePutsThePickedFolderIntoTheEditAndCancelLeavesIt) {
    std::vector<std::string> starts;
    bool bPick = true;
    // Replaces the folder browser. The hook receives the folder the browser would start from, and
    // returning false acts like the user cancelling.
    SetBrowseHook([&](std::string& strResult, const std::string& strInitial) {
        starts.push_back(strInitial);
        if (!bPick) return false;
        strResult = "/picked/folder";
        return true;
    });
    QString strAfterPick, strAfterCancel;
    m_script.Expect(CAppSettingDlg::IDD, [&](CDialogBase& dlg) {
        dlg.SendCommand(CAppSettingDlg::IDC_BROWSE);
        strAfterPick = Edit(dlg, CAppSettingDlg::IDC_FOLDER)->text();
        // The second browse is cancelled, so the edit must keep the folder picked before.
        bPick = false;
        dlg.SendCommand(CAppSettingDlg::IDC_BROWSE);
        strAfterCancel = Edit(dlg, CAppSettingDlg::IDC_FOLDER)->text();
        dlg.SendCommand(IDCANCEL);
    });
    CAppSettingDlg::RunOptionFlow(nullptr, *m_pApp);
    EXPECT_EQ(strAfterPick, "/picked/folder");
    EXPECT_EQ(strAfterCancel, "/picked/folder");
    // The first browse starts at the data folder and the second at what the edit then holds, so
    // the start folder follows the edit.
    EXPECT_EQ(starts, (std::vector<std::string>{m_tmp / "data", "/picked/folder"}));
}

TEST_F(OptionImportTest, ChangedLanguageRebuildsTheMenuAndIsStored) {
    fs::create_directories(m_tmp / "data");
    int nMenus = 0;
    m_responder.Expect("Finishing.OK?", IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& dlg) {
        ++nMenus;
        // The Option dialog opens inside this call. The script below answers it before the call
        // returns.
        testsupport::PressMenuItem(dlg, CLumetraDlg::ID_APP_OPTION);
    });
    m_script.Expect(CAppSettingDlg::IDD, [&](CDialogBase& dlg) {
        // The row index equals the Language value, so this picks Japanese.
        dlg.Item<QComboBox>(CAppSettingDlg::IDC_LANGUAGE)->setCurrentIndex(LANG_JAPANESE);
        dlg.SendCommand(IDOK);
    });
    // The changed language makes the loop build a second menu, which this expectation receives.
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& dlg) {
        ++nMenus;
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(nMenus, 2);
    EXPECT_EQ(m_pApp->m_settings.language, LANG_JAPANESE);
    // The language is stored by name under the machine key.
    EXPECT_EQ(m_store.GetString(RegRoot::LocalMachine, kMachineKey, "Language"), "Japanese");
}

// ---- peak demand window ------------------------------------------------------------------------------

// The list shows the stored window (30 minutes when none is stored or the stored one is none of the
// three); OK stores a window only when it was changed, so that nothing stored stays nothing stored.
struct stDEMANDCASE {
    // The generated test name.
    const char* pszName;
    std::optional<uint32_t> stored;  // "DemandWindow" before the start
    int nChoose;                     // minutes picked in the list; 0 leaves it alone
    bool bOk;                        // OK, else Cancel
    const char* pszShown;            // the list's text when the dialog opens
    std::optional<uint32_t> after;   // "DemandWindow" after the dialog
    int nWindow;                     // the settings' window after the dialog
    // The settings' flag for whether a window is stored.
    bool bWindowStored;
};

class OptionDemandWindowTest : public OptionImportTest, public ::testing::WithParamInterface<stDEMANDCASE> {};

TEST_P(OptionDemandWindowTest, ListShowsTheStoredWindowAndOkStoresAChangedOne) {
    const stDEMANDCASE& c = GetParam();
    // Written before a second Start so the restarted application reads it. The restart also resets
    // the data folder, hence the repeat on the next line.
    if (c.stored) {
        ASSERT_TRUE(m_store.SetDword(RegRoot::CurrentUser, kUserKey, "DemandWindow", *c.stored));
        Start();
        m_pApp->m_settings.dataPath = m_tmp / "data";
    }
    fs::create_directories(m_tmp / "data");
    QString strShown;
    QStringList items;
    m_script.Expect(CAppSettingDlg::IDD, [&](CDialogBase& dlg) {
        auto* pList = dlg.Item<QComboBox>(CAppSettingDlg::IDC_DEMAND_WINDOW);
        ASSERT_NE(pList, nullptr);
        strShown = pList->currentText();
        for (int i = 0; i < pList->count(); ++i) items << pList->itemText(i);
        // Items carry their minutes as data, so findData picks the entry by its value.
        if (c.nChoose) pList->setCurrentIndex(pList->findData(c.nChoose));
        dlg.SendCommand(c.bOk ? IDOK : IDCANCEL);
    });
    CAppSettingDlg::RunOptionFlow(nullptr, *m_pApp);
    // The same three entries in the same order, whatever was stored.
    EXPECT_EQ(items, (QStringList{"15 minutes", "30 minutes", "60 minutes"}));
    EXPECT_EQ(strShown, c.pszShown);
    // GetDword yields an empty optional when the value is absent, which lets "nothing stored" be
    // checked directly.
    EXPECT_EQ(m_store.GetDword(RegRoot::CurrentUser, kUserKey, "DemandWindow"), c.after);
    EXPECT_EQ(m_pApp->m_settings.demandWindow, c.nWindow);
    EXPECT_EQ(m_pApp->m_settings.demandWindowStored, c.bWindowStored);
    EXPECT_EQ(m_pApp->m_bRestartMenu, 0);
}

// For example, with 45 stored, the list shows 30 but an untouched OK keeps 45 in the store and
// leaves the stored flag false. Moving 15 back to 30 stores 30 because the choice was changed.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionDemandWindowTest,
    ::testing::Values(stDEMANDCASE{"NoneStoredUntouched", std::nullopt, 0, true, "30 minutes", std::nullopt, 30, false},
                      stDEMANDCASE{"NoneStoredSixtyChosen", std::nullopt, 60, true, "30 minutes", 60u, 60, true},
                      stDEMANDCASE{"SixtyChosenThenCancel", std::nullopt, 60, false, "30 minutes", std::nullopt, 30,
                                   false},
                      stDEMANDCASE{"FifteenStoredUntouched", 15u, 0, true, "15 minutes", 15u, 15, true},
                      stDEMANDCASE{"FifteenStoredBackToThirty", 15u, 30, true, "15 minutes", 30u, 30, true},
                      stDEMANDCASE{"DamagedStoredUntouched", 45u, 0, true, "30 minutes", 45u, 30, false},
                      stDEMANDCASE{"DamagedStoredSixtyChosen", 45u, 60, true, "30 minutes", 60u, 60, true}),
    [](const auto& info) { return std::string(info.param.pszName); });

// The window list is reached by keyboard: Tab goes from the language list to it, and from it to OK;
// assistive tools name it by its group.
TEST_F(OptionImportTest, DemandWindowListIsReachedByTab) {
    // The control Tab moves to from p.
    auto nextByTab = [](QWidget* p) {
        // Walks the focus chain until it wraps back to p. It takes the first widget that accepts
        // Tab focus, is visible within the window and is enabled.
        for (QWidget* pNext = p->nextInFocusChain(); pNext && pNext != p; pNext = pNext->nextInFocusChain())
            if ((pNext->focusPolicy() & Qt::TabFocus) && pNext->isVisibleTo(p->window()) && pNext->isEnabled())
                return pNext;
        // The cast gives the lambda a single return type of QWidget*.
        return static_cast<QWidget*>(nullptr);
    };
    QWidget* pAfterLanguage = nullptr;
    QWidget* pAfterWindow = nullptr;
    QWidget* pWindowList = nullptr;
    QWidget* pOk = nullptr;
    QString strName;
    m_script.Expect(CAppSettingDlg::IDD, [&](CDialogBase& dlg) {
        pWindowList = dlg.GetDlgItem(CAppSettingDlg::IDC_DEMAND_WINDOW);
        pOk = dlg.GetDlgItem(IDOK);
        pAfterLanguage = nextByTab(dlg.GetDlgItem(CAppSettingDlg::IDC_LANGUAGE));
        // Without the list, the pointers stay null, the dialog is still cancelled, and the check
        // after the flow fails.
        if (pWindowList) {
            pAfterWindow = nextByTab(pWindowList);
            // The accessible name is expected to come from the list's group.
            if (QAccessibleInterface* pList = QAccessible::queryAccessibleInterface(pWindowList))
                strName = pList->text(QAccessible::Name);
        }
        dlg.SendCommand(IDCANCEL);
    });
    CAppSettingDlg::RunOptionFlow(nullptr, *m_pApp);
    ASSERT_NE(pWindowList, nullptr);
    EXPECT_EQ(pAfterLanguage, pWindowList);
    EXPECT_EQ(pAfterWindow, pOk);
    EXPECT_EQ(strName, "Peak demand window");
}

// ---- folder and device dialogs ---------------------------------------------------------------------

TEST_F(OptionImportTest, FolderDialogTakesOnlyAnExistingFolder) {
    fs::create_directories(m_tmp / "there");
    const std::string strMissing = m_tmp / "missing";
    // Two warnings in order: one for the empty entry and one for a folder that does not exist,
    // naming it.
    m_responder.Expect("Enter folder name.", IDOK)
        .Expect(QString::fromStdString("Folder doesn't exist.\n" + strMissing), IDOK);
    bool bStillOpen = false;
    m_script.Expect(CSelDirDlg::IDD, [&](CDialogBase& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Caption");
        EXPECT_EQ(dlg.GetDlgItemText(CSelDirDlg::IDC_MESSAGE), "Message");
        EXPECT_EQ(dlg.GetDlgItemText(CSelDirDlg::IDC_FOLDER), "/start/here");
        // Emptied so the first OK raises the empty-folder warning.
        Edit(dlg, CSelDirDlg::IDC_FOLDER)->setText("");
        dlg.SendCommand(IDOK);
        Edit(dlg, CSelDirDlg::IDC_FOLDER)->setText(QString::fromStdString(strMissing));
        dlg.SendCommand(IDOK);
        bStillOpen = dlg.isVisible();
        // Surrounding spaces are trimmed, and the existing folder is accepted, which closes the
        // dialog.
        Edit(dlg, CSelDirDlg::IDC_FOLDER)->setText(QString::fromStdString(" " + m_tmp / "there" + " "));
        dlg.SendCommand(IDOK);
    });
    // The arguments, in order, supply the parent, the starting folder, the title, the message and
    // the group, as the checks in the script show.
    CSelDirDlg dlg(nullptr, "/start/here", "Caption", "Message", "Group");
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bStillOpen);
    // The stored folder is the trimmed text.
    EXPECT_EQ(dlg.m_strFolder, m_tmp / "there");
}

TEST_F(OptionImportTest, DeviceDialogAnswersTheModel) {
    const struct {
        int nCommand;
        int nModel;
    } cases[] = {{CSelDevDlg::IDC_LX30A, 1}, {CSelDevDlg::IDC_LX50A, 2}, {IDCANCEL, 0}};
    for (const auto& c : cases) {
        QString strTitle;
        m_script.Expect(CSelDevDlg::IDD, [&](CDialogBase& dlg) {
            strTitle = dlg.windowTitle();
            dlg.SendCommand(c.nCommand);
        });
        // The second argument becomes the dialog's title.
        CSelDevDlg dlg(nullptr, "MTR0004");
        EXPECT_EQ(dlg.Run(), c.nModel);
        EXPECT_EQ(strTitle, "MTR0004");
    }
}

// ---- import from the menu -------------------------------------------------------------------------

TEST_F(OptionImportTest, ImportFromTheMenuAsksStopsOnEscapeAndCopies) {
    // Three loggers on the card. MTR0004 has two files, and the card ends with MTR0005.
    testsupport::WriteFile(m_tmp / "card/Log/MTR0001/syunji(240101_000000_TRG).csv", "a");
    testsupport::WriteFile(m_tmp / "card/Log/MTR0004/syunji(240101_000000_TRG).csv", "both");
    testsupport::WriteFile(m_tmp / "card/Log/MTR0004/syunji_u0(240101_000000_TRG).csv", "both");
    testsupport::WriteFile(m_tmp / "card/Log/MTR0005/syunji(240101_000000_TRG).csv", "e");
    // The card volume is removable and the other one fixed. The import detects the Log folder on
    // the removable one.
    testsupport::CScopedEnv volumes("LUMETRA_VOLUMES", m_tmp / "card=removable;" + m_tmp / "start=fixed");
    // Answers in order: start the import, decline clearing, then leave the menu.
    m_responder
        .Expect(QString::fromStdString("Detected the origin import folder.\n\n" + m_tmp / "card/Log" +
                                       "\n\nDo you want to start importing files?"),
                IDYES)
        .Expect("Importing files completed.\n    01\nDo you want to clear the origin import folder?", IDNO)
        .Expect("Finishing.OK?", IDYES);
    QString strProgressCaption;
    bool bBusy = false;
    // The whole import runs inside this command, before the menu's Escape.
    ExpectMenu([](CLumetraDlg& menu) { menu.SendCommand(CLumetraDlg::IDC_IMPORT); });
    // The device dialog opens while the progress dialog is still showing. Escape on the progress
    // dialog stops the run after this logger.
    m_script.Expect(CSelDevDlg::IDD, [&](CDialogBase& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "MTR0004");
        for (QWidget* pWnd : QApplication::topLevelWidgets())
            if (auto* pProgress = qobject_cast<CProgressDlg*>(pWnd); pProgress && pProgress->isVisible()) {
                strProgressCaption = pProgress->windowTitle();
                QTest::keyClick(pProgress, Qt::Key_Escape);  // stops after this logger
            }
        // The menu is marked busy during the import, which keeps the menu commands ignored.
        if (auto* pMenu = m_pApp->m_pMenuDlg) bBusy = pMenu->m_bBusy != 0;
        // Cancelled, so MTR0004 gets no model and MTR0005 is never reached.
        dlg.SendCommand(IDCANCEL);
    });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(strProgressCaption, "Copying ...");
    EXPECT_TRUE(bBusy);
    EXPECT_EQ(testsupport::ReadFile(m_tmp / "data/MTR0001/syunji(240101_000000_TRG).csv"), "a");
    // The stop took effect: the logger after MTR0004 was not copied.
    EXPECT_FALSE(fs::exists(m_tmp / "data/MTR0005"));
    ASSERT_GE(m_responder.Shown().size(), 2u);
    EXPECT_EQ(m_responder.Shown()[0].nFlags, unsigned(MB_ICONQUESTION | MB_YESNO));
    // The clear question defaults to its second button.
    EXPECT_EQ(m_responder.Shown()[1].nFlags, unsigned(MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2));
}

TEST_F(OptionImportTest, WithoutACardTheFolderIsChosenByHand) {
    testsupport::WriteFile(m_tmp / "picked/MTR0002/syunji(240101_000000_TRG).csv", "b");
    // With LUMETRA_VOLUMES empty, no card is found. The OK here leads to choosing the folder by
    // hand.
    m_responder.Expect("Insert SD card.", IDOK)
        .Expect("Importing files completed.\n    02\nDo you want to clear the origin import folder?", IDYES)
        .Expect("Are you sure you want to clear files in the origin import folder?", IDYES)
        .Expect("Clear completed.", IDOK)
        .Expect("Finishing.OK?", IDYES);
    std::string strOrigin;
    ExpectMenu([&](CLumetraDlg& menu) {
        menu.SendCommand(CLumetraDlg::IDC_IMPORT);
        // Read after the command returns. By then the import, the folder dialog and the clearing
        // have all run inside it.
        strOrigin = menu.m_strOriginDir;
    });
    m_script.Expect(CSelDirDlg::IDD, [&](CDialogBase& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Import files");
        EXPECT_EQ(dlg.GetDlgItemText(CSelDirDlg::IDC_MESSAGE),
                  "Couldn't detect the origin import folder.\nSet origin import folder.");
        EXPECT_EQ(dlg.GetDlgItemText(CSelDirDlg::IDC_GROUP), "Origin import folder");
        // Points the import at the folder holding MTR0002.
        Edit(dlg, CSelDirDlg::IDC_FOLDER)->setText(QString::fromStdString(m_tmp / "picked"));
        dlg.SendCommand(IDOK);
    });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(strOrigin, m_tmp / "picked");
    EXPECT_EQ(testsupport::ReadFile(m_tmp / "data/MTR0002/syunji(240101_000000_TRG).csv"), "b");
    // Yes to both clear questions removed the copied file from the origin folder.
    EXPECT_FALSE(fs::exists(m_tmp / "picked/MTR0002/syunji(240101_000000_TRG).csv"));
    // The first message is the card prompt with OK and Cancel.
    EXPECT_EQ(m_responder.Shown()[0].nFlags, unsigned(MB_ICONINFORMATION | MB_OKCANCEL));
    // The fourth message is "Clear completed." with only OK.
    EXPECT_EQ(m_responder.Shown()[3].nFlags, unsigned(MB_ICONINFORMATION | MB_OK));
}

}  // namespace
