/*
 * Tests for the text resource modules: Parse turns STRING, DIALOG and MENU statements into a
 * module, or returns an empty result with an error that starts with "line N:". LoadFile reads a
 * file and parses it. English() is the module built from EmbeddedEnglishResources(), and
 * CurrentResources, SetCurrentResources and LoadStr share one process-wide current module that
 * falls back to English. The fallback test therefore resets that state to nullptr at its end.
 * Later tests check the exact English texts and dialog layouts the program relies on, dialog-unit
 * conversion, and IsSafeFormat.
 */
#include "platform/ResourceModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "EmbeddedResources.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using platform::CResourceModule;

// The sample has a comment line, escapes inside quotes, and id 51 defined twice. It also has
// dialog flags including the key=value flag MENU=128, a control with id -1, and a popup nested in
// a popup.
const char* const kSample = R"(# a sample module
STRING 1 "Ver. 1.53"
STRING 11 " "
STRING 51 "Finishing.OK?"
STRING 70 "say \"hi\"\\ two\nlines\ttab"
STRING 51 "Replaced"

DIALOG 182 0 0 300 60 "Dialog" RESIZABLE MENU=128
  CONTROL 1 BUTTON 10 10 50 14 "OK" HIDDEN DEFAULT
  CONTROL 1188 STATIC 0 5 300 20 "" CENTER
  CONTROL -1 FRAME 0 30 300 2 ""
END

MENU 128
  POPUP "&Menu"
    ITEM 57664 "&Version"
    SEPARATOR
    POPUP "Sub"
      ITEM 5 "Deep"
    END
  END
  ITEM 9 "Top"
END
)";

TEST(ResourceModuleTest, ParsesStringsDialogsAndMenus) {
    std::string strError;
    auto module = CResourceModule::Parse(kSample, &strError);
    ASSERT_TRUE(module) << strError;
    EXPECT_EQ(module->LoadString(1), "Ver. 1.53");
    EXPECT_EQ(module->LoadString(11), " ");
    // "Finishing.OK?" is the first text for 51; the later "Replaced" overwrites it.
    EXPECT_EQ(module->LoadString(51), "Replaced");  // a later definition wins
    EXPECT_EQ(module->LoadString(70), "say \"hi\"\\ two\nlines\ttab");
    EXPECT_FALSE(module->HasString(2));
    // A missing id loads as an empty string, so only HasString tells it apart from a defined empty
    // text such as id 6 below.
    EXPECT_EQ(module->LoadString(2), "");

    const platform::stDLGTEMPLATE* pDlg = module->FindDialog(182);
    ASSERT_NE(pDlg, nullptr);
    EXPECT_EQ(pDlg->cx, 300);
    EXPECT_EQ(pDlg->strCaption, "Dialog");
    // The flag is written RESIZABLE in the text, so the dialog's HasFlag matches it in lower case
    // too.
    EXPECT_TRUE(pDlg->HasFlag("resizable"));
    // FlagValue returns the text after '=' as a string, not a number.
    EXPECT_EQ(pDlg->FlagValue("MENU"), "128");
    ASSERT_EQ(pDlg->controls.size(), 3u);
    const platform::stDLGCONTROL* pOk = pDlg->Find(1);
    ASSERT_NE(pOk, nullptr);
    EXPECT_EQ(pOk->strClass, "BUTTON");
    EXPECT_TRUE(pOk->HasFlag("HIDDEN"));
    EXPECT_TRUE(pOk->HasFlag("DEFAULT"));
    EXPECT_FALSE(pOk->HasFlag("DISABLED"));
    EXPECT_EQ(pDlg->Find(-1)->strClass, "FRAME");
    EXPECT_EQ(pDlg->Find(1234), nullptr);
    EXPECT_EQ(module->FindDialog(100), nullptr);

    const platform::stMENUTEMPLATE* pMenu = module->FindMenu(128);
    ASSERT_NE(pMenu, nullptr);
    ASSERT_EQ(pMenu->items.size(), 2u);
    // Items keep their order. A popup's children include its separator and its nested popup, which
    // is why "&Menu" has three.
    const auto& popup = pMenu->items[0];
    EXPECT_TRUE(popup.bPopup);
    EXPECT_EQ(popup.strText, "&Menu");
    ASSERT_EQ(popup.children.size(), 3u);
    EXPECT_EQ(popup.children[0].nId, 57664);
    EXPECT_TRUE(popup.children[1].bSeparator);
    ASSERT_EQ(popup.children[2].children.size(), 1u);
    EXPECT_EQ(popup.children[2].children[0].strText, "Deep");
    EXPECT_EQ(pMenu->items[1].nId, 9);
    EXPECT_EQ(module->FindMenu(1), nullptr);
}

TEST(ResourceModuleTest, AcceptsCrLfBomAndEmptyText) {
    // A leading UTF-8 byte order mark, CRLF line ends, blank lines, an indented comment and an
    // empty quoted text are all accepted. Empty input yields a valid empty module.
    auto module = CResourceModule::Parse("\xEF\xBB\xBFSTRING 5 \"a\"\r\n\r\n  # note\r\nSTRING 6 \"\"\r\n");
    ASSERT_TRUE(module);
    EXPECT_EQ(module->LoadString(5), "a");
    EXPECT_TRUE(module->HasString(6));
    EXPECT_TRUE(CResourceModule::Parse(""));
}

struct BadCase {
    const char* text;
    const char* expectedError;  // the start of the message
};

class ResourceModuleBadTest : public ::testing::TestWithParam<BadCase> {};

// rfind with position 0 is a prefix test: the message must start with the expected text, and any
// detail after it is allowed.
TEST_P(ResourceModuleBadTest, RefusesWithLineNumber) {
    std::string strError;
    EXPECT_FALSE(CResourceModule::Parse(GetParam().text, &strError));
    EXPECT_EQ(strError.rfind(GetParam().expectedError, 0), 0u) << strError;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceModuleBadTest,
    ::testing::Values(
        BadCase{"STRING 1 \"open", "line 1: text without closing quote"},
        BadCase{"\nSTRING 1 \"a\\q\"", "line 2: unknown escape"},
        BadCase{"STRING 1 \"a\\", "line 1: text without closing quote"},
        BadCase{"STRING x \"a\"", "line 1: id must be a decimal number"},
        BadCase{"STRING 99999999999 \"a\"", "line 1: id out of range"},
        BadCase{"STRING -2 \"a\"", "line 1: id out of range"}, BadCase{"STRING +2 \"a\"", "line 1: id must be"},
        BadCase{"STRING 1 a", "line 1: quoted text expected"}, BadCase{"STRING 1", "line 1: quoted text expected"},
        BadCase{"STRING 1 \"a\" extra", "line 1: unexpected \"extra\""},
        BadCase{"STRING 1 \"a\"\"b\"", "line 1: blank expected"},
        BadCase{"STRING 1 a\"b\"", "line 1: quote inside a word"},
        BadCase{"FOO 1", "line 1: unknown statement \"FOO\""}, BadCase{"string 1 \"a\"", "line 1: unknown statement"},
        BadCase{"\"x\"", "line 1: statement expected"},
        BadCase{"DIALOG 1 0 0 10 10 \"c\"\nCONTROL 1 BUTTON 0 0 1 1 \"b\"", "line 2: DIALOG without END"},
        BadCase{"DIALOG 1 0 0 10 -10 \"c\"\nEND", "line 1: height out of range"},
        BadCase{"DIALOG 1 0 0 10 40000 \"c\"\nEND", "line 1: height out of range"},
        BadCase{"DIALOG 1 0 0 10 10 \"c\" \"flag\"\nEND", "line 1: flag expected"},
        BadCase{"DIALOG 1 0 0 10 10 \"c\"\nSTRING 1 \"a\"\nEND", "line 2: CONTROL or END expected"},
        BadCase{"DIALOG 1 0 0 10 10 \"c\"\nCONTROL 1 \"BUTTON\" 0 0 1 1 \"b\"\nEND", "line 2: control class expected"},
        BadCase{"DIALOG 1 0 0 10 10 \"c\"\nCONTROL 1 BUTTON 0 0 1 \"b\"\nEND", "line 2: height expected"},
        BadCase{"END", "line 1: unknown statement \"END\""},
        BadCase{"MENU 1\nITEM 2 \"a\"", "line 2: MENU without END"},
        BadCase{"MENU 1\nPOPUP \"a\"\nEND", "line 3: MENU without END"},
        BadCase{"MENU 1\nCONTROL 1 BUTTON 0 0 1 1 \"b\"\nEND", "line 2: ITEM, POPUP"},
        BadCase{"MENU 1 2\nEND", "line 1: unexpected \"2\""}));

// Opening kMaxMenuDepth + 2 popups with no END must fail on depth, not on the missing END.
TEST(ResourceModuleTest, RefusesMenusNestedTooDeep) {
    std::string text = "MENU 1\n";
    for (int i = 0; i < CResourceModule::kMaxMenuDepth + 2; ++i) text += "POPUP \"p\"\n";
    std::string strError;
    EXPECT_FALSE(CResourceModule::Parse(text, &strError));
    EXPECT_NE(strError.find("nested too deep"), std::string::npos);
}

// Random bytes and random damage to a good module must never crash the parser.
TEST(ResourceModuleTest, SurvivesArbitraryBytes) {
    // A fixed seed makes every round repeat exactly, so a failing input can be reproduced.
    std::mt19937 rng(12345);
    std::string good = kSample;
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // Even rounds use 0 to 199 random bytes. Odd rounds overwrite 4 random bytes of kSample,
        // then cut it to a random length from 0 up to its full size.
        if (round % 2 == 0) {
            size_t n = rng() % 200;
            for (size_t i = 0; i < n; ++i) text += static_cast<char>(rng() % 256);
        } else {
            text = good;
            for (int k = 0; k < 4; ++k) text[rng() % text.size()] = static_cast<char>(rng() % 256);
            text.resize(rng() % (text.size() + 1));
        }
        std::string strError;
        auto module = CResourceModule::Parse(text, &strError);
        if (!module) {
            // Damaged input may still parse; when it does not, the error must still carry its line
            // prefix.
            EXPECT_EQ(strError.rfind("line ", 0), 0u) << strError;
        }
    }
}

TEST(ResourceModuleTest, LoadFileRefusesMissingBadAndOversizedFiles) {
    testsupport::CTempDir tmp;
    const std::filesystem::path dir = tmp.Path();
    // Writes the file and returns its path as a string for LoadFile.
    auto write = [&](const char* name, const std::string& content) {
        testsupport::WriteFile((dir / name).string(), content);
        return (dir / name).string();
    };
    auto good = CResourceModule::LoadFile(write("good.res", "STRING 57344 \"Lumetra-J\"\n"));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->LoadString(57344), "Lumetra-J");
    EXPECT_FALSE(CResourceModule::LoadFile((dir / "missing.res").string()));
    // The length 7 keeps the embedded NUL byte that a plain C string would end at.
    EXPECT_FALSE(CResourceModule::LoadFile(write("bad.res", std::string("\x00\xff\x01junk", 7))));
    EXPECT_FALSE(CResourceModule::LoadFile(dir.string()));  // a folder is no module
    // Ten bytes over the limit, all '#', would parse as comment lines, so only the size check can
    // refuse this file.
    std::string big(CResourceModule::kMaxFileSize + 10, '#');
    EXPECT_FALSE(CResourceModule::LoadFile(write("big.res", big)));
}

TEST(ResourceModuleTest, CurrentModuleFallsBackToEnglish) {
    std::string strError;
    ASSERT_TRUE(CResourceModule::Parse(EmbeddedEnglishResources(), &strError))
        << "the built-in English resources (resources/english/*.txt, joined in name order) must parse: " << strError;
    // Equal pointers show English() returns the same object on every call.
    EXPECT_EQ(CResourceModule::English(), CResourceModule::English());  // parsed once
    EXPECT_EQ(platform::CurrentResources(), CResourceModule::English());
    auto other = CResourceModule::Parse("STRING 57344 \"Other\"\n");
    platform::SetCurrentResources(other);
    EXPECT_EQ(platform::CurrentResources(), other);
    EXPECT_EQ(platform::LoadStr(57344), "Other");
    // Id 51 is not in the current module, so LoadStr takes the English text.
    EXPECT_EQ(platform::LoadStr(51), CResourceModule::English()->LoadString(51));  // missing here: English
    EXPECT_EQ(platform::LoadStr(-1), "");
    // nullptr restores English as current, which also leaves the shared state as other tests
    // expect.
    platform::SetCurrentResources(nullptr);
    EXPECT_EQ(platform::CurrentResources(), CResourceModule::English());
}

TEST(ResourceModuleTest, DialogUnitsToPixels) {
    EXPECT_EQ(platform::DluToPixelX(100), 150);
    EXPECT_EQ(platform::DluToPixelX(7), 10);
    EXPECT_EQ(platform::DluToPixelY(8), 13);
    EXPECT_EQ(platform::DluToPixelY(100), 162);
    EXPECT_EQ(platform::DluToPixelX(CResourceModule::kMaxCoordinate), 49150);
    EXPECT_EQ(platform::DluToPixelY(-8), -13);
}

}  // namespace

namespace {

// Entries whose exact English text the program's logic depends on.
struct EnglishCase {
    int nId;
    const char* text;
};

class EnglishStringTest : public ::testing::TestWithParam<EnglishCase> {};

TEST_P(EnglishStringTest, HasExactText) {
    auto english = CResourceModule::English();
    ASSERT_TRUE(english->HasString(GetParam().nId)) << GetParam().nId;
    EXPECT_EQ(english->LoadString(GetParam().nId), GetParam().text) << GetParam().nId;
}

// These texts must match character for character, including format conversions such as %02d and
// %s, the embedded newlines, and the double space in id 2003.
INSTANTIATE_TEST_SUITE_P(
    Entries, EnglishStringTest,
    ::testing::Values(
        EnglishCase{1, "Ver. 1.53"}, EnglishCase{11, " "}, EnglishCase{51, "Finishing.OK?"}, EnglishCase{81, "OK"},
        EnglishCase{82, "Cancel"}, EnglishCase{83, "&Abort"}, EnglishCase{84, "&Retry"}, EnglishCase{85, "&Ignore"},
        EnglishCase{86, "&Yes"}, EnglishCase{87, "&No"}, EnglishCase{88, "&Try Again"}, EnglishCase{89, "&Continue"},
        EnglishCase{231, "Select \nindividually"}, EnglishCase{301, "Log"}, EnglishCase{302, "MTR00%02d"},
        EnglishCase{307, "%s(%02d%02d%02d_*_TRG)"}, EnglishCase{2003, "%s exists. Do you want to  write over?"},
        EnglishCase{61, "Detected the origin import folder.\n\n%s\n\nDo you want to start importing files?"},
        EnglishCase{57344, "Lumetra"}));

// In dialog 182, controls 1 and 2 start hidden, text 1188 is as wide as the dialog, and PROGRESS
// bar 1187 sits lower.
TEST(EnglishResourcesTest, ProgressDialogTemplate) {
    const platform::stDLGTEMPLATE* pDlg = CResourceModule::English()->FindDialog(182);
    ASSERT_NE(pDlg, nullptr);
    EXPECT_EQ(pDlg->strCaption, "Dialog");
    for (int nId : {1, 2}) {
        ASSERT_NE(pDlg->Find(nId), nullptr);
        EXPECT_TRUE(pDlg->Find(nId)->HasFlag("HIDDEN"));
    }
    ASSERT_NE(pDlg->Find(1188), nullptr);
    EXPECT_EQ(pDlg->Find(1188)->cx, pDlg->cx);  // the text spans the whole width
    ASSERT_NE(pDlg->Find(1187), nullptr);
    EXPECT_EQ(pDlg->Find(1187)->strClass, "PROGRESS");
    EXPECT_GT(pDlg->Find(1187)->y, pDlg->Find(1188)->y);  // the bar is below the text
}

}  // namespace

namespace {

// Each English resource file parses on its own, so a fault names its file and line.
TEST(EnglishResourcesTest, EveryFileParsesOnItsOwn) {
    // Only .txt files in the source tree's resources/english folder are read; LUMETRA_SOURCE_DIR
    // supplies the tree's root.
    const std::filesystem::path dir = std::filesystem::path(LUMETRA_SOURCE_DIR) / "resources" / "english";
    int nFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".txt") continue;
        ++nFiles;
        const std::string text = testsupport::ReadFile(entry.path().string());
        std::string strError;
        EXPECT_TRUE(CResourceModule::Parse(text, &strError)) << entry.path().filename() << ", " << strError;
    }
    // This fails if the folder held no .txt files, where the loop above would check nothing.
    EXPECT_GT(nFiles, 0);
}

// Formats of a language module: only what printf can take safely and quickly.
TEST(ResourceModuleTest, SafeFormatsHaveTheirConversionsAndBoundedWidths) {
    // allowed lists the accepted conversion letters. nMin and nMax bound how many conversions the
    // format may have, and width and precision may each be at most 32.
    struct {
        const char* format;
        const char* allowed;
        int nMin, nMax;
        bool bSafe;
    } const cases[] = {
        {"%.2f", "fFeEgG", 1, 1, true},
        {"%-+ #012.3e kWh", "fFeEgG", 1, 1, true},
        {"100%% %g", "fFeEgG", 1, 1, true},
        {"%32.32f", "fFeEgG", 1, 1, true},  // the bound itself
        {"%33.2f", "fFeEgG", 1, 1, false},  // a wider field
        {"%.33f", "fFeEgG", 1, 1, false},   // more digits
        {"%999999999.2f", "fFeEgG", 1, 1, false},
        {"%.999999999f", "fFeEgG", 1, 1, false},
        {"%0000000000000000000000000000000000000001.2f", "fFeEgG", 1, 1, true},  // flags, not width
        {"%99999999999999999999d", "di", 1, 1, false},                           // no overflow either
        {"%*d", "di", 1, 1, false},
        {"%.*f", "fFeEgG", 1, 1, false},
        {"%ld", "di", 1, 1, false},
        {"%s", "fFeEgG", 1, 1, false},
        {"%n", "di", 0, 3, false},
        {"%f%f", "fFeEgG", 1, 1, false},
        {"no conversion", "fFeEgG", 1, 1, false},
        {"%", "di", 1, 1, false},
        {"%.", "di", 1, 1, false},
        {"Cond%d", "di", 1, 1, true},
        {"%d年%02d月%02d日", "di", 0, 3, true},
        {"%d%d%d%d", "di", 0, 3, false},
        {"%d年%40d月", "di", 0, 3, false},
        {"", "di", 0, 3, true},
    };
    // Leading zeros count as flags, so "%000…1.2f" has width 1. "%%" is literal text and not a
    // conversion. Length modifiers, '*', and '%n' outside the allowed letters are refused. ""
    // passes only because nMin is 0.
    for (const auto& c : cases)
        EXPECT_EQ(platform::IsSafeFormat(c.format, c.allowed, c.nMin, c.nMax), c.bSafe) << c.format;
}

}  // namespace
