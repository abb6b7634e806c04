// "Create a comparative graph" from the main menu, offscreen: the pattern choice, the comparative
// condition dialog and the graph window with both conditions, for each pattern; the window's
// Change buttons reopen the comparative dialog for the period or the numbers alone. Questions and
// dialogs are answered by scripts; the data is the program's sample data.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "StartedAppTest.h"
#include "app/LumetraApp.h"
#include "app/LumetraDlg.h"
#include "condition/qt/CalendarDlg.h"
#include "condition/qt/PageSelDate.h"
#include "condition/qt/PageSelNo.h"
#include "condition/qt/SelDblPtnDlg.h"
#include "condition/qt/SelGraphDbl.h"
#include "graph/GraphText.h"
#include "graph/qt/GraphDlg.h"
#include "graph/qt/HeaderPanel.h"
#include "support/Conditions.h"
#include "support/qt/ConditionPages.h"
#include "support/qt/DialogControls.h"
#include "ui/ProgressDlg.h"

namespace {

using namespace graph;
using D = CSelGraphDbl;

const QString kFinishing = QStringLiteral("Finishing.OK?");

using guitest::SaveShot;
using testsupport::Click;
using testsupport::PickDay;

void Tick(D& dlg, int i, std::initializer_list<int> numbers) {
    // Sample numbers 01, 02 (LX30-A) and 11-13 (LX50-A): two groups of ten, box = row * 10 + n % 10.
    testsupport::ClickNumbers(*dlg.PageNo(i), numbers);
}

// The graph load's progress dialog on the screen, if any.
CProgressDlg* LoadProgress() {
    const QString strCaption = QString::fromStdString(GraphString(IDS_LOADING_CAPTION));
    for (QWidget* pWnd : QApplication::topLevelWidgets())
        if (auto* pProgress = qobject_cast<CProgressDlg*>(pWnd);
            pProgress && pProgress->isVisible() && pProgress->windowTitle() == strCaption)
            return pProgress;
    return nullptr;
}

// Presses Escape in the graph load's progress dialog, as the user does, once its bar has reached
// nAt; only once. Keeps the bar's position and maximum at that moment.
class CProgressCancel {
public:
    explicit CProgressCancel(int nAt) : m_nAt(nAt) {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            CProgressDlg* pProgress = LoadProgress();
            if (!pProgress || pProgress->Pos() < m_nAt) return;
            m_timer.stop();
            nPos = pProgress->Pos();
            nMax = pProgress->Bar()->maximum();
            QTest::keyClick(pProgress, Qt::Key_Escape);
        });
        m_timer.start();
    }
    int nPos = -1, nMax = -1;

private:
    int m_nAt;
    QTimer m_timer;
};

// What a header panel shows of both conditions: numbers, period and energy total.
std::vector<QString> HeaderTexts(const CHeaderPanel& panel) {
    std::vector<QString> texts;
    for (HeaderRole eRole :
         {HeaderRole::Title, HeaderRole::PeriodText, HeaderRole::EnergyInteger, HeaderRole::EnergyFraction})
        for (int i = 0; i < 2; ++i)
            if (const int nId = panel.RoleId(eRole, i)) texts.push_back(panel.GetDlgItemText(nId));
    return texts;
}

// A started application on the program's sample data.
class CompareGraphFlowTest : public guitest::CStartedAppTest {
protected:
    CompareGraphFlowTest() { WriteSampleData(); }
    // The menu clicks "Create a comparative graph" nTimes, then Escape and "Finishing.OK?" Yes.
    void ExpectMenu(int nTimes, bool* pMenuBack = nullptr) {
        m_responder.Expect(kFinishing, IDYES);
        m_script.Expect(CLumetraDlg::IDD, [this, nTimes, pMenuBack](CDialogBase& menu) {
            for (int i = 0; i < nTimes; ++i) Click(menu, CLumetraDlg::IDC_COMPARE);
            if (pMenuBack) *pMenuBack = menu.isVisible();
            QTest::keyClick(&menu, Qt::Key_Escape);
        });
    }
    void ExpectPattern(int nButton) {
        m_script.Expect(CSelDblPtnDlg::IDD, [nButton](CDialogBase& dlg) { Click(dlg, nButton); });
    }
    // The pattern p, then in the comparative dialog a day graph: meter 01 on 2 May against meter
    // 02 (pattern 1), 01 on 1 May (pattern 2) or 02 on 1 May (pattern 3).
    void ExpectDayConditions(int p) {
        ExpectPattern(CSelDblPtnDlg::IDC_SAME_PERIOD + p - 1);
        m_script.Expect(D::IDD, [](CDialogBase& d) {
            auto& dlg = static_cast<D&>(d);
            PickDay(*dlg.PageDate(0), 2);
            if (dlg.PageDate(1)) PickDay(*dlg.PageDate(1), 1);
            Tick(dlg, 0, {1});
            if (dlg.PageNo(1)) Tick(dlg, 1, {2});
            Click(dlg, IDOK);
        });
    }
    // The LX50-A circuit dialog: every circuit of the main unit.
    void ExpectMainCircuits() {
        m_script.Expect(186, [](CDialogBase& unit) {
            Click(unit, 1270);
            Click(unit, 1271);
            Click(unit, 1260);
        });
    }
};

TEST_F(CompareGraphFlowTest, CancelInThePatternChoiceOpensNothing) {
    ExpectMenu(1);
    m_script.Expect(CSelDblPtnDlg::IDD, [](CDialogBase& dlg) { Click(dlg, IDCANCEL); });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(m_script.Pending(), 0);
    EXPECT_EQ(m_responder.Pending(), 0);
    EXPECT_EQ(m_script.Seen(), (std::vector<int>{CLumetraDlg::IDD, CSelDblPtnDlg::IDD}));
}

TEST_F(CompareGraphFlowTest, EveryPatternFromTheMenuToTheGraphAndBack) {
    struct stSEEN {
        int nPattern = -1, nCondCount = 0, nTermType = -1;
        double dTotal[2] = {0, 0};
        logdata::stGRAPHCOND cond[2];
        bool bMenuHidden = false;
    } seen[3];
    bool bMenuBack = false;
    ExpectMenu(3, &bMenuBack);
    for (int p = 1; p <= 3; ++p) {
        ExpectPattern(CSelDblPtnDlg::IDC_SAME_PERIOD + p - 1);
        m_script.Expect(D::IDD, [p](CDialogBase& d) {
            auto& dlg = static_cast<D&>(d);
            EXPECT_EQ(logdata::Code(dlg.m_ePattern), p);
            EXPECT_EQ(dlg.m_eEditMode, condition::EditMode::All);
            PickDay(*dlg.PageDate(0), 2);
            if (dlg.PageDate(1)) PickDay(*dlg.PageDate(1), 1);
            Tick(dlg, 0, {1});
            if (dlg.PageNo(1)) Tick(dlg, 1, {2});
            if (p == 3) SaveShot(dlg, "compare-dialog.png");
            Click(dlg, IDOK);
        });
        m_script.Expect(CGraphDlg::IDD, [this, p, &seen](CDialogBase& d) {
            auto& graph = static_cast<CGraphDlg&>(d);
            stSEEN& s = seen[p - 1];
            s.bMenuHidden = m_pApp->m_pMenuDlg && !m_pApp->m_pMenuDlg->isVisible();
            s.nPattern = logdata::Code(graph.Comparison());
            s.nCondCount = graph.CondCount();
            s.nTermType = logdata::Code(graph.Term());
            s.dTotal[0] = graph.Display().Total(0);
            s.dTotal[1] = graph.Display().Total(1);
            EXPECT_NE(graph.Panel(testsupport::Pattern(p)), nullptr);
            if (graph.Panel(testsupport::Pattern(p))) {
                EXPECT_TRUE(graph.Panel(testsupport::Pattern(p))->isVisible());
            }
            Click(graph, IDOK);  // Back to menu
        });
    }
    m_pApp->RunMenuLoop();
    EXPECT_EQ(m_script.Pending(), 0);
    EXPECT_EQ(m_responder.Pending(), 0);
    EXPECT_TRUE(bMenuBack);
    for (int p = 1; p <= 3; ++p) {
        const stSEEN& s = seen[p - 1];
        SCOPED_TRACE(p);
        EXPECT_TRUE(s.bMenuHidden);
        EXPECT_EQ(s.nPattern, p);
        EXPECT_EQ(s.nCondCount, 2);
        EXPECT_EQ(s.nTermType, 0);
        EXPECT_GT(s.dTotal[0], 0.0);
        EXPECT_GT(s.dTotal[1], 0.0);
    }
    // Pattern 1: other numbers the same day; pattern 2: the same number on another day.
    EXPECT_NE(seen[0].dTotal[0], seen[0].dTotal[1]);
    EXPECT_NE(seen[1].dTotal[0], seen[1].dTotal[1]);
    EXPECT_EQ(seen[1].dTotal[0], seen[0].dTotal[0]) << "meter 01 on 2 May in both";
}

TEST_F(CompareGraphFlowTest, ChangeButtonsReopenTheComparativeDialog) {
    struct {
        double dFirst[2] = {0, 0}, dCancel[2] = {0, 0}, dPeriod[2] = {0, 0}, dNumbers[2] = {0, 0};
        int nSelBefore = -2, nSelAfterCancel = -2, nSelAfterPeriod[2] = {-2, -2}, nSelAfterNumbers[2] = {-2, -2};
        int nTermAfterCancel = -1, nTermAfterPeriod = -1;
        int nLinesAfterNumbers = -1;
    } r;
    ExpectMenu(1);
    ExpectPattern(CSelDblPtnDlg::IDC_BOTH);
    // Condition 1: meters 01 and 02 as lines of count values on 2 May; condition 2: meter 11's
    // main unit as bars of electric power on 1 May.
    m_script.Expect(D::IDD, [](CDialogBase& d) {
        auto& dlg = static_cast<D&>(d);
        PickDay(*dlg.PageDate(0), 2);
        PickDay(*dlg.PageDate(1), 1);
        Tick(dlg, 0, {1, 2});
        Click(dlg, D::IDC_COUNT1);
        Click(dlg, D::IDC_LINE1);
        Tick(dlg, 1, {11});
        Click(dlg, IDOK);
    });
    ExpectMainCircuits();
    m_script.Expect(CGraphDlg::IDD, [&](CDialogBase& d) {
        auto& graph = static_cast<CGraphDlg&>(d);
        r.dFirst[0] = graph.Display().Total(0);
        r.dFirst[1] = graph.Display().Total(1);
        graph.OnLegendClick(1);  // meter 02's line highlighted
        r.nSelBefore = graph.Display().GraphSelect(0);
        SaveShot(graph, "compare-graph.png");
        CHeaderPanel* pPanel = graph.Panel(testsupport::Pattern(3));
        ASSERT_NE(pPanel, nullptr);
        const int nPeriodId = pPanel->RoleId(HeaderRole::ChangePeriod, 0);
        const int nNumbersId = pPanel->RoleId(HeaderRole::ChangeNumbers, 0);
        Click(*pPanel, nPeriodId);  // Cancel: nothing changes
        r.dCancel[0] = graph.Display().Total(0);
        r.dCancel[1] = graph.Display().Total(1);
        r.nTermAfterCancel = logdata::Code(graph.Term());
        r.nSelAfterCancel = graph.Display().GraphSelect(0);
        Click(*pPanel, nPeriodId);  // both conditions as months
        r.nTermAfterPeriod = logdata::Code(graph.Term());
        r.dPeriod[0] = graph.Display().Total(0);
        r.dPeriod[1] = graph.Display().Total(1);
        // A reload shows the first line again unless a line is remembered.
        r.nSelAfterPeriod[0] = graph.Display().GraphSelect(0);
        r.nSelAfterPeriod[1] = graph.Display().GridSelect(0);
        graph.OnLegendClick(1);
        Click(*pPanel, nNumbersId);  // meter 12 added to condition 2
        r.dNumbers[0] = graph.Display().Total(0);
        r.dNumbers[1] = graph.Display().Total(1);
        r.nLinesAfterNumbers = graph.Display().LineCount(0);
        r.nSelAfterNumbers[0] = graph.Display().GraphSelect(0);
        r.nSelAfterNumbers[1] = graph.Display().GridSelect(0);
        Click(graph, IDOK);
    });
    m_script.Expect(D::IDD, [](CDialogBase& d) {
        auto& dlg = static_cast<D&>(d);
        EXPECT_EQ(dlg.m_eEditMode, condition::EditMode::Period);
        EXPECT_EQ(dlg.PageNo(0), nullptr);
        Click(*dlg.PageDate(0), CPageSelDate::IDC_MONTH);
        Click(dlg, IDCANCEL);
    });
    m_script.Expect(D::IDD, [](CDialogBase& d) {
        auto& dlg = static_cast<D&>(d);
        EXPECT_EQ(dlg.m_eEditMode, condition::EditMode::Period);
        EXPECT_EQ(logdata::Code(dlg.m_ePattern), 3);
        // The window's records: 2 May and 1 May.
        EXPECT_EQ(dlg.PageDate(0)->Date(), (condition::stDATE{2024, 5, 2}));
        EXPECT_EQ(dlg.PageDate(1)->Date(), (condition::stDATE{2024, 5, 1}));
        Click(*dlg.PageDate(0), CPageSelDate::IDC_MONTH);
        Click(dlg, IDOK);
    });
    m_script.Expect(D::IDD, [](CDialogBase& d) {
        auto& dlg = static_cast<D&>(d);
        EXPECT_EQ(dlg.m_eEditMode, condition::EditMode::Numbers);
        EXPECT_EQ(dlg.PageNo(0)->Values()[2], 1);
        EXPECT_EQ(dlg.PageNo(1)->Values()[11], 0x0003);
        EXPECT_TRUE(dlg.Item<QAbstractButton>(D::IDC_LINE1)->isChecked());
        Tick(dlg, 1, {12});
        Click(dlg, IDOK);
    });
    ExpectMainCircuits();
    m_pApp->RunMenuLoop();
    EXPECT_EQ(m_script.Pending(), 0);
    EXPECT_EQ(m_responder.Pending(), 0);
    EXPECT_GT(r.dFirst[0], 0.0);
    EXPECT_GT(r.dFirst[1], 0.0);
    EXPECT_EQ(r.nSelBefore, 1);
    EXPECT_EQ(r.nSelAfterCancel, 1) << "Cancel keeps the highlighted line";
    EXPECT_EQ(r.dCancel[0], r.dFirst[0]);
    EXPECT_EQ(r.dCancel[1], r.dFirst[1]);
    EXPECT_EQ(r.nTermAfterCancel, 0);
    // A month holds more than a day, for both conditions; the highlighted line is forgotten.
    EXPECT_EQ(r.nTermAfterPeriod, 1);
    EXPECT_GT(r.dPeriod[0], r.dFirst[0]);
    EXPECT_GT(r.dPeriod[1], r.dFirst[1]);
    EXPECT_EQ(r.nSelAfterPeriod[0], 0);
    EXPECT_EQ(r.nSelAfterPeriod[1], 0);
    // One meter more in condition 2, condition 1 as it was but its highlighted line forgotten.
    EXPECT_GT(r.dNumbers[1], r.dPeriod[1]);
    EXPECT_EQ(r.dNumbers[0], r.dPeriod[0]);
    EXPECT_EQ(r.nLinesAfterNumbers, 2);
    EXPECT_EQ(r.nSelAfterNumbers[0], 0);
    EXPECT_EQ(r.nSelAfterNumbers[1], 0);
}

// Reloads of a comparative window cancelled in the progress, as the user does it: Previous of
// condition 1 (100 steps), Next of condition 2 (100 steps) and a period Change to months (300
// steps per condition) cancelled in condition 2's share. The window stays, without a message,
// with both conditions' numbers, periods and totals as they were; the Change dialog opened again
// shows the records as they were; a Previous not cancelled then moves the period.
TEST_F(CompareGraphFlowTest, CancelledReloadsPutBothConditionsBack) {
    struct stSTEP {
        int nMax = -1, nPos = -1, nTerm = -1;
        bool bSameHeader = false, bSameTotals = false, bIdle = false, bOpen = false;
        size_t nMessages = 99;
    } steps[3];
    const int nCancelAt[3] = {50, 100, 450};
    const int nLastStepOfCond[3] = {100, 100, 600};
    bool bWholeMoved = false;
    condition::stDATE dates[2];
    int nTermInDialog = -1;
    ExpectMenu(1);
    ExpectDayConditions(3);
    m_script.Expect(CGraphDlg::IDD, [&](CDialogBase& d) {
        auto& graph = static_cast<CGraphDlg&>(d);
        CHeaderPanel* pPanel = graph.Panel(testsupport::Pattern(3));
        ASSERT_NE(pPanel, nullptr);
        const std::vector<QString> header = HeaderTexts(*pPanel);
        const double dTotal[2] = {graph.Display().Total(0), graph.Display().Total(1)};
        const int ids[3] = {pPanel->RoleId(HeaderRole::Previous, 0), pPanel->RoleId(HeaderRole::Next, 1),
                            pPanel->RoleId(HeaderRole::ChangePeriod, 0)};
        for (int i = 0; i < 3; ++i) {
            CProgressCancel cancel(nCancelAt[i]);
            Click(*pPanel, ids[i]);
            stSTEP& s = steps[i];
            s.nMax = cancel.nMax;
            s.nPos = cancel.nPos;
            s.nTerm = logdata::Code(graph.Term());
            s.bSameHeader = HeaderTexts(*pPanel) == header;
            s.bSameTotals = graph.Display().Total(0) == dTotal[0] && graph.Display().Total(1) == dTotal[1];
            s.bIdle = !graph.IsBusy() && LoadProgress() == nullptr;
            s.bOpen = graph.isVisible();
            s.nMessages = m_responder.Shown().size();
        }
        Click(*pPanel, ids[2]);  // the records in the period dialog; Cancel
        Click(*pPanel, ids[0]);  // loaded whole: 1 May against 1 May
        bWholeMoved = HeaderTexts(*pPanel) != header;
        Click(graph, IDOK);
    });
    m_script.Expect(D::IDD, [](CDialogBase& d) {
        auto& dlg = static_cast<D&>(d);
        Click(*dlg.PageDate(0), CPageSelDate::IDC_MONTH);
        Click(dlg, IDOK);
    });
    m_script.Expect(D::IDD, [&](CDialogBase& d) {
        auto& dlg = static_cast<D&>(d);
        EXPECT_EQ(dlg.m_eEditMode, condition::EditMode::Period);
        dates[0] = dlg.PageDate(0)->Date();
        dates[1] = dlg.PageDate(1)->Date();
        nTermInDialog = logdata::Code(dlg.PageDate(0)->m_eTermType);
        Click(dlg, IDCANCEL);
    });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(m_script.Pending(), 0);
    EXPECT_EQ(m_responder.Pending(), 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const stSTEP& s = steps[i];
        EXPECT_EQ(s.nMax, nLastStepOfCond[i]);
        EXPECT_GE(s.nPos, nCancelAt[i]);
        EXPECT_LE(s.nPos, nLastStepOfCond[i]);
        EXPECT_EQ(s.nTerm, 0);
        EXPECT_TRUE(s.bSameHeader);
        EXPECT_TRUE(s.bSameTotals);
        EXPECT_TRUE(s.bIdle);
        EXPECT_TRUE(s.bOpen);
        EXPECT_EQ(s.nMessages, 0u);
    }
    EXPECT_EQ(dates[0], (condition::stDATE{2024, 5, 2}));
    EXPECT_EQ(dates[1], (condition::stDATE{2024, 5, 1}));
    EXPECT_EQ(nTermInDialog, 0) << "days, as before the cancelled Change";
    EXPECT_TRUE(bWholeMoved);
}

// Cancel in the progress of the window's first load, in condition 1's share of the bar (the first
// 100 of a day graph's 200 steps) or in condition 2's: the window does not open, no message is
// shown, the progress is gone and the menu is back; it opens the same comparative graph next time.
struct stFIRSTLOADCANCEL {
    int nPattern;
    int nCancelAt;
    int nLastStepOfCond;  // 100: the cancel falls in condition 1's share, 200: in condition 2's
};

class CompareFirstLoadCancelTest : public CompareGraphFlowTest,
                                   public testing::WithParamInterface<stFIRSTLOADCANCEL> {};

TEST_P(CompareFirstLoadCancelTest, WindowDoesNotOpenAndTheMenuIsBack) {
    const stFIRSTLOADCANCEL c = GetParam();
    struct {
        bool bMenuBack = false, bProgressGone = false, bMenuIdle = false, bMenuHidden = false;
        size_t nMessages = 99;
        int nPattern = -1, nCondCount = 0;
        double dTotal[2] = {0, 0};
    } r;
    m_responder.Expect(kFinishing, IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& d) {
        auto& menu = static_cast<CLumetraDlg&>(d);
        Click(menu, CLumetraDlg::IDC_COMPARE);  // loaded until Cancel
        r.bMenuBack = menu.isVisible();
        r.bMenuIdle = menu.m_bBusy == 0 && menu.isEnabled();
        r.bProgressGone = LoadProgress() == nullptr;
        r.nMessages = m_responder.Shown().size();
        Click(menu, CLumetraDlg::IDC_COMPARE);  // loaded whole
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    ExpectDayConditions(c.nPattern);
    ExpectDayConditions(c.nPattern);
    m_script.Expect(CGraphDlg::IDD, [&](CDialogBase& d) {
        auto& graph = static_cast<CGraphDlg&>(d);
        r.bMenuHidden = m_pApp->m_pMenuDlg && !m_pApp->m_pMenuDlg->isVisible();
        r.nPattern = logdata::Code(graph.Comparison());
        r.nCondCount = graph.CondCount();
        r.dTotal[0] = graph.Display().Total(0);
        r.dTotal[1] = graph.Display().Total(1);
        Click(graph, IDOK);  // Back to menu
    });
    CProgressCancel cancel(c.nCancelAt);
    m_pApp->RunMenuLoop();
    EXPECT_EQ(m_script.Pending(), 0);
    EXPECT_EQ(m_responder.Pending(), 0);
    // The first graph window never ran.
    EXPECT_EQ(m_script.Seen(), (std::vector<int>{CLumetraDlg::IDD, CSelDblPtnDlg::IDD, D::IDD, CSelDblPtnDlg::IDD,
                                                 D::IDD, CGraphDlg::IDD}));
    EXPECT_EQ(cancel.nMax, 200);
    EXPECT_GE(cancel.nPos, c.nCancelAt);
    EXPECT_LE(cancel.nPos, c.nLastStepOfCond);
    EXPECT_GT(cancel.nPos, c.nLastStepOfCond - 100);
    EXPECT_TRUE(r.bMenuBack);
    EXPECT_TRUE(r.bMenuIdle);
    EXPECT_TRUE(r.bProgressGone);
    EXPECT_EQ(r.nMessages, 0u);
    EXPECT_TRUE(r.bMenuHidden);
    EXPECT_EQ(r.nPattern, c.nPattern);
    EXPECT_EQ(r.nCondCount, 2);
    EXPECT_GT(r.dTotal[0], 0.0);
    EXPECT_GT(r.dTotal[1], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareFirstLoadCancelTest,
                         testing::Values(stFIRSTLOADCANCEL{1, 1, 100}, stFIRSTLOADCANCEL{1, 150, 200},
                                         stFIRSTLOADCANCEL{2, 60, 100}, stFIRSTLOADCANCEL{2, 101, 200},
                                         stFIRSTLOADCANCEL{3, 2, 100}, stFIRSTLOADCANCEL{3, 199, 200}),
                         [](const testing::TestParamInfo<stFIRSTLOADCANCEL>& info) {
                             return "Pattern" + std::to_string(info.param.nPattern) + "CancelAt" +
                                    std::to_string(info.param.nCancelAt);
                         });

}  // namespace
