// The time-of-use prices offscreen: the tariff dialog opened from the price dialog, its grid, what
// it refuses and names, and the tariff the main menu stores for the current language.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QLineEdit>
#include <QPixmap>
#include <QTableWidget>
#include <QTest>

#include "StartedAppTest.h"
#include "app/LumetraApp.h"
#include "app/LumetraDlg.h"
#include "app/SetCurrPrm.h"
#include "app/TariffDlg.h"
#include "platform/RegistryStore.h"
#include "support/Files.h"
#include "support/qt/QtEnvironment.h"

namespace {

using platform::RegRoot;

// The variable only makes the registration run at static initialisation; googletest takes
// ownership of the environment and deletes it, so every test in this file runs with the Qt
// environment set up.
[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);

// Tariffs are read and written as the CurrentUser value TouTariff2 under this key; Setting() reads
// from the same place.
const std::string kSettingsKey = "Software\\Corvane Control\\Lumetra\\Settings";
// A stored tariff with basic 1650, three bands and two holidays given as yyyymmdd;
// StoredTariffIsShownWithItsGrid expects band 2 to show as "Day" at 8-17,21-22 and the holidays as
// 2024-01-01, 2024-05-06.
const char* const kThreeBands =
    "1|basic=1650|band=Night,12.5,c000ff,c000ff,ffffff|band=Day,25,21ff00,3fff00,0|band=Peak,40,1e0000,0,0"
    "|holidays=20240101,20240506";

class TariffDialogTest : public guitest::CAppTest {
protected:
    // The application starts once here; tests that seed the store first call Start() again so the
    // new application reads the seeded tariff.
    TariffDialogTest() { Start(); }
    // An empty optional means no value is stored, which differs from a stored empty string:
    // EveryBandEmptyIsTheFlatPriceAgain expects "" while the refusal tests expect no value at all.
    std::optional<std::string> Setting(const std::string& strName) const {
        return m_store.GetString(RegRoot::CurrentUser, kSettingsKey, strName);
    }
    // Selecting all before inserting replaces the edit's text as typing would. The ASSERT ends
    // only this helper, not the calling test.
    static void Paste(CDialogBase& dlg, int nId, const QString& strText) {
        auto* pEdit = dlg.Item<QLineEdit>(nId);
        ASSERT_NE(pEdit, nullptr) << nId;
        pEdit->selectAll();
        pEdit->insert(strText);
    }
    // The row is the day type and the column is the hour. A missing grid or cell gives "?", so a
    // failed lookup fails the comparison instead of crashing.
    static QString Cell(CDialogBase& dlg, int nDayType, int nHour) {
        auto* pGrid = dlg.findChild<QTableWidget*>();
        return pGrid && pGrid->item(nDayType, nHour) ? pGrid->item(nDayType, nHour)->text() : QStringLiteral("?");
    }
    // Band 1 "Night" at 12.5 from 22 to 8 every day and all Sunday, band 2 "Day" at 25 the rest.
    static void TwoBands(CDialogBase& dlg) {
        // Band b is edit IDC_NAME + b, and its hours for day type t are IDC_HOURS + 10 * t + b,
        // with t 0 for weekdays, 1 for Saturdays and 2 for Sundays. Band 2 gets no Sunday hours
        // because band 1 takes the whole Sunday with 0-24.
        Paste(dlg, CTariffDlg::IDC_NAME, "Night");
        Paste(dlg, CTariffDlg::IDC_PRICE, "12.5");
        Paste(dlg, CTariffDlg::IDC_HOURS, "22-8");
        Paste(dlg, CTariffDlg::IDC_HOURS + 10, "22-8");
        Paste(dlg, CTariffDlg::IDC_HOURS + 20, "0-24");
        Paste(dlg, CTariffDlg::IDC_NAME + 1, "Day");
        Paste(dlg, CTariffDlg::IDC_PRICE + 1, "25");
        Paste(dlg, CTariffDlg::IDC_HOURS + 1, "8-22");
        Paste(dlg, CTariffDlg::IDC_HOURS + 11, "8-22");
    }
    // The script must be set before the menu command. It answers the price dialog by choosing time
    // of use and OK, then hands the tariff dialog to the caller; the captured values are read
    // after this returns.
    void RunPriceDialog(const std::function<void(CDialogBase&)>& tariff) {
        m_script
            .Expect(CSetCurrPrm::IDD,
                    [](CDialogBase& dlg) {
                        dlg.SendCommand(CSetCurrPrm::IDC_TIME_OF_USE);
                        dlg.SendCommand(IDOK);
                    })
            .Expect(CTariffDlg::IDD, tariff);
        CLumetraDlg menu(*m_pApp);
        ASSERT_TRUE(menu.Build());
        menu.SendCommand(CLumetraDlg::IDC_SET_PRICE);
    }
};

TEST_F(TariffDialogTest, StoredTariffIsShownWithItsGrid) {
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kSettingsKey, "TouTariff2", kThreeBands));
    Start();
    QString strName, strHours, strSunday, strBasic, strHolidays, strGrid[4];
    RunPriceDialog([&](CDialogBase& dlg) {
        strName = dlg.GetDlgItemText(CTariffDlg::IDC_NAME + 1);
        strHours = dlg.GetDlgItemText(CTariffDlg::IDC_HOURS + 1);
        strSunday = dlg.GetDlgItemText(CTariffDlg::IDC_HOURS + 20);
        strBasic = dlg.GetDlgItemText(CTariffDlg::IDC_BASIC);
        strHolidays = dlg.GetDlgItemText(CTariffDlg::IDC_HOLIDAYS);
        // The grid shows band numbers: weekday 7:00 is band 1, 8:00 band 2, 17:00 band 3, and
        // Saturday 17:00 band 2.
        strGrid[0] = Cell(dlg, 0, 7);
        strGrid[1] = Cell(dlg, 0, 8);
        strGrid[2] = Cell(dlg, 0, 17);
        strGrid[3] = Cell(dlg, 1, 17);
        // The README's picture when LUMETRA_SCREENSHOT_DIR names a folder.
        if (const char* pszDir = std::getenv("LUMETRA_SCREENSHOT_DIR"))
            dlg.grab().save(QString::fromUtf8(pszDir) + QStringLiteral("/tariff-dialog.png"));
        // Cancel is pressed so that the stored value can be checked as unchanged afterwards.
        dlg.SendCommand(IDCANCEL);
    });
    EXPECT_EQ(strName, "Day");
    EXPECT_EQ(strHours, "8-17,21-22");
    EXPECT_EQ(strSunday, "0-24");
    EXPECT_EQ(strBasic, "1650");
    EXPECT_EQ(strHolidays, "2024-01-01, 2024-05-06");
    EXPECT_EQ(strGrid[0], "1");
    EXPECT_EQ(strGrid[1], "2");
    EXPECT_EQ(strGrid[2], "3");
    EXPECT_EQ(strGrid[3], "2");
    // Cancel in the tariff dialog keeps the stored tariff.
    EXPECT_EQ(Setting("TouTariff2"), kThreeBands);
}

// The holidays are typed out of order and stored sorted; the basic charge is left empty and is
// stored as basic=0.
TEST_F(TariffDialogTest, TariffIsStoredForTheCurrentLanguage) {
    RunPriceDialog([&](CDialogBase& dlg) {
        TwoBands(dlg);
        Paste(dlg, CTariffDlg::IDC_HOLIDAYS, "2024-05-06 2024-01-01");
        dlg.SendCommand(IDOK);
    });
    EXPECT_EQ(Setting("TouTariff2"),
              "1|basic=0|band=Night,12.5,c000ff,c000ff,ffffff|band=Day,25,3fff00,3fff00,0"
              "|holidays=20240101,20240506");
    EXPECT_FALSE(Setting("TouTariff1"));
    EXPECT_TRUE(m_pApp->Tariff());
    // Zero pending means both scripted dialogs were reached.
    EXPECT_EQ(m_script.Pending(), 0);
}

struct stREFUSECASE {
    const char* pszName;
    int nId;  // the edit changed after TwoBands
    const char* pszText;
    const char* pszMessage;
    int nFocusId;  // the edit that gets the focus back
};

class TariffRefusalTest : public TariffDialogTest, public testing::WithParamInterface<stREFUSECASE> {};

TEST_P(TariffRefusalTest, NamesTheProblemAndStaysOpen) {
    const stREFUSECASE& c = GetParam();
    // The message box must show exactly this text; it is answered with OK, after which the dialog
    // stays open with the focus back on the faulty edit.
    m_responder.Expect(QString::fromUtf8(c.pszMessage), IDOK);
    bool bOpen = false;
    QWidget* pFocus = nullptr;
    QWidget* pExpected = nullptr;
    RunPriceDialog([&](CDialogBase& dlg) {
        TwoBands(dlg);
        Paste(dlg, c.nId, QString::fromUtf8(c.pszText));
        dlg.SendCommand(IDOK);
        bOpen = dlg.isVisible();
        pFocus = dlg.focusWidget();
        pExpected = dlg.GetDlgItem(c.nFocusId);
        // Cancel closes the still-open dialog so that RunPriceDialog returns; nothing may be
        // stored.
        dlg.SendCommand(IDCANCEL);
    });
    EXPECT_TRUE(bOpen);
    EXPECT_EQ(pFocus, pExpected);
    EXPECT_FALSE(Setting("TouTariff2"));
    EXPECT_EQ(m_responder.Pending(), 0);
}

// For example, band 2 on weekdays at 8-21 leaves the hour 21-22 uncovered, and band 2 on Saturdays
// at 7-22 overlaps band 1's 22-8 in the hour 7-8. 2023-02-29 is refused because 2023 has no 29
// February.
INSTANTIATE_TEST_SUITE_P(
    Cases, TariffRefusalTest,
    testing::Values(
        stREFUSECASE{"HourOfNoBand", CTariffDlg::IDC_HOURS + 1, "8-21",
                     "Hour 21:00-22:00 on Weekdays is covered by no band.", CTariffDlg::IDC_HOURS},
        stREFUSECASE{"HourOfTwoBands", CTariffDlg::IDC_HOURS + 11, "7-22",
                     "Hour 7:00-8:00 on Saturdays is covered by band 1 and band 2.", CTariffDlg::IDC_HOURS + 11},
        stREFUSECASE{"HoursNotRead", CTariffDlg::IDC_HOURS + 21, "noon",
                     "Enter the hours of band 2 as 8-17,21-22 or 22-8.", CTariffDlg::IDC_HOURS + 21},
        stREFUSECASE{"NoPrice", CTariffDlg::IDC_PRICE + 1, "", "Enter a price for band 2.", CTariffDlg::IDC_PRICE + 1},
        stREFUSECASE{"BadHoliday", CTariffDlg::IDC_HOLIDAYS, "2023-02-29",
                     "Enter the holidays as YYYY-MM-DD, at most 100 dates, each once.", CTariffDlg::IDC_HOLIDAYS},
        stREFUSECASE{"HolidayTwice", CTariffDlg::IDC_HOLIDAYS, "2024-05-06, 2024-05-06",
                     "Enter the holidays as YYYY-MM-DD, at most 100 dates, each once.", CTariffDlg::IDC_HOLIDAYS},
        stREFUSECASE{"SeparatorInName", CTariffDlg::IDC_NAME + 1, "a|b",
                     "The name of band 2 may have at most 10 characters and no | , = \\ or \".",
                     CTariffDlg::IDC_NAME + 1}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Emptying the name, price and all three day types' hours of every band stores an empty string,
// and the application then has no tariff.
TEST_F(TariffDialogTest, EveryBandEmptyIsTheFlatPriceAgain) {
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kSettingsKey, "TouTariff2", kThreeBands));
    Start();
    RunPriceDialog([&](CDialogBase& dlg) {
        for (int b = 0; b < 3; ++b) {
            Paste(dlg, CTariffDlg::IDC_NAME + b, "");
            Paste(dlg, CTariffDlg::IDC_PRICE + b, "");
            for (int t = 0; t < 3; ++t) Paste(dlg, CTariffDlg::IDC_HOURS + 10 * t + b, "");
        }
        dlg.SendCommand(IDOK);
    });
    EXPECT_EQ(Setting("TouTariff2"), "");
    EXPECT_FALSE(m_pApp->Tariff());
}

// A stored value the application cannot read gives no tariff and an empty dialog, and Cancel
// leaves the value untouched.
TEST_F(TariffDialogTest, DamagedStoredTariffIsNotUsedAndKept) {
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kSettingsKey, "TouTariff2", "1|basic=0|band=All,11"));
    Start();
    EXPECT_FALSE(m_pApp->Tariff());
    QString strName;
    RunPriceDialog([&](CDialogBase& dlg) {
        strName = dlg.GetDlgItemText(CTariffDlg::IDC_NAME);
        dlg.SendCommand(IDCANCEL);
    });
    EXPECT_EQ(strName, "");
    EXPECT_EQ(Setting("TouTariff2"), "1|basic=0|band=All,11");
}

}  // namespace
