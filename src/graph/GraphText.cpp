/*
 * Turns numbers and resource strings into the texts of the graph area and the data grid, and keeps
 * no state. Formats taken from the resource module go through FormatOneSafe, which checks the
 * conversion count before printf and otherwise uses a built-in fallback. The value scale is built
 * in two steps: ScaleExponent picks the multiplier, then ScaleLabels divides by it and gives every
 * label the same number of decimals, while UnitCaption names the multiplier. Slot labels and grid
 * cell texts depend only on the slot index, the interval and the value kind.
 */
#include "graph/GraphText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/ResourceModule.h"
#include "platform/TextHelpers.h"

namespace graph {

std::string GraphString(int nId) {
    return platform::LoadStr(nId);
}

namespace {

// printf of one value with a format from the resource module, or the fallback when the module's
// format does not hold exactly one conversion of the given letters.
template <typename T>
std::string FormatOneSafe(const std::string& strFormat, const char* pszConversions, T value, const char* strFallback) {
    // IsSafeFormat is asked for at least one and at most one conversion among the given letters,
    // so the single value passed is the only argument printf can read.
    const char* fmt = platform::IsSafeFormat(strFormat, pszConversions, 1, 1) ? strFormat.c_str() : strFallback;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    return platform::FormatPrintf(fmt, value);
#pragma GCC diagnostic pop
}

}  // namespace

std::string FormatDoubleSafe(const std::string& strFormat, double dValue, const char* strFallback) {
    // f, F, e, E, g and G are the conversions that take a double.
    return FormatOneSafe(strFormat, "fFeEgG", dValue, strFallback);
}

std::string FormatIntSafe(const std::string& strFormat, int nValue, const char* strFallback) {
    // d and i are the conversions that take an int.
    return FormatOneSafe(strFormat, "di", nValue, strFallback);
}

int ScaleExponent(double dRange, double dMin) {
    // The larger magnitude of the scale's two ends decides the exponent: for dMin -5000 and dRange
    // 3000 the ends are -5000 and -2000, so 5000 is used.
    double dValue = std::max(std::fabs(dMin + dRange), std::fabs(dMin));
    // Infinity or NaN gives no usable exponent, so such a scale stays unscaled.
    if (!std::isfinite(dValue)) return 0;
    return platform::ThousandsExponent(dValue);
}

std::vector<std::string> ScaleLabels(double dRange, double dMin, int nDivY, int nExponent) {
    std::vector<std::string> labels;
    if (nDivY <= 0) return labels;
    const double dMul = std::pow(10.0, nExponent);
    std::vector<double> values;
    int nDecimals = 0;
    for (int i = 0; i <= nDivY; ++i) {
        // Tick i lies i/nDivY of the way up the range: dRange 1, dMin 0 and nDivY 4 give 0, 0.25,
        // 0.5, 0.75 and 1.
        double v = (dRange / nDivY * i + dMin) / dMul;
        values.push_back(v);
        // Printed with 7 decimals, the position of the last non-zero digit after the point is the
        // number of decimals this value needs: 0.25 prints 0.2500000 and needs 2.
        const std::string strText = platform::FormatPrintf("%.7f", v);
        const char* pDot = std::strchr(strText.c_str(), '.');
        if (pDot == nullptr) continue;
        int nSig = 0;
        for (int k = 1; pDot[k] != '\0'; ++k) {
            if (pDot[k] >= '1' && pDot[k] <= '9') nSig = k;
        }
        nDecimals = std::max(nDecimals, std::min(nSig, 7));
    }
    // Every label is printed with the largest count found, so the example reads 0.00, 0.25, 0.50,
    // 0.75, 1.00.
    for (double v : values) labels.push_back(platform::FormatPrintf("%.*f", nDecimals, v));
    return labels;
}

std::string UnitCaption(const std::string& strUnit, int nExponent) {
    // Exponent 0 or below has no multiplier; exponent 3 gives "x1000 kWh".
    if (nExponent < 1) return strUnit;
    return platform::FormatPrintf("x%.0f", std::pow(10.0, nExponent)) + " " + strUnit;
}

std::string ClockLabel(long long nMinutes) {
    // The double modulo keeps negative minutes in 0..1439: -30 becomes 1410, which prints 23:30.
    long long nDay = ((nMinutes % 1440) + 1440) % 1440;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(nDay / 60), static_cast<int>(nDay % 60));
    return buf;
}

std::string SlotLabel(TermType eTermType, int nInterval, int k) {
    // Month and year slots are numbered from 1; only day slots become clock times.
    if (eTermType != TermType::Day) return std::to_string(k + 1);
    return ClockLabel(static_cast<long long>(k) * nInterval);
}

std::string DaySlotLabel(int nStartSlot, int nInterval, int nDispSlots, int k) {
    // The absolute slot index times the interval gives the minutes since midnight, wrapped so that
    // a view can run past midnight.
    long long nMinutes = (static_cast<long long>(nStartSlot) + k) * nInterval;
    long long nDay = ((nMinutes % 1440) + 1440) % 1440;
    int nHour = static_cast<int>(nDay / 60);
    char buf[16];
    // nStartSlot 2, k 1 and nInterval 30 give 90 minutes, hour 1: "01" in a 48-slot view, "1" in a
    // 96-slot view.
    if (nDispSlots == 48) {
        std::snprintf(buf, sizeof buf, "%02d", nHour);
    } else if (nDispSlots == 96) {
        std::snprintf(buf, sizeof buf, "%d", nHour);
    } else {
        return SlotLabel(TermType::Day, nInterval, nStartSlot + k);
    }
    return buf;
}

GridValueKind GridKindOf(const std::string& strUnit, const std::string& strKind) {
    // A non-empty unit always means power; otherwise the kind text is compared with the current
    // module's digital caption, so the kind must come from the same module.
    if (!strUnit.empty()) return GridValueKind::Power;
    if (strKind == GraphString(IDS_KIND_DIGITAL)) return GridValueKind::Digital;
    return GridValueKind::Count;
}

std::string GridValueText(double dValue, GridValueKind eKind) {
    switch (eKind) {
        case GridValueKind::Power:
            return FormatDoubleSafe(GraphString(IDS_FMT_POWER), dValue, "%.2f");
        case GridValueKind::Digital:
            return platform::FormatNumber(dValue, 12, false);
        case GridValueKind::Count:
        default: {
            // Truncation toward zero makes 2.9 show 2 and -2.9 show -2.
            double t = std::trunc(dValue);
            // The grid limit keeps values far inside the int range; guard anyway.
            if (!(t >= std::numeric_limits<int>::min() && t <= std::numeric_limits<int>::max())) return "---";
            char buf[16];
            std::snprintf(buf, sizeof buf, "%d", static_cast<int>(t));
            return buf;
        }
    }
}

}  // namespace graph
