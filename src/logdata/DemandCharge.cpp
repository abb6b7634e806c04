/*
 * Works out a condition's charge: total times the flat price, replaced by the tariff's total for
 * power with kept quarter hours and a tariff given.
 */
#include "logdata/DemandCharge.h"

namespace logdata {

stDEMANDCHARGE DemandCharge(TermType eTermType, const stCONDDATA& data, double dPrice, int nWindowMin,
                            const stTARIFF* pTariff) {
    stDEMANDCHARGE out;
    out.dCharge = data.dTotal * dPrice;
    if (data.nDataKind != DataKind::Power || !data.quarters.bKept) return out;
    out.peak = FindPeakDemand(data.quarters, nWindowMin);
    if (pTariff == nullptr) return out;
    std::vector<stPEAKDEMAND> arrMonthPeak;
    // Month peaks feed only the basic charge, so they are found for month or year terms with a
    // positive basic rate.
    if (eTermType != TermType::Day && pTariff->dBasicPerKw > 0) arrMonthPeak = MonthPeaks(data.quarters, nWindowMin);
    out.tariff = PriceSeries(*pTariff, data.quarters, arrMonthPeak);
    out.dCharge = out.tariff->dTotal;
    return out;
}

}  // namespace logdata
