// The windows of the main menu's flows through the eyes of assistive tools: each window named for
// what it is (its title kept), every control named, fields named by their captions, and a data
// folder path of 300 characters read whole.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <string>

#include "StartedAppTest.h"
#include "app/AppSettingDlg.h"
#include "app/LumetraDlg.h"
#include "app/SetCO2Prm.h"
#include "app/SetCurrPrm.h"
#include "condition/qt/SelGraphSgl.h"
#include "graph/qt/GraphDlg.h"
#include "support/FixedClock.h"
#include "support/qt/AccessibleTree.h"
#include "support/qt/ConditionPages.h"
#include "support/qt/DialogControls.h"
#include "support/qt/QtEnvironment.h"

namespace {

// Registers the Qt environment through gtest's global environment list, which takes ownership of
// the object; the pointer is kept only so the call runs during static initialization.
[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);

using testsupport::AccessibilityFaults;
using testsupport::FindAccessible;

// The exit question that Escape on the main menu brings up; answering it Yes lets RunMenuLoop
// return.
const QString kFinishing = QStringLiteral("Finishing.OK?");

// Asks Qt's accessibility layer for the window's name and returns an empty string when there is no
// interface, so a missing interface fails as a name mismatch instead of a null dereference.
QString Name(QWidget* pWindow) {
    QAccessibleInterface* p = QAccessible::queryAccessibleInterface(pWindow);
    return p ? p->text(QAccessible::Name) : QString();
}

// Adds nothing; the fixture supplies the started application, the dialog script and the message
// responder used below.
class AccessibilityFlowTest : public guitest::CStartedAppTest {};

// The dialogs are gone once the menu loop returns, so each one's name, title and faults are copied
// while it is open and checked afterwards.
TEST_F(AccessibilityFlowTest, MenuAndSettingDialogsAreNamedForWhatTheyAre) {
    struct stSEEN {
        QString strName, strTitle;
        QStringList faults;
    };
    // Keyed by template id, so a dialog opened twice would keep only its last record; each dialog
    // here opens once.
    std::map<int, stSEEN> seen;
    auto look = [&seen](CDialogBase& dlg) {
        seen[dlg.TemplateId()] = {Name(&dlg), dlg.windowTitle(), AccessibilityFaults(&dlg)};
    };
    m_responder.Expect(kFinishing, IDYES);
    // The scripts are expected in the order the menu opens the dialogs: the CO2 dialog for the
    // first click, then the price dialog.
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& menu) {
        look(menu);
        testsupport::Click(menu, CLumetraDlg::IDC_SET_CO2);
        testsupport::Click(menu, CLumetraDlg::IDC_SET_PRICE);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    m_script.Expect(CSetCO2Prm::IDD, [&](CDialogBase& dlg) {
        look(dlg);
        // The edit must carry its caption's text as its accessible name, or FindAccessible returns
        // null.
        EXPECT_NE(FindAccessible(&dlg, QAccessible::EditableText, "Set value kg/kwh"), nullptr);
        testsupport::Click(dlg, IDCANCEL);
    });
    m_script.Expect(CSetCurrPrm::IDD, [&](CDialogBase& dlg) {
        look(dlg);
        EXPECT_NE(FindAccessible(&dlg, QAccessible::EditableText, "Set value /kwh"), nullptr);
        EXPECT_NE(FindAccessible(&dlg, QAccessible::EditableText, "Unit"), nullptr);
        testsupport::Click(dlg, IDCANCEL);
    });
    m_pApp->RunMenuLoop();
    // Zero pending means every scripted dialog really opened.
    EXPECT_EQ(m_script.Pending(), 0);

    struct {
        int nId;
        const char* pszName;
    } const windows[] = {{CLumetraDlg::IDD, "Lumetra main menu"},
                         {CSetCO2Prm::IDD, "Lumetra CO2 conversion rate"},
                         {CSetCurrPrm::IDD, "Lumetra price conversion factor"}};
    for (const auto& w : windows) {
        // The ASSERT stops the loop before seen[w.nId] could insert an empty record and compare
        // against that.
        ASSERT_TRUE(seen.count(w.nId)) << w.nId;
        EXPECT_EQ(seen[w.nId].strName, QString::fromUtf8(w.pszName));
        EXPECT_EQ(seen[w.nId].strTitle, "Lumetra");  // the title stays
        // Joining the faults into one string prints all of them in one failure; an empty string
        // means none.
        EXPECT_EQ(seen[w.nId].faults.join(QLatin1Char('\n')).toStdString(), "") << w.pszName;
    }
}

TEST_F(AccessibilityFlowTest, OptionNamesItsFieldsAndReadsALongFolderWhole) {
    // 300 characters; the field keeps 256 UTF-16 units, and the 256th is the first half of a
    // character outside the basic plane: the field stops before that character.
    std::string strPath = "/tmp/" + std::string(250, 'd') + "\xF0\xA0\xAE\xB7/\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF";
    while (QString::fromStdString(strPath).size() < 300) strPath += "x";
    // The 'x' padding brings the QString to exactly 300 UTF-16 units; this check guards the
    // premise of the test.
    ASSERT_EQ(QString::fromStdString(strPath).size(), 300);
    // Set before RunOptionFlow builds the dialog, whose folder field is expected to show this
    // path.
    m_pApp->m_settings.dataPath = strPath;
    m_script.Expect(CAppSettingDlg::IDD, [&](CDialogBase& dlg) {
        EXPECT_EQ(Name(&dlg), "Option");
        EXPECT_EQ(AccessibilityFaults(&dlg).join(QLatin1Char('\n')).toStdString(), "");
        QAccessibleInterface* pFolder =
            FindAccessible(&dlg, QAccessible::EditableText, "The save folder of the data file");
        ASSERT_NE(pFolder, nullptr);
        const QString strValue = pFolder->text(QAccessible::Value);
        // No half of a surrogate pair may be left at the end of the value.
        EXPECT_TRUE(testsupport::WholeCharacters(strValue));
        // "/tmp/" is 5 units and the 'd' run adds 250, giving 255; the field keeps exactly these
        // and drops the next character whole.
        EXPECT_EQ(strValue.toStdString(), "/tmp/" + std::string(250, 'd'));
        EXPECT_NE(FindAccessible(&dlg, QAccessible::ComboBox, "Display language"), nullptr);
        EXPECT_NE(FindAccessible(&dlg, QAccessible::CheckBox, "Overwrite confirmation enforcement."), nullptr);
        testsupport::Click(dlg, IDCANCEL);
    });
    // Runs the option dialog without a parent; the script cancels it, so no setting changes.
    CAppSettingDlg::RunOptionFlow(nullptr, *m_pApp);
    EXPECT_EQ(m_script.Pending(), 0);
}

// The same windows in Japanese and Chinese: named in the language, every control named, CJK names
// whole.
struct stLANGNAMES {
    // Passed to StartIn to choose the language the application starts in.
    const char* pszLanguage;
    const char* pszCondition;  // window names
    const char* pszGraph;
    const char* pszDay;     // the calendar's 2 May 2024
    const char* pszEnergy;  // the energy figure's caption
    const char* pszExit;    // the exit question
};

// Derived from CAppTest rather than a started fixture, so each case can start in its own language.
class AccessibilityLanguageTest : public guitest::CAppTest, public ::testing::WithParamInterface<stLANGNAMES> {
protected:
    ~AccessibilityLanguageTest() override { m_pApp.reset(); }  // before the clock runs again
    // Fixed at 3 May 2024, 12:00:05; the expected day button for 2 May and the "2024" in the graph
    // description depend on this date.
    testsupport::CFixedClock m_clock{2024, 5, 3, 12, 0, 5};
};

TEST_P(AccessibilityLanguageTest, WindowsAndControlsAreNamedInTheLanguage) {
    const stLANGNAMES& c = GetParam();
    // The language is chosen at start, before the sample data is written and the windows are
    // built.
    StartIn(c.pszLanguage);
    WriteSampleData();
    QStringList faults;
    QString strCondition, strGraph, strEnergy, strDescription;
    bool bDay = false;
    // The exit question is expected in the case's language.
    m_responder.Expect(QString::fromUtf8(c.pszExit), IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& menu) {
        // Faults from all three windows are gathered into one list and checked once, after the
        // loop.
        faults << AccessibilityFaults(&menu);
        testsupport::Click(menu, CLumetraDlg::IDC_GRAPH);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    m_script.Expect(CSelGraphSgl::IDD, [&](CDialogBase& d) {
        // The cast relies on the script matching this dialog's template id.
        auto& dlg = static_cast<CSelGraphSgl&>(d);
        faults << AccessibilityFaults(&dlg);
        strCondition = Name(&dlg);
        bDay = FindAccessible(&dlg, QAccessible::Button, QString::fromUtf8(c.pszDay)) != nullptr;
        // The 2nd of the month and meter 1, so the graph has data to show an energy figure.
        testsupport::PickDay(*dlg.PageDate(), 2);
        testsupport::ClickNumbers(*dlg.PageNo(), {1});
        testsupport::Click(dlg, IDOK);
    });
    m_script.Expect(graph::CGraphDlg::IDD, [&](CDialogBase& d) {
        faults << AccessibilityFaults(&d);
        strGraph = Name(&d);
        QAccessibleInterface* pEnergy =
            testsupport::FindAccessibleStarting(&d, QAccessible::StaticText, QString::fromUtf8(c.pszEnergy));
        if (pEnergy) strEnergy = pEnergy->text(QAccessible::Name);
        QAccessibleInterface* pArea =
            QAccessible::queryAccessibleInterface(d.GetDlgItem(graph::CGraphDlg::IDC_GRAPH_AREA));
        // The graph area's description is read only when Qt provides an interface for it.
        if (pArea) strDescription = pArea->text(QAccessible::Description);
        testsupport::Click(d, IDOK);
    });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(m_script.Pending(), 0);
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(strCondition, QString::fromUtf8(c.pszCondition));
    EXPECT_EQ(strGraph, QString::fromUtf8(c.pszGraph));
    EXPECT_TRUE(bDay) << c.pszDay;
    EXPECT_TRUE(strEnergy.endsWith(QStringLiteral(" kWh"))) << strEnergy.toStdString();
    EXPECT_TRUE(testsupport::WholeCharacters(strEnergy));
    EXPECT_TRUE(strDescription.contains(QStringLiteral("2024"))) << strDescription.toStdString();
    EXPECT_TRUE(testsupport::WholeCharacters(strDescription));
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibilityLanguageTest,
                         ::testing::Values(stLANGNAMES{"Japanese", "Lumetra グラフ条件", "Lumetra グラフ",
                                                       "2024年5月2日", "積算電力量 ", "終了します。よろしいですか？"},
                                           stLANGNAMES{"Chinese", "Lumetra 图表条件", "Lumetra 图表", "2024年5月2日",
                                                       "累计电量 ", "确定要退出吗？"}),
                         [](const ::testing::TestParamInfo<stLANGNAMES>& info) {
                             // Gtest names each case after its language.
                             return std::string(info.param.pszLanguage);
                         });

}  // namespace
