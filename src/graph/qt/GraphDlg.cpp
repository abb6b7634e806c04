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
#include "ui/Fonts.h"
#include "ui/IconResources.h"
#include "ui/MessageService.h"
#include "ui/UiContext.h"
#include "ui/XPStyleButtonST.h"

namespace graph {

namespace {

constexpr int kHiddenAtStart[] = {1002, 1003, 1004, 1005, CGraphDlg::IDC_RETURN};

}  // namespace

CGraphDlg::CGraphDlg(QWidget* pParent, TermType nTermType, int nCondCount, int nPattern, logdata::stGRAPHCOND* pCond1,
                     logdata::stGRAPHCOND* pCond2, logdata::DevModelTable* pDevModel, const stGRAPHSETTINGS& settings)
    : CScrollDialog(IDD, pParent),
      m_nTermType(nTermType),
      m_nCondCount(nCondCount == 2 ? 2 : 1),
      m_nPattern(nCondCount == 2 ? std::clamp(nPattern, 1, 3) : 0),
      m_pDevModel(pDevModel),
      m_settings(settings),
      m_area(nTermType, 0.92, 0.85),
      m_grid(nTermType, 0.9999, 0.9999),
      m_display(m_area, m_grid) {
    m_pCond[0] = pCond1;
    m_pCond[1] = pCond2;
    m_area.m_fnLackOfMemory =
        m_grid.m_fnLackOfMemory = [](const std::string& strText) { ShowMessage(strText, MB_OK | MB_ICONWARNING); };
}

CGraphDlg::~CGraphDlg() = default;

CHeaderPanel* CGraphDlg::Panel(int nPattern) const {
    return nPattern >= 0 && nPattern < 4 ? m_pPanel[nPattern] : nullptr;
}

bool CGraphDlg::CreateGraph() {
    if (m_pCond[0] == nullptr || (m_nCondCount == 2 && m_pCond[1] == nullptr)) return false;
    for (int i = 0; i < m_nCondCount; ++i) {
        stGRAPHDEF def;
        def.crColor = i == 0 ? GRAPH_COLOR_COND1 : GRAPH_COLOR_COND2;
        def.strUnit = GraphString(IDS_UNIT_KWH);
        def.strName = FormatIntSafe(GraphString(IDS_COND_NAME), i + 1, "Cond%d");
        if (m_area.AddGraph(&def) < 0 || m_grid.AddGraph(&def) < 0) return false;
    }
    if (!Load(m_nCondCount == 2 ? 3u : 1u)) return false;
    m_icon = LoadIconRes(128);
    setWindowIcon(m_icon);
    return true;
}

bool CGraphDlg::Load(unsigned nMask) {
    m_settings.load.now = platform::CClock::Now();
    if (m_pDevModel) m_settings.load.byDevModel = *m_pDevModel;
    m_display.SetConditions(m_nTermType, m_pCond[0], m_nCondCount == 2 ? m_pCond[1] : nullptr);
    std::unique_ptr<CLoadProgressView> pView =
        m_fnProgress ? m_fnProgress(this) : std::make_unique<CProgressLoadView>(this);
    if (!pView) return false;
    const int nResult = m_display.LoadGraphData(nMask, m_settings.load, *pView);
    return nResult == 1 && pView->Continue();
}

bool CGraphDlg::OnInitDialog() {
    if (!CreateGraph()) return false;

    // 1: the content size of the scrolling base is the window's fixed size.
    resize(kWidth, kHeight);
    if (!CScrollDialog::OnInitDialog()) return false;

    // 2: the push buttons' bold font, 18 pixels high so that the captions fit beside the icons.
    setFont(CUiContext::InterfaceFont());
    const QString strFace = CUiContext::LanguageFace();
    if (QWidget* pPrint = GetDlgItem(IDC_PRINT); pPrint && SetLanguageFont(pPrint, &m_fontButton, 18, strFace) &&
                                                 SetBoldFont(pPrint, &m_fontButton, 18, strFace, 700)) {
        for (int nId : {int(IDC_SAVE), int(IDOK), int(IDCANCEL), int(IDC_RETURN)})
            if (QWidget* pItem = GetDlgItem(nId)) pItem->setFont(m_fontButton);
    }
    // 3
    for (int nId : kHiddenAtStart)
        if (QWidget* pItem = GetDlgItem(nId)) pItem->hide();
    // 4
    if (QWidget* pArea = GetDlgItem(IDC_GRAPH_AREA)) {
        CCanvasView::AttachGraphArea(pArea, m_area);
        ExposeGraphic(pArea, AccessibleText(3240), [this] { return GraphDescription(); });
    }
    if (QWidget* pGrid = GetDlgItem(IDC_DATA_GRID)) {
        CCanvasView::AttachDataGrid(pGrid, m_grid);
        ExposeDataGrid(pGrid, m_grid, AccessibleText(3241));
    }
    setAccessibleName(AccessibleText(3204));
    if (QWidget* pSave = GetDlgItem(IDC_SAVE)) pSave->setAccessibleDescription(AccessibleText(3248));
    if (QWidget* pPrint = GetDlgItem(IDC_PRINT)) pPrint->setAccessibleDescription(AccessibleText(3249));
    // 5
    const std::pair<int, int> pictures[] = {{IDC_PRINT, 162}, {IDC_SAVE, 183}};
    for (auto [nId, nIcon] : pictures) {
        if (auto* pButton = Item<CXPStyleButtonST>(nId)) {
            pButton->SetThemeHelper(&m_theme);
            pButton->SetIcon(nIcon);
            pButton->SetAlign(CButtonST::ST_ALIGN_HORIZ);
        }
    }
    for (QPushButton* pButton : Client()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        pButton->setAutoDefault(false);
    }
    // 6: the four panels at the top-left corner, each the size of its template.
    m_pPanel[0] = new CGheaderSingle();
    m_pPanel[1] = new CGheaderNo();
    m_pPanel[2] = new CGheaderDate();
    m_pPanel[3] = new CGheaderBoth();
    int nPanelsBottom = 0;
    for (CHeaderPanel* pPanel : m_pPanel) {
        pPanel->m_nLanguage = m_settings.nLanguage;
        pPanel->m_dPrice = m_settings.dPrice;
        pPanel->m_strCurrencyUnit = m_settings.strCurrencyUnit;
        pPanel->m_fnPrevNext = [this](int nCond, int nStep) { OnPrevNext(nCond, nStep); };
        pPanel->m_fnChangeNumbers = [this] { OnChangeNumbers(); };
        pPanel->m_fnBusy = [this] { return IsBusy(); };
        pPanel->m_fnCancel = [this] { SendCommand(IDCANCEL); };
        pPanel->Create(this);
        pPanel->move(0, 0);
        pPanel->show();
        nPanelsBottom = std::max(nPanelsBottom, pPanel->geometry().bottom());
    }
    // 7
    MoveTop(IDC_GRAPH_AREA, nPanelsBottom + 2, false);
    if (QWidget* pArea = GetDlgItem(IDC_GRAPH_AREA)) MoveTop(IDC_DATA_GRID, pArea->geometry().bottom() + 2, false);
    // legend clicks
    for (int j = 0; j < GRAPH_MAX_LINES; ++j) {
        for (int nId : {IDC_LEGEND_COLOR0 + j, IDC_LEGEND_LABEL0 + j}) {
            if (QWidget* pItem = GetDlgItem(nId)) pItem->installEventFilter(this);
        }
    }
    // 8-9
    ShowHeader(m_nPattern, true);
    RepaintGraph();
    UpdateTimeRangeButtons();
    // 10
    if (m_pPlacement && m_pPlacement->isValid()) setGeometry(*m_pPlacement);
    int nShow = m_pShowCmd ? *m_pShowCmd : 1;
    if (nShow != 2 && nShow != 3) {
        nShow = 1;
        if (m_pShowCmd) *m_pShowCmd = 1;
    }
    if (nShow == 3) setWindowState(Qt::WindowMaximized);
    if (nShow == 2) setWindowState(Qt::WindowMinimized);
    if (QWidget* pMenu = parentWidget()) pMenu->hide();
    return true;
}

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

void CGraphDlg::ShowHeader(int nPattern, bool bFirst) {
    if (bFirst) {
        for (CHeaderPanel* pPanel : m_pPanel)
            if (pPanel) pPanel->hide();
    }
    CHeaderPanel* pPanel = Panel(nPattern);
    if (!pPanel) return;
    // 2: Previous/Next limits; a single graph's second pair is enabled (its buttons are hidden).
    const platform::LocalTime now = platform::CClock::Now();
    stMOVELIMITS limits[2] = {{true, true}, {true, true}};
    for (int i = 0; i < m_nCondCount; ++i) limits[i] = MoveLimits(m_nTermType, *m_pCond[i], now);
    // 3
    for (int i = 0; i < 2; ++i) {
        pPanel->SetMoveButtons(m_nTermType, HeaderControlId(nPattern, HeaderRole::Previous, i),
                               HeaderControlId(nPattern, HeaderRole::Next, i), limits[i].bPrevious, limits[i].bNext);
    }
    for (CHeaderPanel* pOther : m_pPanel)
        if (pOther && pOther != pPanel) pOther->hide();
    pPanel->show();
    // 4
    MoveTop(IDC_GRAPH_AREA, pPanel->geometry().bottom() + 2, true);
    if (bFirst) {
        m_area.MarkNewRect();
        if (QWidget* pArea = GetDlgItem(IDC_GRAPH_AREA)) pArea->update();
    }
    // 5
    for (int i = 0; i < 2; ++i) {
        const logdata::stGRAPHCOND* pCond = m_pCond[i < m_nCondCount ? i : 0];
        pPanel->m_nDataKind[i] = pCond->nDataKind;
        pPanel->m_nGraphType[i] = pCond->nGraphType;
    }
    for (int i = 0; i < m_nCondCount; ++i) {
        pPanel->SetCondText(m_nTermType, i, m_pCond[i]);
        pPanel->SetTotals(i, m_display.Total(i), m_display.CO2(i));
    }
    pPanel->update();
    // 6
    LayoutLegend();
}

stLEGENDINPUT CGraphDlg::LegendInput() const {
    stLEGENDINPUT in;
    in.nCondCount = m_nCondCount;
    for (int i = 0; i < m_nCondCount && i < m_area.GetCount(); ++i) {
        in.nLines[i] = m_display.LineCount(i);
        in.bLine[i] = m_area.GetGraph(i).nGraphType == GraphType::Line;
    }
    const QWidget* pArea = GetDlgItem(IDC_GRAPH_AREA);
    const QWidget* pGrid = GetDlgItem(IDC_DATA_GRID);
    const QWidget* pColor = GetDlgItem(IDC_LEGEND_COLOR0);
    const QWidget* pLabel = GetDlgItem(IDC_LEGEND_LABEL0);
    if (pArea && pGrid && pColor && pLabel) {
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
        pBox->setTitle(m_nCondCount == 2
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
        const COLORREF cr = g_crLineColor[j];
        QPalette pal = pColor->palette();
        pal.setColor(QPalette::Window, QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)));
        pColor->setPalette(pal);
        pColor->setAutoFillBackground(true);
        pColor->setGeometry(toQRect(e.rcColor));
        pLabel->setText(QString::fromStdString(m_display.LineLabel(e.nCond, e.nLine)));
        pLabel->setGeometry(toQRect(e.rcLabel));
        pColor->show();
        pLabel->show();
    }
    if (QWidget* pArea = GetDlgItem(IDC_GRAPH_AREA)) {
        QRect rc = pArea->geometry();
        rc.setRight(layout.nAreaRight - 1);
        pArea->setGeometry(rc);
    }
    // The area takes its client rectangle anew.
    m_area.MarkNewRect();
}

void CGraphDlg::UpdateTimeRangeButtons() {
    const int nInterval = m_nTermType == TermType::Day ? logdata::IntervalMinutes(m_pCond[0]->nIntervalKind) : 1;
    const std::vector<int> shown = TimeRangeButtonsShown(m_nTermType, nInterval);
    for (int nId : TimeRangeButtonIds()) {
        if (QWidget* pItem = GetDlgItem(nId))
            pItem->setVisible(std::find(shown.begin(), shown.end(), nId) != shown.end());
    }
}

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
    if (!LegendEntryLine(LegendInput(), j, nCond, nLine)) return;
    m_display.SelectLine(nCond, nLine);
    RepaintGraph();
}

void CGraphDlg::RepaintGraph() {
    if (QWidget* pArea = GetDlgItem(IDC_GRAPH_AREA)) {
        pArea->update();
        if (QAccessible::isActive()) {
            QAccessibleEvent event(pArea, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
    if (QWidget* pGrid = GetDlgItem(IDC_DATA_GRID)) {
        pGrid->update();
        NotifyGridChanged(pGrid);
    }
}

QString CGraphDlg::GraphDescription() const {
    // Per condition: the kind of graph, its period and indication; then the highest slot shown.
    QStringList parts;
    for (int i = 0; i < m_nCondCount && i < m_area.GetCount(); ++i) {
        const stGRAPHDEF& def = m_area.GetGraph(i);
        QString strPart =
            AccessibleText(3243, {AccessibleText(def.nGraphType == GraphType::Line ? 3246 : 3245),
                                  QString::fromStdString(PeriodText(m_nTermType, m_pCond[i], m_settings.nLanguage)),
                                  QString::fromStdString(def.strKind)});
        if (m_nCondCount == 2) strPart = AccessibleText(3229, {QString::fromStdString(def.strName), strPart});
        parts << strPart;
    }
    const stGRAPHPEAK peak = GraphPeak(m_area);
    if (!peak.bFound) {
        parts << AccessibleText(3242);
    } else {
        QString strValue = QString::fromStdString(PeakValueText(m_area, peak));
        if (m_nCondCount == 2)
            strValue = AccessibleText(3229, {strValue, QString::fromStdString(m_area.GetGraph(peak.nGraph).strName)});
        parts << AccessibleText(3244, {strValue, QString::fromStdString(PeakSlotText(m_area, peak))});
    }
    return parts.join(QLatin1Char(' '));
}

stCONDEDIT CGraphDlg::EditRecord() const {
    stCONDEDIT edit;
    edit.nTermType = m_nTermType;
    edit.nPattern = m_nPattern;
    edit.nCondCount = m_nCondCount;
    for (int i = 0; i < m_nCondCount; ++i) edit.cond[i] = *m_pCond[i];
    if (m_pDevModel) edit.byDevModel = *m_pDevModel;
    return edit;
}

void CGraphDlg::OnPrevNext(int nCond, int nStep) {
    if (IsBusy()) return;
    const int k = nCond == 1 && m_nCondCount == 2 ? 1 : 0;
    // 1
    logdata::stGRAPHCOND copies[2];
    for (int i = 0; i < m_nCondCount; ++i) copies[i] = *m_pCond[i];
    const TermType nTermCopy = m_nTermType;
    unsigned nMask = m_nCondCount == 2 ? 3u : 1u;

    if (nStep != 0) {
        // 2-3: pattern 1 moves both conditions, patterns 2 and 3 only the one asked for.
        if (m_nCondCount == 2 && m_nPattern != 1) {
            if (!StepPeriod(*m_pCond[k], m_nTermType, nStep)) return;
            nMask = 1u << k;
        } else {
            logdata::stGRAPHCOND moved[2];
            for (int i = 0; i < m_nCondCount; ++i) {
                moved[i] = *m_pCond[i];
                if (!StepPeriod(moved[i], m_nTermType, nStep)) return;
            }
            for (int i = 0; i < m_nCondCount; ++i) *m_pCond[i] = moved[i];
        }
    } else {
        if (!m_pEditor) return;
        stCONDEDIT edit = EditRecord();
        if (!m_pEditor->EditPeriod(this, edit)) return;
        m_nTermType = edit.nTermType;
        for (int i = 0; i < m_nCondCount; ++i) {
            m_pCond[i]->nYear = edit.cond[i].nYear;
            m_pCond[i]->nMonth = edit.cond[i].nMonth;
            m_pCond[i]->nDay = edit.cond[i].nDay;
        }
        m_pCond[0]->nIntervalKind = edit.cond[0].nIntervalKind;
        if (m_nCondCount == 2) m_pCond[1]->nIntervalKind = m_pCond[0]->nIntervalKind;
        m_display.ForgetSelection(0);
        if (m_nCondCount == 2) m_display.ForgetSelection(1);
    }
    // 4-5
    if (Load(nMask)) {
        ShowHeader(m_nPattern, false);
    } else {
        for (int i = 0; i < m_nCondCount; ++i) *m_pCond[i] = copies[i];
        m_nTermType = nTermCopy;
        m_display.SetConditions(m_nTermType, m_pCond[0], m_nCondCount == 2 ? m_pCond[1] : nullptr);
    }
    // 6
    RepaintGraph();
    UpdateTimeRangeButtons();
}

void CGraphDlg::OnChangeNumbers() {
    if (IsBusy() || !m_pEditor) return;
    logdata::stGRAPHCOND copies[2];
    for (int i = 0; i < m_nCondCount; ++i) copies[i] = *m_pCond[i];
    stCONDEDIT edit = EditRecord();
    if (!m_pEditor->EditNumbers(this, edit)) return;
    for (int i = 0; i < m_nCondCount; ++i) {
        m_pCond[i]->strFavorite = edit.cond[i].strFavorite;
        m_pCond[i]->wSelect = edit.cond[i].wSelect;
        m_pCond[i]->nDataKind = edit.cond[i].nDataKind;
        m_pCond[i]->nGraphType = edit.cond[i].nGraphType;
        m_display.ForgetSelection(i);
    }
    if (m_pDevModel) *m_pDevModel = edit.byDevModel;
    if (Load(m_nCondCount == 2 ? 3u : 1u)) {
        ShowHeader(m_nPattern, false);
    } else {
        for (int i = 0; i < m_nCondCount; ++i) *m_pCond[i] = copies[i];
    }
    RepaintGraph();
    UpdateTimeRangeButtons();
}

bool CGraphDlg::OnCommand(int nId) {
    // Nothing starts while a load runs.
    if (IsBusy()) return true;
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
    if (ShowMessage(51, MB_ICONQUESTION | MB_YESNO) == IDYES) EndDialog(IDCANCEL);
}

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
