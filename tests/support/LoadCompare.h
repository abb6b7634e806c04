#pragma once
// Two loads of the same conditions compared bit for bit: slots, lines, totals, quarter hours, and
// what they left out. For tests that link the log data library.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "logdata/GraphLoader.h"
#include "logdata/PeakDemand.h"

namespace testsupport {

inline void ExpectSameData(const logdata::stCONDDATA& a, const logdata::stCONDDATA& b, const std::string& what) {
    EXPECT_EQ(a.nSlotCount, b.nSlotCount) << what;
    EXPECT_EQ(a.nDataKind, b.nDataKind) << what;
    for (int k = 0; k < logdata::DAY_SLOTS; ++k) {
        EXPECT_EQ(a.dSlotSum[k], b.dSlotSum[k]) << what << " slot " << k;
        EXPECT_EQ(a.bSlotHas[k], b.bSlotHas[k]) << what << " slot " << k;
    }
    EXPECT_EQ(a.dTotal, b.dTotal) << what;
    EXPECT_EQ(a.dCO2, b.dCO2) << what;
    ASSERT_EQ(a.nLineCount, b.nLineCount) << what;
    for (int j = 0; j < a.nLineCount; ++j) {
        EXPECT_EQ(a.lines[j].strLabel, b.lines[j].strLabel) << what;
        for (int k = 0; k < logdata::DAY_SLOTS; ++k) {
            EXPECT_EQ(a.lines[j].dValue[k], b.lines[j].dValue[k]) << what << " line " << j << " slot " << k;
            EXPECT_EQ(a.lines[j].bHas[k], b.lines[j].bHas[k]) << what << " line " << j << " slot " << k;
        }
    }
    // The quarter hours of electric power, and the peak demand they give for every window.
    EXPECT_EQ(a.quarters.bKept, b.quarters.bKept) << what;
    EXPECT_EQ(a.quarters.bHourly, b.quarters.bHourly) << what;
    ASSERT_EQ(a.quarters.arrDay.size(), b.quarters.arrDay.size()) << what;
    for (std::size_t d = 0; d < a.quarters.arrDay.size(); ++d) {
        const logdata::stDAYQUARTERS &qa = a.quarters.arrDay[d], &qb = b.quarters.arrDay[d];
        EXPECT_EQ(qa.nDate, qb.nDate) << what;
        EXPECT_EQ(qa.nHundredths, qb.nHundredths) << what << " day " << qa.nDate;
        EXPECT_EQ(qa.bHas, qb.bHas) << what << " day " << qa.nDate;
    }
    for (int nWindow : {15, 30, 60}) {
        const logdata::stPEAKDEMAND pa = FindPeakDemand(a.quarters, nWindow), pb = FindPeakDemand(b.quarters, nWindow);
        EXPECT_EQ(pa.dKw, pb.dKw) << what << " window " << nWindow;
        EXPECT_EQ(logdata::PeakDemandTime(pa), logdata::PeakDemandTime(pb)) << what << " window " << nWindow;
    }
}

// Everything but the count of days taken from the summary cache.
inline void ExpectSameResult(const logdata::stLOADRESULT& a, const logdata::stLOADRESULT& b, const std::string& what) {
    EXPECT_EQ(a.eStatus, b.eStatus) << what;
    EXPECT_EQ(a.strReason, b.strReason) << what;
    EXPECT_EQ(a.nUnreadable, b.nUnreadable) << what;
    EXPECT_EQ(a.strUnreadablePath, b.strUnreadablePath) << what;
    EXPECT_EQ(a.strUnreadableReason, b.strUnreadableReason) << what;
    EXPECT_EQ(a.nSkippedRows, b.nSkippedRows) << what;
    EXPECT_EQ(a.strSkippedPath, b.strSkippedPath) << what;
    EXPECT_EQ(a.nSkippedLine, b.nSkippedLine) << what;
}

}  // namespace testsupport
