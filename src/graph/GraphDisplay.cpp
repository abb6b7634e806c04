/*
 * Turns loaded log data into what the graph area and the data grid draw. LoadGraphData runs the
 * loader under the progress view and passes the data to ShowLoadedData only when the load
 * completes without a cancel. ShowLoadedData calls SetGraphDefs for each condition in the mask,
 * then resets the view and rescales the axes. SetGraphDefs copies sums and lines into member
 * buffers so the records' pointers outlive the loader, works out demand and the peak mark, and
 * picks the highlighted lines from the remembered selections. SetConditions must come before a
 * load, because every step reads the stored condition pointers.
 */
#include "graph/GraphDisplay.h"

#include <algorithm>

#include "graph/GraphText.h"
#include "logdata/FolderSummary.h"

namespace graph {

int PeakMarkSlot(TermType eTermType, const logdata::stGRAPHCOND& cond, const logdata::stPEAKDEMAND& peak) {
    if (!peak.bFound) return -1;
    // nDate packs the date as year times 10000 plus month times 100 plus day, so division and
    // remainder split it back apart.
    const int nYear = peak.nDate / 10000, nMonth = peak.nDate / 100 % 100, nDay = peak.nDate % 100;
    switch (eTermType) {
        case TermType::Day:
            if (nYear != cond.nYear || nMonth != cond.nMonth || nDay != cond.nDay) return -1;
            // The start minute is divided by the slot length: a start of 630 with 30-minute slots
            // gives slot 21, and a start inside a slot falls into the slot that holds it.
            return peak.nStartMin / logdata::IntervalMinutes(cond.nIntervalKind);
        case TermType::Month:
            // Month slots count days from 0, so day 15 is slot 14; year slots count months from 0
            // the same way.
            return nYear == cond.nYear && nMonth == cond.nMonth ? nDay - 1 : -1;
        case TermType::Year:
            return nYear == cond.nYear ? nMonth - 1 : -1;
    }
    return -1;
}

CGraphDisplay::CGraphDisplay(CGraphArea_Bar& area, CDataGrid& grid) : m_area(area), m_grid(grid) {}

void CGraphDisplay::SetConditions(TermType eTermType, const logdata::stGRAPHCOND* pCond1,
                                  const logdata::stGRAPHCOND* pCond2) {
    m_nTermType = eTermType;
    m_pCond[0] = pCond1;
    m_pCond[1] = pCond2;
}

const std::string& CGraphDisplay::LineLabel(int nIndex, int nLine) const {
    static const std::string strNone;
    // Idx folds any index other than 1 onto condition 1. A line outside the shown ones gets a
    // reference to a function-local static empty string, so the reference never dangles.
    if (nLine < 0 || nLine >= m_nShownLines[Idx(nIndex)]) return strNone;
    return m_shownLines[static_cast<size_t>(Idx(nIndex))][static_cast<size_t>(nLine)].strLabel;
}

int CGraphDisplay::ShownSlots(int nIndex) const {
    const int i = Idx(nIndex);
    // The count comes from the grid's record, not from the shown buffers. A condition without a
    // grid record, or one not yet loaded, gives 0.
    if (i >= m_grid.GetCount() || m_grid.GetGraph(i).nEnable == 0) return 0;
    return std::clamp(m_grid.GetGraph(i).nCount, 0, GRAPH_MAX_SLOTS);
}

const double* CGraphDisplay::LineValues(int nIndex, int nLine) const {
    if (nLine < 0 || nLine >= m_nShownLines[Idx(nIndex)]) return nullptr;
    return m_shownLines[static_cast<size_t>(Idx(nIndex))][static_cast<size_t>(nLine)].dValue.data();
}

const std::uint8_t* CGraphDisplay::LineHas(int nIndex, int nLine) const {
    if (nLine < 0 || nLine >= m_nShownLines[Idx(nIndex)]) return nullptr;
    return m_shownLines[static_cast<size_t>(Idx(nIndex))][static_cast<size_t>(nLine)].bHas.data();
}

int CGraphDisplay::LoadGraphData(unsigned nMask, const logdata::stLOADSETTINGS& settings, CLoadProgressView& progress) {
    // Refuses to start while a load is running; only the guard below clears m_bBusy.
    if (m_bBusy) return 0;
    // Rejects a period kind whose code does not map back to a known kind.
    if (!logdata::TermTypeFromCode(logdata::Code(m_nTermType))) return 0;
    if (m_pCond[0] == nullptr) return 0;
    const int nCondCount = CondCount();
    // Bits beyond the conditions present are dropped: with one condition, mask 3 becomes 1.
    nMask &= nCondCount == 2 ? 3u : 1u;

    m_bBusy = 1;
    // Whatever happens below, the window is not left busy for good.
    struct stBUSYGUARD {
        int& bBusy;
        // The guard's destructor clears m_bBusy on every return path and also when the loader
        // throws.
        ~stBUSYGUARD() { bBusy = 0; }
    } busyGuard{m_bBusy};
    // The go-on flag is reset before the view opens, so a cancel from an earlier load does not
    // stop this one.
    progress.SetContinue(true);
    progress.Open(GraphString(IDS_LOADING_CAPTION), GraphString(IDS_LOADING_TEXT));

    logdata::stGRAPHCOND cond[2];
    // The loader works on copies, so edits the window makes to its records during the load do not
    // reach it.
    for (int i = 0; i < nCondCount; ++i) cond[i] = *m_pCond[i];
    progress.SetRange(logdata::ProgressRange(cond, nCondCount, nMask, m_nTermType, settings.now));

    // Month and year graphs keep the sums of past days in the summary cache unless told otherwise.
    logdata::stLOADSETTINGS load = settings;
    if (load.strCacheDir.empty()) load.strCacheDir = logdata::SummaryCacheRoot();
    logdata::CGraphLoader loader(load);
    // The callback advances the progress view by the loader's step count. It returns the go-on
    // flag, which lets the user stop the loader.
    const bool bLoaded = loader.LoadGraphData(m_nTermType, cond, nCondCount, nMask, [&](int nSteps) {
        progress.Step(nSteps);
        return progress.Continue();
    });
    progress.Close();

    // The result is stored before the checks, so LastResult also explains a failure or a cancel.
    m_lastResult = loader.Result();
    // A failure (out of memory, unreadable data folder) shows nothing new; the window puts its
    // records back, but the go-on flag stays, for the user cancelled nothing.
    if (!bLoaded || m_lastResult.eStatus == logdata::LoadStatus::Failed) return 0;
    // Only an uncancelled load with status Loaded reaches the records. Any other non-failed status
    // still returns 1 but leaves the view as it was.
    if (progress.Continue() && m_lastResult.eStatus == logdata::LoadStatus::Loaded) {
        ShowLoadedData(nMask, &loader.Data(0), nCondCount == 2 ? &loader.Data(1) : nullptr);
    }
    return 1;
}

void CGraphDisplay::ShowLoadedData(unsigned nMask, const logdata::stCONDDATA* pData0,
                                   const logdata::stCONDDATA* pData1) {
    // Nothing loaded: the view stays as it is.
    if ((nMask & 3u) == 0) return;
    const logdata::stCONDDATA* pData[2] = {pData0, pData1};
    int nMaxCount = 0;
    for (int i = 0; i < 2; ++i) {
        // A condition is skipped when its bit is clear, it has no record, or no data was passed;
        // its earlier record stays.
        if ((nMask & (1u << i)) == 0 || m_pCond[i] == nullptr || pData[i] == nullptr) continue;
        SetGraphDefs(i, *m_pCond[i], *pData[i]);
        // The view spans the longest period of the filled conditions. For example, a 31-day month
        // and a 28-day month give 31 slots.
        nMaxCount = std::max(nMaxCount, std::clamp(logdata::SlotCount(*m_pCond[i], m_nTermType), 0, GRAPH_MAX_SLOTS));
    }
    const int nInterval =
        m_nTermType == TermType::Day && m_pCond[0] != nullptr ? logdata::IntervalMinutes(m_pCond[0]->nIntervalKind) : 1;
    // Area and grid get the same view values so their columns line up, and the view starts from
    // slot 0.
    m_area.m_nStartSlot = m_grid.m_nStartSlot = 0;
    m_area.m_nDispSlots = m_grid.m_nDispSlots = nMaxCount;
    m_area.m_nInterval = m_grid.m_nInterval = nInterval;
    // The period kind first: the scaling looks at the slots visible in the new period.
    m_area.m_nTermType = m_grid.m_nTermType = m_nTermType;
    m_area.CalcGraphScale({m_nDataKind[0], m_nDataKind[1]});
}

void CGraphDisplay::SetDemandSettings(double dPrice, int nWindowMin, const logdata::stTARIFF* pTariff) {
    m_dPrice = dPrice;
    m_nDemandWindow = nWindowMin;
    m_tariff.reset();
    // The tariff is copied into the optional, so the caller's record need not outlive this call; a
    // null pointer leaves no tariff.
    if (pTariff) m_tariff = *pTariff;
}

void CGraphDisplay::SetGraphDefs(int nIndex, const logdata::stGRAPHCOND& cond, const logdata::stCONDDATA& data) {
    const int i = Idx(nIndex);
    // The condition needs a record in both the area and the grid, otherwise nothing changes.
    if (i >= m_area.GetCount() || i >= m_grid.GetCount()) return;
    // Starts from the area's current record so its colour, name and range are kept.
    stGRAPHDEF def = m_area.GetGraph(i);
    const auto ui = static_cast<size_t>(i);

    // The clamp keeps every copy loop below inside the shown buffers.
    def.nCount = std::clamp(logdata::SlotCount(cond, m_nTermType), 0, GRAPH_MAX_SLOTS);
    const bool bLine = cond.nGraphType == GraphType::Line;
    def.nGraphType = cond.nGraphType;
    def.bMulti = bLine ? 1 : 0;

    // Clearing first makes slots past nCount read as zero with no value, rather than as data from
    // an earlier load.
    m_dShownSum[ui].fill(0.0);
    m_bShownHas[ui].fill(0);
    for (int k = 0; k < def.nCount; ++k) {
        m_dShownSum[ui][static_cast<size_t>(k)] = data.dSlotSum[static_cast<size_t>(k)];
        m_bShownHas[ui][static_cast<size_t>(k)] = data.bSlotHas[static_cast<size_t>(k)];
    }
    // The record points at member buffers, not at the loader's data, so it stays valid after the
    // loader in LoadGraphData is gone.
    def.pdValue = m_dShownSum[ui].data();
    def.pbValid = m_bShownHas[ui].data();
    m_dTotal[i] = data.dTotal;
    m_dCO2[i] = data.dCO2;
    // Uses the price, window and tariff from the last SetDemandSettings call; the stored tariff is
    // passed by address, or nullptr when there is none.
    m_demand[ui] = logdata::DemandCharge(m_nTermType, data, m_dPrice, m_nDemandWindow, m_tariff ? &*m_tariff : nullptr);
    const auto& peak = m_demand[ui].peak;
    def.nMarkSlot = peak ? PeakMarkSlot(m_nTermType, cond, *peak) : -1;

    // Lines: condition 2's colours follow condition 1's lines. When only condition 2 was loaded,
    // condition 1's lines are those still shown, so graph and legend keep matching colours.
    const int nLines = std::clamp(data.nLineCount, 0, GRAPH_MAX_LINES);
    const int nFirstColor = i == 1 ? m_nShownLines[0] : 0;
    // Every line entry is refreshed, so lines past nLines get an empty label and zeroed values but
    // still valid pointers.
    for (int k = 0; k < GRAPH_MAX_LINES; ++k) {
        auto& line = m_shownLines[ui][static_cast<size_t>(k)];
        const auto& src = data.lines[static_cast<size_t>(k)];
        line.strLabel = k < nLines ? src.strLabel : std::string();
        line.dValue.fill(0.0);
        line.bHas.fill(0);
        if (k < nLines) {
            for (int s = 0; s < def.nCount; ++s) {
                line.dValue[static_cast<size_t>(s)] = src.dValue[static_cast<size_t>(s)];
                line.bHas[static_cast<size_t>(s)] = src.bHas[static_cast<size_t>(s)];
            }
        }
        def.pdSubValue[k] = line.dValue.data();
        def.pbSubValid[k] = line.bHas.data();
        def.crSubColor[k] = g_crLineColor[std::min(k + nFirstColor, GRAPH_LINE_COLORS - 1)];
    }
    def.nSubCount = nLines;
    m_nShownLines[i] = nLines;

    // Stored before the scale sides are chosen, because condition 2 compares its kind with
    // condition 1's stored kind.
    m_nDataKind[i] = cond.nDataKind;
    def.nEnable = 1;
    if (i == 0) {
        def.nScalePos = def.nUnitPos = 0;
    } else {
        // Condition 2 gets its own scale and unit on the right only when its data kind differs
        // from condition 1's; otherwise it shows none.
        def.nScalePos = def.nUnitPos = cond.nDataKind == m_nDataKind[0] ? -1 : 1;
    }
    switch (cond.nDataKind) {
        case DataKind::Count:
            def.strUnit.clear();
            def.strKind = GraphString(IDS_KIND_COUNT);
            break;
        case DataKind::Digital:
            def.strUnit.clear();
            def.strKind = GraphString(IDS_KIND_DIGITAL);
            break;
        default:
            def.strUnit = GraphString(IDS_UNIT_KWH);
            def.strKind = GraphString(IDS_KIND_KWH);
            break;
    }
    // Both stores are overwritten at the end with the highlight that each one keeps.
    m_area.SetGraph(i, def, false);
    m_grid.SetGraph(i, def);

    // The graph's highlighted line: the remembered one when it is still a line of this condition;
    // line 0 when neither condition remembers a valid line.
    auto valid = [&](int nLine) { return nLine >= 0 && nLine < nLines; };
    stGRAPHDEF graphDef = def;
    graphDef.nSelect = -1;
    graphDef.strSelect.clear();
    if (nLines > 0) {
        if (valid(m_nGraphSel[0]) || valid(m_nGraphSel[1])) {
            if (valid(m_nGraphSel[i])) {
                graphDef.nSelect = m_nGraphSel[i];
                graphDef.strSelect = LineLabel(i, m_nGraphSel[i]);
            }
        } else {
            graphDef.nSelect = 0;
            graphDef.strSelect = LineLabel(i, 0);
            m_nGraphSel[i] = 0;
        }
    }
    // The grid always shows a line of a line graph.
    stGRAPHDEF gridDef = def;
    gridDef.nSelect = -1;
    gridDef.strSelect.clear();
    if (nLines > 0) {
        if (!valid(m_nGridSel[i])) m_nGridSel[i] = 0;
        gridDef.nSelect = m_nGridSel[i];
        gridDef.strSelect = LineLabel(i, m_nGridSel[i]);
    }
    m_area.SetGraph(i, graphDef, false);
    m_grid.SetGraph(i, gridDef);
}

void CGraphDisplay::SelectLine(int nIndex, int nLine) {
    const int i = Idx(nIndex);
    // With two conditions, only the other condition's graph highlight is cleared; its grid line
    // stays, since the grid shows a line for each condition.
    if (CondCount() == 2) {
        const int nOther = 1 - i;
        m_area.SetSelect(nOther, -1, "");
        m_nGraphSel[nOther] = -1;
    }
    const std::string& strLabel = LineLabel(i, nLine);
    m_area.SetSelect(i, nLine, strLabel);
    m_grid.SetSelect(i, nLine, strLabel);
    m_nGraphSel[i] = nLine;
    m_nGridSel[i] = nLine;
}

void CGraphDisplay::ForgetSelection(int nIndex) {
    m_nGraphSel[Idx(nIndex)] = -1;
    m_nGridSel[Idx(nIndex)] = -1;
}

}  // namespace graph
