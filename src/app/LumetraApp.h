#pragma once
#include <QFont>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/MenuHost.h"
#include "app/Settings.h"
#include "logdata/Tariff.h"

namespace platform {
class CRegistryStore;
class CResourceModule;
}  // namespace platform

class CLumetraDlg;

// What the command line asks for.
struct stCOMMANDLINE {
    bool bShowSplash = true;    // cleared by --nosplash
    std::string strScreenshot;  // --screenshot FILE: save a picture of the main menu and end
    bool bShowHelp = false;     // --help: print what the command line takes and end
};

// The application object: start-up, interface language and resource module, the settings record
// and the process-wide flags of the long operations. One per process. It hosts the main menu, which
// sees it only as an app::IMenuHost.
class CLumetraApp : public app::IMenuHost {
public:
    // Uses the process-wide settings store unless a store is given (tests).
    explicit CLumetraApp(platform::CRegistryStore* pStore = nullptr);
    ~CLumetraApp() override;
    CLumetraApp(const CLumetraApp&) = delete;
    CLumetraApp& operator=(const CLumetraApp&) = delete;

    // Reads the options the program knows (--nosplash, --screenshot FILE, --help) into m_cmdInfo;
    // others are ignored.
    void ParseCommandLine(int argc, const char* const* argv);
    // The same into any record, without an application object (main reads --help before Qt starts).
    static void ReadCommandLine(int argc, const char* const* argv, stCOMMANDLINE& cmdInfo);
    // What --help prints.
    static const char* CommandLineHelp();

    // The whole start-up and the main menu loop; returns false when the menu has closed for good.
    bool InitInstance();
    // Start-up up to the main menu (language, resources, splash, settings, migration).
    void StartUp();
    // The main menu loop: builds the menu, runs it, builds it again after a language switch.
    void RunMenuLoop();

    // Machine-wide language values.
    int ReadLanguageSetting() const;
    int ReadOSLanguageSetting() const;
    void WriteLanguageSetting(int nLanguage);
    // Mode 1: "LangMax" (0 when unreadable, -1 when the key cannot be opened). Mode 0: the next
    // "Lang%d" entry as a language index; start with nIterator -1, it is -1 again after the last.
    int EnumRegisteredLanguage(int& nIterator, int nMode) const;

    // Price and currency unit of a language ("CurrParam"/"CurrUnit" plus index + 1) into and from
    // the settings record.
    void LoadPriceSettings(int nLanguage);
    void SavePriceSettings(int nLanguage);
    // The time-of-use prices of a language ("TouTariff" plus index + 1, the text of
    // logdata::TariffText; empty or missing: the flat price) and the peak demand window
    // ("DemandWindow", 15, 30 or 60 minutes). A damaged tariff text is kept as it is and not used.
    void SaveTariffSettings(int nLanguage);
    // The tariff in force: the record's tariff when it reads as one.
    std::optional<logdata::stTARIFF> Tariff() const;
    // Writes "CO2Param" from the record's rate.
    void SaveCO2Settings();

    static std::string GetLanguageFontFace(int nLanguage);
    static std::string GetLanguageCode(int nLanguage);
    static std::string GetLanguageName(int nLanguage);        // the registry name, "English" for unknown
    static int LanguageFromName(const std::string& strName);  // -1 for none of the three
    static std::string FormatNumber(double dValue, int nLength, bool bGrouping);

    // Per-user values below Software\Corvane Control\Lumetra\<section>.
    uint32_t GetProfileInt(const std::string& strSection, const std::string& strEntry, uint32_t nDefault) const;
    std::string GetProfileString(const std::string& strSection, const std::string& strEntry,
                                 const std::string& strDefault) const;
    bool WriteProfileInt(const std::string& strSection, const std::string& strEntry, uint32_t nValue);
    bool WriteProfileString(const std::string& strSection, const std::string& strEntry, const std::string& strValue);

    // Switches the interface language while the program runs; rebuilds the main menu when the
    // language's resources load. Returns whether they did.
    bool SwitchLanguage(int nLanguage);

    // The main menu's view of the program.
    const app::Settings& CurrentSettings() const override { return m_settings; }
    void StoreSettings(const app::Settings& next, app::SettingsPart part) override;
    int RegisteredLanguageCount() const override;
    bool RestartPending() const override { return m_bRestartMenu; }
    app::RunState& Run() override { return m_run; }

    // Path of one of the program's files (splash bitmap, language modules): in LUMETRA_RESOURCE_DIR
    // when it is set, else next to the program, else in ../share/lumetra relative to it.
    std::string ResourceFile(const std::string& strName) const;
    // The program's folder (tests point it elsewhere).
    std::string m_strProgramDir;
    int m_nSplashTimeoutMs = 3000;
    stCOMMANDLINE m_cmdInfo;
    int m_nExitCode = 0;  // the process's exit code: 1 when a requested screenshot was not written

    // The settings record: read at start-up, changed by the menu's flows through StoreSettings.
    app::Settings m_settings;
    int m_nOSLanguage = LANG_ENGLISH;
    int m_nInitialStart = 0;
    // This run's save folder, printer and window placement.
    app::RunState m_run;

    // Process-wide state.
    bool m_bContinue = true;
    bool m_bRestartMenu = false;  // the menu ended for a language switch: build it again
    std::shared_ptr<const platform::CResourceModule> m_hResource;
    QFont m_fontUI;
    CLumetraDlg* m_pMenuDlg = nullptr;

    // Registry key names.
    static constexpr const char* kCompany = "Corvane Control";
    static constexpr const char* kProfile = "Lumetra";
    static std::string ProgramKey();  // Software\Corvane Control\Lumetra
    static std::string SectionKey(const std::string& strSection);

    // Longest "Lang%d" list walked; a damaged "LangMax" cannot make the walk endless.
    static constexpr int kMaxLanguageEntries = 16;

private:
    int ReadLanguageValue(const char* pszName) const;
    void CreateMachineKey();
    void ResolveLanguage();
    std::shared_ptr<const platform::CResourceModule> LoadLanguageModule(int nLanguage) const;
    void ShowSplash();
    void MigrateOldValues();
    void MakeInterfaceFont();

    platform::CRegistryStore& m_store;
};
