// Start-up of the application object: language resolution, machine-wide defaults, migration of
// old values and the settings read from the store; no window is shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BmpFixture.h"
#include "app/LumetraApp.h"
#include "app/SplashWnd.h"
#include "platform/PathUtil.h"
#include "platform/RegistryStore.h"
#include "platform/ResourceModule.h"
#include "support/Files.h"
#include "support/ProgramFolders.h"
#include "support/qt/QtEnvironment.h"

namespace {

using platform::CRegistryStore;
using platform::RegRoot;

// This environment is registered during static initialisation, before any test here creates an
// application object.
[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);

// Machine-wide values are kept under this key in the LocalMachine root: the stored language, the
// OS language and the registered list Lang1…LangN with its count LangMax.
const std::string kMachineKey = "Software\\Corvane Control\\Lumetra";
// Per-user settings are kept under this key in the CurrentUser root: the migration marker
// InitialStart, the rate, the per-language prices and units, the data folder and the overwrite
// flag.
const std::string kUserKey = "Software\\Corvane Control\\Lumetra\\Settings";

// Each line is STRING, an id and a quoted text. The blanks around the Japanese unit text let
// CurrencyUnitDefaultComesTrimmedFromTheModule check that start-up trims it to "Yen".
const char* const kJapaneseModule = "STRING 11 \" Yen \"\nSTRING 57344 \"Lumetra JP\"\n";
const char* const kChineseModule = "STRING 11 \"Yuan\"\nSTRING 57344 \"Lumetra CN\"\n";

// One test's world: its own store files, start folder and folder of language modules.
class StartUpTest : public ::testing::Test, protected testsupport::CProgramFolders {
protected:
    // The resource module is process-wide, so it is reset here. Without this, a module loaded by
    // one test would still be current in the next.
    ~StartUpTest() override { platform::SetCurrentResources(nullptr); }

    // Each call builds a new application on the same store, so a second call sees what the first
    // one wrote back. The splash is switched off, so start-up neither shows a window nor waits.
    std::unique_ptr<CLumetraApp> Start() {
        auto pApp = std::make_unique<CLumetraApp>(&m_store);
        pApp->m_strProgramDir = m_tmp / "prog";
        pApp->m_cmdInfo.bShowSplash = false;
        pApp->StartUp();
        return pApp;
    }
    // An ASSERT inside a helper ends only the helper, not the calling test. A failed write
    // therefore still shows up as a failure, but the test goes on.
    void SetMachine(const std::string& strName, const std::string& strValue) {
        ASSERT_TRUE(m_store.SetString(RegRoot::LocalMachine, kMachineKey, strName, strValue));
    }
    void SetMachineDword(const std::string& strName, uint32_t nValue) {
        ASSERT_TRUE(m_store.SetDword(RegRoot::LocalMachine, kMachineKey, strName, nValue));
    }
    // The list order makes the entries line up with the indexes WriteLanguageSetting maps to
    // names: 0 is Japanese, 1 English and 2 Chinese.
    void RegisterThree() {
        SetMachine("Lang1", "Japanese");
        SetMachine("Lang2", "English");
        SetMachine("Lang3", "Chinese");
        SetMachineDword("LangMax", 3);
    }
    // This returns nullopt both when the value is missing and when it is stored as a DWORD, as
    // DoneMigrationIgnoresDwords relies on.
    std::optional<std::string> UserString(const std::string& strName) {
        return m_store.GetString(RegRoot::CurrentUser, kUserKey, strName);
    }
    // The expected folder is taken in canonical form, so a temporary folder reached through a
    // symbolic link still compares equal to the one the application stores.
    std::string StartDir() const { return std::filesystem::canonical(CProgramFolders::StartDir()).string(); }
};

// A fresh profile has empty store files. Start-up must fill in the defaults and also select the
// English resources.
TEST_F(StartUpTest, FreshProfileCreatesTheDefaults) {
    auto pApp = Start();
    EXPECT_EQ(pApp->m_settings.language, LANG_ENGLISH);
    EXPECT_EQ(pApp->m_nOSLanguage, LANG_ENGLISH);
    EXPECT_EQ(pApp->m_nInitialStart, 2);
    EXPECT_DOUBLE_EQ(pApp->m_settings.co2Rate, 0.41);
    EXPECT_DOUBLE_EQ(pApp->m_settings.price, 11.0);
    EXPECT_EQ(pApp->m_settings.currencyUnit, "");  // the English unit is a single blank
    EXPECT_EQ(pApp->m_settings.overwriteConfirm, 0);
    EXPECT_EQ(pApp->m_settings.startDir, StartDir());
    EXPECT_EQ(pApp->m_run.saveDir, StartDir());
    EXPECT_EQ(pApp->m_settings.dataPath, platform::JoinPath(StartDir(), "Log"));
    EXPECT_EQ(platform::CurrentResources(), platform::CResourceModule::English());

    // The exact values a first start leaves in the two files.
    EXPECT_TRUE(testsupport::HasFirstStartSettings(m_tmp / "reg/system.reg", m_tmp / "reg/user.reg"));
}

// On the first start the Workspace key is removed together with its Bars subkey. That start leaves
// InitialStart at 2, so the second Start skips the removal and keeps the key.
TEST_F(StartUpTest, WorkspaceKeyIsDeletedOnlyByTheMigration) {
    const std::string strWorkspace = "Software\\Corvane Control\\Lumetra\\Workspace";
    ASSERT_TRUE(m_store.SetDword(RegRoot::CurrentUser, strWorkspace + "\\Bars", "Count", 4));
    Start();
    EXPECT_FALSE(m_store.KeyExists(RegRoot::CurrentUser, strWorkspace));
    EXPECT_FALSE(m_store.KeyExists(RegRoot::CurrentUser, strWorkspace + "\\Bars"));

    // Once "InitialStart" is 2 the key is left alone.
    ASSERT_TRUE(m_store.SetDword(RegRoot::CurrentUser, strWorkspace, "Kept", 1));
    Start();
    EXPECT_TRUE(m_store.KeyExists(RegRoot::CurrentUser, strWorkspace));
}

// A machine key that already exists, even with only Language in it, is taken as set up, so no
// language list or LangMax is added.
TEST_F(StartUpTest, ExistingMachineKeyIsNotFilledIn) {
    SetMachine("Language", "English");
    Start();
    EXPECT_FALSE(m_store.GetDword(RegRoot::LocalMachine, kMachineKey, "LangMax"));
    EXPECT_FALSE(m_store.GetString(RegRoot::LocalMachine, kMachineKey, "Lang1"));
}

// The language resolution: stored language, registered list and modules present.
struct stLANGCASE {
    const char* pszName;
    const char* pszLanguage;  // nullptr: value missing
    int nLangMax;             // entries Japanese, English, Chinese up to this count
    bool bJapaneseModule;
    bool bChineseModule;
    // This is the language index the application must end up with after start-up.
    int nExpected;
    const char* pszExpectedTitle;  // string 57344 of the module in use
};

class LanguageResolutionTest : public StartUpTest, public ::testing::WithParamInterface<stLANGCASE> {};

TEST_P(LanguageResolutionTest, PicksTheFirstUsableLanguage) {
    const stLANGCASE& c = GetParam();
    const char* const names[] = {"Japanese", "English", "Chinese"};
    if (c.pszLanguage) SetMachine("Language", c.pszLanguage);
    // The OS language is set to Japanese in every case. m_nOSLanguage must follow the stored value
    // whichever language is finally chosen.
    SetMachine("OSLanguage", "Japanese");
    for (int i = 0; i < c.nLangMax && i < 3; ++i) SetMachine("Lang" + std::to_string(i + 1), names[i]);
    // A negative nLangMax (the LangMaxMissing case) writes no entries and leaves LangMax unset.
    if (c.nLangMax >= 0) SetMachineDword("LangMax", static_cast<uint32_t>(c.nLangMax));
    if (c.bJapaneseModule) testsupport::WriteFile(m_tmp / "res/LumetraResJpn.res", kJapaneseModule);
    if (c.bChineseModule) testsupport::WriteFile(m_tmp / "res/LumetraResChs.res", kChineseModule);

    auto pApp = Start();
    EXPECT_EQ(pApp->m_settings.language, c.nExpected);
    EXPECT_EQ(pApp->m_nOSLanguage, LANG_JAPANESE);
    EXPECT_EQ(platform::LoadStr(57344), c.pszExpectedTitle);
    // The application's own handle must be the module that was made current, not a separate copy.
    EXPECT_EQ(pApp->m_hResource, platform::CurrentResources());
}

// Names match regardless of letter case ("japanese", "CHINESE"). A language is used only if it is
// both registered and has a readable module; otherwise English is used. With LangMax 2, Chinese
// (entry 3) is not registered, so English is chosen even though its module exists. Unknown, empty
// or missing names also give English.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageResolutionTest,
    ::testing::Values(stLANGCASE{"JapaneseWithModule", "Japanese", 3, true, false, LANG_JAPANESE, "Lumetra JP"},
                      stLANGCASE{"LowerCaseName", "japanese", 3, true, false, LANG_JAPANESE, "Lumetra JP"},
                      stLANGCASE{"JapaneseModuleMissing", "Japanese", 3, false, true, LANG_ENGLISH, "Lumetra"},
                      stLANGCASE{"ChineseWithModule", "CHINESE", 3, true, true, LANG_CHINESE, "Lumetra CN"},
                      stLANGCASE{"ChineseNotRegistered", "Chinese", 2, true, true, LANG_ENGLISH, "Lumetra"},
                      stLANGCASE{"UnknownName", "French", 3, true, true, LANG_ENGLISH, "Lumetra"},
                      stLANGCASE{"EmptyName", "", 3, true, true, LANG_ENGLISH, "Lumetra"},
                      stLANGCASE{"ValueMissing", nullptr, 3, true, true, LANG_ENGLISH, "Lumetra"},
                      // English not registered either: after three failed attempts English all the same.
                      stLANGCASE{"NothingRegistered", "Japanese", 0, true, true, LANG_ENGLISH, "Lumetra"},
                      stLANGCASE{"LangMaxMissing", "Chinese", -1, true, true, LANG_ENGLISH, "Lumetra"},
                      // Japanese not registered: 0 goes on to English.
                      stLANGCASE{"OnlyEnglishRegistered", "Japanese", 2, false, true, LANG_ENGLISH, "Lumetra"}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Japanese modules that cannot be used: the start goes on in English.
struct stBADMODULECASE {
    const char* pszName;
    std::string strContent;
};

class DamagedModuleTest : public StartUpTest, public ::testing::WithParamInterface<stBADMODULECASE> {};

// Language, resources and the currency unit must all fall back together. If they did not, the
// English texts could end up under the Japanese language index.
TEST_P(DamagedModuleTest, FallsBackToEnglish) {
    RegisterThree();
    SetMachine("Language", "Japanese");
    testsupport::WriteFile(m_tmp / "res/LumetraResJpn.res", GetParam().strContent);
    auto pApp = Start();
    EXPECT_EQ(pApp->m_settings.language, LANG_ENGLISH);
    EXPECT_EQ(platform::CurrentResources(), platform::CResourceModule::English());
    // The unit stays the English default, an empty string, rather than anything taken from the
    // damaged module.
    EXPECT_EQ(pApp->m_settings.currencyUnit, "");
}

// The Junk string's length is given explicitly, so the control bytes after the unclosed quote are
// part of the content. A module that is empty or holds only comments counts as unusable, just like
// one that cannot be read.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedModuleTest,
                         ::testing::Values(stBADMODULECASE{"Junk",
                                                           std::string("STRING 11 \"open\n\x01\x02\xff junk", 20)},
                                           // A copy cut to nothing must not switch the language with English texts.
                                           stBADMODULECASE{"EmptyFile", ""},
                                           stBADMODULECASE{"OnlyComments", "# Japanese\n\n   # nothing else\n"}),
                         [](const auto& info) { return std::string(info.param.pszName); });

// InitialStart 2 skips the migration. The Japanese price is read from CurrParam1, while the test
// at 717 shows that Chinese uses CurrParam3. No unit is stored, so the unit comes from the
// module's string 11, with " Yen " trimmed to "Yen".
TEST_F(StartUpTest, CurrencyUnitDefaultComesTrimmedFromTheModule) {
    RegisterThree();
    SetMachine("Language", "Japanese");
    testsupport::WriteFile(m_tmp / "res/LumetraResJpn.res", kJapaneseModule);
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kUserKey, "CurrParam1", "23.5"));
    ASSERT_TRUE(m_store.SetDword(RegRoot::CurrentUser, kUserKey, "InitialStart", 2));
    auto pApp = Start();
    EXPECT_EQ(pApp->m_settings.currencyUnit, "Yen");
    EXPECT_DOUBLE_EQ(pApp->m_settings.price, 23.5);
}

// Migration of the numbers older versions kept as DWORD hundredths.
struct stMIGRATIONCASE {
    const char* pszName;
    // This writes the case's user values into the store before Start runs.
    std::function<void(CRegistryStore&)> setup;
    double dCO2Rate;
    const char* pszCO2Text;    // text of "CO2Param" afterwards; nullptr: no text value
    const char* pszPriceText;  // text of "CurrParam2" afterwards
    double dPrice;
};

class MigrationTest : public StartUpTest, public ::testing::WithParamInterface<stMIGRATIONCASE> {};

// Whatever was stored before, the marker must be 2 both in memory and in the store afterwards, so
// the conversion does not run a second time.
TEST_P(MigrationTest, ConvertsOldValuesOnce) {
    const stMIGRATIONCASE& c = GetParam();
    c.setup(m_store);
    auto pApp = Start();
    EXPECT_DOUBLE_EQ(pApp->m_settings.co2Rate, c.dCO2Rate);
    EXPECT_DOUBLE_EQ(pApp->m_settings.price, c.dPrice);
    EXPECT_EQ(pApp->m_nInitialStart, 2);
    EXPECT_EQ(m_store.GetDword(RegRoot::CurrentUser, kUserKey, "InitialStart"), 2u);
    const auto co2 = UserString("CO2Param");
    // A null expected text means the value must not exist as text at all.
    if (c.pszCO2Text) {
        ASSERT_TRUE(co2);
        EXPECT_EQ(*co2, c.pszCO2Text);
    } else {
        EXPECT_FALSE(co2);
    }
    const auto price = UserString("CurrParam2");
    if (c.pszPriceText) {
        ASSERT_TRUE(price);
        EXPECT_EQ(*price, c.pszPriceText);
    } else {
        EXPECT_FALSE(price);
    }
}

// The write results are not checked here; if a write fails, the expectations in
// ConvertsOldValuesOnce catch it.
void SetUserDword(CRegistryStore& store, const char* pszName, uint32_t nValue) {
    store.SetDword(RegRoot::CurrentUser, "Software\\Corvane Control\\Lumetra\\Settings", pszName, nValue);
}
void SetUserString(CRegistryStore& store, const char* pszName, const char* pszValue) {
    store.SetString(RegRoot::CurrentUser, "Software\\Corvane Control\\Lumetra\\Settings", pszName, pszValue);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MigrationTest,
    ::testing::Values(stMIGRATIONCASE{"OldCO2Dword45",
                                      [](CRegistryStore& s) {
                                          SetUserDword(s, "InitialStart", 0);
                                          // The DWORD holds hundredths, so 45 becomes 0.45, which
                                          // is written back as the text "0.45".
                                          SetUserDword(s, "CO2Param", 45);
                                          // 2450 hundredths become 24.5, which is written back
                                          // with two decimals as "24.50".
                                          SetUserDword(s, "CurrParam2", 2450);
                                      },
                                      0.45, "0.45", "24.50", 24.5},
                      stMIGRATIONCASE{"InitialStart1AlsoMigrates",
                                      [](CRegistryStore& s) {
                                          // A marker of 1 is still below 2, so the conversion
                                          // runs.
                                          SetUserDword(s, "InitialStart", 1);
                                          // 3 hundredths become 0.03. CurrParam2 is absent, so the
                                          // default price of 11 is written as "11.00".
                                          SetUserDword(s, "CO2Param", 3);
                                      },
                                      0.03, "0.03", "11.00", 11.0},
                      stMIGRATIONCASE{"OutOfRangeBecomesDefault",
                                      [](CRegistryStore& s) {
                                          // This is one above 1000000000, the largest accepted
                                          // value (see UpperBoundStays, where it gives
                                          // 10000000.00). It is replaced by the default rate 0.41.
                                          SetUserDword(s, "CO2Param", 1000000001u);
                                          // Out of range as well, so the default price 11 is
                                          // written as "11.00".
                                          SetUserDword(s, "CurrParam2", 0xFFFFFFFFu);
                                      },
                                      0.41, "0.41", "11.00", 11.0},
                      stMIGRATIONCASE{"UpperBoundStays",
                                      [](CRegistryStore& s) { SetUserDword(s, "CO2Param", 1000000000u); }, 10000000.0,
                                      "10000000.00", "11.00", 11.0},
                      // An out-of-range marker counts as 0 and the conversion runs again; values already
                      // stored as text are the user's and stay (they used to be reset to the defaults).
                      stMIGRATIONCASE{"InitialStart7RunsItAgainAndKeepsText",
                                      [](CRegistryStore& s) {
                                          // A marker above 2 counts as 0, so the conversion runs
                                          // again.
                                          SetUserDword(s, "InitialStart", 7);
                                          // Values already stored as text are kept as they are
                                          // during the conversion.
                                          SetUserString(s, "CO2Param", "0.50");
                                          SetUserString(s, "CurrParam2", "30");
                                      },
                                      0.5, "0.50", "30", 30.0},
                      // A cut file lost "InitialStart": old numbers are converted, text is kept.
                      stMIGRATIONCASE{"MissingInitialStartConvertsOnlyNumbers",
                                      [](CRegistryStore& s) {
                                          // Without InitialStart the conversion runs: this DWORD
                                          // becomes 0.45, while the text price next to it is kept.
                                          SetUserDword(s, "CO2Param", 45);
                                          SetUserString(s, "CurrParam2", "23.5");
                                      },
                                      0.45, "0.45", "23.5", 23.5},
                      stMIGRATIONCASE{"DoneMigrationKeepsText",
                                      [](CRegistryStore& s) {
                                          SetUserDword(s, "InitialStart", 2);
                                          // Only the leading number is used, so the rate is 0.5,
                                          // but the stored text stays "0.5abc".
                                          SetUserString(s, "CO2Param", "0.5abc");
                                          SetUserString(s, "CurrParam2", "30");
                                      },
                                      0.5, "0.5abc", "30", 30.0},
                      // After the migration an old DWORD is no text: the default rate and price apply.
                      stMIGRATIONCASE{"DoneMigrationIgnoresDwords",
                                      [](CRegistryStore& s) {
                                          SetUserDword(s, "InitialStart", 2);
                                          // Once the migration is done the DWORD is not read, so
                                          // the rate falls back to 0.41 and no text value is
                                          // created.
                                          SetUserDword(s, "CO2Param", 45);
                                      },
                                      0.41, nullptr, nullptr, 11.0},
                      stMIGRATIONCASE{"TextThatIsNoNumberGivesZero",
                                      [](CRegistryStore& s) {
                                          SetUserDword(s, "InitialStart", 2);
                                          // Text without a leading number gives 0.0, not the
                                          // default rate.
                                          SetUserString(s, "CO2Param", "abc");
                                          // An empty price likewise gives 0.0, not the default of
                                          // 11.
                                          SetUserString(s, "CurrParam2", "");
                                      },
                                      0.0, "abc", "", 0.0}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Both values are taken as stored. The path is not checked for existence.
TEST_F(StartUpTest, StoredDataFolderAndOverwriteSettingAreRead) {
    SetUserString(m_store, "CurrentPath", "/data/meters");
    SetUserDword(m_store, "CopyOverWriteChk", 1);
    auto pApp = Start();
    EXPECT_EQ(pApp->m_settings.dataPath, "/data/meters");
    EXPECT_EQ(pApp->m_settings.overwriteConfirm, 1);
}

// Damaged or unwritable store files: the program starts with the defaults and never crashes.
struct stDAMAGECASE {
    const char* pszName;
    // This is the raw content written to user.reg before the start.
    std::string strUser;
    std::string strSystem;
    bool bUserCopy = false;  // lines the rewrite would drop: the file is kept as "*.damaged"
    // This works as bUserCopy does, but for system.reg.
    bool bSystemCopy = false;
};

class DamagedStoreTest : public StartUpTest, public ::testing::WithParamInterface<stDAMAGECASE> {};

TEST_P(DamagedStoreTest, StartsWithDefaults) {
    const stDAMAGECASE& c = GetParam();
    testsupport::WriteFile(m_tmp / "reg/user.reg", c.strUser);
    testsupport::WriteFile(m_tmp / "reg/system.reg", c.strSystem);
    auto pApp = Start();
    EXPECT_EQ(pApp->m_settings.language, LANG_ENGLISH);
    EXPECT_EQ(pApp->m_nInitialStart, 2);
    // A damaged rate may be replaced by the default, but it must never end up negative.
    EXPECT_GE(pApp->m_settings.co2Rate, 0.0);
    EXPECT_EQ(pApp->m_settings.dataPath.empty(), false);
    EXPECT_EQ(std::filesystem::exists(m_tmp / "reg/user.reg.damaged"), c.bUserCopy);
    EXPECT_EQ(std::filesystem::exists(m_tmp / "reg/system.reg.damaged"), c.bSystemCopy);
    if (c.bUserCopy) {
        // The kept copy must match the damaged file byte for byte.
        EXPECT_TRUE(testsupport::ReadFile(m_tmp / "reg/user.reg.damaged") == c.strUser);
    }
    if (c.bSystemCopy) {
        EXPECT_TRUE(testsupport::ReadFile(m_tmp / "reg/system.reg.damaged") == c.strSystem);
    }
    // A second start reads what the first one wrote back.
    auto pAgain = Start();
    EXPECT_EQ(pAgain->m_settings.language, LANG_ENGLISH);
    // Both starts must agree on the rate, which shows that what the first start wrote back can be
    // read again.
    EXPECT_DOUBLE_EQ(pAgain->m_settings.co2Rate, pApp->m_settings.co2Rate);
}

// The fixed seed makes every run produce the same bytes. Each byte is bits 16–23 of the running
// state.
std::string Junk(size_t nBytes) {
    std::string s;
    uint32_t n = 12345;
    for (size_t i = 0; i < nBytes; ++i) {
        n = n * 1103515245u + 12345u;
        s.push_back(static_cast<char>(n >> 16));
    }
    return s;
}

// In CutLines each file ends inside a line, and that partial line would be dropped, so both files
// are copied. In WrongTypes the user values cannot be read as their expected types, while the
// machine lines are well-formed, so only the user file is copied. In Empty there is nothing to
// lose, so neither file is copied.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStoreTest,
    ::testing::Values(
        stDAMAGECASE{"BinaryJunk", Junk(5000), Junk(3000), true, true},
        stDAMAGECASE{
            "CutLines",
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Corvane Control\\Lumetra\\Settings]\n\"CO2Param\"=\"0.4",
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Corvane Control\\Lum", true, true},
        stDAMAGECASE{"WrongTypes",
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Corvane Control\\Lumetra\\Settings]\n"
                     "\"InitialStart\"=\"two\"\n\"CO2Param\"=dword:zz\n\"CurrParam2\"=hex:01,02\n",
                     "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Corvane Control\\Lumetra]\n"
                     "\"Language\"=dword:00000001\n\"LangMax\"=\"3\"\n",
                     true, false},
        stDAMAGECASE{
            "HugeValues",
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Corvane Control\\Lumetra\\Settings]\n\"CurrentPath\"=\"" +
                std::string(70000, 'x') + "\"\n",
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Corvane Control\\Lumetra]\n\"Language\"=\"" +
                std::string(70000, 'J') + "\"\n\"LangMax\"=dword:7fffffff\n",
            true, false},  // the machine-wide file is not written
        stDAMAGECASE{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Each store path lies under an ordinary file, so every write fails. The defaults must still be in
// place afterwards.
TEST_F(StartUpTest, UnwritableStoreKeepsDefaults) {
    // The store's folder is a plain file, so nothing can be written there, not even by root.
    testsupport::WriteFile(m_tmp / "blocked", "not a folder");
    CRegistryStore blocked(m_tmp / "blocked/user.reg", m_tmp / "blocked/system.reg");
    // No program folder is set. Start-up must still finish with only the store failing.
    CLumetraApp app(&blocked);
    app.m_cmdInfo.bShowSplash = false;
    app.StartUp();
    EXPECT_EQ(app.m_settings.language, LANG_ENGLISH);
    EXPECT_DOUBLE_EQ(app.m_settings.co2Rate, 0.41);
    EXPECT_DOUBLE_EQ(app.m_settings.price, 11.0);
    EXPECT_EQ(app.m_nInitialStart, 2);
    // The file is unchanged, which shows that nothing was created over it or written into it.
    EXPECT_EQ(testsupport::ReadFile(m_tmp / "blocked"), "not a folder");
}

// Machine-wide language values read one by one.
struct stREADCASE {
    const char* pszName;
    std::function<void(CRegistryStore&)> setup;
    // This is -1 when the stored value is no recognised language name.
    int nExpected;
};

class ReadLanguageTest : public StartUpTest, public ::testing::WithParamInterface<stREADCASE> {};

// The value is read straight from the store on a new application object, without calling StartUp.
TEST_P(ReadLanguageTest, MapsTheStoredName) {
    GetParam().setup(m_store);
    CLumetraApp app(&m_store);
    EXPECT_EQ(app.ReadLanguageSetting(), GetParam().nExpected);
}

void SetLanguage(CRegistryStore& s, const char* pszValue) {
    s.SetString(RegRoot::LocalMachine, "Software\\Corvane Control\\Lumetra", "Language", pszValue);
}

// Only the whole name matches, in any letter case: "Japan" and "Japanese2" are both rejected. A
// value of the wrong type or a missing key also gives -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLanguageTest,
    ::testing::Values(stREADCASE{"English", [](CRegistryStore& s) { SetLanguage(s, "English"); }, LANG_ENGLISH},
                      stREADCASE{"UpperCaseChinese", [](CRegistryStore& s) { SetLanguage(s, "CHINESE"); },
                                 LANG_CHINESE},
                      stREADCASE{"Empty", [](CRegistryStore& s) { SetLanguage(s, ""); }, -1},
                      stREADCASE{"Prefix", [](CRegistryStore& s) { SetLanguage(s, "Japan"); }, -1},
                      stREADCASE{"Longer", [](CRegistryStore& s) { SetLanguage(s, "Japanese2"); }, -1},
                      stREADCASE{"Dword",
                                 [](CRegistryStore& s) {
                                     // A number stored under the Language name is not read as a
                                     // language, not even 0.
                                     s.SetDword(RegRoot::LocalMachine, "Software\\Corvane Control\\Lumetra", "Language",
                                                0);
                                 },
                                 -1},
                      stREADCASE{"NoKey", [](CRegistryStore&) {}, -1}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(StartUpTest, WriteLanguageSettingStoresTheName) {
    CLumetraApp app(&m_store);
    app.WriteLanguageSetting(LANG_JAPANESE);  // no key to open: nothing is written
    EXPECT_FALSE(m_store.KeyExists(RegRoot::LocalMachine, kMachineKey));
    // Setting LangMax creates the machine key, so the writes below now take effect.
    SetMachineDword("LangMax", 3);
    // Indexes 0 and 2 give their own names. Every other index tried, 1, 7 and -1, stores
    // "English".
    for (auto [nIndex, pszName] :
         {std::pair{0, "Japanese"}, {2, "Chinese"}, {1, "English"}, {7, "English"}, {-1, "English"}}) {
        app.WriteLanguageSetting(nIndex);
        EXPECT_EQ(m_store.GetString(RegRoot::LocalMachine, kMachineKey, "Language"), pszName) << nIndex;
    }
}

// With 1 as its second argument the call returns the count, LangMax. With 0 it returns the
// language of the next entry and moves nIt on. nIt starts at -1 and is back at -1 once the last
// entry has been read.
TEST_F(StartUpTest, EnumRegisteredLanguageWalksTheList) {
    CLumetraApp app(&m_store);
    int nIt = -1;
    EXPECT_EQ(app.EnumRegisteredLanguage(nIt, 1), -1);  // no key
    EXPECT_EQ(app.EnumRegisteredLanguage(nIt, 0), -1);
    EXPECT_EQ(nIt, -1);

    SetMachine("Lang1", "chinese");
    SetMachine("Lang2", "Klingon");
    SetMachine("Lang4", "Japanese");
    // With the entries present but LangMax missing, the count is 0 and a walk ends at once.
    EXPECT_EQ(app.EnumRegisteredLanguage(nIt, 1), 0);  // "LangMax" missing
    nIt = -1;
    EXPECT_EQ(app.EnumRegisteredLanguage(nIt, 0), -1);
    EXPECT_EQ(nIt, -1);

    // Walking Lang1…Lang4 gives: "chinese" (any case) is Chinese, "Klingon" and the missing Lang3
    // give -1 without stopping the walk, and "Japanese" is read last, which returns nIt to -1.
    SetMachineDword("LangMax", 4);
    EXPECT_EQ(app.EnumRegisteredLanguage(nIt, 1), 4);
    std::vector<int> walked;
    std::vector<int> iterators;
    nIt = -1;
    do {
        walked.push_back(app.EnumRegisteredLanguage(nIt, 0));
        iterators.push_back(nIt);
    } while (nIt != -1);
    EXPECT_EQ(walked, (std::vector<int>{LANG_CHINESE, -1, -1, LANG_JAPANESE}));
    EXPECT_EQ(iterators, (std::vector<int>{1, 2, 3, -1}));
}

// A damaged, huge LangMax must not make the walk run for billions of steps. The walk stops within
// kMaxLanguageEntries, and the 100000 limit only keeps the test itself from spinning.
TEST_F(StartUpTest, EnumRegisteredLanguageEndsOnADamagedCount) {
    SetMachine("Lang1", "English");
    SetMachineDword("LangMax", 0xFFFFFFF0u);
    CLumetraApp app(&m_store);
    int nIt = -1;
    int nCalls = 0;
    do {
        app.EnumRegisteredLanguage(nIt, 0);
    } while (nIt != -1 && ++nCalls < 100000);
    EXPECT_LE(nCalls, CLumetraApp::kMaxLanguageEntries);
}

TEST_F(StartUpTest, PriceSettingsRoundTripPerLanguage) {
    CLumetraApp app(&m_store);
    app.m_settings.price = 123456789.123;
    app.m_settings.currencyUnit = "EUR";
    app.SavePriceSettings(LANG_CHINESE);
    EXPECT_EQ(UserString("CurrParam3"), "123456789.1");
    EXPECT_EQ(UserString("CurrUnit3"), "EUR");
    EXPECT_FALSE(UserString("CurrParam2"));

    // Nothing is stored for English, so loading it gives the default price 11 and the blank unit.
    app.LoadPriceSettings(LANG_ENGLISH);
    EXPECT_DOUBLE_EQ(app.m_settings.price, 11.0);
    EXPECT_EQ(app.m_settings.currencyUnit, "");
    app.LoadPriceSettings(LANG_CHINESE);
    EXPECT_DOUBLE_EQ(app.m_settings.price, 123456789.1);
    EXPECT_EQ(app.m_settings.currencyUnit, "EUR");

    app.m_settings.co2Rate = 0.5;
    app.SaveCO2Settings();
    EXPECT_EQ(UserString("CO2Param"), "0.5");
}

// Chinese gets its own font face. Every other index tried, -1 included, gets the face used for
// Japanese. Codes fall back to "enu" for English and for any index outside the table.
TEST(LanguageTableTest, FaceAndCodePerIndex) {
    EXPECT_EQ(CLumetraApp::GetLanguageFontFace(LANG_JAPANESE), "MS UI Gothic");
    EXPECT_EQ(CLumetraApp::GetLanguageFontFace(LANG_ENGLISH), "MS UI Gothic");
    EXPECT_EQ(CLumetraApp::GetLanguageFontFace(LANG_CHINESE), "NSimSun");
    EXPECT_EQ(CLumetraApp::GetLanguageFontFace(-1), "MS UI Gothic");
    EXPECT_EQ(CLumetraApp::GetLanguageCode(LANG_JAPANESE), "jpn");
    EXPECT_EQ(CLumetraApp::GetLanguageCode(LANG_CHINESE), "chs");
    for (int n : {int(LANG_ENGLISH), -1, 3, 99}) EXPECT_EQ(CLumetraApp::GetLanguageCode(n), "enu") << n;
}

// RegisterThree stores no Language value, so the first start ends in English even though a
// Japanese module exists.
TEST_F(StartUpTest, LanguageSwitchLoadsTheModuleOrKeepsTheOldTexts) {
    RegisterThree();
    testsupport::WriteFile(m_tmp / "res/LumetraResJpn.res", kJapaneseModule);
    auto pApp = Start();
    ASSERT_EQ(pApp->m_settings.language, LANG_ENGLISH);

    // Loading a module returns true and sets m_bRestartMenu.
    EXPECT_TRUE(pApp->SwitchLanguage(LANG_JAPANESE));
    EXPECT_EQ(pApp->m_settings.language, LANG_JAPANESE);
    EXPECT_EQ(pApp->m_bRestartMenu, 1);
    EXPECT_EQ(platform::LoadStr(57344), "Lumetra JP");

    pApp->m_bRestartMenu = 0;
    // With no Chinese module, the language index still changes, but the call returns false, leaves
    // m_bRestartMenu alone and keeps the Japanese texts.
    EXPECT_FALSE(pApp->SwitchLanguage(LANG_CHINESE));  // no module: the texts stay Japanese
    EXPECT_EQ(pApp->m_settings.language, LANG_CHINESE);
    EXPECT_EQ(pApp->m_bRestartMenu, 0);
    EXPECT_EQ(platform::LoadStr(57344), "Lumetra JP");

    EXPECT_TRUE(pApp->SwitchLanguage(5));  // any other index is English
    EXPECT_EQ(pApp->m_settings.language, LANG_ENGLISH);
    EXPECT_EQ(platform::LoadStr(57344), "Lumetra");
}

// The store paths do not exist, so no files are needed. The first argument is the program name,
// and only the options after it are read.
TEST(CommandLineTest, ReadsTheOptionsTheProgramKnows) {
    CRegistryStore store("/nonexistent/user.reg", "/nonexistent/system.reg");
    struct stCASE {
        std::vector<const char*> args;
        bool bSplash;
        const char* pszShot;
    };
    // "nosplash" without a prefix and "--other" are not options. A "--screenshot" with no file
    // after it leaves the name empty, so none of these change the defaults.
    const stCASE cases[] = {
        {{"lumetra"}, true, ""},
        {{"lumetra", "--nosplash"}, false, ""},
        {{"lumetra", "/NoSplash"}, false, ""},
        {{"lumetra", "-nosplash", "--screenshot", "menu.png"}, false, "menu.png"},
        {{"lumetra", "nosplash", "--screenshot"}, true, ""},
        {{"lumetra", "--other", "file.csv"}, true, ""},
    };
    for (const stCASE& c : cases) {
        CLumetraApp app(&store);
        app.ParseCommandLine(static_cast<int>(c.args.size()), c.args.data());
        // The argument count is streamed with a failure so the failing case can be identified.
        EXPECT_EQ(app.m_cmdInfo.bShowSplash, c.bSplash) << c.args.size();
        EXPECT_EQ(app.m_cmdInfo.strScreenshot, c.pszShot);
    }
}

}  // namespace
