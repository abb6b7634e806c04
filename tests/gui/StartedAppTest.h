#pragma once
// The fixtures of the tests that drive the program from its main menu: the application in folders
// of its own (settings, language modules, start folder) with scripts that answer its questions
// and dialogs; started at once with "now" fixed at Friday 2024-05-03 12:00, or when the test says.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/LumetraApp.h"
#include "platform/RegistryStore.h"
#include "platform/ResourceModule.h"
#include "support/Files.h"
#include "support/FixedClock.h"
#include "support/ProgramFolders.h"
#include "support/RunCommand.h"
#include "support/qt/DialogTest.h"
#include "ui/UiContext.h"

namespace guitest {

// The application, started by Start() without the splash.
class CAppTest : public testsupport::CDialogTest, protected testsupport::CProgramFolders {
protected:
    ~CAppTest() override {
        m_pApp.reset();
        platform::SetCurrentResources(nullptr);
        CUiContext::Reset();
    }

    // A (new) start of the program on the settings as they are; with a Japanese language module
    // of that text next to it when one is given.
    void Start(const std::string& strJapaneseModule = std::string()) {
        m_pApp.reset();
        if (!strJapaneseModule.empty()) testsupport::WriteFile(ResourceDir() + "/LumetraResJpn.res", strJapaneseModule);
        m_pApp = std::make_unique<CLumetraApp>(&m_store);
        m_pApp->m_cmdInfo.bShowSplash = false;
        m_pApp->StartUp();
    }

    // A start in pszLanguage ("English", "Japanese" or "Chinese") on settings that register the
    // three languages, with the Japanese and Chinese language modules of the build.
    void StartIn(const char* pszLanguage) {
        const std::string strKey = "Software\\Corvane Control\\Lumetra";
        m_store.CreateKey(platform::RegRoot::LocalMachine, strKey);
        m_store.SetString(platform::RegRoot::LocalMachine, strKey, "Language", pszLanguage);
        m_store.SetString(platform::RegRoot::LocalMachine, strKey, "OSLanguage", "English");
        m_store.SetString(platform::RegRoot::LocalMachine, strKey, "Lang1", "Japanese");
        m_store.SetString(platform::RegRoot::LocalMachine, strKey, "Lang2", "English");
        m_store.SetString(platform::RegRoot::LocalMachine, strKey, "Lang3", "Chinese");
        m_store.SetDword(platform::RegRoot::LocalMachine, strKey, "LangMax", 3);
        for (const char* pszModule : {"LumetraResJpn.res", "LumetraResChs.res"})
            std::filesystem::copy_file(testsupport::ProgramPath(pszModule), ResourceDir() + "/" + pszModule,
                                       std::filesystem::copy_options::overwrite_existing);
        Start();
    }

    // Replaces the data folder by the program's sample data: LX30-A meters 01 and 02, LX50-A
    // meters 11 to 13 with power units (or with the sample's mix of power, count and digital
    // units), 30 April to 3 May 2024 up to 12:00.
    void WriteSampleData(bool bPowerUnits = true) {
        std::filesystem::remove_all(m_pApp->m_settings.dataPath);
        std::vector<std::string> args = {"--days", "3", "--end", "2024-05-03", "--now-time", "12:00", "--seed", "5"};
        if (bPowerUnits) args.push_back("--all-power");
        const testsupport::stRUNRESULT sample = testsupport::WriteSampleLogs(m_pApp->m_settings.dataPath, args);
        EXPECT_EQ(sample.nStatus, 0) << sample.strErr;
    }

    std::unique_ptr<CLumetraApp> m_pApp;
};

// The application started at 2024-05-03 12:00; the clock runs again only after it is gone.
class CStartedAppTest : public CAppTest {
protected:
    CStartedAppTest() { Start(); }
    ~CStartedAppTest() override { m_pApp.reset(); }

    testsupport::CFixedClock m_clock{2024, 5, 3, 12, 0, 5};
};

// Saves a picture of a window when LUMETRA_SCREENSHOT_DIR names a folder (the README's pictures).
inline void SaveShot(QWidget& wnd, const std::string& strName) {
    const char* pszDir = std::getenv("LUMETRA_SCREENSHOT_DIR");
    if (!pszDir || !*pszDir) return;
    QApplication::processEvents();
    EXPECT_TRUE(wnd.grab().save(QString::fromUtf8(pszDir) + QLatin1Char('/') + QString::fromStdString(strName), "PNG"))
        << strName;
}

}  // namespace guitest
