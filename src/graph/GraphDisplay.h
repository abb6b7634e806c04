#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "graph/DataGrid.h"
#include "graph/GraphArea_Bar.h"
#include "graph/LoadProgressView.h"
#include "logdata/DemandCharge.h"
#include "logdata/GraphCond.h"
#include "logdata/GraphLoader.h"

namespace graph {

// The slot of a graph whose bar is marked as the peak demand's: the window's start in a day graph
// (of the condition's interval), its day in a month graph, its month in a year graph; -1 when no
// peak was found or it lies outside the condition's period.
int PeakMarkSlot(TermType eTermType, const logdata::stGRAPHCOND& cond, const logdata::stPEAKDEMAND& peak);

// The loading side of the graph window: loads its conditions with the log-data loader under a
// progress view, keeps the shown sums and lines that the series records point at, fills the
// records of the graph area and the data grid (SetGraphDefs), resets the view and scales the
// axes. The graph window owns one and calls LoadGraphData after every change of its conditions.
class CGraphDisplay {
public:
    CGraphDisplay(CGraphArea_Bar& area, CDataGrid& grid);

    // The conditions of the window (the caller's records; the second is nullptr for one
    // condition) and the period kind. Kept as pointers: the window edits the records in place.
    void SetConditions(TermType eTermType, const logdata::stGRAPHCOND* pCond1, const logdata::stGRAPHCOND* pCond2);
    TermType Term() const { return m_nTermType; }
    int CondCount() const { return m_pCond[1] != nullptr ? 2 : 1; }

    // Loads the conditions whose bits are set (bit 0 condition 1, bit 1 condition 2). Returns 1,
    // or 0 when a condition is missing, a load is already running or the load failed (LastResult()
    // says why; the go-on flag is left as it was, for a failure is no cancel). A cancel shows as
    // Continue() == false afterwards. After a cancel or a failure the shown data, the records and
    // the view stay as they were.
    int LoadGraphData(unsigned nMask, const logdata::stLOADSETTINGS& settings, CLoadProgressView& progress);

    // What a completed load does: fills the records of the conditions in the mask from their data
    // (pData[i], nullptr for a condition not loaded), resets the view to the whole period, sets the
    // period kind and scales the axes.
    void ShowLoadedData(unsigned nMask, const logdata::stCONDDATA* pData0, const logdata::stCONDDATA* pData1);

    // Fills the record of condition i from its loaded data, copying sums and lines into the shown
    // buffers, and stores it in the graph area and the data grid (with their highlighted lines).
    void SetGraphDefs(int nIndex, const logdata::stGRAPHCOND& cond, const logdata::stCONDDATA& data);

    // A click on legend entry: highlights line nLine of condition nIndex in the graph (clearing
    // the other condition's highlight) and shows it in the data grid.
    void SelectLine(int nIndex, int nLine);
    // Forgets the remembered graph and grid lines of a condition (a changed condition).
    void ForgetSelection(int nIndex);

    // The peak demand window and the tariff (nullptr: the flat price dPrice) the shown conditions'
    // peak demand and charge are worked out with at each load (Demand); a day graph marks the bar
    // of its peak.
    void SetDemandSettings(double dPrice, int nWindowMin, const logdata::stTARIFF* pTariff);
    const logdata::stDEMANDCHARGE& Demand(int nIndex) const { return m_demand[Idx(nIndex)]; }

    bool IsBusy() const { return m_bBusy != 0; }
    const logdata::stLOADRESULT& LastResult() const { return m_lastResult; }
    double Total(int nIndex) const { return m_dTotal[Idx(nIndex)]; }
    double CO2(int nIndex) const { return m_dCO2[Idx(nIndex)]; }
    int LineCount(int nIndex) const { return m_nShownLines[Idx(nIndex)]; }
    const std::string& LineLabel(int nIndex, int nLine) const;
    DataKind ShownDataKind(int nIndex) const { return m_nDataKind[Idx(nIndex)]; }
    int GraphSelect(int nIndex) const { return m_nGraphSel[Idx(nIndex)]; }
    int GridSelect(int nIndex) const { return m_nGridSel[Idx(nIndex)]; }

    // What a condition shows, for its table of values: its record (nullptr when it has none), the
    // slots of its period (0 before its first load), its sums with their has-data flags and those
    // of its lines (nLine below LineCount).
    const logdata::stGRAPHCOND* Cond(int nIndex) const { return m_pCond[Idx(nIndex)]; }
    int ShownSlots(int nIndex) const;
    const double* ShownSum(int nIndex) const { return m_dShownSum[static_cast<size_t>(Idx(nIndex))].data(); }
    const std::uint8_t* ShownHas(int nIndex) const { return m_bShownHas[static_cast<size_t>(Idx(nIndex))].data(); }
    const double* LineValues(int nIndex, int nLine) const;
    const std::uint8_t* LineHas(int nIndex, int nLine) const;

private:
    static int Idx(int nIndex) { return nIndex == 1 ? 1 : 0; }

    struct stSHOWNLINE {
        std::string strLabel;
        std::array<double, GRAPH_MAX_SLOTS> dValue{};
        std::array<std::uint8_t, GRAPH_MAX_SLOTS> bHas{};
    };

    CGraphArea_Bar& m_area;
    CDataGrid& m_grid;
    TermType m_nTermType = TermType::Day;
    const logdata::stGRAPHCOND* m_pCond[2] = {nullptr, nullptr};

    // Shown sums and lines: copies made when a load ends; the records point at these.
    std::array<std::array<double, GRAPH_MAX_SLOTS>, 2> m_dShownSum{};
    std::array<std::array<std::uint8_t, GRAPH_MAX_SLOTS>, 2> m_bShownHas{};
    std::array<std::array<stSHOWNLINE, GRAPH_MAX_LINES>, 2> m_shownLines;
    int m_nShownLines[2] = {0, 0};
    double m_dTotal[2] = {0, 0};
    double m_dCO2[2] = {0, 0};
    DataKind m_nDataKind[2] = {DataKind::Power, DataKind::Power};
    int m_nGraphSel[2] = {-1, -1};  // remembered highlighted line of the graph
    int m_nGridSel[2] = {-1, -1};   // remembered line of the data grid
    int m_bBusy = 0;
    logdata::stLOADRESULT m_lastResult;
    double m_dPrice = 11.0;
    int m_nDemandWindow = logdata::DEFAULT_DEMAND_WINDOW;
    std::optional<logdata::stTARIFF> m_tariff;
    std::array<logdata::stDEMANDCHARGE, 2> m_demand{};
};

}  // namespace graph
