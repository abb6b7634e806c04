/*
 * Checks the progress dialog through its accessors: the caption, the bold full-width status text,
 * the bar colour, stepping and clamping, and that Escape or close only clear the continue flag.
 * The fixture binds CContinueFlag to its own m_bContinue, so each test starts with the flag true
 * and reads the dialog's writes straight from the member.
 */
#include <QLabel>
#include <QProgressBar>
#include <QtTest/QTest>

#include "UiTestSupport.h"
#include "ui/ContinueFlag.h"
#include "ui/ProgressDlg.h"

namespace {

class ProgressDlgTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        CContinueFlag::Bind(&m_bContinue);
    }
    void TearDown() override {
        // Unbinds before the fixture and its member are destroyed, so later code cannot write
        // through a pointer to m_bContinue.
        CContinueFlag::Bind(nullptr);
        UiTest::TearDown();
    }
    bool m_bContinue = true;
};

TEST_F(ProgressDlgTest, ShowsCaptionTextAndBoldStatic) {
    CProgressDlg dlg(nullptr, QStringLiteral("Copying ..."), QStringLiteral("first"));
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Copying ..."));
    ASSERT_NE(dlg.Static(), nullptr);
    ASSERT_NE(dlg.Bar(), nullptr);
    EXPECT_EQ(dlg.Static()->text(), QStringLiteral("first"));
    EXPECT_EQ(dlg.Static()->font().weight(), QFont::Bold);
    EXPECT_EQ(dlg.Static()->width(), dlg.Client()->width());
    EXPECT_EQ(dlg.Pos(), 0);
    dlg.SetText(QStringLiteral("/media/card/Log/MTR0001/a&b.csv"));
    EXPECT_EQ(dlg.Static()->text(), QStringLiteral("/media/card/Log/MTR0001/a&b.csv"));  // paths shown as they are
}

TEST_F(ProgressDlgTest, BarSettingsAndSteps) {
    CProgressDlg dlg(nullptr, QStringLiteral("Loading data files ..."), QStringLiteral("Loading graph data ..."));
    ASSERT_TRUE(dlg.Create());
    // 0x00FF00 keeps green in the middle byte, so it reads back as pure green whichever byte order
    // is used.
    dlg.SetBarColor(0x00FF00);
    EXPECT_EQ(dlg.Bar()->palette().color(QPalette::Highlight), QColor(0, 255, 0));
    dlg.SetBarColor(0x0000FF);  // a colour value is 0x00BBGGRR
    EXPECT_EQ(dlg.Bar()->palette().color(QPalette::Highlight), QColor(255, 0, 0));
    dlg.SetRange(0, 99);
    dlg.SetPos(0);
    dlg.SetStep(1);
    // 99 steps of 1 from 0 reach the top of the range 0..99.
    for (int i = 0; i < 99; ++i) dlg.StepIt();
    EXPECT_EQ(dlg.Pos(), 99);
    dlg.StepIt();  // past the end the bar starts again
    EXPECT_EQ(dlg.Pos(), 0);
    // Unlike StepIt, an out-of-range SetPos does not wrap but is clamped to the top, 99.
    dlg.SetPos(500);
    EXPECT_EQ(dlg.Pos(), 99);
}

TEST_F(ProgressDlgTest, EscapeAndCloseOnlyClearTheFlag) {
    CProgressDlg dlg(nullptr, QStringLiteral("Copying ..."), QString());
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Return);  // Enter does nothing
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(m_bContinue, 1);

    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(m_bContinue, 0);
    EXPECT_TRUE(dlg.isVisible());

    // Resets the flag so the close check does not depend on the Escape check.
    m_bContinue = 1;
    dlg.close();
    EXPECT_EQ(m_bContinue, 0);
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(ProgressDlgTest, FlagWorksUnbound) {
    // Once unbound, Set and Get still round-trip 1 and 0 without touching m_bContinue.
    CContinueFlag::Bind(nullptr);
    CContinueFlag::Set(1);
    EXPECT_EQ(CContinueFlag::Get(), 1);
    CContinueFlag::Clear();
    EXPECT_EQ(CContinueFlag::Get(), 0);
    EXPECT_EQ(m_bContinue, 1);  // the bound flag is left alone
}

}  // namespace
