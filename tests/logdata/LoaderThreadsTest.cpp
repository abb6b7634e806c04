// Loads on several threads against the load on the calling thread alone: the same slots, lines,
// totals, warnings and progress, bit for bit; and a cancel that stops them.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SampleData.h"
#include "logdata/GraphLoader.h"
#include "logdata/LogFile.h"
#include "logdata/ReadAhead.h"
#include "support/Files.h"
#include "support/LoadCompare.h"
#include "support/LocalTimes.h"
#include "support/LogWriter.h"
#include "support/TempDir.h"

using namespace logdata;
using testsupport::At;
using testsupport::ExpectSameData;
using testsupport::ExpectSameResult;

namespace {

// Sixty days of two LX30-A and three LX50-A meters with units of every kind, gaps, "-" values,
// wraps and days split over several files, today's CURRENT files; number 1 also has a file with
// damaged rows and a named pipe under a log file's name, number 2 a day without files.
class LoaderThreads : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pTmp = new testsupport::CTempDir();
        sample::stSAMPLEOPTIONS o;
        o.strOut = s_pTmp->Path();
        o.end = At(2025, 1, 20);
        o.nDays = 60;
        o.nSeed = 11;
        o.nLx30 = 2;
        o.nLx50 = 3;
        o.nUnits = -1;
        o.nNowMinutes = 12 * 60;
        std::string err;
        ASSERT_TRUE(sample::WriteSampleData(o, err)) << err;
        const std::string one = testsupport::Logger(s_pTmp->Path(), 1);
        std::string rows = testsupport::Row("2024/13/45", "01:00:00", {{2, "500.00"}}, 13);
        rows += "2024/12/14,02:00:00\n";
        rows += testsupport::Row("2024/12/14", "03:00:00", {{2, "7.00"}, {12, "9"}}, 13);
        testsupport::WriteFile(one + "/syunji(241214_0000_TRG).csv",
                               testsupport::Header(testsupport::Lx30Names()) + rows);
        ASSERT_EQ(::mkfifo((one + "/syunji(241215_0000_TRG).csv").c_str(), 0600), 0);
        int nRemoved = 0;
        for (const auto& e : std::filesystem::directory_iterator(testsupport::Logger(s_pTmp->Path(), 2)))
            if (e.path().filename().string().find("(241210_") != std::string::npos) {
                std::filesystem::remove(e.path());
                ++nRemoved;
            }
        ASSERT_GT(nRemoved, 0);
    }
    static void TearDownTestSuite() {
        delete s_pTmp;
        s_pTmp = nullptr;
    }

    struct stRUN {
        std::unique_ptr<CGraphLoader> loader;
        std::vector<int> steps;  // the steps that moved the progress, in order
    };

    static stRUN Load(int nThreads, TermType eTerm, const std::vector<stGRAPHCOND>& conds) {
        stLOADSETTINGS s;
        s.strDataPath = s_pTmp->Path();
        s.now = At(2025, 1, 20, 12);
        s.nThreads = nThreads;
        stRUN run;
        run.loader = std::make_unique<CGraphLoader>(s);
        const int nCount = static_cast<int>(conds.size());
        EXPECT_TRUE(run.loader->LoadGraphData(eTerm, conds.data(), nCount, nCount == 2 ? 3u : 1u, [&](int n) {
            if (n != 0) run.steps.push_back(n);
            return true;
        }));
        return run;
    }

    static stGRAPHCOND Cond(int y, int m, int d, DataKind kind, GraphType type, IntervalKind interval) {
        stGRAPHCOND c;
        c.nYear = y;
        c.nMonth = m;
        c.nDay = d;
        c.nDataKind = kind;
        c.nGraphType = type;
        c.nIntervalKind = interval;
        c.wSelect[1] = c.wSelect[2] = 1;
        c.wSelect[11] = c.wSelect[12] = c.wSelect[13] = 0xFFFF;
        return c;
    }

    static testsupport::CTempDir* s_pTmp;
};

testsupport::CTempDir* LoaderThreads::s_pTmp = nullptr;

struct stCASE {
    const char* name;
    TermType eTerm;
    std::vector<stGRAPHCOND> conds;
};

TEST_F(LoaderThreads, SameAsOneThreadBitForBit) {
    using enum DataKind;
    const stCASE cases[] = {
        {"year 2024, power lines", TermType::Year, {Cond(2024, 1, 1, Power, GraphType::Line, IntervalKind::Min60)}},
        {"current year, counts", TermType::Year, {Cond(2025, 1, 1, Count, GraphType::Bar, IntervalKind::Min60)}},
        {"December, digital lines",
         TermType::Month,
         {Cond(2024, 12, 1, Digital, GraphType::Line, IntervalKind::Min60)}},
        {"current month against December",
         TermType::Month,
         {Cond(2025, 1, 1, Power, GraphType::Bar, IntervalKind::Min60),
          Cond(2024, 12, 1, Count, GraphType::Line, IntervalKind::Min60)}},
        {"today by quarter hours", TermType::Day, {Cond(2025, 1, 20, Power, GraphType::Line, IntervalKind::Min15)}},
        {"damaged day by half hours", TermType::Day, {Cond(2024, 12, 15, Count, GraphType::Line, IntervalKind::Min30)}},
    };
    for (const stCASE& c : cases) {
        const stRUN one = Load(1, c.eTerm, c.conds);
        ASSERT_FALSE(one.loader->Cancelled()) << c.name;
        for (int nThreads : {2, 3, 8}) {
            const std::string what = std::string(c.name) + ", " + std::to_string(nThreads) + " threads";
            const stRUN many = Load(nThreads, c.eTerm, c.conds);
            for (int i = 0; i < static_cast<int>(c.conds.size()); ++i)
                ExpectSameData(one.loader->Data(i), many.loader->Data(i), what);
            ExpectSameResult(one.loader->Result(), many.loader->Result(), what);
            EXPECT_EQ(one.steps, many.steps) << what;
        }
    }
    // The fixture does reach what it was made for.
    const stRUN year = Load(2, TermType::Year, {Cond(2024, 1, 1, Power, GraphType::Line, IntervalKind::Min60)});
    const stLOADRESULT& r = year.loader->Result();
    EXPECT_EQ(r.eStatus, LoadStatus::Loaded);
    EXPECT_EQ(r.nUnreadable, 1);
    EXPECT_EQ(r.strUnreadableReason, "not a regular file");
    EXPECT_EQ(r.nSkippedRows, 2);
    EXPECT_EQ(r.nSkippedLine, 5u);
    EXPECT_GT(year.loader->Data(0).nLineCount, 2);
    EXPECT_GT(year.loader->Data(0).dTotal, 0);
}

// A cancel from the progress callback stops a load on several threads: it reports a cancel, not a
// failure, and the callback is not called again.
TEST_F(LoaderThreads, CancelStopsTheLoad) {
    for (int nThreads : {2, 4}) {
        for (int nCancelAt : {1, 4, 40}) {
            stLOADSETTINGS s;
            s.strDataPath = s_pTmp->Path();
            s.now = At(2025, 1, 20, 12);
            s.nThreads = nThreads;
            CGraphLoader loader(s);
            const stGRAPHCOND c = Cond(2024, 1, 1, DataKind::Power, GraphType::Line, IntervalKind::Min60);
            int nCalls = 0;
            bool bCalledAfterCancel = false;
            EXPECT_TRUE(loader.LoadGraphData(TermType::Year, &c, 1, 1, [&](int) {
                if (nCalls >= nCancelAt) bCalledAfterCancel = true;
                return ++nCalls < nCancelAt;
            }));
            const std::string what = std::to_string(nThreads) + " threads, cancel at call " + std::to_string(nCancelAt);
            EXPECT_TRUE(loader.Cancelled()) << what;
            EXPECT_EQ(loader.Result().eStatus, LoadStatus::Cancelled) << what;
            EXPECT_FALSE(bCalledAfterCancel) << what;
            EXPECT_EQ(nCalls, nCancelAt) << what;
        }
    }
}

// The read-ahead hands out a file only for the path it was queued for; anything else, or a file
// never queued, is parsed from the path asked for.
TEST(ReadAhead, ParsesThePathAskedFor) {
    testsupport::CTempDir tmp;
    const std::string a = tmp / "syunji(240502_0100_TRG).csv";
    const std::string b = tmp / "syunji(240503_0100_TRG).csv";
    testsupport::WriteFile(a, testsupport::Header(testsupport::Lx30Names()) +
                                  testsupport::Row("2024/05/02", "01:00:00", {{2, "1.50"}}, 13));
    testsupport::WriteFile(b, testsupport::Header(testsupport::Lx30Names()) +
                                  testsupport::Row("2024/05/03", "01:00:00", {{2, "2.50"}}, 13));
    CReadAhead ahead(3);
    ASSERT_TRUE(ahead.HasWorkers());
    auto job = [](const std::string& path, int nEntry) {
        return CReadAhead::stJOB{path, DevModel::LX30A, -1, DataKind::Power, 1, nEntry, 20240503};
    };
    ahead.Queue({job(a, 0)});
    // Time for a worker to have parsed it, so that it waits under entry 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto idle = [] { return true; };
    CLogFile::stPARSEDFILE parsed;
    ASSERT_TRUE(ahead.Take(job(b, 0), 20240502, idle, parsed));
    ASSERT_EQ(parsed.arrReading.size(), 1u);
    EXPECT_EQ(parsed.arrReading[0].dValue, 2.5) << "entry 0 asked for with another path";
    ASSERT_TRUE(ahead.Take(job(a, 0), 20240502, idle, parsed));
    ASSERT_EQ(parsed.arrReading.size(), 1u);
    EXPECT_EQ(parsed.arrReading[0].dValue, 1.5);
    ASSERT_TRUE(ahead.Take(job(a, 7), 20240502, idle, parsed));
    ASSERT_EQ(parsed.arrReading.size(), 1u) << "never queued";
    EXPECT_EQ(parsed.arrReading[0].dValue, 1.5);
    ASSERT_TRUE(ahead.Take(job(tmp / "missing.csv", 9), 20240502, idle, parsed));
    EXPECT_FALSE(parsed.bOpened);
    EXPECT_EQ(parsed.strError, "No such file or directory");
}

// Work shared out in pieces: every item exactly once, on more than one thread where there are
// workers, and done when the call returns; files queued before are still handed out after.
TEST(ReadAhead, SharesPiecesOfWorkOutOnceEach) {
    struct stCASE {
        int nThreads;
        std::size_t nCount, nPiece;
    };
    for (const stCASE& c : std::vector<stCASE>{
             {1, 1000, 64}, {3, 0, 64}, {3, 5, 64}, {3, 64, 64}, {3, 65, 64}, {3, 4000, 16}, {3, 100, 0}}) {
        CReadAhead ahead(c.nThreads);
        std::vector<std::atomic<int>> arrRuns(c.nCount);
        std::mutex mutex;
        std::condition_variable cvThreads;
        std::set<std::thread::id> threads;
        bool bWaited = false;
        const bool bShared = c.nThreads > 1 && c.nCount >= 4 * std::max<std::size_t>(c.nPiece, 1);
        ahead.ForEachPiece(c.nCount, c.nPiece, [&](std::size_t nFrom, std::size_t nTo) {
            EXPECT_LE(nTo - nFrom, std::max<std::size_t>(c.nPiece, 1));
            for (std::size_t i = nFrom; i < nTo; ++i) arrRuns[i].fetch_add(1);
            std::unique_lock<std::mutex> lock(mutex);
            threads.insert(std::this_thread::get_id());
            cvThreads.notify_all();
            // The first piece holds its thread until another thread has taken one too (however busy
            // the machine), so that sharing shows.
            if (bShared && !std::exchange(bWaited, true))
                cvThreads.wait_for(lock, std::chrono::seconds(20), [&] { return threads.size() > 1; });
        });
        const std::string what = std::to_string(c.nThreads) + " threads, " + std::to_string(c.nCount) + " items";
        for (std::size_t i = 0; i < c.nCount; ++i) ASSERT_EQ(arrRuns[i].load(), 1) << what << ", item " << i;
        if (bShared) {
            EXPECT_GT(threads.size(), 1u) << what;
        }
        if (c.nThreads == 1) {
            EXPECT_EQ(threads.size(), 1u) << what;
        }
    }

    // Long work keeps calling the idle function (progress and Cancel) on the calling thread, and
    // stops handing out pieces once it answers false.
    for (const int nThreads : {1, 3})
        for (const bool bCancel : {false, true}) {
            CReadAhead ahead(nThreads);
            std::atomic<int> nRun{0};
            int nIdle = 0;
            const std::thread::id caller = std::this_thread::get_id();
            const bool bDone = ahead.ForEachPiece(
                300, 1,
                [&](std::size_t, std::size_t) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    nRun.fetch_add(1);
                },
                [&] {
                    EXPECT_EQ(std::this_thread::get_id(), caller);
                    ++nIdle;
                    return !bCancel;
                });
            const std::string what = std::to_string(nThreads) + (bCancel ? " threads, cancelled" : " threads");
            EXPECT_EQ(bDone, !bCancel) << what;
            EXPECT_GE(nIdle, 1) << what;
            const int nAtReturn = nRun.load();
            if (bCancel) {
                EXPECT_EQ(nIdle, 1) << what;
                EXPECT_LT(nAtReturn, 300) << what;
            } else {
                EXPECT_EQ(nAtReturn, 300) << what;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            EXPECT_EQ(nRun.load(), nAtReturn) << what << ": a piece ran after the call returned";
        }

    testsupport::CTempDir tmp;
    const std::string a = tmp / "syunji(240502_0100_TRG).csv";
    testsupport::WriteFile(a, testsupport::Header(testsupport::Lx30Names()) +
                                  testsupport::Row("2024/05/02", "01:00:00", {{2, "1.50"}}, 13));
    CReadAhead ahead(2);
    const CReadAhead::stJOB job{a, DevModel::LX30A, -1, DataKind::Power, 1, 0, 20240503};
    ahead.Queue({job});
    ahead.ForEachPiece(1000, 10, [](std::size_t, std::size_t) {});
    CLogFile::stPARSEDFILE parsed;
    ASSERT_TRUE(ahead.Take(
        job, 20240502, [] { return true; }, parsed));
    ASSERT_EQ(parsed.arrReading.size(), 1u);
    EXPECT_EQ(parsed.arrReading[0].dValue, 1.5);
}

}  // namespace
