#pragma once
#include <optional>

#include "logdata/GraphLoader.h"
#include "logdata/PeakDemand.h"
#include "logdata/Tariff.h"

namespace logdata {

// The peak demand and the charge of a loaded condition, as the graph window, its pictures and the
// command-line tool show them.
struct stDEMANDCHARGE {
    // Electric power whose quarter hours were kept: the peak over the period (a year's peak tells
    // the month it fell in by its date).
    std::optional<stPEAKDEMAND> peak;
    // Electric power under a tariff, its quarter hours kept: energy and amount per band, with the
    // basic charge on the peak of the month (a month graph) or of each month (a year graph).
    std::optional<stTARIFFCHARGE> tariff;
    // The tariff's total, or else the rounded total x the flat price.
    double dCharge = 0;
};

// nWindowMin: 15, 30 or 60 (anything else is taken as 30). pTariff nullptr: the flat price.
stDEMANDCHARGE DemandCharge(TermType eTermType, const stCONDDATA& data, double dPrice, int nWindowMin,
                            const stTARIFF* pTariff);

}  // namespace logdata
