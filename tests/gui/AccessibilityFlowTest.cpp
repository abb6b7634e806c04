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
#include "support/qt/AccessibleTree.h"
#include "support/qt/DialogControls.h"
#include "support/qt/QtEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);

using testsupport::AccessibilityFaults;
using testsupport::FindAccessible;

const QString kFinishing = QStringLiteral("Finishing.OK?");

QString Name(QWidget* pWindow) {
    QAccessibleInterface* p = QAccessible::queryAccessibleInterface(pWindow);
    return p ? p->text(QAccessible::Name) : QString();
}

class AccessibilityFlowTest : public guitest::CStartedAppTest {};

TEST_F(AccessibilityFlowTest, MenuAndSettingDialogsAreNamedForWhatTheyAre) {
    struct stSEEN {
        QString strName, strTitle;
        QStringList faults;
    };
    std::map<int, stSEEN> seen;
    auto look = [&seen](CDialogBase& dlg) {
        seen[dlg.TemplateId()] = {Name(&dlg), dlg.windowTitle(), AccessibilityFaults(&dlg)};
    };
    m_responder.Expect(kFinishing, IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& menu) {
        look(menu);
        testsupport::Click(menu, CLumetraDlg::IDC_SET_CO2);
        testsupport::Click(menu, CLumetraDlg::IDC_SET_PRICE);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    m_script.Expect(CSetCO2Prm::IDD, [&](CDialogBase& dlg) {
        look(dlg);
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
    EXPECT_EQ(m_script.Pending(), 0);

    struct {
        int nId;
        const char* pszName;
    } const windows[] = {{CLumetraDlg::IDD, "Lumetra main menu"},
                         {CSetCO2Prm::IDD, "Lumetra CO2 conversion rate"},
                         {CSetCurrPrm::IDD, "Lumetra price conversion factor"}};
    for (const auto& w : windows) {
        ASSERT_TRUE(seen.count(w.nId)) << w.nId;
        EXPECT_EQ(seen[w.nId].strName, QString::fromUtf8(w.pszName));
        EXPECT_EQ(seen[w.nId].strTitle, "Lumetra");  // the title stays
        EXPECT_EQ(seen[w.nId].faults.join(QLatin1Char('\n')).toStdString(), "") << w.pszName;
    }
}

TEST_F(AccessibilityFlowTest, OptionNamesItsFieldsAndReadsALongFolderWhole) {
    // 300 characters; the field keeps 256 UTF-16 units, and the 256th is the first half of a
    // character outside the basic plane: the field stops before that character.
    std::string strPath = "/tmp/" + std::string(250, 'd') + "\xF0\xA0\xAE\xB7/\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF";
    while (QString::fromStdString(strPath).size() < 300) strPath += "x";
    ASSERT_EQ(QString::fromStdString(strPath).size(), 300);
    m_pApp->m_strDataPath = strPath;
    m_script.Expect(CAppSettingDlg::IDD, [&](CDialogBase& dlg) {
        EXPECT_EQ(Name(&dlg), "Option");
        EXPECT_EQ(AccessibilityFaults(&dlg).join(QLatin1Char('\n')).toStdString(), "");
        QAccessibleInterface* pFolder =
            FindAccessible(&dlg, QAccessible::EditableText, "The save folder of the data file");
        ASSERT_NE(pFolder, nullptr);
        const QString strValue = pFolder->text(QAccessible::Value);
        EXPECT_TRUE(testsupport::WholeCharacters(strValue));
        EXPECT_EQ(strValue.toStdString(), "/tmp/" + std::string(250, 'd'));
        EXPECT_NE(FindAccessible(&dlg, QAccessible::ComboBox, "Display language"), nullptr);
        EXPECT_NE(FindAccessible(&dlg, QAccessible::CheckBox, "Overwrite confirmation enforcement."), nullptr);
        testsupport::Click(dlg, IDCANCEL);
    });
    CAppSettingDlg::RunOptionFlow(nullptr);
    EXPECT_EQ(m_script.Pending(), 0);
}

}  // namespace
