// The graph window offscreen: header panels, Previous/Next, time ranges, legend, cancelled loads,
// Back to menu and Escape.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>
#include <vector>

#include "graph/HeaderLayout.h"
#include "graph/HeaderText.h"
#include "graph/qt/GraphDlg.h"
#include "graph/qt/HeaderPanel.h"
#include "graph/qt/ProgressLoadView.h"
#include "platform/Clock.h"
#include "support/Conditions.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"
#include "support/qt/DialogControls.h"
#include "support/qt/ModalScript.h"
#include "support/qt/ScriptedResponder.h"
#include "support/qt/TestApp.h"
#include "ui/ContinueFlag.h"

using namespace graph;
using testsupport::IsEnabled;
using testsupport::IsShown;
using testsupport::Text;

namespace {

// A load's progress that presses Cancel after some steps, or runs an action at its first step.
class CScriptedLoad : public CLoadProgressView {
public:
    int nCancelAt = -1;
    int nSteps = 0;
    int* pnStepsSeen = nullptr;  // the steps of the load so far, kept after the view is gone
    std::function<void()> fnAtFirstStep;
    void Open(const std::string&, const std::string&) override {}
    void SetRange(int) override {}
    void Step(int n) override {
        if (nSteps == 0 && fnAtFirstStep) fnAtFirstStep();
        nSteps += n;
        if (pnStepsSeen) *pnStepsSeen = nSteps;
        if (nCancelAt >= 0 && nSteps >= nCancelAt) CContinueFlag::Clear();
    }
    void Close() override {}
    bool Continue() const override { return CContinueFlag::Get() != 0; }
    void SetContinue(bool b) override { CContinueFlag::Set(b ? 1 : 0); }
};

// The condition dialogs of a test: answer with fixed changes or Cancel.
class CFakeEditor : public IConditionEditor {
public:
    bool bOk = true;
    TermType nTermType = TermType::Month;
    int nPeriodCalls = 0;
    int nNumberCalls = 0;
    bool EditPeriod(QWidget*, condition::ConditionEdit& edit) override {
        ++nPeriodCalls;
        if (!bOk) return false;
        edit.term = nTermType;
        edit.cond[0].nIntervalKind = logdata::IntervalKind::Min60;
        edit.cond[0].nDay = 1;
        return true;
    }
    bool EditNumbers(QWidget*, condition::ConditionEdit& edit) override {
        ++nNumberCalls;
        if (!bOk) return false;
        edit.cond[0].wSelect.fill(0);
        edit.cond[0].wSelect[2] = 1;
        edit.cond[0].strFavorite = "Office";
        return true;
    }
};

logdata::stGRAPHCOND Cond(int nDay, std::initializer_list<int> numbers,
                          logdata::IntervalKind nInterval = logdata::IntervalKind::Min60) {
    logdata::stGRAPHCOND cond = testsupport::Condition(2024, 5, nDay, numbers);
    cond.nIntervalKind = nInterval;
    return cond;
}

// Sample meters 01, 02 (LX30-A) and 11..13 (LX50-A) for 2024-04-30 .. 2024-05-03, "now" fixed at
// 2024-05-03 12:00.
class GraphDlgTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        testsupport::TestApp();
        s_pDir = std::make_unique<testsupport::CTempDir>();
        const testsupport::stRUNRESULT sample = testsupport::WriteSampleLogs(
            *s_pDir / "Log",
            {"--days", "3", "--end", "2024-05-03", "--now-time", "12:00", "--seed", "5", "--all-power"});
        ASSERT_EQ(sample.nStatus, 0) << sample.strErr;
    }
    static void TearDownTestSuite() { s_pDir.reset(); }
    void SetUp() override {
        platform::CClock::SetFixed(platform::LocalTime{2024, 5, 3, 12, 0, 0, 5});
        CContinueFlag::Set(1);
        m_settings.load.strDataPath = m_settings.load.strStartDir = *s_pDir / "Log";
        m_settings.strCurrencyUnit = "JPY";
        m_byDevModel.fill(0);
    }
    void TearDown() override {
        platform::CClock::SetFixed(std::nullopt);
        CContinueFlag::Set(1);
    }

    // A window on the records; each view it takes is written back to them, so that the tests see
    // what the window shows in the records.
    std::unique_ptr<CGraphDlg> Make(TermType nTermType, logdata::stGRAPHCOND* p1, logdata::stGRAPHCOND* p2 = nullptr,
                                    int nPattern = 0) {
        condition::ConditionEdit edit = testsupport::GraphConditions(nTermType, *p1, p2, nPattern);
        edit.devModels = m_byDevModel;
        auto pDlg = std::make_unique<CGraphDlg>(nullptr, edit, m_settings);
        pDlg->m_fnViewChanged = [p1, p2](const condition::ConditionEdit& view) {
            *p1 = view.cond[0];
            if (p2) *p2 = view.cond[1];
        };
        pDlg->SetProgressFactory([this](QWidget*) {
            auto pView = std::make_unique<CScriptedLoad>();
            pView->nCancelAt = m_nCancelAt;
            pView->fnAtFirstStep = m_fnAtFirstStep;
            pView->pnStepsSeen = &m_nStepsSeen;
            return pView;
        });
        return pDlg;
    }

    static inline std::unique_ptr<testsupport::CTempDir> s_pDir;
    stGRAPHSETTINGS m_settings;
    logdata::DevModelTable m_byDevModel{};
    int m_nCancelAt = -1;
    int m_nStepsSeen = 0;  // steps of the last load
    std::function<void()> m_fnAtFirstStep;
};

void ExpectSameRecord(const logdata::stGRAPHCOND& a, const logdata::stGRAPHCOND& b) {
    EXPECT_EQ(a.nYear, b.nYear);
    EXPECT_EQ(a.nMonth, b.nMonth);
    EXPECT_EQ(a.nDay, b.nDay);
    EXPECT_EQ(a.nIntervalKind, b.nIntervalKind);
    EXPECT_EQ(a.nDataKind, b.nDataKind);
    EXPECT_EQ(a.nGraphType, b.nGraphType);
    EXPECT_EQ(a.wSelect, b.wSelect);
    EXPECT_EQ(a.strFavorite, b.strFavorite);
}

// The texts a header panel shows of both conditions: numbers, period, energy total.
std::vector<QString> HeaderTexts(CHeaderPanel* pPanel) {
    std::vector<QString> texts;
    for (HeaderRole eRole :
         {HeaderRole::Title, HeaderRole::PeriodText, HeaderRole::EnergyInteger, HeaderRole::EnergyFraction})
        for (int i = 0; i < 2; ++i)
            if (const int nId = pPanel->RoleId(eRole, i)) texts.push_back(Text(*pPanel, nId));
    return texts;
}

}  // namespace

TEST_F(GraphDlgTest, SingleElectricPowerDay) {
    logdata::stGRAPHCOND cond = Cond(3, {1, 2, 11});
    auto pDlg = Make(TermType::Day, &cond);
    ASSERT_TRUE(pDlg->Build());
    EXPECT_EQ(pDlg->size(), QSize(1024, 768));
    CHeaderPanel* pPanel = pDlg->Panel(testsupport::Pattern(0));
    ASSERT_NE(pPanel, nullptr);
    EXPECT_FALSE(pPanel->isHidden());
    for (int p = 1; p < 4; ++p) EXPECT_TRUE(pDlg->Panel(testsupport::Pattern(p))->isHidden());
    EXPECT_EQ(pPanel->size(), QSize(1018, 211));

    // the numbers and the period of the condition; today has no Next day
    EXPECT_EQ(Text(*pPanel, 1105), "Select \nindividually");
    EXPECT_EQ(Text(*pPanel, 1106), "01,02,11");
    EXPECT_EQ(Text(*pPanel, 1107), "");
    EXPECT_EQ(pPanel->TitleTooltip(0), "01,02,\n11");
    EXPECT_EQ(Text(*pPanel, 1109), "2024 / 05/ 03");
    EXPECT_EQ(Text(*pPanel, 1132), "Previous day");
    EXPECT_EQ(Text(*pPanel, 1133), "Next day");
    EXPECT_TRUE(IsEnabled(*pPanel, 1132));
    EXPECT_FALSE(IsEnabled(*pPanel, 1133));

    // the energy layout with the loaded total
    const stTOTALTEXT total = TotalText(pDlg->Display().Total(0), false, 100);
    EXPECT_GT(pDlg->Display().Total(0), 0.0);
    EXPECT_EQ(Text(*pPanel, 1110), QString::fromStdString(total.strInteger));
    EXPECT_EQ(Text(*pPanel, 1111), QString::fromStdString(total.strFraction));
    EXPECT_TRUE(IsShown(*pPanel, 1114));   // energy panel
    EXPECT_TRUE(IsShown(*pPanel, 1115));   // amount panel
    EXPECT_FALSE(IsShown(*pPanel, 1113));  // CO2 spare
    EXPECT_FALSE(IsShown(*pPanel, 1140));  // count panel
    EXPECT_EQ(Text(*pPanel, 1237), "Electricity rate (estimate)");
    EXPECT_EQ(Text(*pPanel, 1240), "JPY");

    // the graph area below the single panel, down to where it was; the grid below it
    QWidget* pArea = pDlg->GetDlgItem(CGraphDlg::IDC_GRAPH_AREA);
    QWidget* pGrid = pDlg->GetDlgItem(CGraphDlg::IDC_DATA_GRID);
    EXPECT_EQ(pArea->geometry().top(), 212);
    EXPECT_EQ(pArea->geometry().bottom(), 567);
    EXPECT_EQ(pGrid->geometry().top(), 569);
    // no legend for bars: the area reaches the grid's right edge
    EXPECT_EQ(pArea->geometry().right(), pGrid->geometry().right());
    EXPECT_TRUE(pDlg->GetDlgItem(CGraphDlg::IDC_LEGEND_BOX1)->isHidden());
    // an hourly day shows no time-range buttons
    for (int nId : {1278, 1282, 1283, 1329}) EXPECT_FALSE(IsShown(*pDlg, nId)) << nId;

    // the picture: the orange panel and blue bars
    pDlg->show();
    const QImage shot = pDlg->grab().toImage();
    const QString strOut = QString::fromStdString(*s_pDir / "single.png");
    shot.save(strOut);
    const QPoint ptPanel = pPanel->GetDlgItem(1114)->geometry().center() + QPoint(-100, 20);
    EXPECT_EQ(shot.pixelColor(pPanel->mapTo(pDlg.get(), ptPanel)), QColor(255, 103, 1));
    int nBlue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) nBlue += shot.pixelColor(x, y) == QColor(0, 0, 255);
    EXPECT_GT(nBlue, 500);
}

TEST_F(GraphDlgTest, PreviousAndNextStepTheDayAndReload) {
    logdata::stGRAPHCOND cond = Cond(3, {11}, logdata::IntervalKind::Min15);
    auto pDlg = Make(TermType::Day, &cond);
    ASSERT_TRUE(pDlg->Build());
    CHeaderPanel* pPanel = pDlg->Panel(testsupport::Pattern(0));
    const double dToday = pDlg->Display().Total(0);

    pPanel->SendCommand(1132);  // Previous day
    EXPECT_EQ(cond.nDay, 2);
    EXPECT_EQ(Text(*pPanel, 1109), "2024 / 05/ 02");
    EXPECT_TRUE(IsEnabled(*pPanel, 1133));
    EXPECT_NE(pDlg->Display().Total(0), dToday);

    // a 15-minute day shows its eight buttons; "3 - 9" shows slots 12..35
    for (int nId : {1278, 1279, 1280, 1281, 1282, 1329, 1330, 1331}) EXPECT_TRUE(IsShown(*pDlg, nId)) << nId;
    for (int nId : {1283, 1284, 1285, 1328}) EXPECT_FALSE(IsShown(*pDlg, nId)) << nId;
    pDlg->SendCommand(1329);
    EXPECT_EQ(pDlg->Area().m_nStartSlot, 12);
    EXPECT_EQ(pDlg->Area().m_nDispSlots, 24);
    EXPECT_EQ(pDlg->Grid().m_nStartSlot, 12);

    // a load resets the view to the whole day
    pPanel->SendCommand(1133);  // Next day
    EXPECT_EQ(cond.nDay, 3);
    EXPECT_EQ(pDlg->Area().m_nStartSlot, 0);
    EXPECT_EQ(pDlg->Area().m_nDispSlots, 96);
    EXPECT_EQ(pDlg->Display().Total(0), dToday);
    EXPECT_FALSE(IsEnabled(*pPanel, 1133));
}

TEST_F(GraphDlgTest, CancelledReloadPutsTheRecordBack) {
    logdata::stGRAPHCOND cond = Cond(3, {1, 11});
    auto pDlg = Make(TermType::Day, &cond);
    ASSERT_TRUE(pDlg->Build());
    const double dTotal = pDlg->Display().Total(0);
    CHeaderPanel* pPanel = pDlg->Panel(testsupport::Pattern(0));
    for (int nCancelAt : {1, 2, 50, 100}) {
        m_nCancelAt = nCancelAt;
        pPanel->SendCommand(1132);
        EXPECT_EQ(cond.nDay, 3) << nCancelAt;
        EXPECT_EQ(pDlg->Display().Total(0), dTotal);
        EXPECT_EQ(Text(*pPanel, 1109), "2024 / 05/ 03");
        EXPECT_FALSE(pDlg->IsBusy());
        CContinueFlag::Set(1);
    }
    // a period change from the header, cancelled in the load: period kind and record come back
    CFakeEditor editor;
    pDlg->SetConditionEditor(&editor);
    m_nCancelAt = 3;
    pPanel->SendCommand(1135);
    EXPECT_EQ(editor.nPeriodCalls, 1);
    EXPECT_EQ(pDlg->Term(), TermType::Day);
    EXPECT_EQ(cond.nDay, 3);
    EXPECT_EQ(Text(*pPanel, 1132), "Previous day");
}

TEST_F(GraphDlgTest, FirstLoadCancelledRefusesTheWindow) {
    logdata::stGRAPHCOND cond = Cond(3, {1});
    m_nCancelAt = 1;
    auto pDlg = Make(TermType::Day, &cond);
    EXPECT_EQ(pDlg->DoModal(), -1);
    // a comparison that names none too
    m_nCancelAt = -1;
    auto pUnknown =
        std::make_unique<CGraphDlg>(nullptr, testsupport::GraphConditions(TermType::Day, cond, &cond, 7), m_settings);
    EXPECT_EQ(pUnknown->DoModal(), -1);
}

// Two conditions of the sample for a pattern: 1 meters 01 and 02 on 3 May; 2 meters 01 and 02 on
// 3 and 2 May; 3 meter 01 on 3 May and meter 02 on 2 May.
void ComparedConds(int nPattern, logdata::stGRAPHCOND& cond1, logdata::stGRAPHCOND& cond2) {
    cond1 = nPattern == 2 ? Cond(3, {1, 2}) : Cond(3, {1});
    cond2 = nPattern == 1 ? Cond(3, {2}) : nPattern == 2 ? Cond(2, {1, 2}) : Cond(2, {2});
}

// A comparative window whose first load is cancelled, in condition 1's share of the progress
// (steps 1-100 of a day graph) or in condition 2's (101-200), is refused as a single one is, with
// the records as they were and nothing left busy.
TEST_F(GraphDlgTest, ComparativeFirstLoadCancelledInEitherConditionRefusesTheWindow) {
    struct stCASE {
        int nPattern, nCancelAt;
    };
    for (const stCASE c : {stCASE{1, 1}, stCASE{1, 100}, stCASE{1, 101}, stCASE{1, 200}, stCASE{2, 50}, stCASE{2, 150},
                           stCASE{3, 1}, stCASE{3, 200}}) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.nPattern << ", Cancel at step " << c.nCancelAt);
        logdata::stGRAPHCOND cond1, cond2;
        ComparedConds(c.nPattern, cond1, cond2);
        const logdata::stGRAPHCOND before1 = cond1, before2 = cond2;
        m_nCancelAt = c.nCancelAt;
        m_nStepsSeen = 0;
        auto pDlg = Make(TermType::Day, &cond1, &cond2, c.nPattern);
        EXPECT_FALSE(pDlg->Build());
        EXPECT_EQ(m_nStepsSeen, c.nCancelAt) << "the load stops at the Cancel";
        EXPECT_FALSE(pDlg->isVisible());
        EXPECT_FALSE(pDlg->IsBusy());
        ExpectSameRecord(cond1, before1);
        ExpectSameRecord(cond2, before2);
        CContinueFlag::Set(1);
    }
    // Not cancelled, the same windows open after both conditions' 100 steps.
    m_nCancelAt = -1;
    for (int nPattern = 1; nPattern <= 3; ++nPattern) {
        SCOPED_TRACE(nPattern);
        logdata::stGRAPHCOND cond1, cond2;
        ComparedConds(nPattern, cond1, cond2);
        auto pDlg = Make(TermType::Day, &cond1, &cond2, nPattern);
        EXPECT_TRUE(pDlg->Build());
        EXPECT_EQ(m_nStepsSeen, 200);
        EXPECT_GT(pDlg->Display().Total(0), 0.0);
        EXPECT_GT(pDlg->Display().Total(1), 0.0);
    }
}

// A comparative window's reload cancelled part way, in either condition's share of the progress:
// both records, the period kind, both totals and the header come back, for Previous of every
// pattern, the period's Change (to a month: 3 days of 100 steps per condition) and the numbers'
// Change. The same request not cancelled then loads whole.
TEST_F(GraphDlgTest, ComparativeCancelledReloadPutsBothRecordsBack) {
    enum Request { Previous1, Previous2, ChangePeriod, ChangeNumbers };
    struct stCASE {
        int nPattern;
        Request eRequest;
        int nCancelAt;
        int nWholeSteps;
    };
    const stCASE cases[] = {
        {1, Previous1, 1, 200},       {1, Previous1, 100, 200},     {1, Previous1, 101, 200},
        {1, Previous1, 200, 200},     {2, Previous1, 50, 100},      {2, Previous2, 1, 100},
        {2, Previous2, 100, 100},     {3, Previous2, 60, 100},      {2, ChangePeriod, 150, 600},
        {2, ChangePeriod, 450, 600},  {3, ChangePeriod, 600, 600},  {1, ChangeNumbers, 100, 200},
        {3, ChangeNumbers, 101, 200}, {2, ChangeNumbers, 200, 200},
    };
    for (const stCASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.nPattern << ", request " << c.eRequest << ", Cancel at step "
                                        << c.nCancelAt);
        logdata::stGRAPHCOND cond1, cond2;
        ComparedConds(c.nPattern, cond1, cond2);
        m_nCancelAt = -1;
        auto pDlg = Make(TermType::Day, &cond1, &cond2, c.nPattern);
        ASSERT_TRUE(pDlg->Build());
        CFakeEditor editor;
        pDlg->SetConditionEditor(&editor);
        CHeaderPanel* pPanel = pDlg->Panel(testsupport::Pattern(c.nPattern));
        ASSERT_NE(pPanel, nullptr);
        const int nId = c.eRequest == Previous1      ? pPanel->RoleId(HeaderRole::Previous, 0)
                        : c.eRequest == Previous2    ? pPanel->RoleId(HeaderRole::Previous, 1)
                        : c.eRequest == ChangePeriod ? pPanel->RoleId(HeaderRole::ChangePeriod, 0)
                                                     : pPanel->RoleId(HeaderRole::ChangeNumbers, 0);
        ASSERT_NE(nId, 0);
        const logdata::stGRAPHCOND before1 = cond1, before2 = cond2;
        const double dTotal[2] = {pDlg->Display().Total(0), pDlg->Display().Total(1)};
        const std::vector<QString> header = HeaderTexts(pPanel);

        m_nCancelAt = c.nCancelAt;
        pPanel->SendCommand(nId);
        EXPECT_EQ(m_nStepsSeen, c.nCancelAt) << "the load stops at the Cancel";
        ExpectSameRecord(cond1, before1);
        ExpectSameRecord(cond2, before2);
        EXPECT_EQ(pDlg->Term(), TermType::Day);
        EXPECT_EQ(pDlg->Area().m_nTermType, TermType::Day);
        EXPECT_EQ(pDlg->Display().Total(0), dTotal[0]);
        EXPECT_EQ(pDlg->Display().Total(1), dTotal[1]);
        EXPECT_EQ(HeaderTexts(pPanel), header);
        EXPECT_FALSE(pDlg->IsBusy());

        // The window goes on: the same request, not cancelled, loads whole and changes the records.
        CContinueFlag::Set(1);
        m_nCancelAt = -1;
        pPanel->SendCommand(nId);
        EXPECT_EQ(m_nStepsSeen, c.nWholeSteps);
        EXPECT_NE(HeaderTexts(pPanel), header);
        EXPECT_FALSE(pDlg->IsBusy());
    }
}

TEST_F(GraphDlgTest, PeriodChangeToMonthHidesTheTimeRanges) {
    logdata::stGRAPHCOND cond = Cond(3, {11}, logdata::IntervalKind::Min30);
    auto pDlg = Make(TermType::Day, &cond);
    ASSERT_TRUE(pDlg->Build());
    EXPECT_TRUE(IsShown(*pDlg, 1283));
    CFakeEditor editor;
    pDlg->SetConditionEditor(&editor);
    CHeaderPanel* pPanel = pDlg->Panel(testsupport::Pattern(0));

    editor.bOk = false;  // Cancel in the condition dialog: nothing changes
    pPanel->SendCommand(1135);
    EXPECT_EQ(pDlg->Term(), TermType::Day);
    EXPECT_TRUE(IsShown(*pDlg, 1283));

    editor.bOk = true;
    pPanel->SendCommand(1135);
    EXPECT_EQ(pDlg->Term(), TermType::Month);
    EXPECT_EQ(cond.nIntervalKind, logdata::IntervalKind::Min60);
    for (int nId : {1283, 1284, 1285, 1328}) EXPECT_FALSE(IsShown(*pDlg, nId)) << nId;
    EXPECT_EQ(Text(*pPanel, 1109), "2024 / 05");
    EXPECT_EQ(Text(*pPanel, 1132), "Previous month");
    EXPECT_FALSE(IsEnabled(*pPanel, 1133));  // the current month
    EXPECT_EQ(pDlg->Area().m_nTermType, TermType::Month);

    // the numbers' Change: favorite name and numbers from the dialog
    pPanel->SendCommand(1134);
    EXPECT_EQ(editor.nNumberCalls, 1);
    EXPECT_EQ(cond.strFavorite, "Office");
    EXPECT_EQ(Text(*pPanel, 1105), "Favorites");
    EXPECT_EQ(Text(*pPanel, 1106), "Office");
}

TEST_F(GraphDlgTest, PeriodsComparedStepOnlyTheConditionAsked) {
    logdata::stGRAPHCOND cond1 = Cond(3, {1, 2});
    logdata::stGRAPHCOND cond2 = Cond(2, {1, 2});
    // lines per number (the LX30-A meters log electric power only)
    cond1.nGraphType = cond2.nGraphType = logdata::GraphType::Line;
    auto pDlg = Make(TermType::Day, &cond1, &cond2, 2);
    ASSERT_TRUE(pDlg->Build());
    CHeaderPanel* pPanel = pDlg->Panel(testsupport::Pattern(2));
    EXPECT_FALSE(pPanel->isHidden());
    EXPECT_EQ(Text(*pPanel, 1045), "2024 / 05/ 03");
    EXPECT_EQ(Text(*pPanel, 1059), "2024 / 05/ 02");
    EXPECT_EQ(Text(*pPanel, 1211), "Condition1");
    ASSERT_EQ(pDlg->Display().LineCount(0), 2);
    ASSERT_EQ(pDlg->Display().LineCount(1), 2);

    // line 1 of condition 1 highlighted from the legend (entry 1)
    pDlg->OnLegendClick(1);
    EXPECT_EQ(pDlg->Display().GraphSelect(0), 1);
    const double dTotal1 = pDlg->Display().Total(0);

    // Previous of condition 2 reloads condition 2 only
    pPanel->SendCommand(1072);
    EXPECT_EQ(cond2.nDay, 1);
    EXPECT_EQ(cond1.nDay, 3);
    EXPECT_EQ(Text(*pPanel, 1059), "2024 / 05/ 01");
    EXPECT_EQ(Text(*pPanel, 1045), "2024 / 05/ 03");
    EXPECT_EQ(pDlg->Display().Total(0), dTotal1);
    EXPECT_EQ(pDlg->Display().GraphSelect(0), 1);
    EXPECT_EQ(pDlg->Area().GetGraph(0).nSelect, 1);
    EXPECT_EQ(pDlg->Area().GetGraph(1).nSelect, -1);

    // a click on condition 2's first entry (3) moves the graph's highlight; the grid keeps condition 1's line
    pDlg->OnLegendClick(2);
    EXPECT_EQ(pDlg->Area().GetGraph(0).nSelect, -1);
    EXPECT_EQ(pDlg->Area().GetGraph(1).nSelect, 0);
    EXPECT_EQ(pDlg->Grid().GetGraph(0).nSelect, 1);
    EXPECT_EQ(pDlg->Grid().GetGraph(1).nSelect, 0);

    // two legends: condition 2's at the right edge, condition 1's left of it
    auto* pBox1 = pDlg->Item<QGroupBox>(CGraphDlg::IDC_LEGEND_BOX1);
    auto* pBox2 = pDlg->Item<QGroupBox>(CGraphDlg::IDC_LEGEND_BOX2);
    QWidget* pGrid = pDlg->GetDlgItem(CGraphDlg::IDC_DATA_GRID);
    EXPECT_FALSE(pBox1->isHidden());
    EXPECT_FALSE(pBox2->isHidden());
    EXPECT_EQ(pBox2->geometry().right(), pGrid->geometry().right());
    EXPECT_EQ(pBox1->geometry().right() + 1, pBox2->geometry().left());
    EXPECT_EQ(pBox1->title(), "Cond1");
    EXPECT_EQ(Text(*pDlg, CGraphDlg::IDC_LEGEND_LABEL0 + 2), "01-0-1");
}

TEST_F(GraphDlgTest, BarNextToLineShowsOneLegendBoxAtTheRight) {
    logdata::stGRAPHCOND cond1 = Cond(3, {1});
    logdata::stGRAPHCOND cond2 = Cond(3, {2});
    cond2.nGraphType = logdata::GraphType::Line;
    auto pDlg = Make(TermType::Day, &cond1, &cond2, 1);
    ASSERT_TRUE(pDlg->Build());
    QWidget* pGrid = pDlg->GetDlgItem(CGraphDlg::IDC_DATA_GRID);
    QWidget* pArea = pDlg->GetDlgItem(CGraphDlg::IDC_GRAPH_AREA);
    auto* pBox2 = pDlg->Item<QGroupBox>(CGraphDlg::IDC_LEGEND_BOX2);
    EXPECT_TRUE(pDlg->GetDlgItem(CGraphDlg::IDC_LEGEND_BOX1)->isHidden());
    ASSERT_FALSE(pBox2->isHidden());
    EXPECT_EQ(pBox2->geometry().right(), pGrid->geometry().right());
    EXPECT_EQ(pArea->geometry().right() + 1 + 5, pBox2->geometry().left());
    EXPECT_EQ(Text(*pDlg, CGraphDlg::IDC_LEGEND_LABEL0), "02-0-1");
    EXPECT_TRUE(pDlg->GetDlgItem(CGraphDlg::IDC_LEGEND_LABEL0 + 1)->isHidden());

    // numbers compared in one period: Previous of either moves both
    CHeaderPanel* pPanel = pDlg->Panel(testsupport::Pattern(1));
    EXPECT_EQ(Text(*pPanel, 1213), "Condition1");
    EXPECT_TRUE(pPanel->GetDlgItem(1144)->isHidden());
    EXPECT_EQ(Text(*pPanel, 1096), QString::fromStdString(TotalText(pDlg->Display().Total(1), false, 100).strInteger));
    pPanel->SendCommand(1140);
    EXPECT_EQ(cond1.nDay, 2);
    EXPECT_EQ(cond2.nDay, 2);
    pDlg->show();
    pDlg->grab().toImage().save(QString::fromStdString(*s_pDir / "compare.png"));
}

TEST_F(GraphDlgTest, BusyWindowIgnoresEveryRequest) {
    logdata::stGRAPHCOND cond = Cond(3, {1});
    auto pDlg = Make(TermType::Day, &cond);
    ASSERT_TRUE(pDlg->Build());
    CHeaderPanel* pPanel = pDlg->Panel(testsupport::Pattern(0));
    CFakeEditor editor;
    pDlg->SetConditionEditor(&editor);
    bool bRan = false;
    pDlg->m_fnPrintScreen = pDlg->m_fnSaveScreen = [&](CGraphDlg&) { bRan = true; };
    QRect rcPlacement(10, 20, 1024, 768);
    int nShow = 1;
    pDlg->SetPlacement(&rcPlacement, &nShow);
    m_fnAtFirstStep = [&] {
        EXPECT_TRUE(pDlg->IsBusy());
        pDlg->SendCommand(IDOK);
        pDlg->SendCommand(IDCANCEL);  // no question while busy
        pDlg->SendCommand(CGraphDlg::IDC_PRINT);
        pDlg->SendCommand(CGraphDlg::IDC_SAVE);
        pDlg->SendCommand(1282);
        pPanel->SendCommand(1133);
        pPanel->SendCommand(1134);
        pDlg->OnPrevNext(0, -1);
    };
    pPanel->SendCommand(1132);
    m_fnAtFirstStep = nullptr;
    EXPECT_EQ(cond.nDay, 2);  // one step only
    EXPECT_FALSE(bRan);
    EXPECT_EQ(editor.nNumberCalls, 0);
    EXPECT_EQ(rcPlacement, QRect(10, 20, 1024, 768));
    EXPECT_FALSE(pDlg->IsBusy());
    pDlg->SendCommand(CGraphDlg::IDC_PRINT);
    EXPECT_TRUE(bRan);
}

TEST_F(GraphDlgTest, BackToMenuHandsOnThePlacementEscapeAsks) {
    logdata::stGRAPHCOND cond = Cond(2, {1});
    QRect rcPlacement(40, 30, 1024, 768);
    int nShow = 7;  // not a show state: normal
    {
        CModalScript script;
        script.Expect(CGraphDlg::IDD, [](CDialogBase& dlg) {
            dlg.move(60, 50);
            dlg.SendCommand(IDOK);
        });
        auto pDlg = Make(TermType::Day, &cond);
        pDlg->SetPlacement(&rcPlacement, &nShow);
        EXPECT_EQ(pDlg->DoModal(), IDOK);
        EXPECT_EQ(nShow, 1);
        EXPECT_EQ(rcPlacement.topLeft(), pDlg->geometry().topLeft());
    }
    {
        CScriptedResponder responder;
        responder.Expect("Finishing.OK?", IDNO).Expect("Finishing.OK?", IDYES);
        CModalScript script;
        script.Expect(CGraphDlg::IDD, [](CDialogBase& dlg) {
            dlg.SendCommand(IDCANCEL);
            EXPECT_TRUE(dlg.isVisible());
            // Escape in the header panel is the window's Cancel
            auto& graph = static_cast<CGraphDlg&>(dlg);
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(graph.Panel(testsupport::Pattern(0)), &escape);
        });
        const QRect rcBefore = rcPlacement;
        auto pDlg = Make(TermType::Day, &cond);
        pDlg->SetPlacement(&rcPlacement, &nShow);
        EXPECT_EQ(pDlg->DoModal(), IDCANCEL);
        EXPECT_EQ(responder.Pending(), 0);
        EXPECT_EQ(rcPlacement, rcBefore);  // Escape does not write the hand-off
    }
}

TEST_F(GraphDlgTest, BadInputNeitherCrashesNorEnablesWrongly) {
    // all 100 numbers, a favorite of ten CJK characters, the first day the program knows
    logdata::stGRAPHCOND cond = Cond(1, {});
    cond.nYear = 1980;
    cond.nMonth = 1;
    cond.wSelect.fill(0xFFFF);
    cond.strFavorite = "東京本社第一工場電力";
    auto pDlg = Make(TermType::Day, &cond);
    ASSERT_TRUE(pDlg->Build());
    CHeaderPanel* pPanel = pDlg->Panel(testsupport::Pattern(0));
    EXPECT_FALSE(IsEnabled(*pPanel, 1132));
    EXPECT_TRUE(IsEnabled(*pPanel, 1133));
    EXPECT_EQ(Text(*pPanel, 1106), QString::fromUtf8("東京本社第一工場電力"));
    EXPECT_EQ(Text(*pPanel, 1110), "0");
    EXPECT_EQ(Text(*pPanel, 1111), ".00");

    // totals far out of range on the panel itself
    for (double d : {std::nan(""), 1.0 / 0.0, -1.0 / 0.0, 1e300, -1e300}) {
        pPanel->SetTotals(0, d, d);
        EXPECT_EQ(Text(*pPanel, 1110), "---");
        EXPECT_EQ(Text(*pPanel, 1111), "");
        EXPECT_EQ(Text(*pPanel, 1112), "---");
        EXPECT_EQ(Text(*pPanel, 1238), "---");
    }
    // an empty favorite name: numbers picked one by one, and 100 of them are all items
    cond.strFavorite.clear();
    pPanel->SetCondText(TermType::Day, 0, &cond);
    EXPECT_EQ(Text(*pPanel, 1106), "Selection of all items");
    EXPECT_EQ(Text(*pPanel, 1105), "Select \nindividually");
    pPanel->SetCondText(TermType::Day, 0, nullptr);
    EXPECT_EQ(Text(*pPanel, 1106), "");
    EXPECT_EQ(Text(*pPanel, 1109), "");
}

TEST_F(GraphDlgTest, ArrowKeysInTheHeaderScrollTheWindow) {
    logdata::stGRAPHCOND cond = Cond(2, {1});
    auto pDlg = Make(TermType::Day, &cond);
    ASSERT_TRUE(pDlg->Build());
    pDlg->show();
    pDlg->resize(800, 500);  // smaller than its content: both bars
    QCoreApplication::processEvents();
    ASSERT_TRUE(pDlg->IsVertActive());
    QWidget* pButton = pDlg->Panel(testsupport::Pattern(0))->GetDlgItem(1132);
    ASSERT_NE(pButton, nullptr);
    const int nBefore = pDlg->VertPos();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(pButton, &down);
    EXPECT_EQ(pDlg->VertPos(), nBefore + 3);
    // Enter in the header does nothing
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(pDlg->Panel(testsupport::Pattern(0)), &enter);
    EXPECT_TRUE(pDlg->isVisible());
    EXPECT_EQ(cond.nDay, 2);
}
