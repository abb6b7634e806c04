/*
 * Builds the peak-demand and time-of-use charge texts from string-table formats. FillText places
 * the arguments in order, and Figure formats kW and kWh amounts through AmountText with 2 as its
 * second argument. PeakDemandTexts and ChargeBreakdownLines assemble the lines from logdata
 * results and keep no state.
 */
#include "graph/DemandText.h"

#include "graph/GraphText.h"
#include "graph/HeaderText.h"

namespace graph {

// Each "%s" or "%d" takes the next argument; a placeholder with no argument left inserts nothing,
// and extra arguments are ignored. A "%" followed by anything else, or at the very end, is copied
// as is. For example, "Band %d" with {"3"} gives "Band 3".
std::string FillText(const std::string& strFormat, const std::vector<std::string>& args) {
    std::string s;
    std::size_t nArg = 0;
    for (std::size_t i = 0; i < strFormat.size(); ++i) {
        const char c = strFormat[i];
        const char next = i + 1 < strFormat.size() ? strFormat[i + 1] : '\0';
        if (c == '%' && (next == 's' || next == 'd')) {
            if (nArg < args.size()) s += args[nArg];
            ++nArg;
            ++i;
        } else if (c == '%' && next == '%') {
            s += '%';
            ++i;
        } else {
            s += c;
        }
    }
    return s;
}

namespace {

// A kW or kWh figure as the header shows totals: grouped, its fraction without trailing zeros.
std::string Figure(double d) {
    return AmountText(d, 2);
}

}  // namespace

stPEAKTEXTS PeakDemandTexts(const logdata::stPEAKDEMAND& peak) {
    stPEAKTEXTS t;
    // With no peak found, both texts stay empty.
    if (!peak.bFound) return t;
    t.strValue = FillText(GraphString(IDS_PEAK_DEMAND), {Figure(peak.dKw)});
    const std::string strAt = logdata::PeakDemandTime(peak);
    // A widened peak gets the hourly text with only the time; otherwise the window text takes the
    // time and the window length in minutes.
    t.strWhen = peak.bWidened ? FillText(GraphString(IDS_PEAK_HOURLY), {strAt})
                              : FillText(GraphString(IDS_PEAK_WINDOW), {strAt, std::to_string(peak.nWindowMin)});
    return t;
}

std::vector<std::string> ChargeBreakdownLines(const logdata::stTARIFF& tariff, const logdata::stTARIFFCHARGE& charge,
                                              const logdata::stPEAKDEMAND* pPeak) {
    std::vector<std::string> lines;
    // Bands are paired by index, up to the shorter of the two arrays.
    for (std::size_t b = 0; b < charge.arrBand.size() && b < tariff.arrBand.size(); ++b) {
        std::string strName = tariff.arrBand[b].strName;
        // An unnamed band is numbered from 1, not 0.
        if (strName.empty()) strName = FillText(GraphString(IDS_BAND_DEFAULT), {std::to_string(b + 1)});
        lines.push_back(FillText(GraphString(IDS_BAND_CHARGE),
                                 {strName, Figure(charge.arrBand[b].dKwh), AmountText(charge.arrBand[b].dAmount, 4)}));
    }
    // The basic charge line shows the peak kW, so it needs a found peak as well as a positive
    // amount.
    if (charge.dBasicAmount > 0 && pPeak && pPeak->bFound)
        lines.push_back(
            FillText(GraphString(IDS_BASIC_CHARGE), {Figure(pPeak->dKw), AmountText(charge.dBasicAmount, 4)}));
    return lines;
}

}  // namespace graph
