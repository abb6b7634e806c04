/*
 * Tests CDialogBase against a resource script installed for every test: controls built from a
 * template at scaled pixel rectangles, radio groups, command handlers for buttons and menu items,
 * Enter and Escape routing, child pages, -1 results and nested modal loops. Modal runs go through
 * CModalScript, which matches each dialog by template id and runs a callback inside its loop; an
 * unmatched dialog goes to the script's failure handler.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

#include "UiTestSupport.h"
#include "ui/DialogBase.h"
#include "ui/XPStyleButtonST.h"

namespace {

// Template 900 has one control of most kinds and menu 901, 903 is a child page, and 902 is a plain
// box whose OK default is visible; GROUP starts a new radio group, giving 1003/1004 and 1005/1006.
const char* const kDialogs = R"(
DIALOG 900 0 0 200 100 "Sample" MENU=901
  CONTROL 1 BUTTON 10 80 50 14 "OK" HIDDEN DEFAULT
  CONTROL 2 BUTTON 70 80 50 14 "Cancel"
  CONTROL 1000 BUTTON 10 10 80 40 "&Import files" PICTURE
  CONTROL 1001 STATIC 100 10 90 8 "&Name && more" CENTER
  CONTROL 1002 EDIT 100 20 90 12 "text" DISABLED
  CONTROL 1003 RADIO 10 55 40 10 "a" GROUP
  CONTROL 1004 RADIO 50 55 40 10 "b"
  CONTROL 1005 RADIO 100 55 40 10 "c" GROUP
  CONTROL 1006 RADIO 140 55 40 10 "d"
  CONTROL 1007 PROGRESS 10 70 180 6 ""
  CONTROL -1 FRAME 0 50 200 1 "" ETCHEDHORZ
  CONTROL -1 STATIC 0 0 1 1 "unnamed"
END
MENU 901
  POPUP "&Menu"
    ITEM 57664 "&Version"
    SEPARATOR
    ITEM 57665 "E&xit"
  END
END
DIALOG 903 20 40 60 30 "" CHILD
  CONTROL 1300 CHECKBOX 0 0 50 10 "Check"
END
DIALOG 902 0 0 100 50 "Plain"
  CONTROL 1 BUTTON 10 30 40 14 "OK" DEFAULT
  CONTROL 2 BUTTON 55 30 40 14 "Cancel"
END
)";

class CSampleDlg : public CDialogBase {
public:
    explicit CSampleDlg(int nTemplate = 900) : CDialogBase(nTemplate) {}
    bool bRefuse = false;
    int nInitCount = 0;
    std::vector<int> commands;

protected:
    // Counts calls so a repeated Build can be shown not to initialize twice; returning false is
    // how bRefuse makes DoModal give -1.
    bool OnInitDialog() override {
        ++nInitCount;
        SetCommandHandler(57664, [this] { commands.push_back(57664); });
        SetCommandHandler(1000, [this] { commands.push_back(1000); });
        return !bRefuse;
    }
};

class DialogBaseTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform::SetCurrentResources(ModuleWith(kDialogs));
    }
};

TEST_F(DialogBaseTest, BuildsControlsAtTheirPixelRectanglesById) {
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.Build());
    EXPECT_TRUE(dlg.Build());  // once only
    EXPECT_EQ(dlg.nInitCount, 1);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Sample"));
    // The expected sizes scale x by 3/2 and y by 13/8 with the fraction dropped: 200 x 100 units
    // give 300 x 162.5, so 300 x 162, and the picture at 10,10 sized 80 x 40 lands at 15,16 sized
    // 120 x 65.
    EXPECT_EQ(dlg.Client()->size(), QSize(300, 162));
    EXPECT_EQ(dlg.font(), CUiContext::InterfaceFont());

    auto* pPicture = dlg.Item<CXPStyleButtonST>(1000);
    ASSERT_NE(pPicture, nullptr);
    EXPECT_EQ(pPicture->geometry(), QRect(15, 16, 120, 65));
    // The picture button keeps the mnemonic ampersand in its text, while the static label below
    // drops it and turns && into a single &.
    EXPECT_EQ(pPicture->text(), QStringLiteral("&Import files"));

    auto* pLabel = dlg.Item<QLabel>(1001);
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->text(), QStringLiteral("Name & more"));
    EXPECT_TRUE(pLabel->alignment() & Qt::AlignHCenter);

    auto* pEdit = dlg.Item<QLineEdit>(1002);
    ASSERT_NE(pEdit, nullptr);
    EXPECT_FALSE(pEdit->isEnabled());
    EXPECT_EQ(dlg.GetDlgItemText(1002), QStringLiteral("text"));
    dlg.SetDlgItemText(1002, QStringLiteral("new"));
    EXPECT_EQ(pEdit->text(), QStringLiteral("new"));

    auto* pOk = dlg.Item<QPushButton>(1);
    ASSERT_NE(pOk, nullptr);
    EXPECT_TRUE(pOk->isHidden());
    EXPECT_TRUE(pOk->isDefault());
    EXPECT_NE(dlg.Item<QProgressBar>(1007), nullptr);
    // Id -1 marks unnamed controls, so it finds nothing, just like an id absent from the template.
    EXPECT_EQ(dlg.GetDlgItem(-1), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(4711), nullptr);
    EXPECT_EQ(dlg.Item<QLabel>(1000), nullptr);  // wrong class
}

TEST_F(DialogBaseTest, RadiosAreExclusiveWithinTheirGroup) {
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.Build());
    auto* a = dlg.Item<QRadioButton>(1003);
    auto* b = dlg.Item<QRadioButton>(1004);
    auto* c = dlg.Item<QRadioButton>(1005);
    // a and c are in different groups, so both stay checked; clicking b then clears a, its group
    // partner, and leaves c.
    a->click();
    c->click();
    EXPECT_TRUE(a->isChecked());
    EXPECT_TRUE(c->isChecked());
    b->click();
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(c->isChecked());
}

TEST_F(DialogBaseTest, ClicksAndMenuItemsRunTheirHandlers) {
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.Build());
    dlg.Item<QPushButton>(1000)->click();
    ASSERT_NE(dlg.MenuBar(), nullptr);
    QAction* pVersion = nullptr;
    // Menu actions carry their command id in data(), which is how the Version item is found
    // without relying on its caption.
    for (QAction* pTop : dlg.MenuBar()->actions())
        for (QAction* p : pTop->menu()->actions())
            if (p->data().toInt() == 57664) pVersion = p;
    ASSERT_NE(pVersion, nullptr);
    EXPECT_EQ(pVersion->text(), QStringLiteral("&Version"));
    pVersion->trigger();
    // Handlers run in trigger order: the picture button first, then the menu item.
    EXPECT_EQ(dlg.commands, (std::vector<int>{1000, 57664}));
    EXPECT_FALSE(dlg.SendCommand(4711));
}

struct KeyCase {
    const char* name;
    int nTemplate;
    Qt::Key key;
    bool bFocusCancel;
    int nResult;  // 0: the dialog keeps running
};

class DialogKeyTest : public DialogBaseTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyTest, EnterRunsTheDefaultCommandAndEscapeCancels) {
    const KeyCase& c = GetParam();
    CSampleDlg dlg(c.nTemplate);
    CModalScript script;
    script.SetFailureHandler([](const std::string& s) { ADD_FAILURE() << s; });
    bool bStillOpen = false;
    // Runs inside the modal loop; if the key did not close the dialog, it is ended with 99 so that
    // DoModal returns and a still-open dialog can be told from a closed one.
    script.Expect(c.nTemplate, [&](CDialogBase& d) {
        if (c.bFocusCancel) d.GetDlgItem(2)->setFocus();
        QTest::keyClick(&d, c.key);
        bStillOpen = d.isVisible();
        if (bStillOpen) d.EndDialog(99);
    });
    const int nResult = dlg.DoModal();
    EXPECT_EQ(nResult, c.nResult ? c.nResult : 99);
    EXPECT_EQ(bStillOpen, c.nResult == 0);
}

// Template 900 shows that a hidden default button still answers Enter; on 902 a focused Cancel
// button takes Return instead of the default OK.
INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyTest,
                         ::testing::Values(KeyCase{"EnterHiddenDefault", 900, Qt::Key_Return, false, IDOK},
                                           KeyCase{"EnterVisibleDefault", 902, Qt::Key_Enter, false, IDOK},
                                           KeyCase{"EnterOnFocusedCancel", 902, Qt::Key_Return, true, IDCANCEL},
                                           KeyCase{"Escape", 900, Qt::Key_Escape, false, IDCANCEL}),
                         [](const auto& info) { return std::string(info.param.name); });

// Enter and Escape are routed through overridable handlers: the main menu ignores Enter.
class CIgnoreEnterDlg : public CDialogBase {
public:
    CIgnoreEnterDlg() : CDialogBase(902) {}
    int nCancelCount = 0;

protected:
    bool OnInitDialog() override {
        // An empty IDOK handler replaces the default OK behaviour, so Return leaves the dialog
        // open.
        SetCommandHandler(IDOK, [] {});
        return true;
    }
    // Ends the dialog only on the second call, so the first cancel request is swallowed.
    void OnCancel() override {
        ++nCancelCount;
        if (nCancelCount == 2) EndDialog(IDCANCEL);
    }
};

TEST_F(DialogBaseTest, HandlersCanOverrideOkAndCancel) {
    CIgnoreEnterDlg dlg;
    CModalScript script;
    script.Expect(902, [](CDialogBase& d) {
        QTest::keyClick(&d, Qt::Key_Return);  // OK does nothing
        d.close();                            // first cancel is refused
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(&d, Qt::Key_Escape);  // second one ends
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.nCancelCount, 2);
}

TEST_F(DialogBaseTest, ChildPageLivesInsideItsOwner) {
    CSampleDlg owner;
    ASSERT_TRUE(owner.Build());
    // No delete follows: once Create parents the page into the owner's client area, Qt's
    // parent-child ownership frees it.
    auto* pPage = new CDialogBase(903);
    ASSERT_TRUE(pPage->Create(&owner));
    EXPECT_FALSE(pPage->isWindow());
    EXPECT_EQ(pPage->parentWidget(), owner.Client());
    // Template 903 sits at 20,40 sized 60 x 30 units; with the same scaling that gives 30,65 and
    // 90 x 48.
    EXPECT_EQ(pPage->pos(), QPoint(30, 65));
    EXPECT_EQ(pPage->size(), QSize(90, 48));
    int nClicks = 0;
    pPage->SetCommandHandler(1300, [&] { ++nClicks; });
    pPage->Item<QCheckBox>(1300)->click();
    EXPECT_EQ(nClicks, 1);
    EXPECT_TRUE(pPage->Item<QCheckBox>(1300)->isChecked());
}

TEST_F(DialogBaseTest, RefusedOrMissingDialogsGiveMinusOne) {
    CSampleDlg refused;
    refused.bRefuse = true;
    EXPECT_EQ(refused.DoModal(), -1);
    CSampleDlg missing(12345);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_EQ(missing.Template(), nullptr);
}

TEST_F(DialogBaseTest, MissingTemplateFallsBackToEnglish) {
    CDialogBase dlg(182);  // the progress dialog is only in the built-in resources
    ASSERT_TRUE(dlg.Build());
    EXPECT_NE(dlg.GetDlgItem(1188), nullptr);
}

TEST_F(DialogBaseTest, UnexpectedModalDialogIsReportedAndCancelled) {
    std::vector<std::string> problems;
    CSampleDlg dlg(902);
    {
        CModalScript script;
        script.SetFailureHandler([&](const std::string& s) { problems.push_back(s); });
        // With no expectation registered, the script reports the dialog and cancels it, so DoModal
        // returns IDCANCEL while Seen still records its id.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(script.Seen(), std::vector<int>{902});
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("unexpected dialog 902"), std::string::npos);
}

}  // namespace

// A window opened from a dialog may hide that dialog while it runs (the graph window takes the main
// menu's place). The hidden dialog's loop must not end with it: it runs on once shown again.
TEST_F(DialogBaseTest, DialogHiddenByTheWindowItOpenedRunsOnWhenShownAgain) {
    CDialogBase outer(900);
    CDialogBase inner(902);
    // Button 1000 runs a nested modal loop for inner, parented to outer as a separate dialog
    // window, and shows outer again once inner returns.
    outer.SetCommandHandler(1000, [&] {
        inner.setParent(&outer, inner.windowFlags() | Qt::Dialog);
        EXPECT_EQ(inner.DoModal(), IDOK);
        outer.show();
    });
    bool bRanOn = false;
    CModalScript script;
    script.SetFailureHandler([](const std::string& s) { ADD_FAILURE() << s; });
    // The click runs inner's whole modal loop synchronously, during which the 902 script hides
    // outer; only afterwards does this callback queue the timer, which fires in outer's resumed
    // loop, checks that outer is visible again and ends it with 42.
    script.Expect(900, [&](CDialogBase& d) {
        d.Item<QAbstractButton>(1000)->click();
        QTimer::singleShot(0, &d, [&] {
            bRanOn = d.isVisible();
            d.EndDialog(42);
        });
    });
    script.Expect(902, [&](CDialogBase& d) {
        outer.hide();
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(outer.DoModal(), 42);
    EXPECT_TRUE(bRanOn);
    EXPECT_EQ(script.Pending(), 0);
}
