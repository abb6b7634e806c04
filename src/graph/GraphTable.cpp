/*
 * Writes the shown graph data as text. GraphTableCsv turns a CGraphDisplay into CSV: one row per
 * slot, one column per condition sum and line, then summary rows. Its second form builds a
 * throw-away area, grid and display from data that is already loaded, so both forms share one
 * path. GraphDocumentInfo joins the period and number texts of the conditions, and DataGridTsv
 * copies the grid's own texts separated by tabs.
 */
#include "graph/GraphTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "graph/GraphText.h"
#include "graph/HeaderText.h"

namespace graph {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

std::string CsvCell(const std::string& s) {
    // A cell without a comma, quote or line end is written as is. Otherwise it is quoted with each
    // inner quote doubled, so a"b becomes "a""b".
    if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void AppendRow(std::string& out, std::vector<std::string> cells, bool bTrim) {
    if (bTrim) {
        while (cells.size() > 1 && cells.back().empty()) cells.pop_back();
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += ',';
        out += CsvCell(cells[i]);
    }
    out += '\n';
}

// One value column: the sum of a condition (nLine -1) or one of its lines.
struct stCOLUMN {
    int nCond = 0;
    int nLine = -1;
};

std::string KindText(DataKind eKind) {
    switch (eKind) {
        case DataKind::Count:
            return GraphString(IDS_KIND_COUNT);
        case DataKind::Digital:
            return GraphString(IDS_KIND_DIGITAL);
        case DataKind::Power:
            break;
    }
    return GraphString(IDS_KIND_KWH);
}

}  // namespace

std::string ExactNumberText(double dValue) {
    // Infinities and NaN become null. Otherwise to_chars without a format gives the shortest text
    // that reads back to the same double, so 0.1 stays 0.1.
    if (!std::isfinite(dValue)) return "null";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, dValue);
    return std::string(buf, res.ptr);
}

std::string GraphTableCsv(const CGraphDisplay& display, const stTABLESETTINGS& settings) {
    // The conditions shown, and their value columns.
    std::vector<int> conds;
    for (int i = 0; i < display.CondCount(); ++i) {
        // A condition is listed only when it has a record and its grid record shows slots, that
        // is, after it has been loaded once.
        if (display.Cond(i) != nullptr && display.ShownSlots(i) > 0) conds.push_back(i);
    }
    const bool bTwo = conds.size() == 2;
    std::vector<stCOLUMN> columns;
    int nRows = 0;
    for (int i : conds) {
        columns.push_back({i, -1});
        // Line columns follow the record's graph type and the shown line count.
        if (display.Cond(i)->nGraphType == GraphType::Line) {
            for (int k = 0; k < display.LineCount(i); ++k) columns.push_back({i, k});
        }
        // Rows run to the longer condition: with 31 and 28 slots there are 31 rows, and the
        // shorter condition's cells stay empty past row 28.
        nRows = std::max(nRows, display.ShownSlots(i));
    }
    const TermType eTermType = display.Term();
    const logdata::stGRAPHCOND* pFirst = conds.empty() ? nullptr : display.Cond(conds.front());
    const int nInterval =
        eTermType == TermType::Day && pFirst != nullptr ? logdata::IntervalMinutes(pFirst->nIntervalKind) : 1;

    // The output starts with kByteOrderMark, ahead of the header row.
    std::string out = kByteOrderMark;
    std::vector<std::string> cells{"slot"};
    for (const stCOLUMN& col : columns) {
        // Condition 2's columns carry the prefix "2:", as in "2:sum".
        const std::string strPrefix = col.nCond == 1 ? "2:" : "";
        cells.push_back(strPrefix + (col.nLine < 0 ? std::string("sum") : display.LineLabel(col.nCond, col.nLine)));
    }
    AppendRow(out, cells, false);

    for (int k = 0; k < nRows; ++k) {
        const auto uk = static_cast<size_t>(k);
        cells.assign(1, SlotLabel(eTermType, nInterval, k));
        for (const stCOLUMN& col : columns) {
            const double* pdValue =
                col.nLine < 0 ? display.ShownSum(col.nCond) : display.LineValues(col.nCond, col.nLine);
            const std::uint8_t* pbHas =
                col.nLine < 0 ? display.ShownHas(col.nCond) : display.LineHas(col.nCond, col.nLine);
            // A cell is empty past its condition's slots, when the slot has no value, or when the
            // line has no buffer.
            const bool bHas = k < display.ShownSlots(col.nCond) && pdValue != nullptr && pbHas != nullptr && pbHas[uk];
            cells.push_back(bHas ? ExactNumberText(pdValue[uk]) : std::string());
        }
        AppendRow(out, cells, false);
    }

    // The rows of a condition: one cell under its sum column.
    auto perCondition = [&](const char* pszKey, auto text) {
        cells.assign(1, pszKey);
        for (const stCOLUMN& col : columns) cells.push_back(col.nLine < 0 ? text(col.nCond) : std::string());
        AppendRow(out, cells, true);
    };
    // The rows of every value column.
    auto perColumn = [&](const char* pszKey, auto text) {
        cells.assign(1, pszKey);
        for (const stCOLUMN& col : columns) cells.push_back(text(col));
        AppendRow(out, cells, true);
    };
    perCondition("total", [&](int i) { return ExactNumberText(display.Total(i)); });
    perCondition("co2", [&](int i) { return ExactNumberText(display.CO2(i)); });
    // A time-of-use charge where the display worked one out, else total x price.
    perCondition("charge", [&](int i) {
        const logdata::stDEMANDCHARGE& demand = display.Demand(i);
        // Without a tariff the flat price applies: a total of 100 at price 11 gives 1100.
        return ExactNumberText(demand.tariff ? demand.dCharge : display.Total(i) * settings.dPrice);
    });
    if (settings.bDemandRows) {
        auto peak = [&](int i) {
            const std::optional<logdata::stPEAKDEMAND>& p = display.Demand(i).peak;
            // A peak that was looked for but not found gives empty cells, the same as no peak.
            return p && p->bFound ? &*p : nullptr;
        };
        perCondition("peak_demand_kw", [&](int i) { return peak(i) ? ExactNumberText(peak(i)->dKw) : std::string(); });
        perCondition("peak_demand_at",
                     [&](int i) { return peak(i) ? logdata::PeakDemandTime(*peak(i)) : std::string(); });
    }
    perColumn("unit", [&](const stCOLUMN& col) {
        return display.ShownDataKind(col.nCond) == DataKind::Power ? GraphString(IDS_UNIT_KWH) : std::string();
    });
    perColumn("name", [&](const stCOLUMN& col) {
        std::string strName =
            col.nLine < 0 ? KindText(display.ShownDataKind(col.nCond)) : display.LineLabel(col.nCond, col.nLine);
        // With two conditions, each name is followed by the condition name formatted with its
        // 1-based number.
        if (bTwo) strName += "(" + FormatIntSafe(GraphString(IDS_COND_NAME), col.nCond + 1, "Cond%d") + ")";
        return strName;
    });
    perCondition("period", [&](int i) { return PeriodText(eTermType, display.Cond(i), settings.nLanguage); });
    perCondition("numbers", [&](int i) { return NumberTexts(display.Cond(i)).strList; });
    perCondition("favorite", [&](int i) { return display.Cond(i)->strFavorite; });
    perCondition("currency", [&](int) { return settings.strCurrency; });
    return out;
}

std::string GraphTableCsv(TermType eTermType, const logdata::stGRAPHCOND* pCond[2], const logdata::stCONDDATA* pData[2],
                          const stTABLESETTINGS& settings) {
    // The series records the graph window gives its conditions.
    CGraphArea_Bar area(eTermType, 0.92, 0.85);
    CDataGrid grid(eTermType, 0.9999, 0.9999);
    // Condition 2 is used only when both its record and its data are given; otherwise a
    // single-condition table is written.
    const bool bTwo = pCond[1] != nullptr && pData[1] != nullptr;
    for (int i = 0; i < (bTwo ? 2 : 1); ++i) {
        stGRAPHDEF def;
        def.crColor = i == 0 ? GRAPH_COLOR_COND1 : GRAPH_COLOR_COND2;
        def.strUnit = GraphString(IDS_UNIT_KWH);
        def.strName = FormatIntSafe(GraphString(IDS_COND_NAME), i + 1, "Cond%d");
        area.AddGraph(&def);
        grid.AddGraph(&def);
    }
    CGraphDisplay display(area, grid);
    display.SetConditions(eTermType, pCond[0], bTwo ? pCond[1] : nullptr);
    display.SetDemandSettings(settings.dPrice, settings.nDemandWindow, settings.pTariff);
    // The data is already loaded, so the display is filled directly, without a loader or a
    // progress view.
    display.ShowLoadedData(bTwo ? 3u : 1u, pData[0], bTwo ? pData[1] : nullptr);
    return GraphTableCsv(display, settings);
}

stGRAPHDOCINFO GraphDocumentInfo(TermType eTermType, const logdata::stGRAPHCOND* pCond1,
                                 const logdata::stGRAPHCOND* pCond2, int nLanguage) {
    stGRAPHDOCINFO info;
    for (const logdata::stGRAPHCOND* pCond : {pCond1, pCond2}) {
        if (pCond == nullptr) continue;
        // A separator goes before each condition after the first, so two conditions read "A | B".
        const std::string strSeparator = info.strPeriod.empty() && info.strNumbers.empty() ? "" : " | ";
        info.strPeriod += strSeparator + PeriodText(eTermType, pCond, nLanguage);
        const std::string strList = NumberTexts(pCond).strList;
        // A favourite name, when set, comes before the number list.
        info.strNumbers += strSeparator + (pCond->strFavorite.empty() ? strList : pCond->strFavorite + " " + strList);
    }
    return info;
}

std::string DataGridTsv(const CDataGrid& grid) {
    const CDataGrid::stSHAPE shape = grid.CalcShape();
    // A grid that is not drawn gives an empty text.
    if (!shape.bDrawn) return {};
    const int nSlots = std::min(shape.nColumns, shape.nSlotsLaid);
    auto appendRow = [](std::string& out, const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) out += '\t';
            // A cell never holds a tab or a line end of its own.
            std::string strCell = cells[i];
            std::replace_if(
                strCell.begin(), strCell.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
            out += strCell;
        }
        out += '\n';
    };
    std::string out;
    std::vector<std::string> cells{grid.HeaderText(shape, 0, true)};
    for (int s = 0; s < nSlots; ++s) cells.push_back(grid.HeaderText(shape, s, false));
    appendRow(out, cells);
    for (int r = 0; r < grid.GetCount(); ++r) {
        const stGRAPHDEF& def = grid.GetGraph(r);
        // The rows the grid leaves out: a series without slots, bars of a whole day in quarter hours.
        if (def.nCount < 1) continue;
        if (grid.m_nTermType == TermType::Day && grid.m_nDispSlots > 24 && def.nGraphType != GraphType::Line) continue;
        cells.assign(1, grid.TitleText(r));
        for (int s = 0; s < nSlots; ++s) cells.push_back(grid.CellText(shape, r, s));
        appendRow(out, cells);
    }
    return out;
}

}  // namespace graph
