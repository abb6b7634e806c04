#pragma once
#include <string>
#include <vector>

#include "logdata/DemandCharge.h"

namespace graph {

// The texts of the peak demand and of a time-of-use charge that the graph window shows (pure
// functions: the window, its pictures and the command-line tool print the same).

// String numbers.
enum : int {
    IDS_PEAK_DEMAND = 3412,   // "Peak demand %s kW"
    IDS_PEAK_HOURLY = 3413,   // "%s, hourly readings: 60 minutes"
    IDS_BAND_CHARGE = 3414,   // "%s: %s kWh, %s"
    IDS_BASIC_CHARGE = 3415,  // "Basic charge: %s kW, %s"
    IDS_PEAK_WINDOW = 3416,   // "%s, %s-minute window"
    IDS_BAND_DEFAULT = 3411,  // "Band %d"
};

// Fills "%s" and "%d" of a string-table text in order ("%%" is a percent sign).
std::string FillText(const std::string& strFormat, const std::vector<std::string>& args);

// The peak demand of a condition: "Peak demand 2.09 kW" and the start of its window with the
// window ("2024-05-02 00:00, 30-minute window"; for hourly readings "..., hourly readings: 60
// minutes"). Both empty when no window had a reading.
struct stPEAKTEXTS {
    std::string strValue;
    std::string strWhen;
};
stPEAKTEXTS PeakDemandTexts(const logdata::stPEAKDEMAND& peak);

// The lines of a time-of-use charge: energy and amount per band, then the basic charge when there
// is one ("Night: 12.5 kWh, 156.25", "Basic charge: 1.25 kW, 1,250").
std::vector<std::string> ChargeBreakdownLines(const logdata::stTARIFF& tariff, const logdata::stTARIFFCHARGE& charge,
                                              const logdata::stPEAKDEMAND* pPeak);

}  // namespace graph
