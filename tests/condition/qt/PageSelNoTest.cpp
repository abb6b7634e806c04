// The number page offscreen: packed rows and their boxes, colours by model, the page's height,
// clicks on number, group and "Select all" boxes, the LX50-A circuit choice from a tick and from
// the context menu, the favorites combo box, Enter and Escape, and disabling the page.
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QTest>

#include "ConditionFixture.h"
#include "condition/qt/PageSelNo.h"
#include "condition/qt/SelLX50AUnit.h"
#include "support/qt/CommandOwner.h"
#include "support/qt/DialogControls.h"
#include "support/qt/DialogTest.h"

namespace {

using condition::FavoriteTable;
using condition::SelectWords;
using testsupport::Click;
using testsupport::IsChecked;
using testsupport::IsEnabled;
using testsupport::IsShown;

FavoriteTable Favorites(const std::vector<std::tuple<int, std::string, SelectWords>>& registered) {
    FavoriteTable table;
    for (int k = 1; k <= 10; ++k) table[static_cast<size_t>(k - 1)] = condition::DefaultFavorite(k);
    for (const auto& [nSlot, strName, values] : registered) {
        auto& f = table[static_cast<size_t>(nSlot - 1)];
        f.bRegistered = 1;
        f.strName = strName;
        f.wSelect = values;
    }
    return table;
}

SelectWords Values(const std::vector<std::pair<int, std::uint16_t>>& values) {
    SelectWords w{};
    for (auto [n, v] : values) w[static_cast<size_t>(n)] = v;
    return w;
}

class PageSelNoTest : public testsupport::CDialogTest {
protected:
    // Numbers with data and their models (1 LX30-A, 2 LX50-A); LX50-A numbers get logger folders
    // with the given expansion units.
    void AddNumber(int n, int nModel, const std::vector<int>& arrUnits = {}) {
        m_arrDataNo.push_back(n);
        m_models[static_cast<size_t>(n)] = static_cast<std::uint8_t>(nModel);
        if (nModel == 2)
            condtest::AddLx50(m_tmp.Path(), n, arrUnits);
        else
            condtest::AddLx30(m_tmp.Path(), n);
    }
    std::unique_ptr<CPageSelNo> MakePage(const SelectWords* pSelect = nullptr, const std::string& strFavorite = "") {
        std::sort(m_arrDataNo.begin(), m_arrDataNo.end());
        auto pPage = std::make_unique<CPageSelNo>(&m_owner, m_arrDataNo, m_favorites, pSelect, strFavorite, m_models,
                                                  condition::stCONDFOLDERS{m_tmp.Path(), m_tmp.Path()},
                                                  condition::PageLayoutForNumbers(m_arrDataNo));
        EXPECT_TRUE(pPage->Create(&m_owner));
        return pPage;
    }

    testsupport::CTempDir m_tmp;
    testsupport::CCommandOwner m_owner;
    std::vector<int> m_arrDataNo;
    logdata::DevModelTable m_models{};
    FavoriteTable m_favorites = Favorites({});
};

TEST_F(PageSelNoTest, OnlyGroupsWithDataAreShownPackedFromTheTop) {
    AddNumber(3, 1);
    AddNumber(41, 2);
    auto pPage = MakePage();
    EXPECT_EQ(pPage->TemplateId(), 177);  // two groups: the large boxes
    EXPECT_EQ(pPage->GetDlgItemText(CPageSelNo::GroupBoxId(0)), QStringLiteral("00-09"));
    EXPECT_EQ(pPage->GetDlgItemText(CPageSelNo::GroupBoxId(1)), QStringLiteral("40-49"));
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(IsShown(*pPage, CPageSelNo::GroupBoxId(k)), k < 2);
        EXPECT_EQ(pPage->GetDlgItemText(CPageSelNo::NumberBoxId(k)), QString::asprintf("%02d", k));
        EXPECT_EQ(pPage->GetDlgItemText(CPageSelNo::NumberBoxId(10 + k)), QString::asprintf("%02d", 40 + k));
        EXPECT_EQ(IsEnabled(*pPage, CPageSelNo::NumberBoxId(k)), k == 3);
        EXPECT_EQ(IsEnabled(*pPage, CPageSelNo::NumberBoxId(10 + k)), k == 1);
        for (int r = 2; r < 10; ++r) EXPECT_FALSE(IsShown(*pPage, CPageSelNo::NumberBoxId(10 * r + k)));
    }
    // Number 00 is never enabled.
    EXPECT_FALSE(IsEnabled(*pPage, CPageSelNo::NumberBoxId(0)));

    // Boxes of numbers with data show their model's colour.
    EXPECT_EQ(pPage->GetDlgItem(CPageSelNo::NumberBoxId(3))->palette().color(QPalette::Window), QColor(255, 0, 255));
    EXPECT_EQ(pPage->GetDlgItem(CPageSelNo::NumberBoxId(11))->palette().color(QPalette::Window), QColor(204, 153, 255));
    EXPECT_FALSE(pPage->GetDlgItem(CPageSelNo::NumberBoxId(4))->autoFillBackground());

    // The page ends 10 below the favorites combo box, which sits under row 1.
    const QRect rcLast = pPage->GetDlgItem(CPageSelNo::NumberBoxId(19))->geometry();
    const QRect rcVLine = pPage->GetDlgItem(CPageSelNo::IDC_VLINE)->geometry();
    const QRect rcHLine = pPage->GetDlgItem(CPageSelNo::IDC_HLINE)->geometry();
    const QRect rcLabel = pPage->GetDlgItem(CPageSelNo::IDC_FAVORITE_LABEL)->geometry();
    const QRect rcCombo = pPage->GetDlgItem(CPageSelNo::IDC_FAVORITES)->geometry();
    EXPECT_EQ(rcVLine.bottom(), rcLast.bottom());
    EXPECT_EQ(rcHLine.top(), rcVLine.bottom() + 1 + 10);
    EXPECT_EQ(rcLabel.top(), rcHLine.bottom() + 1 + 10);
    EXPECT_EQ(rcCombo.top(), rcLabel.top());
    EXPECT_EQ(pPage->height(), rcCombo.bottom() + 1 + 10);
}

TEST_F(PageSelNoTest, GroupAndSelectAllBoxesFollowTheValues) {
    AddNumber(3, 1);
    AddNumber(7, 1);
    AddNumber(15, 2);
    AddNumber(23, 1);
    auto pPage = MakePage();
    EXPECT_EQ(pPage->TemplateId(), 176);
    Click(*pPage, CPageSelNo::NumberBoxId(3));
    EXPECT_FALSE(IsChecked(*pPage, CPageSelNo::GroupBoxId(0)));
    Click(*pPage, CPageSelNo::NumberBoxId(7));
    // Every number with data of 00-09 is selected: the group box is checked.
    EXPECT_TRUE(IsChecked(*pPage, CPageSelNo::GroupBoxId(0)));
    EXPECT_FALSE(IsChecked(*pPage, CPageSelNo::IDC_SELECT_ALL));

    Click(*pPage, CPageSelNo::GroupBoxId(1));  // 10-19: number 15, an LX50-A, gets every circuit
    EXPECT_EQ(pPage->Values()[15], 0xFFFF);
    Click(*pPage, CPageSelNo::GroupBoxId(2));
    EXPECT_TRUE(IsChecked(*pPage, CPageSelNo::IDC_SELECT_ALL));

    Click(*pPage, CPageSelNo::IDC_SELECT_ALL);
    EXPECT_EQ(pPage->SelectedCount(), 0);
    EXPECT_FALSE(IsChecked(*pPage, CPageSelNo::NumberBoxId(3)));
    Click(*pPage, CPageSelNo::IDC_SELECT_ALL);
    EXPECT_EQ(pPage->Values(), Values({{3, 1}, {7, 1}, {15, 0xFFFF}, {23, 1}}));
    EXPECT_TRUE(IsChecked(*pPage, CPageSelNo::GroupBoxId(1)));
}

TEST_F(PageSelNoTest, TickingAnLx50NumberAsksForItsCircuits) {
    AddNumber(11, 2, {1});
    AddNumber(12, 2, {0, 1});  // only unit 2
    AddNumber(13, 2, {1, 1, 1, 1, 1, 1, 1});
    m_favorites = Favorites({{2, "Pumps", Values({{12, 0x0001}})}});
    auto pPage = MakePage(nullptr, "Pumps");
    ASSERT_EQ(pPage->GetDlgItemText(CPageSelNo::IDC_FAVORITES), QStringLiteral("Pumps"));

    // Cancelled: the box is unticked again and the favorite stays chosen.
    m_script.Expect(CSelLX50AUnit::IDD, [](CDialogBase& d) { Click(d, IDCANCEL); });
    Click(*pPage, CPageSelNo::NumberBoxId(1));
    EXPECT_FALSE(IsChecked(*pPage, CPageSelNo::NumberBoxId(1)));
    EXPECT_EQ(pPage->Values()[11], 0);
    EXPECT_EQ(pPage->m_strFavorite, "Pumps");

    // Set only one: this number gets the mask, and the favorite is no longer what is shown.
    m_script.Expect(CSelLX50AUnit::IDD, [](CDialogBase& d) {
        Click(d, 1271);
        Click(d, CSelLX50AUnit::IDC_SET_ONE);
    });
    Click(*pPage, CPageSelNo::NumberBoxId(1));
    EXPECT_EQ(pPage->Values()[11], 0x0002);
    EXPECT_TRUE(IsChecked(*pPage, CPageSelNo::NumberBoxId(1)));
    EXPECT_EQ(pPage->m_strFavorite, "");
    EXPECT_EQ(pPage->GetDlgItemText(CPageSelNo::IDC_FAVORITES), QString());

    // Set it in all with every circuit: each LX50-A number keeps its own units.
    m_responder.Expect(QStringLiteral("Set it in all LX50-A.OK?"), IDYES);
    m_script.Expect(CSelLX50AUnit::IDD, [](CDialogBase& d) {
        Click(d, 1270);
        Click(d, 1271);
        Click(d, CSelLX50AUnit::IDC_SELECT_ALL);
        Click(d, CSelLX50AUnit::IDC_SET_ALL);
    });
    Click(*pPage, CPageSelNo::NumberBoxId(3));
    EXPECT_EQ(pPage->Values(), Values({{11, 0x000F}, {12, 0x0033}, {13, 0xFFFF}}));

    // Unticking an LX50-A number clears it without a question.
    Click(*pPage, CPageSelNo::NumberBoxId(2));
    EXPECT_EQ(pPage->Values()[12], 0);
}

TEST_F(PageSelNoTest, TheContextMenuOffersOnlyLx50ForLx50Numbers) {
    AddNumber(5, 1);
    AddNumber(11, 2, {1});
    auto pPage = MakePage();
    std::vector<QString> arrItems;
    std::vector<bool> arrEnabled;
    int nMenus = 0;
    CPageSelNo::SetMenuTracker([&](QMenu& menu) {
        ++nMenus;
        arrItems.clear();
        for (QAction* p : menu.actions())
            if (!p->isSeparator()) {
                arrItems.push_back(p->text());
                arrEnabled.push_back(p->isEnabled());
            }
        return int(CPageSelNo::ID_DEVICE_LX50A);
    });
    // An LX30-A number, and a box without data: no menu.
    pPage->OnNumberContextMenu(CPageSelNo::NumberBoxId(5), QPoint());
    pPage->OnNumberContextMenu(CPageSelNo::NumberBoxId(6), QPoint());
    EXPECT_EQ(nMenus, 0);

    m_script.Expect(CSelLX50AUnit::IDD, [](CDialogBase& d) {
        Click(d, CSelLX50AUnit::CircuitBoxId(1, 2));
        Click(d, CSelLX50AUnit::IDC_SET_ONE);
    });
    pPage->OnNumberContextMenu(CPageSelNo::NumberBoxId(11), QPoint());
    CPageSelNo::SetMenuTracker(nullptr);
    EXPECT_EQ(nMenus, 1);
    EXPECT_EQ(arrItems, (std::vector<QString>{QStringLiteral("Device type"), QStringLiteral("LX50-A")}));
    EXPECT_EQ(arrEnabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(pPage->m_nContextNo, 11);
    EXPECT_EQ(pPage->Values()[11], 0x0008);
    EXPECT_TRUE(IsChecked(*pPage, CPageSelNo::NumberBoxId(11)));
}

TEST_F(PageSelNoTest, FavoritesReplaceTheSelectionWhereNumbersHaveData) {
    AddNumber(3, 1);
    AddNumber(15, 2);
    // Slot 4 holds number 09, which has no data any more.
    m_favorites = Favorites({{2, "Hall", Values({{3, 1}})}, {4, "Old", Values({{9, 1}, {15, 0x0002}})}});
    // The condition handed in names "Old": the favorite's current values are shown, not the condition's.
    const SelectWords cond = Values({{3, 1}});
    auto pPage = MakePage(&cond, "Old");
    auto* pCombo = pPage->Item<QComboBox>(CPageSelNo::IDC_FAVORITES);
    ASSERT_EQ(pCombo->count(), 2);
    EXPECT_EQ(pCombo->itemData(1).toInt(), 3);  // slot index
    EXPECT_EQ(pCombo->currentIndex(), 1);
    EXPECT_EQ(pPage->Values(), Values({{15, 0x0002}}));

    pCombo->activated(0);
    EXPECT_EQ(pPage->Values(), Values({{3, 1}}));
    EXPECT_EQ(pPage->m_strFavorite, "Hall");

    // A name that matches no registered favorite keeps the selection handed in.
    auto pOther = MakePage(&cond, "Nobody");
    EXPECT_EQ(pOther->Values(), cond);
    EXPECT_EQ(pOther->Item<QComboBox>(CPageSelNo::IDC_FAVORITES)->currentIndex(), -1);

    // After a registration into slot 6 the combo box selects it.
    FavoriteTable table = m_favorites;
    table[5].bRegistered = 1;
    table[5].strName = "New";
    pPage->SetFavorites(table, 6);
    EXPECT_EQ(pCombo->count(), 3);
    EXPECT_EQ(pCombo->currentText(), QStringLiteral("New"));
    EXPECT_EQ(pPage->m_strFavorite, "New");
    EXPECT_EQ(pPage->Values(), Values({{3, 1}}));  // the values are not touched
}

TEST_F(PageSelNoTest, EnterAndEscapeGoToTheOwner) {
    AddNumber(3, 1);
    auto pPage = MakePage();
    QWidget* pBox = pPage->GetDlgItem(CPageSelNo::NumberBoxId(3));
    QTest::keyClick(pBox, Qt::Key_Return);
    QTest::keyClick(pBox, Qt::Key_Escape);
    EXPECT_EQ(m_owner.m_arrCommands, (std::vector<int>{IDOK, IDCANCEL}));
}

TEST_F(PageSelNoTest, DisablingThePageAndEnablingItAgain) {
    for (int n : {1, 11, 21, 31, 41, 51}) AddNumber(n, 1);
    auto pPage = MakePage();
    EXPECT_EQ(pPage->TemplateId(), 137);
    pPage->EnablePage(false);
    for (int nId : {int(CPageSelNo::IDC_SELECT_ALL), int(CPageSelNo::IDC_FAVORITES), CPageSelNo::GroupBoxId(0),
                    CPageSelNo::NumberBoxId(1)})
        EXPECT_FALSE(IsEnabled(*pPage, nId)) << nId;
    pPage->EnablePage(true);
    EXPECT_TRUE(IsEnabled(*pPage, CPageSelNo::IDC_FAVORITES));
    EXPECT_TRUE(IsEnabled(*pPage, CPageSelNo::NumberBoxId(1)));
    EXPECT_FALSE(IsEnabled(*pPage, CPageSelNo::NumberBoxId(2)));
    EXPECT_TRUE(IsEnabled(*pPage, CPageSelNo::GroupBoxId(5)));
    EXPECT_FALSE(IsEnabled(*pPage, CPageSelNo::GroupBoxId(6)));
}

}  // namespace
