#pragma once
#include <QFont>
#include <QIcon>
#include <QRect>
#include <functional>
#include <memory>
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
};

// The graph window: the header panel of the comparison pattern on top, the graph area, the data
// grid, a legend for line graphs, the time-range buttons of a day and the buttons "Save screen",
// "Print screen" and "Back to menu". Built from template 135 over the scrolling base. It works on
// the caller's condition records and device model table, changes them in place when the user steps
// to another period or changes a condition, and puts them back when such a load is cancelled.
//
//   CGraphDlg dlg(pMenu, TermType::Day, 1, 0, &cond, nullptr, &byDevModel, settings);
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

    CGraphDlg(QWidget* pParent, TermType nTermType, int nCondCount, int nPattern, logdata::stGRAPHCOND* pCond1,
              logdata::stGRAPHCOND* pCond2, logdata::DevModelTable* pDevModel, const stGRAPHSETTINGS& settings);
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
    // "Print screen" and "Save screen": run when pressed and no load runs.
    std::function<void(CGraphDlg&)> m_fnPrintScreen;
    std::function<void(CGraphDlg&)> m_fnSaveScreen;
    // The progress of the loads: the progress dialog unless set (tests script it).
    using ProgressFactory = std::function<std::unique_ptr<CLoadProgressView>(QWidget* pOwner)>;
    void SetProgressFactory(ProgressFactory factory) { m_fnProgress = std::move(factory); }

    bool IsBusy() const { return m_display.IsBusy(); }
    TermType Term() const { return m_nTermType; }
    int Pattern() const { return m_nPattern; }
    int CondCount() const { return m_nCondCount; }
    CGraphArea_Bar& Area() { return m_area; }
    CDataGrid& Grid() { return m_grid; }
    const CGraphDisplay& Display() const { return m_display; }
    // The panel of a pattern (0..3); nullptr before initialisation.
    CHeaderPanel* Panel(int nPattern) const;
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
    TermType m_nTermType;
    int m_nCondCount;
    int m_nPattern;
    logdata::stGRAPHCOND* m_pCond[2] = {nullptr, nullptr};
    logdata::DevModelTable* m_pDevModel;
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
    // Loads the conditions of the mask; true when the load completed, false when it was cancelled
    // or could not run (the records are then to be put back).
    bool Load(unsigned nMask);
    void ShowHeader(int nPattern, bool bFirst);
    stLEGENDINPUT LegendInput() const;
    void LayoutLegend();
    void UpdateTimeRangeButtons();
    void OnTimeRange(int nId);
    void RepaintGraph();
    void MoveTop(int nId, int nTop, bool bKeepBottom);
    stCONDEDIT EditRecord() const;
};

}  // namespace graph
