/*
 * Runs the program's start-up and its main menu loop, and keeps the settings record that the menu
 * reads and changes. Settings live in a CRegistryStore: language values machine-wide below the
 * program key, and everything else per user below its "Settings" section. StartUp must run before
 * RunMenuLoop. It creates the machine key if it is missing, picks a language whose resource module
 * loads, builds the interface font, shows the splash, converts old numeric rates to text and reads
 * the settings with their defaults. StoreSettings writes back only the part the menu changed. A
 * language switch closes the menu, and RunMenuLoop then builds it again. The object binds the
 * global continue flag to its own member for its lifetime.
 */
#include "app/LumetraApp.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/AppStrings.h"
#include "app/LumetraDlg.h"
#include "app/SplashWnd.h"
#include "platform/PathUtil.h"
#include "platform/RegistryStore.h"
#include "platform/ResourceFiles.h"
#include "platform/ResourceModule.h"
#include "platform/TextHelpers.h"
#include "ui/ContinueFlag.h"
#include "ui/Fonts.h"
#include "ui/UiContext.h"

using platform::CRegistryStore;
using platform::RegRoot;

namespace {

// The current application object: set by the constructor, and cleared by the destructor only while
// it still points to that object.
CLumetraApp* g_pApp = nullptr;

// Indexed by the language numbers, as GetLanguageName, LanguageFromName and CreateMachineKey's
// "Lang%d" entries use them.
constexpr const char* kLanguageNames[] = {"Japanese", "English", "Chinese"};
// The English slot is never read, because LoadLanguageModule returns the built-in English module
// without a file.
constexpr const char* kModuleFiles[] = {"LumetraResJpn.res", nullptr, "LumetraResChs.res"};

// Old versions stored the rates as hundredths in DWORD values.
constexpr uint32_t kMaxOldValue = 1000000000;

}  // namespace

// A given store is referenced, not copied, so it must outlive the object.
CLumetraApp::CLumetraApp(platform::CRegistryStore* pStore)
    : m_strProgramDir(platform::ExecutableDir()), m_store(pStore ? *pStore : CRegistryStore::Instance()) {
    g_pApp = this;
    // From here on, CContinueFlag reads and writes m_bContinue, which the splash and the import's
    // Pump also use.
    CContinueFlag::Bind(&m_bContinue);
}

CLumetraApp::~CLumetraApp() {
    // Skips the unbinding when another object has since become the current one.
    if (g_pApp == this) {
        g_pApp = nullptr;
        CContinueFlag::Bind(nullptr);
    }
}

void CLumetraApp::ParseCommandLine(int argc, const char* const* argv) {
    ReadCommandLine(argc, argv, m_cmdInfo);
}

// Starts at 1 to skip the program name. For example, "--NoSplash" loses its dashes and matches
// "nosplash" in any case. A "--screenshot" given last, with no file after it, is ignored.
void CLumetraApp::ReadCommandLine(int argc, const char* const* argv, stCOMMANDLINE& cmdInfo) {
    for (int i = 1; i < argc; ++i) {
        const char* pszArg = argv[i];
        if (!pszArg) continue;
        // Accept the option with one or two dashes or a slash, in any letter case.
        const char* pszName = pszArg;
        if (pszName[0] == '/')
            ++pszName;
        else {
            while (*pszName == '-') ++pszName;
        }
        // An argument with no slash or dash is skipped. "--" alone leaves an empty name that
        // matches nothing.
        if (pszName == pszArg) continue;
        if (platform::EqualNoCase(pszName, "nosplash"))
            cmdInfo.bShowSplash = false;
        else if (platform::EqualNoCase(pszName, "screenshot") && i + 1 < argc && argv[i + 1])
            cmdInfo.strScreenshot = argv[++i];
        else if (platform::EqualNoCase(pszName, "help") || platform::EqualNoCase(pszName, "h") ||
                 strcmp(pszName, "?") == 0)
            cmdInfo.bShowHelp = true;
    }
}

const char* CLumetraApp::CommandLineHelp() {
    return "Usage: lumetra [OPTION]...\n"
           "Shows the logs of LX30-A and LX50-A energy meters as graphs: imports the logs of a\n"
           "logger's memory card into a data folder and draws the consumption of chosen meters per\n"
           "quarter hour, hour, day or month, with a table of values, the total, its CO2 equivalent\n"
           "and an estimated charge.\n"
           "\n"
           "Options:\n"
           "      --nosplash         start without the splash picture\n"
           "      --screenshot FILE  save a PNG picture of the main menu once it is on the screen,\n"
           "                         then end without the exit question\n"
           "  -h, --help             show this help and end\n"
           "\n"
           "An option may also be written with one dash or a slash (-nosplash, /nosplash), in any\n"
           "letter case; other arguments are ignored.\n"
           "\n"
           "Exit status: 0, or 1 when a picture asked for with --screenshot was not written.\n";
}

std::string CLumetraApp::ProgramKey() {
    return std::string("Software\\") + kCompany + "\\" + kProfile;
}

std::string CLumetraApp::SectionKey(const std::string& strSection) {
    return ProgramKey() + "\\" + strSection;
}

// A missing or unreadable value gives nDefault, through value_or.
uint32_t CLumetraApp::GetProfileInt(const std::string& strSection, const std::string& strEntry,
                                    uint32_t nDefault) const {
    return m_store.GetDword(RegRoot::CurrentUser, SectionKey(strSection), strEntry).value_or(nDefault);
}

std::string CLumetraApp::GetProfileString(const std::string& strSection, const std::string& strEntry,
                                          const std::string& strDefault) const {
    return m_store.GetString(RegRoot::CurrentUser, SectionKey(strSection), strEntry).value_or(strDefault);
}

bool CLumetraApp::WriteProfileInt(const std::string& strSection, const std::string& strEntry, uint32_t nValue) {
    return m_store.SetDword(RegRoot::CurrentUser, SectionKey(strSection), strEntry, nValue);
}

bool CLumetraApp::WriteProfileString(const std::string& strSection, const std::string& strEntry,
                                     const std::string& strValue) {
    return m_store.SetString(RegRoot::CurrentUser, SectionKey(strSection), strEntry, strValue);
}

// Any other number, including -1, gives the English name.
std::string CLumetraApp::GetLanguageName(int nLanguage) {
    if (nLanguage == LANG_JAPANESE || nLanguage == LANG_CHINESE) return kLanguageNames[nLanguage];
    return kLanguageNames[LANG_ENGLISH];
}

// Compares without regard to case and returns the array index, so the result is a language number
// or -1.
int CLumetraApp::LanguageFromName(const std::string& strName) {
    for (int i = 0; i < 3; ++i) {
        if (platform::EqualNoCase(strName, kLanguageNames[i])) return i;
    }
    return -1;
}

std::string CLumetraApp::GetLanguageFontFace(int nLanguage) {
    return LanguageFontFace(nLanguage);
}

std::string CLumetraApp::GetLanguageCode(int nLanguage) {
    if (nLanguage == LANG_JAPANESE) return "jpn";
    if (nLanguage == LANG_CHINESE) return "chs";
    return "enu";
}

std::string CLumetraApp::FormatNumber(double dValue, int nLength, bool bGrouping) {
    return platform::FormatNumber(dValue, nLength, bGrouping);
}

// Returns -1 when the machine key is missing, when the value is missing or empty, or when the name
// is none of the three.
int CLumetraApp::ReadLanguageValue(const char* pszName) const {
    if (!m_store.KeyExists(RegRoot::LocalMachine, ProgramKey())) return -1;
    std::optional<std::string> value = m_store.GetString(RegRoot::LocalMachine, ProgramKey(), pszName);
    if (!value || value->empty()) return -1;
    return LanguageFromName(*value);
}

int CLumetraApp::ReadLanguageSetting() const {
    return ReadLanguageValue("Language");
}

int CLumetraApp::ReadOSLanguageSetting() const {
    return ReadLanguageValue("OSLanguage");
}

void CLumetraApp::WriteLanguageSetting(int nLanguage) {
    // Only an existing key is written; a store that cannot be written keeps its old value and
    // nothing is reported.
    if (!m_store.KeyExists(RegRoot::LocalMachine, ProgramKey())) return;
    m_store.SetString(RegRoot::LocalMachine, ProgramKey(), "Language", GetLanguageName(nLanguage));
}

// Mode 1 returns the count and leaves nIterator alone. Any other mode walks the entries one per
// call. For example, with LangMax 3 and nIterator -1, calls read Lang1, Lang2 and then Lang3.
// After reading Lang3, nIterator is -1 again, but that call still returns Lang3's language.
int CLumetraApp::EnumRegisteredLanguage(int& nIterator, int nMode) const {
    if (!m_store.KeyExists(RegRoot::LocalMachine, ProgramKey())) {
        nIterator = -1;
        return -1;
    }
    std::optional<uint32_t> langMax = m_store.GetDword(RegRoot::LocalMachine, ProgramKey(), "LangMax");
    if (nMode == 1) return langMax ? static_cast<int>(*langMax) : 0;

    if (!langMax) {
        nIterator = -1;
        return -1;
    }
    // A damaged count is cut to a list length the walk can finish.
    const int nMax = static_cast<int>(std::min<uint32_t>(*langMax, kMaxLanguageEntries));
    // A negative iterator starts the walk at entry 1.
    const int nEntry = (nIterator < 0 ? 0 : nIterator) + 1;
    if (nEntry > nMax) {
        nIterator = -1;
        return -1;
    }
    nIterator = nEntry < nMax ? nEntry : -1;
    std::optional<std::string> name =
        m_store.GetString(RegRoot::LocalMachine, ProgramKey(), platform::FormatPrintf("Lang%d", nEntry));
    // A missing entry gives -1 while the iterator has still moved on, so only nIterator tells the
    // end apart from a gap.
    if (!name) return -1;
    return LanguageFromName(*name);
}

// Price, unit and tariff keys end in language index + 1, so each language keeps its own values.
// The demand window is one entry shared by all languages. A missing entry reads as 0 and goes
// through the same IsDemandWindow check. Whatever fails that check is replaced by the default, and
// demandWindowStored stays false.
void CLumetraApp::LoadPriceSettings(int nLanguage) {
    const int n = nLanguage + 1;
    m_settings.price =
        platform::ParseDouble(GetProfileString("Settings", platform::FormatPrintf("CurrParam%d", n), "11.0000"));
    m_settings.currencyUnit = GetProfileString("Settings", platform::FormatPrintf("CurrUnit%d", n),
                                               platform::Trim(platform::LoadStr(app::IDS_CURRENCY_UNIT)));
    m_settings.tariff = GetProfileString("Settings", platform::FormatPrintf("TouTariff%d", n), "");
    const std::uint32_t nWindow = GetProfileInt("Settings", "DemandWindow", 0);
    m_settings.demandWindowStored = logdata::IsDemandWindow(static_cast<int>(nWindow));
    m_settings.demandWindow =
        m_settings.demandWindowStored ? static_cast<int>(nWindow) : logdata::DEFAULT_DEMAND_WINDOW;
}

void CLumetraApp::SaveTariffSettings(int nLanguage) {
    WriteProfileString("Settings", platform::FormatPrintf("TouTariff%d", nLanguage + 1), m_settings.tariff);
}

// Parsed from the stored text on every call, so a text that does not read as a tariff gives no
// value.
std::optional<logdata::stTARIFF> CLumetraApp::Tariff() const {
    return logdata::ParseTariff(m_settings.tariff);
}

void CLumetraApp::SavePriceSettings(int nLanguage) {
    const int n = nLanguage + 1;
    // Written without digit grouping, in the text form that LoadPriceSettings reads back with
    // ParseDouble.
    WriteProfileString("Settings", platform::FormatPrintf("CurrParam%d", n), FormatNumber(m_settings.price, 11, false));
    WriteProfileString("Settings", platform::FormatPrintf("CurrUnit%d", n), m_settings.currencyUnit);
}

void CLumetraApp::SaveCO2Settings() {
    WriteProfileString("Settings", "CO2Param", FormatNumber(m_settings.co2Rate, 11, false));
}

// Each part copies and writes only its own fields. Price and tariff are written under the current
// language's index.
void CLumetraApp::StoreSettings(const app::Settings& next, app::SettingsPart part) {
    switch (part) {
        case app::SettingsPart::CO2Rate:
            m_settings.co2Rate = next.co2Rate;
            SaveCO2Settings();
            break;
        case app::SettingsPart::Price:
            m_settings.price = next.price;
            m_settings.currencyUnit = next.currencyUnit;
            SavePriceSettings(m_settings.language);
            break;
        case app::SettingsPart::Tariff:
            m_settings.tariff = next.tariff;
            SaveTariffSettings(m_settings.language);
            break;
        // eBefore is taken before m_settings.language is overwritten; otherwise the comparison at
        // the end could never see a change.
        case app::SettingsPart::Options: {
            const Language eBefore = m_settings.language;
            m_settings.dataPath = next.dataPath;
            m_settings.overwriteConfirm = next.overwriteConfirm;
            m_settings.language = next.language;
            // WriteLanguageSetting does nothing when the machine key is missing, so the new
            // language may hold only for this run.
            WriteLanguageSetting(next.language);
            WriteProfileString("Settings", "CurrentPath", m_settings.dataPath);
            WriteProfileInt("Settings", "CopyOverWriteChk", m_settings.overwriteConfirm ? 1 : 0);
            // A window is stored only once another one is chosen, so the stored settings of a user
            // who never changes it stay as they were.
            if (next.demandWindow != m_settings.demandWindow && logdata::IsDemandWindow(next.demandWindow)) {
                m_settings.demandWindow = next.demandWindow;
                m_settings.demandWindowStored = true;
                WriteProfileInt("Settings", "DemandWindow", static_cast<uint32_t>(next.demandWindow));
            }
            // Comes last, because SwitchLanguage may close the menu. RunMenuLoop then reloads the
            // prices of the new language.
            if (next.language != eBefore) SwitchLanguage(next.language);
            break;
        }
    }
}

int CLumetraApp::RegisteredLanguageCount() const {
    int nIterator = -1;
    // Mode 1 gives the LangMax count, 0 when it cannot be read, or -1 when the machine key is
    // missing.
    return EnumRegisteredLanguage(nIterator, 1);
}

std::string CLumetraApp::ResourceFile(const std::string& strName) const {
    return platform::FindResourceFile(strName, m_strProgramDir);
}

// Callers treat an empty pointer as a module that did not load.
std::shared_ptr<const platform::CResourceModule> CLumetraApp::LoadLanguageModule(int nLanguage) const {
    if (nLanguage != LANG_JAPANESE && nLanguage != LANG_CHINESE) return platform::CResourceModule::English();
    return platform::CResourceModule::LoadFile(ResourceFile(kModuleFiles[nLanguage]));
}

// StartUp calls this before it reads the stored language, so "Language" gets whatever
// m_settings.language holds at that moment. All three languages are listed, with LangMax 3. Once
// the key exists, nothing here runs again.
void CLumetraApp::CreateMachineKey() {
    const std::string strKey = ProgramKey();
    if (m_store.KeyExists(RegRoot::LocalMachine, strKey)) return;
    if (!m_store.CreateKey(RegRoot::LocalMachine, strKey)) return;  // no rights: nothing is written
    m_store.SetString(RegRoot::LocalMachine, strKey, "Language", GetLanguageName(m_settings.language));
    m_store.SetString(RegRoot::LocalMachine, strKey, "OSLanguage", GetLanguageName(m_nOSLanguage));
    for (int i = 0; i < 3; ++i)
        m_store.SetString(RegRoot::LocalMachine, strKey, platform::FormatPrintf("Lang%d", i + 1), kLanguageNames[i]);
    m_store.SetDword(RegRoot::LocalMachine, strKey, "LangMax", 3);
}

// Allows up to three tries. A language counts only when a "Lang%d" entry lists it and its module
// loads. Otherwise the next number is tried, and past Chinese it wraps to English. If the machine
// key is missing, every walk returns -1, nothing is registered, and the built-in English module
// below is used.
void CLumetraApp::ResolveLanguage() {
    std::shared_ptr<const platform::CResourceModule> module;
    int nLanguage = m_settings.language;
    for (int nAttempt = 0; nAttempt < 3 && !module; ++nAttempt) {
        if (nLanguage != LANG_JAPANESE && nLanguage != LANG_CHINESE) nLanguage = LANG_ENGLISH;
        bool bRegistered = false;
        int nIterator = -1;
        do {
            if (EnumRegisteredLanguage(nIterator, 0) == nLanguage) bRegistered = true;
        } while (nIterator != -1 && !bRegistered);
        if (bRegistered) module = LoadLanguageModule(nLanguage);
        if (!module) {
            nLanguage = nLanguage + 1;
            if (nLanguage > LANG_CHINESE) nLanguage = LANG_ENGLISH;
        }
    }
    // The fallback needs no registration and no file.
    if (!module) {
        nLanguage = LANG_ENGLISH;
        module = platform::CResourceModule::English();
    }
    // The record keeps the language actually in use, which may differ from the one stored.
    m_settings.language = LanguageOf(nLanguage);
    m_hResource = module;
    platform::SetCurrentResources(module);
}

void CLumetraApp::ShowSplash() {
    if (!m_cmdInfo.bShowSplash || CSplashWnd::Current()) return;
    const std::string strPath = ResourceFile("Splash.Opn");
    if (!CSplashWnd::ShowSplashScreen(strPath, &m_bContinue, m_nSplashTimeoutMs)) {
        m_bContinue = false;
        return;
    }
    while (m_bContinue) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    CSplashWnd::DestroySplash();
}

void CLumetraApp::MigrateOldValues() {
    // Old rates are hundredths. For example, a stored CO2Param of 41 becomes "0.41", and CurrParam
    // 1100 becomes "11.00". A missing value is written from its default, and a value above
    // kMaxOldValue is replaced by the default.
    auto migrate = [this](const std::string& strName, uint32_t nDefault) {
        // Only numbers are converted: a text value is kept as it is (the conversion may run again when
        // "InitialStart" went missing, from a cut file or an old backup).
        if (m_store.GetString(RegRoot::CurrentUser, SectionKey("Settings"), strName)) return;
        uint32_t nValue = GetProfileInt("Settings", strName, nDefault);
        if (nValue > kMaxOldValue) nValue = nDefault;
        WriteProfileString("Settings", strName, platform::FormatPrintf("%.2f", nValue / 100.0));
    };
    migrate("CO2Param", 41);
    // One price per language index, 1 to 3.
    for (int n = 1; n <= 3; ++n) migrate(platform::FormatPrintf("CurrParam%d", n), 1100);
}

void CLumetraApp::StartUp() {
    // The machine-wide key with the default language list, when it is missing.
    CreateMachineKey();
    // The stored languages, then the one whose resources can be used.
    m_settings.language = LanguageOf(ReadLanguageSetting());
    m_nOSLanguage = ReadOSLanguageSetting();
    // -1 and any unknown value become English.
    if (m_nOSLanguage != LANG_JAPANESE && m_nOSLanguage != LANG_CHINESE) m_nOSLanguage = LANG_ENGLISH;
    ResolveLanguage();
    // Dialogs take the interface font and language from the ui layer's context.
    MakeInterfaceFont();
    // The splash holds the start-up until it closes.
    ShowSplash();
    // Favorites, pictures and the default data folder live in the folder the program started in.
    m_settings.startDir = platform::CurrentDir();
    m_run.saveDir = m_settings.startDir;
    const uint32_t nInitial = GetProfileInt("Settings", "InitialStart", 0);
    // A stored value above 2 is treated as 0, a first start.
    m_nInitialStart = nInitial <= 2 ? static_cast<int>(nInitial) : 0;
    // Rates that older versions stored as numbers become text.
    if (m_nInitialStart == 0 || m_nInitialStart == 1) MigrateOldValues();
    // The settings, with their defaults.
    m_settings.dataPath = GetProfileString("Settings", "CurrentPath", "");
    if (m_settings.dataPath.empty())
        m_settings.dataPath = platform::JoinPath(m_settings.startDir, platform::LoadStr(app::IDS_DATA_FOLDER_NAME));
    m_settings.overwriteConfirm = GetProfileInt("Settings", "CopyOverWriteChk", 0) != 0;
    m_settings.co2Rate = platform::ParseDouble(GetProfileString("Settings", "CO2Param", "0.410"));
    LoadPriceSettings(m_settings.language);
    // The window layouts of old versions are dropped once.
    if (m_nInitialStart != 2) {
        m_store.DeleteTree(RegRoot::CurrentUser, ProgramKey() + "\\Workspace");
        m_nInitialStart = 2;
        // Written after the old layouts are deleted and the rates converted, so neither step runs
        // again at the next start.
        WriteProfileInt("Settings", "InitialStart", 2);
    }
}

// m_settings.language changes even when the module then fails to load.
bool CLumetraApp::SwitchLanguage(int nLanguage) {
    if (nLanguage != LANG_JAPANESE && nLanguage != LANG_CHINESE) nLanguage = LANG_ENGLISH;
    m_settings.language = LanguageOf(nLanguage);
    std::shared_ptr<const platform::CResourceModule> module = LoadLanguageModule(nLanguage);
    if (!module) return false;  // the texts stay as they are until the next start
    m_hResource = module;
    platform::SetCurrentResources(module);
    // Set before OnCancel, because OnCancel skips the exit question only when a restart is
    // pending.
    m_bRestartMenu = true;
    if (m_pMenuDlg) {
        // Saves the current placement, so the rebuilt menu opens in the same place.
        app::StoreWindowPlacement(m_run, m_pMenuDlg);
        m_pMenuDlg->OnCancel();  // closes without asking: a restart is pending
    }
    return true;
}

void CLumetraApp::MakeInterfaceFont() {
    const QString strFace = QString::fromStdString(GetLanguageFontFace(m_settings.language));
    // At 9 points in the language's face. When that fails, the default QFont is used.
    if (!SetLanguageFont(nullptr, &m_fontUI, 9, strFace)) m_fontUI = QFont();
    // Message boxes and every dialog take the font and language from here.
    CUiContext::SetInterfaceFont(m_fontUI);
    CUiContext::SetLanguageFace(strFace);
    CUiContext::SetLanguage(m_settings.language);
}

// Always returns false, once the menu loop has ended.
bool CLumetraApp::InitInstance() {
    // The program ends when the menu loop ends, never because no window is showing: the menu hides
    // while the graph window runs, and is rebuilt after a language switch.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    StartUp();
    RunMenuLoop();
    return false;
}

void CLumetraApp::RunMenuLoop() {
    for (;;) {
        MakeInterfaceFont();
        // Each pass builds a new menu with a font for the current language.
        CLumetraDlg dlg(*this);
        // m_pMenuDlg is set only while the menu runs, so SwitchLanguage closes the menu only while
        // it is open.
        m_pMenuDlg = &dlg;
        if (!m_cmdInfo.strScreenshot.empty()) dlg.SaveScreenshotAndEnd(m_cmdInfo.strScreenshot);
        dlg.DoModal();
        m_pMenuDlg = nullptr;
        // A non-empty error, which includes the initial "not taken", sets exit status 1.
        if (!m_cmdInfo.strScreenshot.empty() && !dlg.ScreenshotError().empty()) {
            std::fprintf(stderr, "lumetra: cannot write %s: %s\n", m_cmdInfo.strScreenshot.c_str(),
                         dlg.ScreenshotError().c_str());
            m_nExitCode = 1;
        }
        if (!m_bRestartMenu) break;
        // Prices are stored per language, so after a switch they are read again under the new
        // language's index.
        LoadPriceSettings(m_settings.language);
        m_bRestartMenu = false;
    }
}
