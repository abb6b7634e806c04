#pragma once
#include <string>

#include "graph/DataGrid.h"
#include "graph/GraphDisplay.h"
#include "logdata/GraphCond.h"
#include "logdata/GraphLoader.h"

namespace graph {

// The numbers behind the graph window as a table: the one writer of the CSV that "Save screen"
// writes and `lumetra-cli graph --csv` prints, so the two can never disagree.
//
// UTF-8 with a byte-order mark (spreadsheet programs then read Japanese and Chinese names right),
// lines ending in LF, cells quoted only when they hold a comma, a double quote or a line end:
//
//   slot,sum[,<line label>...][,2:sum[,2:<line label>...]]
//   one row per slot of the longer period: the slot's start time (day), day (month) or month
//       (year), then every value column; a cell is empty where the slot has no data or lies
//       beyond its condition's period
//   total,<total>   the rows below hold one cell per condition under its "sum" column
//   co2,<t-CO2>
//   charge,<total x price>
//   unit,<unit of every value column>   kWh for electric power, empty for counts and digital values
//   name,<every value column as the window names it>   the kind ("kWh", "Count", "Digital") or the
//       line's label, with "(Cond1)" / "(Cond2)" when the window shows two conditions
//   period,<the period as the header panel shows it>
//   numbers,<the numbers, "01,02,11">
//   favorite,<the favorite the numbers came from, empty when picked one by one>
//   currency,<the currency unit of the charge>
//
// Rows after the slots end at their last non-empty cell (a single condition's total is
// "total,30"). Condition 2's columns (a comparison) carry the prefix "2:". Numbers are written
// with a decimal point as the shortest text that reads back exactly ("1.25", "30", "0.0123"),
// whatever the locale: the values of the period, not the rounded texts of the grid.

// What the table needs beside the display.
struct stTABLESETTINGS {
    double dPrice = 11.0;     // price per kWh
    std::string strCurrency;  // the currency unit of the charge
    int nLanguage = 1;        // 0 Japanese, 1 English, 2 Chinese: the period texts
    // Time-of-use prices (nullptr: the flat price) and the peak demand window of the conditions
    // loaded without a window; with bDemandRows the rows peak_demand_kw and peak_demand_at (the
    // start of the peak window, "YYYY-MM-DD hh:mm") follow the charge.
    const logdata::stTARIFF* pTariff = nullptr;
    int nDemandWindow = logdata::DEFAULT_DEMAND_WINDOW;
    bool bDemandRows = false;
};

// The shortest text of a double that reads back exactly, with a decimal point ("null" for
// infinities and NaN).
std::string ExactNumberText(double dValue);

// The CSV of what a display shows (the graph window's, or one made for the conditions below).
// Conditions whose series hold no loaded data yet are left out.
std::string GraphTableCsv(const CGraphDisplay& display, const stTABLESETTINGS& settings);

// The same for loaded conditions without a window: the display the graph window would fill for
// them (pCond[1]/pData[1] nullptr for one condition).
std::string GraphTableCsv(TermType eTermType, const logdata::stGRAPHCOND* pCond[2], const logdata::stCONDDATA* pData[2],
                          const stTABLESETTINGS& settings);

// The period and the numbers a window shows, for the metadata of a document of it: the header's
// period texts and the number lists (a favorite's name before its numbers: "Office 01,02"), those of
// a second condition after " | ".
struct stGRAPHDOCINFO {
    std::string strPeriod;
    std::string strNumbers;
};
stGRAPHDOCINFO GraphDocumentInfo(TermType eTermType, const logdata::stGRAPHCOND* pCond1,
                                 const logdata::stGRAPHCOND* pCond2, int nLanguage);

// The data grid as it reads on the screen, as tab-separated text for the clipboard: the header
// row (the slot caption and the slot labels), then one row per series shown (its title and its
// cell texts, "---" included), the grid's blocks joined into one row each. Lines end in LF.
// Empty when the grid shows nothing.
std::string DataGridTsv(const CDataGrid& grid);

}  // namespace graph
