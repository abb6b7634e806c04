// The program in Japanese and Chinese with the language modules of the build: the main menu, the
// condition dialog, the graph window and the import question in each language (the README's
// pictures when LUMETRA_SCREENSHOT_DIR names a folder), the switch from Japanese to Chinese in the
// Option dialog, and a favorite registered under Japanese read back under Chinese. Questions and
// dialogs are answered by scripts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <map>
#include <system_error>

#include "StartedAppTest.h"
#include "app/AppSettingDlg.h"
#include "app/LumetraApp.h"
#include "app/LumetraDlg.h"
#include "condition/qt/CalendarDlg.h"
#include "condition/qt/PageFavorite.h"
#include "condition/qt/PageSelDate.h"
#include "condition/qt/PageSelNo.h"
#include "condition/qt/SelGraphSgl.h"
#include "graph/qt/GraphDlg.h"
#include "graph/qt/HeaderPanel.h"
#include "platform/RegistryStore.h"
#include "support/Conditions.h"
#include "support/Files.h"
#include "support/FixedClock.h"
#include "support/ScopedEnv.h"
#include "support/qt/ConditionPages.h"
#include "support/qt/DialogControls.h"
#include "ui/QtMessageService.h"
#include "ui/XPStyleButtonST.h"

namespace {

using platform::RegRoot;
using testsupport::Click;
using testsupport::IsChecked;
using testsupport::MenuTitle;
using testsupport::PressMenuItem;

const std::string kMachineKey = "Software\\Corvane Control\\Lumetra";

// The memory card of the import question: /tmp/media/SD_CARD, so that the pictures of the question
// show the same card on every run. A test holds it under a lock on /tmp/media and empties it when
// done; while another test holds it, a test takes a card folder below its own folder instead.
class CCardFolder {
public:
    explicit CCardFolder(const std::filesystem::path& otherwise) {
        const std::filesystem::path shared = "/tmp/media";
        std::error_code ec;
        std::filesystem::create_directories(shared, ec);
        m_fd = ::open(shared.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        m_path = shared / "SD_CARD";
        // Held, emptied and made again, or (another user's folder) not ours to use.
        const bool bHeld = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
        if (bHeld && std::filesystem::remove_all(m_path, ec) != static_cast<std::uintmax_t>(-1) &&
            std::filesystem::create_directory(m_path, ec))
            return;
        Unlock();
        m_path = otherwise / "SD_CARD";
    }
    ~CCardFolder() {
        if (m_fd < 0) return;
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
        Unlock();
    }
    CCardFolder(const CCardFolder&) = delete;
    CCardFolder& operator=(const CCardFolder&) = delete;

    std::string Path() const { return m_path.string(); }

private:
    void Unlock() {
        if (m_fd >= 0) ::close(m_fd);  // closing lets the lock go
        m_fd = -1;
    }

    int m_fd = -1;
    std::filesystem::path m_path;
};

// A program started in one of the three languages, with the language modules of the build, "now"
// 3 May 2024 12:00, the sample data of 30 April to 3 May in its data folder (LX30-A 01 and 02,
// LX50-A 11 to 13) and a memory card with one log file.
class LanguageFlowTest : public guitest::CAppTest {
protected:
    LanguageFlowTest()
        : m_card(m_tmp.Path()), m_volumes("LUMETRA_VOLUMES", m_card.Path() + "=removable;" + StartDir() + "=fixed") {
        testsupport::WriteFile(m_card.Path() + "/Log/MTR0001/syunji(240503_000000_TRG).csv", "head\n");
    }
    ~LanguageFlowTest() override { m_pApp.reset(); }  // before the clock runs again

    void Start(const char* pszLanguage) {
        StartIn(pszLanguage);
        WriteSampleData();
    }

    testsupport::CFixedClock m_clock{2024, 5, 3, 12, 0, 5};
    CCardFolder m_card;
    testsupport::CScopedEnv m_volumes;
};

struct stLANGCASE {
    const char* pszLanguage;  // the "Language" setting
    const char* pszCode;
    int nLanguage;
    const char* pszGraph;         // menu button 1003
    const char* pszMenu;          // first popup of the menu bar
    const char* pszDisplayGraph;  // OK of the condition dialog (string 234)
    const char* pszPreviousDay;   // Previous of the header panel (string 240)
    const char* pszPeriod;        // period text of 2 May 2024
    const char* pszImportStart;   // first line of the import question (string 61)
    const char* pszExit;          // the exit question (string 51)
};

class LanguageWindowsTest : public LanguageFlowTest, public ::testing::WithParamInterface<stLANGCASE> {};

// From the menu to the graph of 01 and 02 on 2 May and back, then the import question, each in
// the language of the setting.
TEST_P(LanguageWindowsTest, MenuConditionDialogGraphWindowAndImportQuestionSpeakTheLanguage) {
    const stLANGCASE& c = GetParam();
    const std::string strCode = c.pszCode;
    Start(c.pszLanguage);
    ASSERT_EQ(m_pApp->m_settings.language, c.nLanguage);
    QString strGraph, strMenu, strOk, strPrevious, strPeriod, strQuestion;
    m_responder.ExpectContaining(QString::fromStdString(m_card.Path() + "/Log"), IDNO)
        .Expect(QString::fromUtf8(c.pszExit), IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& menu) {
        strGraph = menu.GetDlgItemText(CLumetraDlg::IDC_GRAPH);
        strMenu = MenuTitle(menu);
        guitest::SaveShot(menu, strCode + "-menu.png");
        Click(menu, CLumetraDlg::IDC_GRAPH);
        // Back from the graph window: the import question, drawn as the program shows it.
        menu.SendCommand(CLumetraDlg::IDC_IMPORT);
        ASSERT_EQ(m_responder.Shown().size(), 1u);
        stMESSAGE question = m_responder.Shown()[0];
        strQuestion = question.strText;
        question.pParent = &menu;
        std::map<QAbstractButton*, int> mapIds;
        std::unique_ptr<QMessageBox> pBox = CQtMessageService::CreateBox(question, mapIds);
        pBox->show();
        guitest::SaveShot(*pBox, strCode + "-import.png");
        pBox->hide();
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    m_script.Expect(CSelGraphSgl::IDD, [&](CDialogBase& d) {
        auto& dlg = static_cast<CSelGraphSgl&>(d);
        testsupport::PickDay(*dlg.PageDate(), 2);
        testsupport::ClickNumbers(*dlg.PageNo(), {1, 2});
        strOk = dlg.GetDlgItemText(IDOK);
        guitest::SaveShot(dlg, strCode + "-condition.png");
        Click(dlg, IDOK);
    });
    m_script.Expect(graph::CGraphDlg::IDD, [&](CDialogBase& d) {
        auto& window = static_cast<graph::CGraphDlg&>(d);
        graph::CHeaderPanel* pPanel = window.Panel(testsupport::Pattern(0));
        ASSERT_NE(pPanel, nullptr);
        strPrevious = pPanel->GetDlgItemText(1132);
        strPeriod = pPanel->GetDlgItemText(1109);
        guitest::SaveShot(window, strCode + "-graph.png");
        Click(window, IDOK);  // back to the menu
    });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(m_script.Pending(), 0);
    EXPECT_EQ(strGraph, QString::fromUtf8(c.pszGraph));
    EXPECT_EQ(strMenu, QString::fromUtf8(c.pszMenu));
    EXPECT_EQ(strOk, QString::fromUtf8(c.pszDisplayGraph));
    EXPECT_EQ(strPrevious, QString::fromUtf8(c.pszPreviousDay));
    EXPECT_EQ(strPeriod, QString::fromUtf8(c.pszPeriod));
    EXPECT_TRUE(strQuestion.startsWith(QString::fromUtf8(c.pszImportStart))) << strQuestion.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageWindowsTest,
    ::testing::Values(stLANGCASE{"English", "enu", LANG_ENGLISH, "Create a graph", "&Menu", "Display graph",
                                 "Previous day", "2024 / 05/ 02", "Detected the origin import folder.\n\n",
                                 "Finishing.OK?"},
                      stLANGCASE{"Japanese", "jpn", LANG_JAPANESE, "グラフ作成", "メニュー(&M)", "グラフ表示", "前日",
                                 "2024年5月2日", "取り込み元フォルダを検出しました。\n\n",
                                 "終了します。よろしいですか？"},
                      stLANGCASE{"Chinese", "chs", LANG_CHINESE, "创建图表", "菜单(&M)", "显示图表", "前一天",
                                 "2024年5月2日", "已检测到导入源文件夹。\n\n", "确定要退出吗？"}),
    [](const ::testing::TestParamInfo<stLANGCASE>& info) { return std::string(info.param.pszCode); });

// Started in Japanese, the Option dialog switches to Chinese: the menu is built again in Chinese,
// where the Japanese one was, without the Japanese-only CO2 icon, and the setting says "Chinese".
TEST_F(LanguageFlowTest, StartedInJapaneseTheOptionDialogSwitchesToChineseInPlace) {
    Start("Japanese");
    ASSERT_EQ(m_pApp->m_settings.language, LANG_JAPANESE);
    QString strOldGraph, strOldMenu, strNewGraph, strNewMenu;
    QRect rcOld, rcNew;
    bool bOldIcon = false, bNewIcon = true;
    m_responder.Expect(QStringLiteral("确定要退出吗？"), IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& menu) {
        menu.move(40, 30);
        rcOld = menu.geometry();
        strOldGraph = menu.GetDlgItemText(CLumetraDlg::IDC_GRAPH);
        strOldMenu = MenuTitle(menu);
        bOldIcon = !menu.Item<CXPStyleButtonST>(CLumetraDlg::IDC_SET_CO2)->Icon().isNull();
        PressMenuItem(menu, CLumetraDlg::ID_APP_OPTION);
    });
    m_script.Expect(CAppSettingDlg::IDD, [](CDialogBase& dlg) {
        auto* pLanguages = dlg.Item<QComboBox>(CAppSettingDlg::IDC_LANGUAGE);
        EXPECT_EQ(pLanguages->currentIndex(), LANG_JAPANESE);
        pLanguages->setCurrentIndex(LANG_CHINESE);
        dlg.SendCommand(IDOK);
    });
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& menu) {
        rcNew = menu.geometry();
        strNewGraph = menu.GetDlgItemText(CLumetraDlg::IDC_GRAPH);
        strNewMenu = MenuTitle(menu);
        bNewIcon = !menu.Item<CXPStyleButtonST>(CLumetraDlg::IDC_SET_CO2)->Icon().isNull();
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(m_script.Pending(), 0);
    EXPECT_EQ(strOldGraph, QStringLiteral("グラフ作成"));
    EXPECT_EQ(strOldMenu, QStringLiteral("メニュー(&M)"));
    EXPECT_TRUE(bOldIcon);
    EXPECT_EQ(strNewGraph, QStringLiteral("创建图表"));
    EXPECT_EQ(strNewMenu, QStringLiteral("菜单(&M)"));
    EXPECT_FALSE(bNewIcon);
    EXPECT_EQ(rcNew, rcOld);
    EXPECT_EQ(m_pApp->m_settings.language, LANG_CHINESE);
    EXPECT_EQ(m_store.GetString(RegRoot::LocalMachine, kMachineKey, "Language"), "Chinese");
}

// A favorite registered in the Japanese condition dialog keeps its name after the switch to
// Chinese: the Chinese dialog offers it and choosing it ticks its numbers again.
TEST_F(LanguageFlowTest, AFavoriteRegisteredUnderJapaneseIsOfferedUnderChinese) {
    Start("Japanese");
    QStringList chinese;
    bool bTicked = false;
    m_responder.Expect(QStringLiteral("お気に入りに登録しますか？"), IDYES)
        .Expect(QStringLiteral("确定要退出吗？"), IDYES);
    m_script.Expect(CLumetraDlg::IDD, [](CDialogBase& menu) {
        Click(menu, CLumetraDlg::IDC_GRAPH);
        PressMenuItem(menu, CLumetraDlg::ID_APP_OPTION);
    });
    m_script.Expect(CSelGraphSgl::IDD, [](CDialogBase& d) {
        auto& dlg = static_cast<CSelGraphSgl&>(d);
        testsupport::ClickNumbers(*dlg.PageNo(), {2});
        Click(dlg, CSelGraphSgl::IDC_REGISTER);
        CPageFavorite& fav = *dlg.PageFavorite();
        Click(fav, CPageFavorite::RadioId(4));
        auto* pEdit = fav.Item<QLineEdit>(CPageFavorite::EditId(4));
        pEdit->clear();
        pEdit->insert(QStringLiteral("本社ビル"));
        Click(fav, IDOK);
        Click(dlg, IDCANCEL);
    });
    m_script.Expect(CAppSettingDlg::IDD, [](CDialogBase& dlg) {
        dlg.Item<QComboBox>(CAppSettingDlg::IDC_LANGUAGE)->setCurrentIndex(LANG_CHINESE);
        dlg.SendCommand(IDOK);
    });
    m_script.Expect(CLumetraDlg::IDD, [](CDialogBase& menu) {
        Click(menu, CLumetraDlg::IDC_GRAPH);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    m_script.Expect(CSelGraphSgl::IDD, [&](CDialogBase& d) {
        auto& dlg = static_cast<CSelGraphSgl&>(d);
        auto* pCombo = dlg.PageNo()->Item<QComboBox>(CPageSelNo::IDC_FAVORITES);
        for (int i = 0; i < pCombo->count(); ++i) chinese.append(pCombo->itemText(i));
        const int nIndex = pCombo->findText(QStringLiteral("本社ビル"));
        if (nIndex >= 0) {
            pCombo->setCurrentIndex(nIndex);
            emit pCombo->activated(nIndex);
        }
        bTicked = IsChecked(*dlg.PageNo(), CPageSelNo::NumberBoxId(2));
        Click(dlg, IDCANCEL);
    });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(m_script.Pending(), 0);
    EXPECT_EQ(chinese, QStringList{QStringLiteral("本社ビル")});
    EXPECT_TRUE(bTicked);
    // Slot 4 stays Japanese (code page 932): 本社ビル is 96 7B 8E D0 83 72 83 8B there.
    const QStringList locales = QString::fromStdString(testsupport::ReadFile(m_tmp / "start/favorite_locale.csv"))
                                    .split(QStringLiteral("\r\n"));
    ASSERT_GE(locales.size(), 4);
    EXPECT_EQ(locales[3], QStringLiteral("0"));
    EXPECT_NE(
        testsupport::ReadFile(m_tmp / "start/favorite_data.csv").find("4,1,\"\x96\x7b\x8e\xd0\x83\x72\x83\x8b\","),
        std::string::npos);
}

}  // namespace
