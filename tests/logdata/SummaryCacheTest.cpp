// Month and year loads through the summary cache against loads without it: the same slots, lines,
// totals, warnings and progress, bit for bit, on one thread and on several, while the log files
// change between the loads and the cache itself is damaged, foreign or cannot be written.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SampleData.h"
#include "logdata/FolderSummary.h"
#include "logdata/GraphLoader.h"
#include "support/Files.h"
#include "support/LoadCompare.h"
#include "support/LocalTimes.h"
#include "support/LogWriter.h"
#include "support/TempDir.h"

using namespace logdata;
using testsupport::At;
using testsupport::ExpectSameData;
using testsupport::ExpectSameResult;
namespace fs = std::filesystem;

namespace {

struct stRUN {
    std::unique_ptr<CGraphLoader> loader;
    std::vector<int> steps;  // the steps that moved the progress, in order
};

struct stCASE {
    const char* name;
    TermType eTerm;
    std::vector<stGRAPHCOND> conds;
};

stGRAPHCOND Cond(int y, int m, DataKind kind, GraphType type, std::uint16_t wLx50 = 0xFFFF) {
    stGRAPHCOND c;
    c.nYear = y;
    c.nMonth = m;
    c.nDay = 1;
    c.nDataKind = kind;
    c.nGraphType = type;
    c.wSelect[1] = c.wSelect[2] = 1;
    c.wSelect[11] = c.wSelect[12] = c.wSelect[13] = wLx50;
    return c;
}

// The file of a logger folder whose name holds the text, e.g. "u0(241222_".
std::string FileWith(const std::string& strFolder, const std::string& strPart) {
    for (const auto& e : fs::directory_iterator(strFolder))
        if (e.path().filename().string().find(strPart) != std::string::npos) return e.path().string();
    ADD_FAILURE() << "no file with " << strPart << " in " << strFolder;
    return std::string();
}

void SetMtime(const std::string& strPath, fs::file_time_type t) {
    fs::last_write_time(strPath, t);
}

// The same bytes with one digit of a reading on the given line changed: the same size.
std::string OneReadingChanged(std::string text, int nLine) {
    std::size_t nPos = 0;
    for (int i = 1; i < nLine; ++i) nPos = text.find('\n', nPos) + 1;
    nPos = text.find(',', text.find(',', nPos) + 1) + 1;  // field 2
    while (text[nPos] < '0' || text[nPos] > '9') ++nPos;
    text[nPos] = text[nPos] == '9' ? '8' : static_cast<char>(text[nPos] + 1);
    return text;
}

// Sixty days of two LX30-A and three LX50-A meters with units of every kind, gaps, "-" values,
// wraps and days split over several files, today's CURRENT files; number 1 also has a file with
// damaged rows, a named pipe under a log file's name and a file cut short, number 2 a day without
// files.
class SummaryCache : public testing::Test {
protected:
    void SetUp() override {
        sample::stSAMPLEOPTIONS o;
        o.strOut = m_data.Path();
        o.end = At(2025, 1, 20);
        o.nDays = 60;
        o.nSeed = 23;
        o.nLx30 = 2;
        o.nLx50 = 3;
        o.nUnits = -1;
        o.nNowMinutes = 12 * 60;
        std::string err;
        ASSERT_TRUE(sample::WriteSampleData(o, err)) << err;
        const std::string one = testsupport::Logger(m_data.Path(), 1);
        std::string rows = testsupport::Row("2024/13/45", "01:00:00", {{2, "500.00"}}, 13);
        rows += "2024/12/14,02:00:00\n";
        rows += testsupport::Row("2024/12/14", "03:00:00", {{2, "7.00"}, {12, "9"}}, 13);
        testsupport::WriteFile(one + "/syunji(241214_0000_TRG).csv",
                               testsupport::Header(testsupport::Lx30Names()) + rows);
        ASSERT_EQ(::mkfifo((one + "/syunji(241215_0000_TRG).csv").c_str(), 0600), 0);
        for (const auto& e : fs::directory_iterator(testsupport::Logger(m_data.Path(), 2)))
            if (e.path().filename().string().find("(241210_") != std::string::npos) {
                m_strRemoved = e.path().string();
                m_strRemovedText = testsupport::ReadFile(m_strRemoved);
                fs::remove(e.path());
            }
        ASSERT_FALSE(m_strRemoved.empty());
        // A file that grows later: for now only its first half.
        m_strGrowing = FileWith(one, "(241220_");
        m_strGrowingText = testsupport::ReadFile(m_strGrowing);
        testsupport::WriteFile(m_strGrowing, m_strGrowingText.substr(0, m_strGrowingText.size() / 2));
        m_strCache = m_cacheRoot.Path() + "/lumetra";
    }

    stRUN Load(const std::string& strCache, int nThreads, const stCASE& c) const {
        stLOADSETTINGS s;
        s.strDataPath = m_data.Path();
        s.now = m_now;
        s.nThreads = nThreads;
        s.strCacheDir = strCache;
        s.nCacheSettleMs = 0;  // the fixture's files were written just now
        stRUN run;
        run.loader = std::make_unique<CGraphLoader>(s);
        const int nCount = static_cast<int>(c.conds.size());
        EXPECT_TRUE(run.loader->LoadGraphData(c.eTerm, c.conds.data(), nCount, nCount == 2 ? 3u : 1u, [&](int n) {
            if (n != 0) run.steps.push_back(n);
            return true;
        }));
        return run;
    }

    static void ExpectSame(const stRUN& a, const stRUN& b, const stCASE& c, const std::string& what) {
        for (int i = 0; i < static_cast<int>(c.conds.size()); ++i)
            ExpectSameData(a.loader->Data(i), b.loader->Data(i), what);
        ExpectSameResult(a.loader->Result(), b.loader->Result(), what);
        EXPECT_EQ(a.steps, b.steps) << what;
    }

    // The main unit of number 13 alone: its missed readings leave quarters of the site without one.
    static stGRAPHCOND MainUnitOf13(int y, int m) {
        stGRAPHCOND c = Cond(y, m, DataKind::Power, GraphType::Bar, 0);
        c.wSelect = {};
        c.wSelect[13] = 0x0003;
        return c;
    }

    static std::vector<stCASE> Cases() {
        using enum DataKind;
        return {
            {"year 2024, power lines", TermType::Year, {Cond(2024, 1, Power, GraphType::Line)}},
            {"current year, counts", TermType::Year, {Cond(2025, 1, Count, GraphType::Bar)}},
            {"December, digital lines", TermType::Month, {Cond(2024, 12, Digital, GraphType::Line)}},
            {"December, power of some circuits", TermType::Month, {Cond(2024, 12, Power, GraphType::Line, 0x0105)}},
            {"current month against December",
             TermType::Month,
             {Cond(2025, 1, Power, GraphType::Bar), Cond(2024, 12, Count, GraphType::Line)}},
            {"December, one unit's power", TermType::Month, {MainUnitOf13(2024, 12)}},
        };
    }

    // Every case without the cache, then through it (the first load fills it, the second takes from
    // it), on one thread and on two. Returns the loads without the cache.
    std::vector<stRUN> ExpectAsWithout(const std::string& strCache, const std::string& strStage) const {
        std::vector<stRUN> refs;
        for (const stCASE& c : Cases()) {
            stRUN ref = Load("", 1, c);
            EXPECT_FALSE(ref.loader->Cancelled());
            for (int nThreads : {1, 2})
                for (const char* pass : {"first", "second"}) {
                    const std::string what =
                        strStage + ": " + c.name + ", " + std::to_string(nThreads) + " threads, " + pass + " load";
                    const stRUN run = Load(strCache, nThreads, c);
                    ExpectSame(ref, run, c, what);
                }
            refs.push_back(std::move(ref));
        }
        return refs;
    }

    // How many past days the loads of the cases take from the cache now.
    long long CachedDays(const std::string& strCache) const {
        long long n = 0;
        for (const stCASE& c : Cases()) n += Load(strCache, 1, c).loader->Result().nCachedDays;
        return n;
    }

    std::string CacheFile(int nNumber) const {
        return SummaryCacheFile(m_strCache, LoggerFolderPath(fs::canonical(m_data.Path()).string(), nNumber));
    }

    platform::LocalTime m_now = At(2025, 1, 20, 12);
    testsupport::CTempDir m_data, m_cacheRoot;
    std::string m_strCache;
    std::string m_strGrowing, m_strGrowingText, m_strRemoved, m_strRemovedText;
};

TEST_F(SummaryCache, SameAsWithoutWhileFilesChange) {
    const std::vector<stRUN> fresh = ExpectAsWithout(m_strCache, "fresh");
    // What the fixture was made for: the cache is used, and the year shows the damaged rows and
    // the pipe, also when its days come from the cache.
    EXPECT_GT(CachedDays(m_strCache), 300);
    const stLOADRESULT& r = fresh[0].loader->Result();
    EXPECT_EQ(r.nUnreadable, 1);
    EXPECT_EQ(r.nSkippedRows, 3);  // two in the damaged file, one where the file is cut
    EXPECT_TRUE(fs::is_regular_file(CacheFile(1)));
    // The quarter hours the cache keeps: hourly readings of the LX30-A in the year, and quarters
    // without a reading amid a day's others where number 13 missed a reading.
    EXPECT_TRUE(fresh[0].loader->Data(0).quarters.bHourly);
    const stQUARTERSERIES& unit = fresh[5].loader->Data(0).quarters;
    EXPECT_FALSE(unit.bHourly);
    EXPECT_GE(unit.arrDay.size(), 30u);
    bool bGap = false;
    for (const stDAYQUARTERS& day : unit.arrDay) {
        const auto first = std::find(day.bHas.begin(), day.bHas.end(), 1);
        const auto last = std::find(day.bHas.rbegin(), day.bHas.rend(), 1).base();
        bGap |= first < last && std::find(first, last, 0) != last;
    }
    EXPECT_TRUE(bGap);

    auto yearTotal = [&] { return Load("", 1, Cases()[0]).loader->Data(0).dTotal; };
    double dBefore = yearTotal();

    // A file grown between two loads.
    testsupport::WriteFile(m_strGrowing, m_strGrowingText);
    ExpectAsWithout(m_strCache, "grown file");
    EXPECT_NE(yearTotal(), dBefore);
    dBefore = yearTotal();

    // A file replaced by one of the same size with another time.
    const std::string strReplaced = FileWith(testsupport::Logger(m_data.Path(), 11), "u0(241222_");
    const auto tOld = fs::last_write_time(strReplaced);
    testsupport::WriteFile(strReplaced, OneReadingChanged(testsupport::ReadFile(strReplaced), 40));
    SetMtime(strReplaced, tOld - std::chrono::hours(1));
    ExpectAsWithout(m_strCache, "file of the same size and another time");
    EXPECT_NE(yearTotal(), dBefore);
    dBefore = yearTotal();

    // A file replaced by one of the same size with its old time put back: only its status change
    // time tells.
    const std::string strRestored = FileWith(testsupport::Logger(m_data.Path(), 12), "u0(241223_");
    const auto tKept = fs::last_write_time(strRestored);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a later tick of the file clock
    testsupport::WriteFile(strRestored, OneReadingChanged(testsupport::ReadFile(strRestored), 30));
    SetMtime(strRestored, tKept);
    ExpectAsWithout(m_strCache, "file of the same size and the same time");
    EXPECT_NE(yearTotal(), dBefore);
    dBefore = yearTotal();

    // A file gone, and the files of a day that had none come.
    fs::remove(FileWith(testsupport::Logger(m_data.Path(), 13), "u0(241224_"));
    testsupport::WriteFile(m_strRemoved, m_strRemovedText);
    ExpectAsWithout(m_strCache, "file removed, file added");
    EXPECT_NE(yearTotal(), dBefore);
}

// The listing of a logger folder kept in the cache while the folder is unchanged: names that come,
// go or change, also with the folder's modification time put back, and a file edited in place,
// which changes no time of its folder.
TEST_F(SummaryCache, FolderListingKeptWhileTheFolderIsUnchanged) {
    const std::string eleven = testsupport::Logger(m_data.Path(), 11);
    const std::string strGone = FileWith(eleven, "u0(241224_"), strGoneText = testsupport::ReadFile(strGone);
    const std::string strRenamed = FileWith(eleven, "u0(241225_");
    const std::string strEdited = FileWith(eleven, "u0(241226_");
    struct stSTAGE {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<stSTAGE> stages = {
        {"file removed", [&] { fs::remove(strGone); }},
        {"file renamed", [&] { fs::rename(strRenamed, strRenamed + ".old"); }},
        {"file added, the folder's time put back",
         [&] {
             const auto tFolder = fs::last_write_time(eleven);
             testsupport::WriteFile(strGone, strGoneText);
             fs::last_write_time(eleven, tFolder);
         }},
        {"file edited in place, its time put back",
         [&] {
             const auto tFile = fs::last_write_time(strEdited);
             testsupport::WriteFile(strEdited, OneReadingChanged(testsupport::ReadFile(strEdited), 35));
             fs::last_write_time(strEdited, tFile);
         }},
    };
    auto yearTotal = [&] { return Load("", 1, Cases()[0]).loader->Data(0).dTotal; };
    auto cachedListings = [&] {
        int n = 0;
        for (const stCASE& c : Cases()) n += Load(m_strCache, 1, c).loader->Result().nCachedListings;
        return n;
    };
    // Only where the folder's times tell every change of its names is a listing ever kept.
    const bool bKept = FolderTimesTrusted(eleven);
    for (const stSTAGE& stage : stages) {
        // The folders' last changes far enough back for their listings to be kept.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        ExpectAsWithout(m_strCache, std::string("before: ") + stage.name);
        if (bKept)
            EXPECT_GT(cachedListings(), 0) << stage.name;
        else
            EXPECT_EQ(cachedListings(), 0) << stage.name;
        const double dBefore = yearTotal();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a later tick of the file clock
        stage.change();
        ExpectAsWithout(m_strCache, stage.name);
        EXPECT_NE(yearTotal(), dBefore) << stage.name;
    }
}

// A folder whose times are whole seconds may lie on a file system that keeps no finer ones, where
// a later change could carry the same times: its listing is read every time.
TEST_F(SummaryCache, NoListingKeptOfAFolderWithWholeSecondTimes) {
    for (int n : {1, 2, 11, 12, 13}) {
        const std::string strFolder = testsupport::Logger(m_data.Path(), n);
        fs::last_write_time(strFolder, std::chrono::floor<std::chrono::seconds>(fs::last_write_time(strFolder)));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ExpectAsWithout(m_strCache, "whole seconds");
    int nListings = 0;
    for (const stCASE& c : Cases()) nListings += Load(m_strCache, 1, c).loader->Result().nCachedListings;
    EXPECT_EQ(nListings, 0);
}

TEST_F(SummaryCache, DamagedForeignOrUnwritableCacheChangesNothing) {
    ExpectAsWithout(m_strCache, "fresh");
    const std::string one = CacheFile(1), eleven = CacheFile(11), twelve = CacheFile(12), thirteen = CacheFile(13);
    // Cut short, filled with junk, empty, and the cache of another folder under this one's name.
    const std::string strOne = testsupport::ReadFile(one);
    testsupport::WriteFile(one, strOne.substr(0, strOne.size() / 2));
    std::string junk(4000, '\0');
    for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    testsupport::WriteFile(eleven, junk);
    testsupport::WriteFile(twelve, "");
    fs::copy_file(CacheFile(2), thirteen, fs::copy_options::overwrite_existing);
    ExpectAsWithout(m_strCache, "damaged cache");
    // Each was written anew and reads again.
    for (int n : {1, 11, 12, 13}) {
        const std::string strFolder = LoggerFolderPath(fs::canonical(m_data.Path()).string(), n);
        CFolderSummary summary(CacheFile(n), strFolder, strFolder);
        EXPECT_TRUE(summary.Loaded()) << n;
    }

    // A cache folder that cannot be made: the load goes on without it, without a word.
    testsupport::WriteFile(m_cacheRoot.Path() + "/file", "x");
    ExpectAsWithout(m_cacheRoot.Path() + "/file/lumetra", "cache folder under a file");
    EXPECT_EQ(CachedDays(m_cacheRoot.Path() + "/file/lumetra"), 0);
}

// The clock put back into the days the cache holds, and forward again: days from today on are
// read from their files, whatever the cache holds for them.
TEST_F(SummaryCache, ClockGoingBackAndForth) {
    ExpectAsWithout(m_strCache, "filled on the 20th");
    m_now = At(2024, 12, 18, 6);
    ExpectAsWithout(m_strCache, "clock back to December 18");
    m_now = At(2025, 1, 20, 18);
    ExpectAsWithout(m_strCache, "clock forward again");
}

// The quarter hours of a month, read from the files and taken from the cache, are those the day
// graphs of its days show: the meters' hours in their first quarters, split days, missed readings.
TEST_F(SummaryCache, MonthQuartersAreThoseOfItsDays) {
    const stCASE month{"December, power", TermType::Month, {Cond(2024, 12, DataKind::Power, GraphType::Bar)}};
    std::vector<stDAYQUARTERS> days;
    for (int d = 1; d <= 31; ++d) {
        stCASE day{"a day of December", TermType::Day, month.conds};
        day.conds[0].nDay = d;
        const stRUN run = Load("", 1, day);
        for (const stDAYQUARTERS& q : run.loader->Data(0).quarters.arrDay) days.push_back(q);
    }
    ASSERT_GE(days.size(), 30u);
    for (const char* pass : {"from the files", "from the cache"}) {
        const stRUN run = Load(m_strCache, 1, month);
        const stQUARTERSERIES& quarters = run.loader->Data(0).quarters;
        EXPECT_TRUE(quarters.bHourly) << pass;
        ASSERT_EQ(quarters.arrDay.size(), days.size()) << pass;
        for (std::size_t i = 0; i < days.size(); ++i) {
            EXPECT_EQ(quarters.arrDay[i].nDate, days[i].nDate) << pass;
            EXPECT_EQ(quarters.arrDay[i].nHundredths, days[i].nHundredths) << pass << " " << days[i].nDate;
            EXPECT_EQ(quarters.arrDay[i].bHas, days[i].bHas) << pass << " " << days[i].nDate;
        }
    }
    EXPECT_GT(Load(m_strCache, 1, month).loader->Result().nCachedDays, 25);
}

// A month reads only its own days from a cache file; when it writes the file again (a day of it
// changed), the days of the other months must be written as they were.
TEST_F(SummaryCache, DaysNotAskedForStayWhenTheCacheIsWrittenAgain) {
    const stCASE year = Cases()[0];
    stCASE december{"December, the year's selection", TermType::Month, year.conds};
    december.conds[0].nMonth = 12;
    const stRUN ref = Load("", 1, year), refDecember = Load("", 1, december);
    Load(m_strCache, 1, year);
    const stRUN warm = Load(m_strCache, 1, year);
    ExpectSame(ref, warm, year, "warm year");
    const long long nCached = warm.loader->Result().nCachedDays;
    EXPECT_GT(nCached, 300);

    // A file of December 10 edited (same size, later time): December reads two days again and
    // writes the cache file again.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string strEdited = FileWith(testsupport::Logger(m_data.Path(), 11), "u0(241210_");
    testsupport::WriteFile(strEdited, OneReadingChanged(testsupport::ReadFile(strEdited), 20));
    const auto tBefore = fs::last_write_time(CacheFile(11));
    const stRUN month = Load(m_strCache, 1, december);
    EXPECT_NE(fs::last_write_time(CacheFile(11)), tBefore);
    EXPECT_NE(month.loader->Data(0).dTotal, refDecember.loader->Data(0).dTotal);
    ExpectSame(Load("", 1, december), month, december, "December after the edit");

    // Every day of the year is in the cache again: the other months' as they were, December's
    // as read again.
    const stRUN after = Load(m_strCache, 1, year);
    EXPECT_EQ(after.loader->Result().nCachedDays, nCached);
    ExpectSame(Load("", 1, year), after, year, "year after December was written");
}

TEST_F(SummaryCache, TwoLoadsWritingOneCacheAtOnce) {
    const stCASE c = Cases()[0];
    const stRUN ref = Load("", 1, c);
    stRUN a, b;
    std::thread other([&] { b = Load(m_strCache, 2, c); });
    a = Load(m_strCache, 1, c);
    other.join();
    ExpectSame(ref, a, c, "first of two at once");
    ExpectSame(ref, b, c, "second of two at once");
    const stRUN warm = Load(m_strCache, 1, c);
    ExpectSame(ref, warm, c, "after both");
    EXPECT_GT(warm.loader->Result().nCachedDays, 300);
    // No temporary file is left beside the cache files.
    for (const auto& e : fs::directory_iterator(fs::path(CacheFile(1)).parent_path()))
        EXPECT_EQ(e.path().extension(), ".sum") << e.path();
}

// The names of a listing read back from a cache file are used as paths beside the folder: one
// with a slash or a NUL anywhere must not pass, whatever its length.
TEST(SummaryCacheNames, NamesWithASlashOrANulAreRefused) {
    for (const char* name : {"", ".", ".."}) EXPECT_FALSE(PlainEntryName(name)) << name;
    for (const char* name :
         {"...", "a", "syunji(250101_010000_TRG).csv", "\xE5\x90\x8D\xE5\x89\x8D.csv",
          "\x80\x80\x80\x80\x80\x80\x80\x80\x80", "\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF", "\x01\x2E\x30\xFF"})
        EXPECT_TRUE(PlainEntryName(name)) << name;
    for (std::size_t nLength = 1; nLength <= 24; ++nLength)
        for (std::size_t nAt = 0; nAt < nLength; ++nAt)
            for (const char c : {'/', '\0'}) {
                std::string name(nLength, 'x');
                // The bytes around it as a word-at-a-time test could mistake for the one sought.
                if (nAt > 0) name[nAt - 1] = '\x80';
                if (nAt + 1 < nLength) name[nAt + 1] = '\xAF';
                EXPECT_TRUE(PlainEntryName(name)) << nLength << " " << nAt;
                name[nAt] = c;
                EXPECT_FALSE(PlainEntryName(name)) << nLength << " " << nAt << " " << int(c);
            }
}

}  // namespace
