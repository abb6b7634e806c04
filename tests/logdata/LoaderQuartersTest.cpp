// The quarter hours the loader keeps for peak demand and time-of-use prices.
#include <gtest/gtest.h>

#include "logdata/GraphLoader.h"
#include "logdata/PeakDemand.h"
#include "support/LocalTimes.h"
#include "support/LogWriter.h"
#include "support/TempDir.h"

using namespace logdata;
using testsupport::At;
using testsupport::CTempDir;

namespace {

// The two-day folder of the support library: number 1 an LX30-A with 1.25 kWh every hour of 2 May,
// number 2 an LX50-A with 0.13 + 0.07 kWh (main unit) + 0.01 kWh (unit 1) every quarter of 2 May.
class LoaderQuartersTest : public testing::Test {
protected:
    void SetUp() override { testsupport::WriteTwoDayFolder(m_tmp.Path()); }

    stLOADSETTINGS Settings(bool bCache) const {
        stLOADSETTINGS s;
        s.strDataPath = m_tmp.Path();
        s.strStartDir = m_tmp / "nowhere";
        s.now = At(2024, 6, 1);
        if (bCache) {
            s.strCacheDir = m_tmp / "cache";
            s.nCacheSettleMs = 0;  // the files were written just now
        }
        return s;
    }

    static stGRAPHCOND Cond(std::uint16_t w1, std::uint16_t w2, DataKind eKind = DataKind::Power) {
        stGRAPHCOND c;
        c.nYear = 2024;
        c.nMonth = 5;
        c.nDay = 2;
        c.nDataKind = eKind;
        c.wSelect[1] = w1;
        c.wSelect[2] = w2;
        return c;
    }

    CTempDir m_tmp;
};

struct stCASE {
    const char* pszName;
    TermType eTerm;
    std::uint16_t w1, w2;
    double dKw;  // 30-minute window asked for
    int nWindow, nBasis;
    double dTotal;
};

class LoaderPeakTable : public LoaderQuartersTest, public testing::WithParamInterface<stCASE> {};

TEST_P(LoaderPeakTable, PeakOfTheSite) {
    const stCASE& c = GetParam();
    for (bool bCache : {false, true}) {
        // The second load with a cache finds the days kept by the first one.
        for (int nLoad = 0; nLoad < 2; ++nLoad) {
            const stGRAPHCOND cond = Cond(c.w1, c.w2);
            CGraphLoader loader(Settings(bCache));
            ASSERT_TRUE(loader.LoadGraphData(c.eTerm, &cond, 1, 1, nullptr));
            const stCONDDATA& d = loader.Data(0);
            EXPECT_TRUE(d.quarters.bKept);
            // 2 May is a past day of a month or a year: the second load takes it from the cache.
            EXPECT_EQ(loader.Result().nCachedDays > 0, bCache && nLoad == 1 && c.eTerm != TermType::Day);
            ASSERT_EQ(d.quarters.arrDay.size(), 1u) << "cache " << bCache << " load " << nLoad;
            EXPECT_EQ(d.quarters.arrDay[0].nDate, 20240502);
            const stPEAKDEMAND peak = FindPeakDemand(d.quarters, 30);
            EXPECT_EQ(peak.dKw, c.dKw);
            EXPECT_EQ(PeakDemandTime(peak), "2024-05-02 00:00");
            EXPECT_EQ(peak.nWindowMin, c.nWindow);
            EXPECT_EQ(peak.nBasisMin, c.nBasis);
            EXPECT_EQ(d.dTotal, c.dTotal);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Quarters, LoaderPeakTable,
                         testing::Values(
                             // 2 x (0.13 + 0.07 + 0.01) kWh in half an hour
                             stCASE{"lx50Day", TermType::Day, 0, 0xFFFF, 0.84, 30, 15, 20.16},
                             stCASE{"lx50Month", TermType::Month, 0, 0xFFFF, 0.84, 30, 15, 20.16},
                             stCASE{"lx50Year", TermType::Year, 0, 0xFFFF, 0.84, 30, 15, 20.16},
                             // hourly readings only: the 60-minute demand
                             stCASE{"lx30Day", TermType::Day, 1, 0, 1.25, 60, 60, 30.0},
                             stCASE{"lx30Month", TermType::Month, 1, 0, 1.25, 60, 60, 30.0},
                             // both: 1.25 + 4 x 0.21 kWh in the hour
                             stCASE{"bothMonth", TermType::Month, 1, 0xFFFF, 2.09, 60, 60, 50.16},
                             // the main unit alone: 2 x 0.20 kWh
                             stCASE{"mainUnitDay", TermType::Day, 0, 0x3, 0.8, 30, 15, 19.2}),
                         [](const testing::TestParamInfo<stCASE>& info) { return info.param.pszName; });

TEST_F(LoaderQuartersTest, NoQuartersForCountsAndDigitalValues) {
    for (DataKind eKind : {DataKind::Count, DataKind::Digital})
        for (TermType eTerm : {TermType::Day, TermType::Month, TermType::Year}) {
            const stGRAPHCOND cond = Cond(1, 0xFFFF, eKind);
            CGraphLoader loader(Settings(eTerm == TermType::Year));
            ASSERT_TRUE(loader.LoadGraphData(eTerm, &cond, 1, 1, nullptr));
            EXPECT_FALSE(loader.Data(0).quarters.bKept);
            EXPECT_TRUE(loader.Data(0).quarters.arrDay.empty());
        }
}

}  // namespace
