#pragma once
#include <QFont>
#include <QIcon>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "graph/DataGrid.h"
#include "graph/GraphArea_Bar.h"
#include "graph/GraphDisplay.h"
#include "graph/LegendLayout.h"
#include "graph/LoadProgressView.h"
#include "graph/qt/ConditionEditor.h"
#include "logdata/GraphCond.h"
#include "logdata/GraphLoader.h"
#include "ui/ScrollDialog.h"
#include "ui/ThemeHelperST.h"

namespace graph {

class CHeaderPanel;

// What the graph window needs of the program's settings.
struct stGRAPHSETTINGS {
    logdata::stLOADSETTINGS load;  // data folder, start folder, CO2 rate (the clock is read at every load)
    double dPrice = 11.0;          // price per kWh and currency unit of the interface language
    std::string strCurrencyUnit;
    int nLanguage = 1;  // 0 Japanese, 1 English, 2 Chinese
    // Time-of-use prices in place of the flat price, and the peak demand window (minutes).
    std::optional<logdata::stTARIFF> tariff;
    int nDemandWindow = logdata::DEFAULT_DEMAND_WINDOW;
};

// The graph window: the header panel of the comparison on top, the graph area, the data grid, a
// legend for line graphs, the time-range buttons of a day and the buttons "Save screen", "Print
// screen" and "Back to menu". Built from template 135 over the scrolling base. It keeps its own
// copy of the conditions (View()); when the user steps to another period or changes a condition it
// loads the changed conditions and takes them as its view only when that load completes, so a
// cancelled load leaves the view as it was.
//
//   CGraphDlg dlg(pMenu, edit, settings);     // edit: what the condition dialog returned
//   dlg.SetPlacement(&rcWindow, &nShowCmd);   // hand-off with the main menu
//   int n = dlg.DoModal();   // IDOK: Back to menu; IDCANCEL: confirmed Escape; -1: first load cancelled
class CGraphDlg : public CScrollDialog {
    Q_OBJECT
public:
    enum { IDD = 135 };
    enum : int {
        IDC_PRINT = 1000,
        IDC_GRAPH_AREA = 1001,
        IDC_SAVE = 1006,
        IDC_DATA_GRID = 1007,
        IDC_RETURN = 1008,
        IDC_LEGEND_BOX1 = 1286,
        IDC_LEGEND_BOX2 = 1287,
        IDC_LEGEND_COLOR0 = 1288,
        IDC_LEGEND_LABEL0 = 1308,
    };
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    CGraphDlg(QWidget* pParent, const condition::ConditionEdit& view, const stGRAPHSETTINGS& settings);
    ~CGraphDlg() override;

    // Requests of the header panels: Previous (-1), Next (+1) or the period's Change (0) of a
    // condition, and the numbers' Change. Ignored while a load runs.
    void OnPrevNext(int nCond, int nStep);
    void OnChangeNumbers();

    // The condition dialogs the Change buttons open; without one they do nothing.
    void SetConditionEditor(IConditionEditor* pEditor) { m_pEditor = pEditor; }
    // The window placement handed between the main menu and this window: read at initialisation,
    // written by "Back to menu". Without it the window stays where it was built.
    void SetPlacement(QRect* pRect, int* pShowCmd) {
        m_pPlacement = pRect;
        m_pShowCmd = pShowCmd;
    }
    // Told the new view each time a completed load makes it the window's (the first load too).
    std::function<void(const condition::ConditionEdit&)> m_fnViewChanged;
    // "Print screen" and "Save screen": run when pressed and no load runs.
    std::function<void(CGraphDlg&)> m_fnPrintScreen;
    std::function<void(CGraphDlg&)> m_fnSaveScreen;
    // The progress of the loads: the progress dialog unless set (tests script it).
    using ProgressFactory = std::function<std::unique_ptr<CLoadProgressView>(QWidget* pOwner)>;
    void SetProgressFactory(ProgressFactory factory) { m_fnProgress = std::move(factory); }

    bool IsBusy() const { return m_display.IsBusy(); }
    // The conditions shown: those of the last completed load (the first one's before it).
    const condition::ConditionEdit& View() const { return m_view; }
    TermType Term() const { return m_view.term; }
    condition::Comparison Comparison() const { return m_view.comparison; }
    int CondCount() const { return m_view.CondCount(); }
    CGraphArea_Bar& Area() { return m_area; }
    CDataGrid& Grid() { return m_grid; }
    const CGraphDisplay& Display() const { return m_display; }
    // The panel of a comparison; nullptr before initialisation.
    CHeaderPanel* Panel(condition::Comparison eComparison) const;
    // The legend entry a click on colour box 1288 + j or label 1308 + j selects.
    void OnLegendClick(int j);
    // What the graph area draws, in words for assistive tools: per condition the kind of graph,
    // the period and the indication, then the highest slot shown and its value ("No data" without).
    QString GraphDescription() const;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int nId) override;
    void OnOK() override;      // Back to menu
    void OnCancel() override;  // Escape and the close box: "Finishing.OK?"
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    condition::ConditionEdit m_view;     // what the window shows
    condition::ConditionEdit m_loading;  // what a running load reads; the view once it completes
    stGRAPHSETTINGS m_settings;
    IConditionEditor* m_pEditor = nullptr;
    QRect* m_pPlacement = nullptr;
    int* m_pShowCmd = nullptr;
    ProgressFactory m_fnProgress;

    CGraphArea_Bar m_area;
    CDataGrid m_grid;
    CGraphDisplay m_display;
    CHeaderPanel* m_pPanel[4] = {nullptr, nullptr, nullptr, nullptr};
    CThemeHelperST m_theme;
    QFont m_fontButton;
    QIcon m_icon;

    // Window creation: the series of the conditions and the first load. False refuses the window.
    bool CreateGraph();
    // Loads the conditions of the mask (bit 0 condition 1, bit 1 condition 2) of next. True when
    // the load completed: next is then the view. False when it was cancelled or could not run: the
    // view stays as it was.
    bool LoadView(const condition::ConditionEdit& next, unsigned nMask);
    unsigned AllConditions() const { return m_view.Compares() ? 3u : 1u; }
    void ShowHeader(bool bFirst);
    stLEGENDINPUT LegendInput() const;
    void LayoutLegend();
    void UpdateTimeRangeButtons();
    void OnTimeRange(int nId);
    void RepaintGraph();
    void MoveTop(int nId, int nTop, bool bKeepBottom);
};

}  // namespace graph
