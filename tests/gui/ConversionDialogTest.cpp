// The CO2 rate and price dialogs offscreen: the number and unit filters, typed and pasted text,
// the empty value, and the values the main menu stores for the current language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "StartedAppTest.h"
#include "app/ConversionEdit.h"
#include "app/LumetraApp.h"
#include "app/LumetraDlg.h"
#include "app/SetCO2Prm.h"
#include "app/SetCurrPrm.h"
#include "platform/RegistryStore.h"
#include "platform/ResourceModule.h"
#include "support/Files.h"
#include "support/ProgramFolders.h"
#include "support/qt/DialogTest.h"
#include "support/qt/QtEnvironment.h"
#include "ui/UiContext.h"

namespace {

using platform::RegRoot;

// Registers the Qt environment once for this test program; gtest takes ownership of the object.
[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);

// The key under the current user's root where the settings are read back by Setting().
const std::string kSettingsKey = "Software\\Corvane Control\\Lumetra\\Settings";
// The warning the dialogs show when the value is empty.
const QString kEnterValue = QStringLiteral("Enter value.");

// The filters alone: what is left of a typed or pasted text.
struct stFILTERCASE {
    const char* pszName;
    const char* pszInput;  // UTF-8
    // The digits allowed after the point: 3 for the CO2 rate and 4 for the price.
    int nDecimals;
    const char* pszExpected;
};

class NumberFilterTest : public ::testing::TestWithParam<stFILTERCASE> {};

TEST_P(NumberFilterTest, LeavesTheAllowedText) {
    const stFILTERCASE& c = GetParam();
    bool bRemoved = false;
    const QString strResult = FilterNumberText(QString::fromUtf8(c.pszInput), c.nDecimals, &bRemoved);
    EXPECT_EQ(strResult, QString::fromUtf8(c.pszExpected));
    // A removal is expected exactly when the output differs byte for byte from the input.
    EXPECT_EQ(bRemoved, std::string(c.pszInput) != c.pszExpected);
}

// Digits are limited to ten in all, points excluded: "12345678.901" keeps 8 + 2 digits, giving
// "12345678.90", and after ten digits a point goes too. With several points the limit counts
// characters after the first one: "12.3.4567" with 3 keeps "3.4".
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFilterTest,
    ::testing::Values(stFILTERCASE{"ThreeCO2DecimalsStay", "0.412", 3, "0.412"},
                      stFILTERCASE{"FourthCO2DecimalGoes", "0.4123", 3, "0.412"},
                      stFILTERCASE{"FourPriceDecimalsStay", "12.3456", 4, "12.3456"},
                      stFILTERCASE{"FifthPriceDecimalGoes", "12.34567", 4, "12.3456"},
                      stFILTERCASE{"LetterAtTheEndGoes", "12a", 3, "12"},
                      stFILTERCASE{"LetterInFrontGoes", "x12", 3, "12"}, stFILTERCASE{"MinusGoes", "-5", 3, "5"},
                      stFILTERCASE{"TenDigitsStay", "1234567890", 3, "1234567890"},
                      stFILTERCASE{"EleventhDigitGoes", "12345678901", 3, "1234567890"},
                      stFILTERCASE{"NoPointAfterTenDigits", "1234567890.5", 4, "1234567890"},
                      stFILTERCASE{"TenDigitsAcrossThePoint", "12345678.901", 3, "12345678.90"},
                      stFILTERCASE{"FortyDigitsEndAsTen", "1234567890123456789012345678901234567890", 4, "1234567890"},
                      stFILTERCASE{"ThousandsSeparatorsGo", "1,234,567.5", 3, "1234567.5"},
                      stFILTERCASE{"SpacesGo", " 12 .5 ", 3, "12.5"},
                      stFILTERCASE{"FullWidthDigitsGo", "\xef\xbc\x91\xef\xbc\x92.5", 3, ".5"},
                      stFILTERCASE{"CharacterBeyondTheBasicPlaneGoesWhole",
                                   "1\xf0\x9f\x98\x80"
                                   "2",
                                   3, "12"},
                      stFILTERCASE{"SeveralPointsStayWhenShortAfterEach", "1.2.3", 3, "1.2.3"},
                      stFILTERCASE{"LongTailAfterTheFirstPointShortened", "12.3.4567", 3, "12.3.4"},
                      stFILTERCASE{"LonePointStays", ".", 3, "."}, stFILTERCASE{"EmptyStaysEmpty", "", 3, ""}),
    [](const auto& info) { return std::string(info.param.pszName); });

// FilterNumberOnce removes at most one character per call and reports whether it did. A disallowed
// character is the first to go ("ab" loses its "a"); for too many decimals or digits the last
// character goes.
TEST(NumberFilterOnceTest, RemovesOneCharacterAPass) {
    struct stCASE {
        std::u32string strInput;
        int nDecimals;
        std::u32string strExpected;
        bool bRemoved;
    };
    const stCASE cases[] = {
        {U"1,234", 3, U"1234", true},      // the comma itself
        {U"1.23456", 3, U"1.2345", true},  // only the last character
        {U"12345678901", 3, U"1234567890", true},
        {U"ab", 3, U"b", true},  // the first of two letters
        {U"12.5", 3, U"12.5", false},
    };
    for (const stCASE& c : cases) {
        std::u32string str = c.strInput;
        EXPECT_EQ(FilterNumberOnce(str, c.nDecimals), c.bRemoved);
        // The string is changed in place, so it is compared after the call.
        EXPECT_TRUE(str == c.strExpected);
    }
}

// The limit counts characters, not UTF-16 units: a character stored as a surrogate pair counts
// once, so a cut by units would end earlier.
TEST(UnitFilterTest, KeepsTenCharacters) {
    struct stCASE {
        const char* pszInput;
        const char* pszExpected;
    };
    const stCASE cases[] = {
        {"EUR", "EUR"},
        {"", ""},
        {"0123456789", "0123456789"},
        {"0123456789A", "0123456789"},
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmn", "abcdefghij"},
        // Characters, not UTF-16 units: ten yen signs and a character beyond the basic plane.
        {"\xe5\x86\x86\xe5\x86\x86\xe5\x86\x86\xe5\x86\x86\xe5\x86\x86\xe5\x86\x86\xe5\x86\x86\xe5\x86\x86"
         "\xe5\x86\x86\xf0\x9f\x98\x80\xe5\x86\x86",
         "\xe5\x86\x86\xe5\x86\x86\xe5\x86\x86\xe5\x86\x86\xe5\x86\x86\xe5\x86\x86\xe5\x86\x86\xe5\x86\x86"
         "\xe5\x86\x86\xf0\x9f\x98\x80"},
    };
    for (const stCASE& c : cases)
        EXPECT_EQ(FilterUnitText(QString::fromUtf8(c.pszInput)), QString::fromUtf8(c.pszExpected)) << c.pszInput;
}

// A started application in a folder of its own; scripts report their faults to the test.
class ConversionDialogTest : public guitest::CAppTest {
protected:
    // Every test starts with a started application of its own.
    ConversionDialogTest() { Start(); }
    // Returns nullopt when the value is absent, so comparing it with a string then fails.
    std::optional<std::string> Setting(const std::string& strName) const {
        return m_store.GetString(RegRoot::CurrentUser, kSettingsKey, strName);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; callers check
    // for null themselves.
    static QLineEdit* Edit(CDialogBase& dlg, int nId) {
        auto* pEdit = dlg.Item<QLineEdit>(nId);
        EXPECT_NE(pEdit, nullptr) << nId;
        return pEdit;
    }
    // Replaces the edit's text as typing does, one key at a time.
    static void Type(QLineEdit* pEdit, const QString& strText) {
        // Focus and a full selection make the typed keys replace the old text, and keyClicks sends
        // each key separately, so the filter runs after every character.
        pEdit->setFocus();
        pEdit->selectAll();
        QTest::keyClicks(pEdit, strText);
    }
    // Replaces the edit's text at once, as a paste does.
    static void Paste(QLineEdit* pEdit, const QString& strText) {
        pEdit->selectAll();
        // insert replaces the selection in a single change, so the filter sees the whole pasted
        // text at once.
        pEdit->insert(strText);
    }
    // Runs a menu command on a main menu that is built but not running.
    void RunMenuCommand(int nId) {
        // The menu is local and never shown; SendCommand runs the command directly, and the menu
        // is destroyed on return.
        CLumetraDlg menu(*m_pApp);
        ASSERT_TRUE(menu.Build());
        menu.SendCommand(nId);
    }
};

TEST_F(ConversionDialogTest, CO2DialogShowsTheRateWithoutTrailingZeros) {
    CSetCO2Prm dlg;
    // 0.41 must show as "0.41", not as "0.410".
    dlg.m_dRate = 0.41;
    ASSERT_TRUE(dlg.Build());
    EXPECT_EQ(dlg.GetDlgItemText(CSetCO2Prm::IDC_CURRENT), "0.41");
    EXPECT_EQ(dlg.GetDlgItemText(CSetCO2Prm::IDC_VALUE), "0.41");
    EXPECT_EQ(dlg.windowTitle(), "Lumetra");
    EXPECT_EQ(dlg.GetDlgItemText(CSetCO2Prm::IDC_TITLE), "Configuration for CO2\n conversion rate");
    // These two controls exist but are not visible in the dialog.
    EXPECT_FALSE(dlg.GetDlgItem(CSetCO2Prm::IDC_CO)->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.GetDlgItem(CSetCO2Prm::IDC_TWO)->isVisibleTo(&dlg));
    // The value and the edit share the large bold font; the labels and buttons the smaller one.
    const QFont fontValue = dlg.GetDlgItem(CSetCO2Prm::IDC_VALUE)->font();
    const QFont fontLabel = dlg.GetDlgItem(CSetCO2Prm::IDC_SET_LABEL)->font();
    EXPECT_TRUE(fontValue.bold());
    EXPECT_EQ(dlg.GetDlgItem(CSetCO2Prm::IDC_CURRENT)->font(), fontValue);
    EXPECT_EQ(dlg.GetDlgItem(IDOK)->font(), fontLabel);
    // Compares rendered heights, since comparing point sizes alone could miss a different font.
    EXPECT_GT(QFontMetrics(fontValue).height(), QFontMetrics(fontLabel).height());
}

TEST_F(ConversionDialogTest, PriceDialogShowsPriceAndUnit) {
    CSetCurrPrm dlg;
    // 11.0 shows as "11": trailing zeros and the point are dropped.
    dlg.m_dPrice = 11.0;
    dlg.m_strUnit = "EUR";
    ASSERT_TRUE(dlg.Build());
    EXPECT_EQ(dlg.GetDlgItemText(CSetCurrPrm::IDC_CURRENT), "11");
    EXPECT_EQ(dlg.GetDlgItemText(CSetCurrPrm::IDC_VALUE), "11");
    EXPECT_EQ(dlg.GetDlgItemText(CSetCurrPrm::IDC_UNIT), "EUR");
    EXPECT_EQ(dlg.GetDlgItemText(CSetCurrPrm::IDC_CURRENT_UNIT), " /kwh");
    EXPECT_EQ(dlg.GetDlgItemText(CSetCurrPrm::IDC_TITLE), "Configuration for price\n conversion factor");
}

// Typing: a removed character leaves the caret at the end of what is left.
struct stTYPECASE {
    const char* pszName;
    bool bPrice;
    const char* pszTyped;
    const char* pszExpected;
};

class TypingTest : public ConversionDialogTest, public ::testing::WithParamInterface<stTYPECASE> {};

TEST_P(TypingTest, FiltersAsTheTextChanges) {
    const stTYPECASE& c = GetParam();
    std::unique_ptr<CDialogBase> pDlg;
    if (c.bPrice)
        pDlg = std::make_unique<CSetCurrPrm>();
    else
        pDlg = std::make_unique<CSetCO2Prm>();
    ASSERT_TRUE(pDlg->Build());
    // Both ids are cast to int because they belong to different enums, and the conditional
    // operator needs one common type.
    QLineEdit* pEdit = Edit(*pDlg, c.bPrice ? int(CSetCurrPrm::IDC_VALUE) : int(CSetCO2Prm::IDC_VALUE));
    ASSERT_NE(pEdit, nullptr);
    Type(pEdit, QString::fromUtf8(c.pszTyped));
    EXPECT_EQ(pEdit->text(), QString::fromUtf8(c.pszExpected));
    // After a removal the caret sits at the end of the text that is left.
    EXPECT_EQ(pEdit->cursorPosition(), pEdit->text().size());
}

INSTANTIATE_TEST_SUITE_P(Cases, TypingTest,
                         ::testing::Values(stTYPECASE{"CO2FourthDecimal", false, "0.4123", "0.412"},
                                           stTYPECASE{"PriceFifthDecimal", true, "12.34567", "12.3456"},
                                           stTYPECASE{"PriceFourthDecimalStays", true, "12.3456", "12.3456"},
                                           stTYPECASE{"Letter", false, "1a2", "12"},
                                           stTYPECASE{"EleventhDigit", true, "12345678901", "1234567890"}),
                         [](const auto& info) { return std::string(info.param.pszName); });

// A letter typed in the middle goes, and the caret jumps to the end as the filter puts it there.
TEST_F(ConversionDialogTest, LetterInTheMiddlePutsTheCaretAtTheEnd) {
    CSetCO2Prm dlg;
    ASSERT_TRUE(dlg.Build());
    QLineEdit* pEdit = Edit(dlg, CSetCO2Prm::IDC_VALUE);
    ASSERT_NE(pEdit, nullptr);
    Type(pEdit, "1234");
    // Places the caret after the first digit, so the "x" arrives in the middle of the text.
    pEdit->setCursorPosition(1);
    QTest::keyClicks(pEdit, "x");
    EXPECT_EQ(pEdit->text(), "1234");
    // 4, not 2: the filter moves the caret to the end.
    EXPECT_EQ(pEdit->cursorPosition(), 4);
}

// Pasted text: what is left, and what Set stores from it.
struct stPASTECASE {
    const char* pszName;
    const char* pszPasted;
    const char* pszLeft;
    double dStored;
};

class PasteTest : public ConversionDialogTest, public ::testing::WithParamInterface<stPASTECASE> {};

TEST_P(PasteTest, PriceEditKeepsWhatItAllows) {
    const stPASTECASE& c = GetParam();
    QString strLeft;
    m_script.Expect(CSetCurrPrm::IDD, [&](CDialogBase& dlg) {
        QLineEdit* pEdit = Edit(dlg, CSetCurrPrm::IDC_VALUE);
        Paste(pEdit, QString::fromUtf8(c.pszPasted));
        strLeft = pEdit->text();
        // The script closes the modal dialog with Set, so DoModal returns IDOK and the value is
        // stored.
        dlg.SendCommand(IDOK);
    });
    CSetCurrPrm dlg;
    // The starting price, which the pasted value must replace.
    dlg.m_dPrice = 11.0;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(strLeft, QString::fromUtf8(c.pszLeft));
    // What is left is stored as a number: "1.2.3" stores 1.2 and a lone point stores 0.
    EXPECT_DOUBLE_EQ(dlg.m_dPrice, c.dStored);
    EXPECT_EQ(m_script.Pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasteTest,
    ::testing::Values(stPASTECASE{"ThousandsSeparators", "1,234.5", "1234.5", 1234.5},
                      stPASTECASE{"Spaces", " 12.5 ", "12.5", 12.5},
                      stPASTECASE{"FullWidthDigitsAndPoint", "\xef\xbc\x91\xef\xbc\x92.5", ".5", 0.5},
                      stPASTECASE{"FortyDigits", "1234567890123456789012345678901234567890", "1234567890",
                                  1234567890.0},
                      stPASTECASE{"TwoPoints", "1.2.3", "1.2.3", 1.2}, stPASTECASE{"LonePoint", ".", ".", 0.0}),
    [](const auto& info) { return std::string(info.param.pszName); });

// An empty value (or one of spaces, which the filter removes) asks for a value and keeps the dialog.
TEST_F(ConversionDialogTest, EmptyValueAsksForAValueAndStaysOpen) {
    bool bStillOpen = false;
    bool bEditFocused = false;
    // Two warnings are expected: one for the empty text and one for the spaces, which the filter
    // removes.
    m_responder.Expect(kEnterValue, IDOK).Expect(kEnterValue, IDOK);
    m_script.Expect(CSetCO2Prm::IDD, [&](CDialogBase& dlg) {
        QLineEdit* pEdit = Edit(dlg, CSetCO2Prm::IDC_VALUE);
        Paste(pEdit, "");
        dlg.SendCommand(IDOK);
        Paste(pEdit, "   ");
        // Focus moves to the Set button before the click, so focus back in the edit afterwards
        // shows that the dialog returned it there.
        dlg.GetDlgItem(IDOK)->setFocus();
        QTest::mouseClick(dlg.GetDlgItem(IDOK), Qt::LeftButton);
        bStillOpen = dlg.isVisible();
        // Either the application's focus widget or the dialog's own is accepted.
        bEditFocused = QApplication::focusWidget() == pEdit || dlg.focusWidget() == pEdit;
        // A valid value then closes the dialog with Set.
        Type(pEdit, "0.5");
        dlg.SendCommand(IDOK);
    });
    CSetCO2Prm dlg;
    dlg.m_dRate = 0.41;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bStillOpen);
    EXPECT_TRUE(bEditFocused);
    EXPECT_DOUBLE_EQ(dlg.m_dRate, 0.5);
    ASSERT_EQ(m_responder.Shown().size(), 2u);
    // Only the icon and button bits of the message flags are compared.
    EXPECT_EQ(m_responder.Shown()[0].nFlags & MB_ICONMASK, unsigned(MB_ICONWARNING));
    EXPECT_EQ(m_responder.Shown()[0].nFlags & MB_TYPEMASK, unsigned(MB_OK));
}

TEST_F(ConversionDialogTest, MenuStoresTheCO2Rate) {
    m_script.Expect(CSetCO2Prm::IDD, [&](CDialogBase& dlg) {
        // The rate the started application shows by default.
        EXPECT_EQ(dlg.GetDlgItemText(CSetCO2Prm::IDC_VALUE), "0.41");
        Type(Edit(dlg, CSetCO2Prm::IDC_VALUE), "0.523");
        QTest::keyClick(&dlg, Qt::Key_Return);  // the default button: Set
    });
    RunMenuCommand(CLumetraDlg::IDC_SET_CO2);
    EXPECT_DOUBLE_EQ(m_pApp->m_settings.co2Rate, 0.523);
    // The rate is also written to the store as text.
    EXPECT_EQ(Setting("CO2Param"), "0.523");
    EXPECT_EQ(m_script.Pending(), 0);
}

TEST_F(ConversionDialogTest, CancelChangesNothing) {
    m_script
        .Expect(CSetCO2Prm::IDD,
                [&](CDialogBase& dlg) {
                    Type(Edit(dlg, CSetCO2Prm::IDC_VALUE), "7");
                    QTest::keyClick(&dlg, Qt::Key_Escape);
                })
        .Expect(CSetCurrPrm::IDD, [&](CDialogBase& dlg) {
            Type(Edit(dlg, CSetCurrPrm::IDC_VALUE), "7");
            Type(Edit(dlg, CSetCurrPrm::IDC_UNIT), "X");
            dlg.SendCommand(IDCANCEL);
        });
    // Read before the commands, so the user file can be checked to be unchanged byte for byte.
    const std::string strBefore = testsupport::ReadFile(UserFile());
    RunMenuCommand(CLumetraDlg::IDC_SET_CO2);
    RunMenuCommand(CLumetraDlg::IDC_SET_PRICE);
    EXPECT_DOUBLE_EQ(m_pApp->m_settings.co2Rate, 0.41);
    EXPECT_DOUBLE_EQ(m_pApp->m_settings.price, 11.0);
    EXPECT_EQ(testsupport::ReadFile(UserFile()), strBefore);
}

// English is language 1: its values are numbered 2; the Japanese (1) and Chinese (3) ones stay.
TEST_F(ConversionDialogTest, PriceIsStoredForTheCurrentLanguageAndRoundTrips) {
    ASSERT_EQ(m_pApp->m_settings.language, LANG_ENGLISH);
    // Values for the other two languages, written first so the test can show that saving English
    // leaves them alone.
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kSettingsKey, "CurrParam1", "25"));
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kSettingsKey, "CurrUnit1", "JPY"));
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kSettingsKey, "CurrParam3", "1.5"));
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kSettingsKey, "CurrUnit3", "CNY"));
    m_script.Expect(CSetCurrPrm::IDD, [&](CDialogBase& dlg) {
        Type(Edit(dlg, CSetCurrPrm::IDC_VALUE), "12.3456");
        Type(Edit(dlg, CSetCurrPrm::IDC_UNIT), "EUR");
        dlg.SendCommand(IDOK);
    });
    RunMenuCommand(CLumetraDlg::IDC_SET_PRICE);
    // English values are stored under suffix 2.
    EXPECT_EQ(Setting("CurrParam2"), "12.3456");
    EXPECT_EQ(Setting("CurrUnit2"), "EUR");
    EXPECT_EQ(Setting("CurrParam1"), "25");
    EXPECT_EQ(Setting("CurrUnit1"), "JPY");
    EXPECT_EQ(Setting("CurrParam3"), "1.5");
    EXPECT_EQ(Setting("CurrUnit3"), "CNY");

    // The next start shows what was set.
    Start();
    // After the restart, the dialog must show the stored price and unit in both the current field
    // and the edit.
    QString strCurrent, strEdit, strUnit;
    m_script.Expect(CSetCurrPrm::IDD, [&](CDialogBase& dlg) {
        strCurrent = dlg.GetDlgItemText(CSetCurrPrm::IDC_CURRENT);
        strEdit = dlg.GetDlgItemText(CSetCurrPrm::IDC_VALUE);
        strUnit = dlg.GetDlgItemText(CSetCurrPrm::IDC_UNIT);
        dlg.SendCommand(IDCANCEL);
    });
    RunMenuCommand(CLumetraDlg::IDC_SET_PRICE);
    EXPECT_EQ(strCurrent, "12.3456");
    EXPECT_EQ(strEdit, "12.3456");
    EXPECT_EQ(strUnit, "EUR");
    EXPECT_EQ(m_script.Pending(), 0);
}

// An empty unit is allowed; a pasted long unit is cut to ten characters.
TEST_F(ConversionDialogTest, UnitIsTakenAsTypedUpToTenCharacters) {
    struct stCASE {
        const char* pszPasted;
        const char* pszStored;
    };
    // "Euro cents per" is cut to its first ten characters, "Euro cents"; an empty unit is stored
    // as empty.
    for (const stCASE& c : {stCASE{"", ""}, stCASE{"Euro cents per", "Euro cents"}}) {
        // Each pass expects one dialog, because each RunMenuCommand opens one.
        m_script.Expect(CSetCurrPrm::IDD, [&](CDialogBase& dlg) {
            Paste(Edit(dlg, CSetCurrPrm::IDC_UNIT), QString::fromUtf8(c.pszPasted));
            dlg.SendCommand(IDOK);
        });
        RunMenuCommand(CLumetraDlg::IDC_SET_PRICE);
        EXPECT_EQ(m_pApp->m_settings.currencyUnit, c.pszStored);
        EXPECT_EQ(Setting("CurrUnit2"), c.pszStored);
    }
}

// The menu ignores both buttons while an import runs.
TEST_F(ConversionDialogTest, BusyMenuOpensNeitherDialog) {
    CLumetraDlg menu(*m_pApp);
    ASSERT_TRUE(menu.Build());
    // Marks the menu busy, as it is while an import runs.
    menu.m_bBusy = 1;
    menu.SendCommand(CLumetraDlg::IDC_SET_CO2);
    menu.SendCommand(CLumetraDlg::IDC_SET_PRICE);
    // An empty list shows that neither dialog was opened.
    EXPECT_TRUE(m_script.Seen().empty());
}

}  // namespace
