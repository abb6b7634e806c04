/*
 * Works out the value axis of a graph of up to two series. VisibleSlots picks the slots shown, and
 * GetMinMax widens a maximum and minimum over their valid values. ScaleFromMinMax turns those
 * bounds into a range and origin by data kind, with CalcScaleMax rounding the maximum up.
 * CalcGraphScale runs these steps and writes a result back only when its range is positive and
 * finite.
 */
#include "logdata/GraphScale.h"

#include <algorithm>
#include <cmath>

#include "logdata/GraphCond.h"
#include "platform/TextHelpers.h"

namespace logdata {
namespace {

double Pow10(int e) {
    double d = 1;
    for (int i = 0; i < e; ++i) d *= 10;
    return d;
}

// Results of the digital scale below 0.0001 are cut to five decimals.
double CutSmall(double d) {
    return d < 0.0001 ? std::trunc(d * 100000) * 0.00001 : d;
}

}  // namespace

void VisibleSlots(TermType eTermType, int nStartSlot, int nDispSlots, int nCount, int& nFirst, int& nSlots) {
    if (eTermType == TermType::Day) {
        nFirst = nStartSlot;
        nSlots = nDispSlots;
    } else {
        nFirst = 0;
        nSlots = nCount;
    }
    // A series holds no slot beyond its count: its buffers are empty there.
    const int nEnd = std::clamp(nCount, 0, DAY_SLOTS);
    nFirst = std::clamp(nFirst, 0, nEnd);
    // Example: with nCount 40, a day graph from slot 30 for 20 slots gives nFirst 30 and nSlots
    // 10. A negative nCount gives 0 slots.
    nSlots = std::clamp(nSlots, 0, nEnd - nFirst);
}

void GetMinMax(const double* pdValue, const std::uint8_t* pbValid, int nFirst, int nSlots, double& dMax, double& dMin) {
    if (pdValue == nullptr || pbValid == nullptr) return;
    nFirst = std::max(nFirst, 0);
    int nEnd = std::min(nFirst + std::max(nSlots, 0), DAY_SLOTS);
    bool bAny = false;
    double dHi = 0, dLo = 0;
    for (int k = nFirst; k < nEnd; ++k) {
        if (!pbValid[k]) continue;
        double v = pdValue[k];
        if (!bAny) {
            dHi = dLo = v;
            bAny = true;
        } else {
            dHi = std::max(dHi, v);
            dLo = std::min(dLo, v);
        }
    }
    // When no slot in range is valid, the caller's bounds stay as given, so an empty series never
    // moves them.
    if (!bAny) return;
    if (dHi > dMax) dMax = dHi;
    if (dLo < dMin) dMin = dLo;
}

double CalcScaleMax(double dValue, int nPrecision) {
    if (dValue == 0) return 0;
    // Precision 100000 rounds to five decimals and steps from 0.00001. Any other precision rounds
    // to two decimals and steps from 0.01.
    const int n = nPrecision >= 100000 ? 5 : 2;
    const double p = nPrecision >= 100000 ? 100000.0 : 100.0;
    const double X = platform::RoundDecimals(dValue, n);
    if (!std::isfinite(X)) return X;
    // Finds the first q = d x 10^e / p at or above X, then steps down by u (a tenth of q's power
    // of ten) to the lowest step not below X. With p 100, X 123 meets q 200 and u 10, and 123 >
    // 120 gives 130.
    for (int e = 0; e <= 15; ++e) {
        for (int d = 1; d <= 9; ++d) {
            double q = platform::RoundDecimals(d * Pow10(e) / p, n);
            if (q < X) continue;
            if (q <= 10 / p) return q;
            const double u = Pow10(e - 1 < 0 ? 0 : e - 1) / (e == 0 ? 10 * p : p);
            for (int k = 1; k <= 10; ++k)
                if (X > platform::RoundDecimals(q - k * u, n)) return q - (k - 1) * u;
            return q;
        }
    }
    // A value past 9 x 10^15 / p finds no step and is returned rounded.
    return X;
}

stAXISSCALE ScaleFromMinMax(double dMax, double dMin, DataKind eDataKind, int nDivY) {
    stAXISSCALE scale;
    scale.dMin = 0;
    double f = CalcScaleMax(dMax, 100);
    if (f < 0.1) f = std::trunc(f * 100) * 0.01;
    if (eDataKind == DataKind::Count) {
        const int D = nDivY > 0 ? nDivY : 4;
        if (f <= D) {
            scale.dRange = D;
        } else {
            // A count axis is a whole multiple of the divisions: f 130 with 4 divisions gives
            // ceil(130 / 4) = 33 units and a range of 132.
            double dUnits = std::ceil(std::trunc(f) / D);
            scale.dRange = D * dUnits;
        }
    } else if (eDataKind == DataKind::Digital) {
        if (dMin >= 0) {
            scale.dRange = CutSmall(CalcScaleMax(dMax, 100000));
        } else if (dMax > 0) {
            // Values on both sides of zero put zero in the middle: dMax 3 and dMin -5 double 5 to
            // 10, giving range 10 and origin -5.
            double L = -dMin;
            double r = CutSmall(CalcScaleMax(2 * std::max(dMax, L), 100000));
            scale.dRange = r;
            scale.dMin = -r / 2;
        } else {
            double r = CutSmall(CalcScaleMax(-dMin, 100000));
            scale.dRange = r;
            scale.dMin = -r;
        }
    } else {
        scale.dRange = f;
    }
    return scale;
}

void CalcGraphScale(stSCALESERIES* pSeries, int nSeries, TermType eTermType, int nStartSlot, int nDispSlots,
                    int nDivY) {
    if (pSeries == nullptr || nSeries <= 0) return;
    nSeries = std::min(nSeries, 2);
    double mx[2] = {0, 0}, mn[2] = {0, 0};
    bool bHas[2] = {false, false};
    for (int i = 0; i < nSeries; ++i) {
        const stSCALESERIES& s = pSeries[i];
        if (s.pdValue == nullptr) continue;
        bHas[i] = true;
        // A series that has values but is not enabled still takes the scale, without adding its
        // own values.
        if (s.nEnable != 1) continue;
        int nFirst = 0, nSlots = 0;
        VisibleSlots(eTermType, nStartSlot, nDispSlots, s.nCount, nFirst, nSlots);
        // A line graph scales each of its lines and never its own values. Without lines, it adds
        // nothing.
        if (s.nGraphType == GraphType::Line && s.nSubCount > 0 && s.ppdSubValue && s.ppbSubValid) {
            for (int j = 0; j < std::min(s.nSubCount, MAX_LINES); ++j)
                GetMinMax(s.ppdSubValue[j], s.ppbSubValid[j], nFirst, nSlots, mx[i], mn[i]);
        } else if (s.nGraphType != GraphType::Line) {
            GetMinMax(s.pdValue, s.pbValid, nFirst, nSlots, mx[i], mn[i]);
        }
    }
    // A range that overflowed (digital readings near the largest double, doubled for a scale with
    // zero in the middle) is kept out like an empty one: the axis keeps its previous scale.
    auto apply = [&](int i, const stAXISSCALE& scale) {
        if (scale.dRange > 0 && std::isfinite(scale.dRange) && std::isfinite(scale.dMin)) {
            pSeries[i].dRange = scale.dRange;
            pSeries[i].dMin = scale.dMin;
        }
    };
    if (nSeries == 2 && pSeries[0].nDataKind != pSeries[1].nDataKind) {
        for (int i = 0; i < 2; ++i)
            if (bHas[i]) apply(i, ScaleFromMinMax(mx[i], mn[i], pSeries[i].nDataKind, nDivY));
        return;
    }
    double MAX = 0, MIN = 0;
    for (int i = 0; i < nSeries; ++i)
        if (bHas[i]) {
            MAX = std::max(MAX, mx[i]);
            MIN = std::min(MIN, mn[i]);
        }
    stAXISSCALE scale = ScaleFromMinMax(MAX, MIN, pSeries[0].nDataKind, nDivY);
    for (int i = 0; i < nSeries; ++i)
        if (bHas[i]) apply(i, scale);
}

}  // namespace logdata
