/*
 * Runs the graph window: it builds one series per condition in the graph area and the data grid,
 * loads their data through the display under a progress view, lays out the header panel, area,
 * grid and legend, and answers panel, button and legend requests. Each change of period or numbers
 * goes through LoadView. LoadView points the display at a copy of the new conditions in m_loading
 * during the load, and points it back at m_view afterwards. So m_view changes only when a load
 * completes. RepaintGraph and UpdateTimeRangeButtons follow every load attempt, and ShowHeader
 * follows only a completed one. Requests are dropped while IsBusy reports a running load.
 */
#include "graph/qt/GraphDlg.h"

#include <QAccessible>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "graph/GraphSummary.h"
#include "graph/GraphText.h"
#include "graph/HeaderLayout.h"
#include "graph/HeaderText.h"
#include "graph/TimeRange.h"
#include "graph/qt/CanvasView.h"
#include "graph/qt/GheaderBoth.h"
#include "graph/qt/GheaderDate.h"
#include "graph/qt/GheaderNo.h"
#include "graph/qt/GheaderSingle.h"
#include "graph/qt/GraphAccessible.h"
#include "graph/qt/ProgressLoadView.h"
#include "platform/Clock.h"
#include "ui/Accessibility.h"
#include "ui/AccessibleStrings.h"
#include "ui/Fonts.h"
#include "ui/IconResources.h"
#include "ui/MessageService.h"
#include "ui/UiContext.h"
#include "ui/XPStyleButtonST.h"

namespace graph {

namespace {

// Ids hidden once by OnInitDialog, after the button fonts are set; ids with no widget are skipped
// there.
constexpr int kHiddenAtStart[] = {1002, 1003, 1004, 1005, CGraphDlg::IDC_RETURN};

}  // namespace

// m_display is built from m_area and m_grid, so both must be declared before m_display in the
// class, as they are. The area and grid both take the view's term, each with its own pair of
// fractions.
CGraphDlg::CGraphDlg(QWidget* pParent, const condition::ConditionEdit& view, const stGRAPHSETTINGS& settings)
    : CScrollDialog(IDD, pParent),
      m_view(view),
      m_settings(settings),
      m_area(view.term, 0.92, 0.85),
      m_grid(view.term, 0.9999, 0.9999),
      m_display(m_area, m_grid) {
    // The area and the grid share one handler that shows the text in a warning box with only an OK
    // button.
    m_area.m_fnLackOfMemory =
        m_grid.m_fnLackOfMemory = [](const std::string& strText) { ShowMessage(strText, MB_OK | MB_ICONWARNING); };
}

CGraphDlg::~CGraphDlg() = default;

// The comparison's code indexes m_pPanel directly, so only codes 0 to 3 have a panel. Before
// OnInitDialog creates the panels, every slot is still nullptr.
CHeaderPanel* CGraphDlg::Panel(condition::Comparison eComparison) const {
    const int nPanel = logdata::Code(eComparison);
    return nPanel >= 0 && nPanel < 4 ? m_pPanel[nPanel] : nullptr;
}

// Each condition gets a series with the same definition in the area and the grid. If
// m_area.AddGraph fails, the grid's AddGraph is not called and the window is refused.
bool CGraphDlg::CreateGraph() {
    // A comparison code that names none has no panel: no window.
    if (!condition::ComparisonFromCode(logdata::Code(m_view.comparison))) return false;
    for (int i = 0; i < CondCount(); ++i) {
        stGRAPHDEF def;
        // Condition 1 takes the first colour, and condition 2 the second.
        def.crColor = i == 0 ? GRAPH_COLOR_COND1 : GRAPH_COLOR_COND2;
        def.strUnit = GraphString(IDS_UNIT_KWH);
        // i + 1 numbers the series from 1, so the second condition's name is formatted with 2.
        def.strName = FormatIntSafe(GraphString(IDS_COND_NAME), i + 1, "Cond%d");
        if (m_area.AddGraph(&def) < 0 || m_grid.AddGraph(&def) < 0) return false;
    }
    // The first load covers every condition: mask 3 when comparing, 1 otherwise. A cancelled first
    // load refuses the window.
    if (!LoadView(m_view, AllConditions())) return false;
    m_icon = LoadIconRes(128);
    setWindowIcon(m_icon);
    return true;
}

// The display holds pointers to conditions, so it needs conditions that outlive the load. The copy
// in m_loading gives it that while the load runs; m_view takes the copy only on success.
bool CGraphDlg::LoadView(const condition::ConditionEdit& next, unsigned nMask) {
    // The display reads the conditions it loads through pointers: they live in m_loading while the
    // load runs and in m_view otherwise.
    m_loading = next;
    // The clock is read again for every load, so "now" follows the time of the request.
    m_settings.load.now = platform::CClock::Now();
    m_settings.load.byDevModel = m_loading.devModels;
    // The second condition's pointer is passed only when the view compares; otherwise the display
    // gets nullptr.
    m_display.SetConditions(m_loading.term, &m_loading.cond[0], m_loading.Compares() ? &m_loading.cond[1] : nullptr);
    m_display.SetDemandSettings(m_settings.dPrice, m_settings.nDemandWindow,
                                m_settings.tariff ? &*m_settings.tariff : nullptr);
    // The injected factory replaces the progress dialog. A factory that returns null makes the
    // load fail without running.
    std::unique_ptr<CLoadProgressView> pView =
        m_fnProgress ? m_fnProgress(this) : std::make_unique<CProgressLoadView>(this);
    // Success needs three things: a progress view, LoadGraphData returning exactly 1, and the view
    // still reporting Continue afterwards. A cancel after the data arrived still counts as
    // failure.
    const bool bLoaded = pView && m_display.LoadGraphData(nMask, m_settings.load, *pView) == 1 && pView->Continue();
    if (bLoaded) {
        m_view = m_loading;
        // Listeners hear about the view only after m_view holds it, so View() already matches what
        // they are told.
        if (m_fnViewChanged) m_fnViewChanged(m_view);
    }
    // The display is pointed back at m_view whether or not the load succeeded, so it never keeps
    // pointers into m_loading that the next load will overwrite.
    m_display.SetConditions(m_view.term, &m_view.cond[0], m_view.Compares() ? &m_view.cond[1] : nullptr);
    return bLoaded;
}

bool CGraphDlg::OnInitDialog() {
    // The graph is created and first loaded before any layout work. A refused window therefore
    // builds no panels or widgets.
    if (!CreateGraph()) return false;

    // The content size of the scrolling base is the window's fixed size.
    resize(kWidth, kHeight);
    if (!CScrollDialog::OnInitDialog()) return false;

    // The push buttons' bold font, 18 pixels high so that the captions fit beside the icons.
    setFont(CUiContext::InterfaceFont());
    const QString strFace = CUiContext::LanguageFace();
    // The shared bold font is applied only if both the language font and the bold font succeed on
    // the print button. Otherwise every button keeps the interface font.
    if (QWidget* pPrint = GetDlgItem(IDC_PRINT); pPrint && SetLanguageFont(pPrint, &m_fontButton, 18, strFace) &&
                                                 SetBoldFont(pPrint, &m_fontButton, 18, strFace, 700)) {
        for (int nId : {int(IDC_SAVE), int(IDOK), int(IDCANCEL), int(IDC_RETURN)})
            if (QWidget* pItem = GetDlgItem(nId)) pItem->setFont(m_fontButton);
    }
    // Controls of the template the window does not use.
    for (int nId : kHiddenAtStart)
        if (QWidget* pItem = GetDlgItem(nId)) pItem->hide();
    // The graph area and the data grid draw on their placeholders and speak to assistive tools.
    if (QWidget* pArea = GetDlgItem(IDC_GRAPH_AREA)) {
        // The description lambda runs each time an assistive tool asks, so it reflects the current
        // view and peak rather than the state at initialisation.
        CCanvasView::AttachGraphArea(pArea, m_area);
        ExposeGraphic(pArea, AccessibleText(IDS_ACC_GRAPH), [this] { return GraphDescription(); });
    }
    if (QWidget* pGrid = GetDlgItem(IDC_DATA_GRID)) {
        CCanvasView::AttachDataGrid(pGrid, m_grid);
        ExposeDataGrid(pGrid, m_grid, AccessibleText(IDS_ACC_TABLE));
    }
    setAccessibleName(AccessibleText(IDS_ACC_GRAPH_WINDOW));
    if (QWidget* pSave = GetDlgItem(IDC_SAVE)) pSave->setAccessibleDescription(AccessibleText(IDS_ACC_SAVE_HELP));
    if (QWidget* pPrint = GetDlgItem(IDC_PRINT)) pPrint->setAccessibleDescription(AccessibleText(IDS_ACC_PRINT_HELP));
    // Picture buttons; Enter presses none of them.
    const std::pair<int, int> pictures[] = {{IDC_PRINT, 162}, {IDC_SAVE, 183}};
    // Ids that Item does not resolve to a CXPStyleButtonST are skipped.
    for (auto [nId, nIcon] : pictures) {
        if (auto* pButton = Item<CXPStyleButtonST>(nId)) {
            pButton->SetThemeHelper(&m_theme);
            pButton->SetIcon(nIcon);
            pButton->SetAlign(CButtonST::ST_ALIGN_HORIZ);
        }
    }
    // Every push button that is a direct child of the client area loses auto-default.
    for (QPushButton* pButton : Client()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        pButton->setAutoDefault(false);
    }
    // The four header panels at the top-left corner, each the size of its template.
    m_pPanel[0] = new CGheaderSingle();
    m_pPanel[1] = new CGheaderNo();
    m_pPanel[2] = new CGheaderDate();
    m_pPanel[3] = new CGheaderBoth();
    int nPanelsBottom = 0;
    for (CHeaderPanel* pPanel : m_pPanel) {
        pPanel->m_nLanguage = m_settings.nLanguage;
        pPanel->m_dPrice = m_settings.dPrice;
        pPanel->m_strCurrencyUnit = m_settings.strCurrencyUnit;
        // Each panel's buttons reach the dialog through these callbacks. The cancel callback goes
        // through SendCommand, so it gets the busy check and the confirmation in OnCommand and
        // OnCancel.
        pPanel->m_fnPrevNext = [this](int nCond, int nStep) { OnPrevNext(nCond, nStep); };
        pPanel->m_fnChangeNumbers = [this] { OnChangeNumbers(); };
        pPanel->m_fnBusy = [this] { return IsBusy(); };
        pPanel->m_fnCancel = [this] { SendCommand(IDCANCEL); };
        pPanel->Create(this);
        pPanel->move(0, 0);
        pPanel->show();
        // All panels sit at (0, 0), so the lowest bottom among them places the area clear of the
        // tallest one.
        nPanelsBottom = std::max(nPanelsBottom, pPanel->geometry().bottom());
    }
    // The graph area below the panels, the grid below the area.
    MoveTop(IDC_GRAPH_AREA, nPanelsBottom + 2, false);
    if (QWidget* pArea = GetDlgItem(IDC_GRAPH_AREA)) MoveTop(IDC_DATA_GRID, pArea->geometry().bottom() + 2, false);
    // A click on a legend entry's colour box or label highlights its line.
    for (int j = 0; j < GRAPH_MAX_LINES; ++j) {
        for (int nId : {IDC_LEGEND_COLOR0 + j, IDC_LEGEND_LABEL0 + j}) {
            if (QWidget* pItem = GetDlgItem(nId)) pItem->installEventFilter(this);
        }
    }
    // The panel of the comparison with the loaded conditions, then the graph.
    ShowHeader(true);
    RepaintGraph();
    UpdateTimeRangeButtons();
    // Where the main menu was, in its state (normal, minimized, maximized); the menu hides.
    if (m_pPlacement && m_pPlacement->isValid()) setGeometry(*m_pPlacement);
    // Any stored show command other than 2 or 3 is treated as 1 and written back. The window then
    // opens maximized for 3, minimized for 2, and normal otherwise, matching what OnOK stores.
    int nShow = m_pShowCmd ? *m_pShowCmd : 1;
    if (nShow != 2 && nShow != 3) {
        nShow = 1;
        if (m_pShowCmd) *m_pShowCmd = 1;
    }
    if (nShow == 3) setWindowState(Qt::WindowMaximized);
    if (nShow == 2) setWindowState(Qt::WindowMinimized);
    // The parent menu is hidden once the graph window is ready.
    if (QWidget* pMenu = parentWidget()) pMenu->hide();
    return true;
}

// With bKeepBottom only the top edge moves, so the height changes. Otherwise the whole rectangle
// shifts. For example, a rectangle from 10 to 110 with nTop 50 becomes 50 to 110 in the first case
// and 50 to 150 in the second.
void CGraphDlg::MoveTop(int nId, int nTop, bool bKeepBottom) {
    QWidget* pItem = GetDlgItem(nId);
    if (!pItem) return;
    QRect rc = pItem->geometry();
    if (bKeepBottom) {
        rc.setTop(nTop);
    } else {
        rc.moveTop(nTop);
    }
    pItem->setGeometry(rc);
}

// bFirst hides every panel and marks a new area rectangle. Later calls hide only the panels other
// than the current one.
void CGraphDlg::ShowHeader(bool bFirst) {
    if (bFirst) {
        for (CHeaderPanel* pPanel : m_pPanel)
            if (pPanel) pPanel->hide();
    }
    const condition::Comparison eComparison = m_view.comparison;
    CHeaderPanel* pPanel = Panel(eComparison);
    if (!pPanel) return;
    // Previous/Next limits; a single graph's second pair is enabled (its buttons are hidden).
    const platform::LocalTime now = platform::CClock::Now();
    stMOVELIMITS limits[2] = {{true, true}, {true, true}};
    for (int i = 0; i < CondCount(); ++i) limits[i] = MoveLimits(m_view.term, m_view.cond[i], now);
    // Both button pairs are set on every call, using the ids HeaderControlId gives for this
    // comparison and pair index.
    for (int i = 0; i < 2; ++i) {
        pPanel->SetMoveButtons(m_view.term, HeaderControlId(eComparison, HeaderRole::Previous, i),
                               HeaderControlId(eComparison, HeaderRole::Next, i), limits[i].bPrevious, limits[i].bNext);
    }
    for (CHeaderPanel* pOther : m_pPanel)
        if (pOther && pOther != pPanel) pOther->hide();
    pPanel->show();
    // The graph area starts below the panel and keeps its bottom.
    MoveTop(IDC_GRAPH_AREA, pPanel->geometry().bottom() + 2, true);
    if (bFirst) {
        m_area.MarkNewRect();
        if (QWidget* pArea = GetDlgItem(IDC_GRAPH_AREA)) pArea->update();
    }
    // The texts and totals of each condition; a single graph's second block repeats the first.
    for (int i = 0; i < 2; ++i) {
        const logdata::stGRAPHCOND& cond = m_view.cond[i < CondCount() ? i : 0];
        pPanel->m_nDataKind[i] = cond.nDataKind;
        pPanel->m_nGraphType[i] = cond.nGraphType;
    }
    for (int i = 0; i < CondCount(); ++i) {
        pPanel->SetCondText(m_view.term, i, &m_view.cond[i]);
        // Totals, CO2 and demand come from the display, so they reflect the last completed load.
        pPanel->SetTotals(i, m_display.Total(i), m_display.CO2(i));
        pPanel->SetDemand(i, m_display.Demand(i), m_settings.tariff ? &*m_settings.tariff : nullptr);
    }
    pPanel->update();
    // The legend is laid out last, because it depends on the line counts the load just produced.
    LayoutLegend();
}

// The loop stops at the smaller of the condition count and the area's series count. If any of the
// four widgets is missing, the geometry fields keep the defaults of stLEGENDINPUT.
stLEGENDINPUT CGraphDlg::LegendInput() const {
    stLEGENDINPUT in;
    in.nCondCount = CondCount();
    for (int i = 0; i < CondCount() && i < m_area.GetCount(); ++i) {
        in.nLines[i] = m_display.LineCount(i);
        in.bLine[i] = m_area.GetGraph(i).nGraphType == GraphType::Line;
    }
    const QWidget* pArea = GetDlgItem(IDC_GRAPH_AREA);
    const QWidget* pGrid = GetDlgItem(IDC_DATA_GRID);
    const QWidget* pColor = GetDlgItem(IDC_LEGEND_COLOR0);
    const QWidget* pLabel = GetDlgItem(IDC_LEGEND_LABEL0);
    if (pArea && pGrid && pColor && pLabel) {
        // The right limit is the grid's right edge (x plus width), and the vertical span is the
        // area's.
        in.nRight = pGrid->geometry().x() + pGrid->width();
        in.nTop = pArea->geometry().y();
        in.nBottom = pArea->geometry().y() + pArea->height();
        in.nColorWidth = pColor->width();
        in.nColorHeight = pColor->height();
        in.nLabelWidth = pLabel->width();
        in.nLabelHeight = pLabel->height();
    }
    return in;
}

void CGraphDlg::LayoutLegend() {
    const stLEGENDINPUT in = LegendInput();
    const stLEGENDLAYOUT layout = graph::LayoutLegend(in);
    auto toQRect = [](const stRECT& rc) { return QRect(rc.left, rc.top, rc.Width(), rc.Height()); };
    for (int i = 0; i < 2; ++i) {
        auto* pBox = Item<QGroupBox>(i == 0 ? IDC_LEGEND_BOX1 : IDC_LEGEND_BOX2);
        if (!pBox) continue;
        // Box titles appear only when two conditions are compared; a single graph's box has no
        // title.
        pBox->setTitle(CondCount() == 2
                           ? QString::fromStdString(FormatIntSafe(GraphString(IDS_COND_NAME), i + 1, "Cond%d"))
                           : QString());
        if (layout.bBox[i]) pBox->setGeometry(toQRect(layout.rcBox[i]));
        pBox->setVisible(layout.bBox[i]);
    }
    for (int j = 0; j < GRAPH_MAX_LINES; ++j) {
        const stLEGENDENTRY& e = layout.entries[j];
        auto* pColor = Item<QLabel>(IDC_LEGEND_COLOR0 + j);
        auto* pLabel = Item<QLabel>(IDC_LEGEND_LABEL0 + j);
        if (!pColor || !pLabel) continue;
        if (!e.bShown) {
            pColor->hide();
            pLabel->hide();
            continue;
        }
        // An entry's colour comes from its position j in the legend, not from the condition or
        // line it shows.
        const COLORREF cr = g_crLineColor[j];
        QPalette pal = pColor->palette();
        pal.setColor(QPalette::Window, QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)));
        pColor->setPalette(pal);
        // Without auto-fill, a QLabel does not paint its Window palette colour, and the box would
        // stay blank.
        pColor->setAutoFillBackground(true);
        pColor->setGeometry(toQRect(e.rcColor));
        pLabel->setText(QString::fromStdString(m_display.LineLabel(e.nCond, e.nLine)));
        pLabel->setGeometry(toQRect(e.rcLabel));
        pColor->show();
        pLabel->show();
    }
    if (QWidget* pArea = GetDlgItem(IDC_GRAPH_AREA)) {
        QRect rc = pArea->geometry();
        // QRect's right edge is inclusive, so the area ends at nAreaRight - 1 and the legend can
        // start at nAreaRight.
        rc.setRight(layout.nAreaRight - 1);
        pArea->setGeometry(rc);
    }
    // The area takes its client rectangle anew.
    m_area.MarkNewRect();
}

void CGraphDlg::UpdateTimeRangeButtons() {
    // Only a day uses condition 1's interval; other terms pass 1.
    const int nInterval = m_view.term == TermType::Day ? logdata::IntervalMinutes(m_view.cond[0].nIntervalKind) : 1;
    const std::vector<int> shown = TimeRangeButtonsShown(m_view.term, nInterval);
    for (int nId : TimeRangeButtonIds()) {
        if (QWidget* pItem = GetDlgItem(nId))
            pItem->setVisible(std::find(shown.begin(), shown.end(), nId) != shown.end());
    }
}

// The slot range comes from the longest series. The area and the grid get the same start and
// count, so the table's columns match the bars drawn.
void CGraphDlg::OnTimeRange(int nId) {
    const stTIMERANGE* pRange = FindTimeRangeById(nId);
    if (!pRange) return;
    int nSlots = 0;
    for (int i = 0; i < m_area.GetCount(); ++i) nSlots = std::max(nSlots, m_area.GetGraph(i).nCount);
    int nStart = 0, nDisp = 0;
    TimeRangeSlots(*pRange, nSlots, nStart, nDisp);
    m_area.m_nStartSlot = m_grid.m_nStartSlot = nStart;
    m_area.m_nDispSlots = m_grid.m_nDispSlots = nDisp;
    RepaintGraph();
}

void CGraphDlg::OnLegendClick(int j) {
    if (IsBusy()) return;
    int nCond = -1, nLine = -1;
    // The entry is mapped with the same input the layout used; an entry that maps to no line is
    // ignored.
    if (!LegendEntryLine(LegendInput(), j, nCond, nLine)) return;
    m_display.SelectLine(nCond, nLine);
    RepaintGraph();
}

void CGraphDlg::RepaintGraph() {
    if (QWidget* pArea = GetDlgItem(IDC_GRAPH_AREA)) {
        pArea->update();
        // The description-changed event is built only when an assistive tool is active.
        if (QAccessible::isActive()) {
            QAccessibleEvent event(pArea, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
    if (QWidget* pGrid = GetDlgItem(IDC_DATA_GRID)) {
        pGrid->update();
        // The grid's change notice is sent each time it is repainted.
        NotifyGridChanged(pGrid);
    }
}

QString CGraphDlg::GraphDescription() const {
    // Per condition: the kind of graph, its period and indication; then the highest slot shown.
    QStringList parts;
    for (int i = 0; i < CondCount() && i < m_area.GetCount(); ++i) {
        const stGRAPHDEF& def = m_area.GetGraph(i);
        QString strPart =
            AccessibleText(IDS_ACC_GRAPH_OF,
                           {AccessibleText(def.nGraphType == GraphType::Line ? IDS_ACC_LINE_GRAPH : IDS_ACC_BAR_GRAPH),
                            QString::fromStdString(PeriodText(m_view.term, &m_view.cond[i], m_settings.nLanguage)),
                            QString::fromStdString(def.strKind)});
        // With two conditions, each part is joined with its series name, and the peak value is
        // joined with the name of the series it belongs to.
        if (CondCount() == 2) strPart = AccessibleText(IDS_ACC_AND, {QString::fromStdString(def.strName), strPart});
        parts << strPart;
    }
    const stGRAPHPEAK peak = GraphPeak(m_area);
    if (!peak.bFound) {
        parts << AccessibleText(IDS_ACC_NO_DATA);
    } else {
        QString strValue = QString::fromStdString(PeakValueText(m_area, peak));
        if (CondCount() == 2)
            strValue =
                AccessibleText(IDS_ACC_AND, {strValue, QString::fromStdString(m_area.GetGraph(peak.nGraph).strName)});
        parts << AccessibleText(IDS_ACC_HIGHEST, {strValue, QString::fromStdString(PeakSlotText(m_area, peak))});
    }
    // The parts are joined with single spaces into one description.
    return parts.join(QLatin1Char(' '));
}

void CGraphDlg::OnPrevNext(int nCond, int nStep) {
    if (IsBusy()) return;
    condition::ConditionEdit next = m_view;
    unsigned nMask = AllConditions();
    if (nStep != 0) {
        // Periods compared (patterns 2 and 3) step only the condition asked for; one period
        // (a single graph, pattern 1) steps every condition.
        if (m_view.Compares() && m_view.comparison != condition::Comparison::SamePeriod) {
            // Any condition index other than 1 steps condition 1.
            const int k = nCond == 1 ? 1 : 0;
            // Steps work on the copy in next, so a step that fails abandons the request and leaves
            // m_view untouched.
            if (!StepPeriod(next.cond[k], next.term, nStep)) return;
            // The mask names only the stepped condition, for example 2u when the second condition
            // steps.
            nMask = 1u << k;
        } else {
            for (int i = 0; i < CondCount(); ++i)
                if (!StepPeriod(next.cond[i], next.term, nStep)) return;
        }
    } else {
        // The period's Change: the dates, the period kind and condition 1's interval, which both
        // conditions share.
        if (!m_pEditor) return;
        // The editor works on a copy; if it is closed without a change, nothing loads.
        condition::ConditionEdit edit = m_view;
        if (!m_pEditor->EditPeriod(this, edit)) return;
        next.term = edit.term;
        for (int i = 0; i < CondCount(); ++i) {
            next.cond[i].nYear = edit.cond[i].nYear;
            next.cond[i].nMonth = edit.cond[i].nMonth;
            next.cond[i].nDay = edit.cond[i].nDay;
            next.cond[i].nIntervalKind = edit.cond[0].nIntervalKind;
        }
        // Selections are forgotten before the load, so they stay cleared even if the load is
        // cancelled.
        for (int i = 0; i < CondCount(); ++i) m_display.ForgetSelection(i);
    }
    // The comparison is copied from m_view, so the same panel stays shown and is only refreshed.
    if (LoadView(next, nMask)) ShowHeader(false);
    RepaintGraph();
    UpdateTimeRangeButtons();
}

void CGraphDlg::OnChangeNumbers() {
    if (IsBusy() || !m_pEditor) return;
    condition::ConditionEdit edit = m_view;
    // The editor works on a copy; if it returns false, nothing changes.
    if (!m_pEditor->EditNumbers(this, edit)) return;
    // Only what the numbers-only dialog shows changes.
    condition::ConditionEdit next = m_view;
    for (int i = 0; i < CondCount(); ++i) {
        next.cond[i].strFavorite = edit.cond[i].strFavorite;
        next.cond[i].wSelect = edit.cond[i].wSelect;
        next.cond[i].nDataKind = edit.cond[i].nDataKind;
        next.cond[i].nGraphType = edit.cond[i].nGraphType;
        m_display.ForgetSelection(i);
    }
    next.devModels = edit.devModels;
    // Every condition reloads, because the data kind or the device models may change what is read.
    if (LoadView(next, AllConditions())) ShowHeader(false);
    RepaintGraph();
    UpdateTimeRangeButtons();
}

bool CGraphDlg::OnCommand(int nId) {
    // Nothing starts while a load runs.
    if (IsBusy()) return true;
    // Time-range ids are checked before the switch, so they never reach the base class.
    if (FindTimeRangeById(nId) != nullptr) {
        OnTimeRange(nId);
        return true;
    }
    switch (nId) {
        case IDOK:
            OnOK();
            return true;
        case IDCANCEL:
            OnCancel();
            return true;
        case IDC_PRINT:
            if (m_fnPrintScreen) m_fnPrintScreen(*this);
            return true;
        case IDC_SAVE:
            if (m_fnSaveScreen) m_fnSaveScreen(*this);
            return true;
        default:
            return CScrollDialog::OnCommand(nId);
    }
}

void CGraphDlg::OnOK() {
    if (IsBusy()) return;
    if (m_pPlacement) {
        const Qt::WindowStates state = windowState();
        // For a minimized or maximized window, the normal geometry is saved, so the menu reopens
        // at the restored position. The state goes into the show command as 2 or 3.
        if (state & (Qt::WindowMinimized | Qt::WindowMaximized)) {
            *m_pPlacement = normalGeometry();
            if (m_pShowCmd) *m_pShowCmd = (state & Qt::WindowMinimized) ? 2 : 3;
        } else {
            *m_pPlacement = geometry();
            if (m_pShowCmd) *m_pShowCmd = 1;
        }
    }
    EndDialog(IDOK);
}

void CGraphDlg::OnCancel() {
    if (IsBusy()) return;
    // The window closes only after the user answers yes.
    if (ShowMessage(IDS_FINISHING_QUESTION, MB_ICONQUESTION | MB_YESNO) == IDYES) EndDialog(IDCANCEL);
}

// A press on entry j's box or label is consumed even when OnLegendClick ignores it during a load;
// every other event goes to the base class.
bool CGraphDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::MouseButtonPress) {
        for (int j = 0; j < GRAPH_MAX_LINES; ++j) {
            if (pWatched == GetDlgItem(IDC_LEGEND_COLOR0 + j) || pWatched == GetDlgItem(IDC_LEGEND_LABEL0 + j)) {
                OnLegendClick(j);
                return true;
            }
        }
    }
    return CScrollDialog::eventFilter(pWatched, pEvent);
}

}  // namespace graph
