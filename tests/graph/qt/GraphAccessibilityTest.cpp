// The graph window through the eyes of assistive tools: the header's figures read with caption and
// unit, the data grid as a table of the values it shows, the graph area described, the Change
// buttons told apart, two conditions told apart, and windows without data or with twenty lines.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <filesystem>

#include "graph/HeaderLayout.h"
#include "graph/qt/GraphDlg.h"
#include "graph/qt/HeaderPanel.h"
#include "platform/Clock.h"
#include "support/Conditions.h"
#include "support/LogWriter.h"
#include "support/TempDir.h"
#include "support/qt/AccessibleTree.h"
#include "support/qt/TestApp.h"
#include "ui/ContinueFlag.h"

using namespace graph;
using testsupport::AccessibilityFaults;
using testsupport::FindAccessible;
using testsupport::FindAccessibleStarting;

namespace {

// A load that runs to its end without a window.
class CSilentLoad : public CLoadProgressView {
public:
    void Open(const std::string&, const std::string&) override {}
    void SetRange(int) override {}
    void Step(int) override {}
    void Close() override {}
    bool Continue() const override { return CContinueFlag::Get() != 0; }
    void SetContinue(bool b) override { CContinueFlag::Set(b ? 1 : 0); }
};

// The two-day folder of the support library: number 1 (LX30-A) gains 1.25 kWh every hour of
// 2 May 2024, number 2 is an LX50-A; numbers 3 to 21 are copies of number 1. "Now" is 3 May 12:00.
class GraphAccessibilityTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        testsupport::TestApp();
        s_pDir = std::make_unique<testsupport::CTempDir>();
        const std::string strLog = *s_pDir / "Log";
        testsupport::WriteTwoDayFolder(strLog);
        for (int n = 3; n <= 21; ++n)
            std::filesystem::copy(testsupport::Logger(strLog, 1), testsupport::Logger(strLog, n),
                                  std::filesystem::copy_options::recursive);
    }
    static void TearDownTestSuite() { s_pDir.reset(); }
    void SetUp() override {
        platform::CClock::SetFixed(platform::LocalTime{2024, 5, 3, 12, 0, 0, 5});
        CContinueFlag::Set(1);
        m_settings.load.strDataPath = m_settings.load.strStartDir = *s_pDir / "Log";
        m_settings.strCurrencyUnit = "JPY";
        m_byDevModel.fill(0);
        m_byDevModel[2] = 2;
    }
    void TearDown() override { platform::CClock::SetFixed(std::nullopt); }

    std::unique_ptr<CGraphDlg> Open(TermType nTermType, logdata::stGRAPHCOND* p1, logdata::stGRAPHCOND* p2 = nullptr,
                                    int nPattern = 0) {
        condition::ConditionEdit edit = testsupport::GraphConditions(nTermType, *p1, p2, nPattern);
        edit.devModels = m_byDevModel;
        auto pDlg = std::make_unique<CGraphDlg>(nullptr, edit, m_settings);
        // Each view the window takes is written back to the records the test reads.
        pDlg->m_fnViewChanged = [p1, p2](const condition::ConditionEdit& view) {
            *p1 = view.cond[0];
            if (p2) *p2 = view.cond[1];
        };
        pDlg->SetProgressFactory([](QWidget*) { return std::make_unique<CSilentLoad>(); });
        EXPECT_TRUE(pDlg->Build());
        pDlg->show();
        return pDlg;
    }

    static inline std::unique_ptr<testsupport::CTempDir> s_pDir;
    stGRAPHSETTINGS m_settings;
    logdata::DevModelTable m_byDevModel{};
};

QString Name(QAccessibleInterface* p) {
    return p ? p->text(QAccessible::Name) : QStringLiteral("<none>");
}

QAccessibleTableInterface* Table(CGraphDlg& dlg) {
    QAccessibleInterface* p = QAccessible::queryAccessibleInterface(dlg.GetDlgItem(CGraphDlg::IDC_DATA_GRID));
    return p ? p->tableInterface() : nullptr;
}

QString Description(CGraphDlg& dlg) {
    QAccessibleInterface* p = QAccessible::queryAccessibleInterface(dlg.GetDlgItem(CGraphDlg::IDC_GRAPH_AREA));
    return p ? p->text(QAccessible::Description) : QString();
}

}  // namespace

TEST_F(GraphAccessibilityTest, FiguresGridAndGraphReadAsTheWindowShowsThem) {
    logdata::stGRAPHCOND cond = testsupport::Condition(2024, 5, 2, {1});
    auto pDlg = Open(TermType::Day, &cond);
    EXPECT_EQ(AccessibilityFaults(pDlg.get()).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(Name(QAccessible::queryAccessibleInterface(pDlg.get())), "Lumetra graph");

    // 24 hours of 1.25 kWh: 30.00 kWh, 0.0123 t-CO2 at 0.41 kg a kWh, 330 JPY at 11 a kWh; each
    // name holds the figure as the panel shows it (the total split in two there).
    CHeaderPanel* pPanel = pDlg->Panel(testsupport::Pattern(0));
    const auto shown = [pPanel](HeaderRole eRole) { return pPanel->GetDlgItemText(pPanel->RoleId(eRole, 0)); };
    EXPECT_EQ(shown(HeaderRole::EnergyInteger) + shown(HeaderRole::EnergyFraction), "30.00");
    EXPECT_EQ(shown(HeaderRole::CO2Amount), "0.0123");
    EXPECT_TRUE(shown(HeaderRole::ChargeAmount).startsWith(QStringLiteral("330")))
        << shown(HeaderRole::ChargeAmount).toStdString();
    for (const QString& strName :
         {QStringLiteral("Integrated power 30.00 kWh"), QStringLiteral("CO2 exhaust 0.0123 t-CO2"),
          QStringLiteral("Electricity rate (estimate) %1 JPY").arg(shown(HeaderRole::ChargeAmount))})
        EXPECT_NE(FindAccessible(pDlg.get(), QAccessible::StaticText, strName), nullptr) << strName.toStdString();

    // The two "Change" buttons keep their caption and say what they change.
    for (const char* pszName : {"Change numbers", "Change period"}) {
        QAccessibleInterface* p = FindAccessible(pDlg.get(), QAccessible::Button, QString::fromUtf8(pszName));
        ASSERT_NE(p, nullptr) << pszName;
        EXPECT_FALSE(p->text(QAccessible::Description).isEmpty()) << pszName;
        EXPECT_EQ(qobject_cast<QAbstractButton*>(p->object())->text(), "Change");
    }

    // The grid: one row of 24 hourly values under the hours.
    QAccessibleTableInterface* pTable = Table(*pDlg);
    ASSERT_NE(pTable, nullptr);
    ASSERT_EQ(pTable->rowCount(), 1);
    ASSERT_EQ(pTable->columnCount(), 24);
    EXPECT_EQ(pTable->columnDescription(0), "00:00");
    EXPECT_EQ(pTable->columnDescription(23), "23:00");
    for (int c : {0, 13, 23}) EXPECT_EQ(Name(pTable->cellAt(0, c)), "1.25") << c;
    QAccessibleInterface* pCell = pTable->cellAt(0, 13);
    ASSERT_NE(pCell->tableCellInterface(), nullptr);
    EXPECT_EQ(Name(pCell->tableCellInterface()->columnHeaderCells().value(0)), "13:00");
    EXPECT_EQ(pCell->tableCellInterface()->rowIndex(), 0);
    EXPECT_EQ(pCell->tableCellInterface()->columnIndex(), 13);
    EXPECT_EQ(pTable->cellAt(1, 0), nullptr);

    // The graph area: what it draws, and its highest slot (the first of equal ones).
    EXPECT_EQ(Description(*pDlg), "Bar graph of 2024 / 05/ 02, kWh. Highest: 1.25 at 00:00.");

    // Previous day: the grid and the figures follow (1 May has no data).
    pPanel->SendCommand(pPanel->RoleId(HeaderRole::Previous, 0));
    EXPECT_EQ(cond.nDay, 1);
    EXPECT_EQ(Name(pTable->cellAt(0, 5)), "---");
    EXPECT_TRUE(Description(*pDlg).endsWith(QStringLiteral("No data"))) << Description(*pDlg).toStdString();
    EXPECT_EQ(AccessibilityFaults(pDlg.get()).join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(GraphAccessibilityTest, AMonthAndAYearListTheirDaysAndMonths) {
    struct {
        TermType nTermType;
        int nColumns;
        const char* pszLast;
    } const cases[] = {{TermType::Month, 31, "31"}, {TermType::Year, 12, "12"}};
    for (const auto& c : cases) {
        logdata::stGRAPHCOND cond = testsupport::Condition(2024, 5, 1, {1});
        auto pDlg = Open(c.nTermType, &cond);
        QAccessibleTableInterface* pTable = Table(*pDlg);
        ASSERT_NE(pTable, nullptr);
        EXPECT_EQ(pTable->columnCount(), c.nColumns);
        EXPECT_EQ(pTable->columnDescription(c.nColumns - 1), QString::fromUtf8(c.pszLast));
        EXPECT_EQ(pTable->rowCount(), 1);
        EXPECT_EQ(AccessibilityFaults(pDlg.get()).join(QLatin1Char('\n')).toStdString(), "");
    }
}

TEST_F(GraphAccessibilityTest, TwoConditionsAreToldApart) {
    for (int nPattern : {1, 2, 3}) {
        logdata::stGRAPHCOND cond1 = testsupport::Condition(2024, 5, 2, {1});
        logdata::stGRAPHCOND cond2 = testsupport::Condition(2024, 5, 2, {nPattern == 2 ? 1 : 3});
        auto pDlg = Open(TermType::Day, &cond1, &cond2, nPattern);
        EXPECT_EQ(AccessibilityFaults(pDlg.get()).join(QLatin1Char('\n')).toStdString(), "") << nPattern;
        EXPECT_NE(FindAccessible(pDlg.get(), QAccessible::StaticText, "Integrated power 30.00 kWh"), nullptr);
        // One period (pattern 1) or the same numbers (pattern 2) have one Change of their own.
        if (nPattern != 1) {
            EXPECT_NE(FindAccessible(pDlg.get(), QAccessible::Button, "Change period, condition 2"), nullptr)
                << nPattern;
        }
        if (nPattern != 2) {
            EXPECT_NE(FindAccessible(pDlg.get(), QAccessible::Button, "Change numbers, condition 2"), nullptr)
                << nPattern;
        }
        EXPECT_NE(FindAccessible(pDlg.get(), QAccessible::StaticText, "Integrated power 30.00 kWh, condition 2"),
                  nullptr)
            << nPattern;
        QAccessibleTableInterface* pTable = Table(*pDlg);
        ASSERT_NE(pTable, nullptr);
        EXPECT_EQ(pTable->rowCount(), 2);
        EXPECT_TRUE(Description(*pDlg).startsWith(QStringLiteral("Cond1, Bar graph of 2024 / 05/ 02, kWh. Cond2, ")))
            << Description(*pDlg).toStdString();
    }
}

TEST_F(GraphAccessibilityTest, BadInputStaysReadable) {
    // A day without data: every value "---", no highest slot.
    logdata::stGRAPHCOND empty = testsupport::Condition(2024, 4, 20, {1});
    auto pEmpty = Open(TermType::Day, &empty);
    EXPECT_EQ(AccessibilityFaults(pEmpty.get()).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(Description(*pEmpty), "Bar graph of 2024 / 04/ 20, kWh. No data");
    QAccessibleTableInterface* pTable = Table(*pEmpty);
    ASSERT_NE(pTable, nullptr);
    for (int c = 0; c < pTable->columnCount(); ++c) EXPECT_EQ(Name(pTable->cellAt(0, c)), "---") << c;

    // Twenty lines of count values: one row, the highlighted line's, and a whole description.
    logdata::stGRAPHCOND lines =
        testsupport::Condition(2024, 5, 2, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21});
    lines.nDataKind = logdata::DataKind::Count;
    lines.nGraphType = logdata::GraphType::Line;
    auto pLines = Open(TermType::Day, &lines);
    EXPECT_EQ(AccessibilityFaults(pLines.get()).join(QLatin1Char('\n')).toStdString(), "");
    ASSERT_NE(Table(*pLines), nullptr);
    EXPECT_EQ(Table(*pLines)->rowCount(), 1);
    const QString strDescription = Description(*pLines);
    EXPECT_TRUE(strDescription.startsWith(QStringLiteral("Line graph of 2024 / 05/ 02")))
        << strDescription.toStdString();
    EXPECT_TRUE(strDescription.contains(QStringLiteral("Highest: 3 at"))) << strDescription.toStdString();
    EXPECT_TRUE(testsupport::WholeCharacters(strDescription));
}
