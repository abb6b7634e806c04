// lumetra-cli export into partitioned CSV files: the rows against the graphs, the incremental export
// against a fresh one, and what bad input and a full disk leave behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ExportFixture.h"
#include "export/DirTarget.h"
#include "export/Exporter.h"
#include "export/PartFiles.h"
#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

using namespace exporttest;
namespace fs = std::filesystem;

// Every file below a folder with its bytes.
std::map<std::string, std::string> Tree(const std::string& strRoot) {
    std::map<std::string, std::string> files;
    // A folder that does not exist gives an empty map instead of an error from the directory
    // iterator.
    if (!fs::exists(strRoot)) return files;
    for (const auto& e : fs::recursive_directory_iterator(strRoot))
        if (e.is_regular_file()) files[e.path().string()] = testsupport::ReadFile(e.path().string());
    return files;
}

class ExportDirTest : public testing::Test {
protected:
    // Each test starts from the same sample log, written into its own temporary folder.
    void SetUp() override { WriteSample(Log()); }
    std::string Log() const { return m_tmp / "Log"; }
    std::string Out() const { return m_tmp / "out"; }
    // The fixed --now and time zone make every run cut the same slots; extra arguments such as
    // --dry-run are appended after them.
    stRUN Export(const std::string& strLog, const std::string& strOut, const std::string& strSite = "North",
                 std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"export",        "--data", strLog, "--site",      strSite,        "--to",
                                         "dir:" + strOut, "--now",  NOW,    "--time-zone", "Europe/Berlin"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args);
    }
    testsupport::CTempDir m_tmp;
};

TEST_F(ExportDirTest, RowsSumToTheMonthGraphsOfEveryMeterAndKind) {
    const stRUN r = Export(Log(), Out());
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    const RowMap rows = PartRows(Out());
    ASSERT_FALSE(rows.empty());
    // Each month's rows, summed per meter and kind, must equal that month's graph for the site
    // "North".
    ExpectMonthsMatchGraphs(rows, "North", Log());
}

// One circuit's rows of a day are the slots its day graph marks valid, with the graph's values,
// each at the start time the graph labels the slot with.
TEST_F(ExportDirTest, OneCircuitsRowsAreTheValidSlotsOfItsDayGraph) {
    ASSERT_EQ(Export(Log(), Out()).nStatus, 0);
    const RowMap rows = PartRows(Out());
    struct stCASE {
        int nMeter;
        const char* pszSelect;
        const char* pszKind;
        int nUnit, nCircuit;
        const char* pszInterval;
        int nSlotMin;
    };
    // Meter 1 is read with 60-minute slots and meters 11 and 12 with 15-minute ones; the selection
    // string picks the circuit the graph is drawn for.
    const stCASE cases[] = {
        {1, "01", "power", 0, 1, "60", 60},         {1, "01", "count", 0, 1, "60", 60},
        {11, "11:0x0001", "power", 0, 1, "15", 15}, {11, "11:0x0002", "power", 0, 2, "15", 15},
        {11, "11:0x0001", "count", 0, 1, "15", 15}, {12, "12:0x0001", "power", 0, 1, "15", 15},
    };
    for (const stCASE& c : cases) {
        for (const char* pszDay : {"2024-05-01", "2024-05-03"}) {
            SCOPED_TRACE(std::string(c.pszSelect) + " " + c.pszKind + " " + pszDay);
            const stGRAPH g = Graph(Log(), c.pszSelect, "day", pszDay, c.pszKind, c.pszInterval);
            int nValid = 0;
            for (std::size_t k = 0; k < g.values.size(); ++k) {
                if (!g.valid[k]) continue;
                ++nValid;
                // Slot k starts k slot lengths after midnight, e.g. k = 5 with 15-minute slots
                // gives 75 minutes, so the row key is "2024-05-01 01:15:00".
                const int nMinute = static_cast<int>(k) * (c.pszInterval == std::string("60") ? 60 : 15);
                char start[32];
                std::snprintf(start, sizeof start, "%s %02d:%02d:00", pszDay, nMinute / 60, nMinute % 60);
                const auto it = rows.find(RowKey{"North", c.nMeter, start, c.pszKind, c.nUnit, c.nCircuit});
                ASSERT_NE(it, rows.end()) << start;
                EXPECT_NEAR(it->second.dValue, g.values[k], 1e-9) << start;
                EXPECT_EQ(it->second.nSlotMin, c.nSlotMin);
            }
            // Counting every row of this meter, kind, unit and circuit on the day catches rows
            // that have no valid graph slot: the count must equal nValid.
            int nRows = 0;
            for (const auto& [key, row] : rows) {
                const auto& [site, meter, start, kind, unit, circuit] = key;
                nRows += meter == c.nMeter && kind == c.pszKind && unit == c.nUnit && circuit == c.nCircuit &&
                         start.compare(0, 10, pszDay) == 0;
            }
            EXPECT_EQ(nRows, nValid);
        }
    }
}

// A second export sends nothing; after one file grew and one was added, the third sends exactly those
// two and leaves the same files a fresh export of the data makes.
TEST_F(ExportDirTest, IncrementalExportEndsAsAFreshOne) {
    const std::string strGrown = Log() + "/MTR0011/syunji_u0(CURRENT).csv";
    const std::string strAdded = Log() + "/MTR0001/syunji(240501_010000_TRG).csv";
    const std::string strGrownFull = testsupport::ReadFile(strGrown);
    const std::string strAddedFull = testsupport::ReadFile(strAdded);
    // Cutting one log and removing another makes the first export see old data, so restoring them
    // later gives one changed and one new file.
    CutLogAfter(strGrown, "2024/05/03", "10:00:00");
    ASSERT_NE(testsupport::ReadFile(strGrown), strGrownFull);
    fs::remove(strAdded);

    stRUN r = Export(Log(), Out());
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    const auto first = Tree(Out());

    // With no log changed, the second run must report that nothing is left and leave every output
    // byte as it was.
    r = Export(Log(), Out());
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    EXPECT_EQ(r.strOut, "nothing to export: every log file was exported before\n");
    EXPECT_EQ(Tree(Out()), first);

    testsupport::WriteFile(strGrown, strGrownFull);
    testsupport::WriteFile(strAdded, strAddedFull);
    // The dry run must list only the folders whose files changed, MTR0012 not at all, and write
    // nothing.
    r = Export(Log(), Out(), "North", {"--dry-run"});
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    EXPECT_NE(r.strOut.find("MTR0001 (LX30-A): 1 new, 0 changed, 0 removed files;"), std::string::npos) << r.strOut;
    EXPECT_NE(r.strOut.find("MTR0011 (LX50-A): 0 new, 1 changed, 0 removed files;"), std::string::npos) << r.strOut;
    EXPECT_EQ(r.strOut.find("MTR0012"), std::string::npos) << r.strOut;
    EXPECT_EQ(Tree(Out()), first);

    r = Export(Log(), Out());
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    // The real run then sends exactly the two restored files from two folders.
    EXPECT_NE(r.strOut.find("exported 2 folders: 2 new, changed or removed files"), std::string::npos) << r.strOut;

    const std::string strFresh = m_tmp / "fresh";
    ASSERT_EQ(Export(Log(), strFresh).nStatus, 0);
    // The incremental output must hold the same rows as an export of the same data into an empty
    // folder.
    EXPECT_EQ(PartRows(Out()), PartRows(strFresh));
    ExpectMonthsMatchGraphs(PartRows(Out()), "North", Log());
}

// A removed file takes its rows with it; a later now counts the slots it passed.
TEST_F(ExportDirTest, RemovedFilesAndALaterNowReplaceTheirDays) {
    ASSERT_EQ(Export(Log(), Out()).nStatus, 0);
    // Removing a file after it was exported must drop its rows, and the new --now adds the slots
    // up to that time; both runs use the same arguments, so their rows must match.
    fs::remove(Log() + "/MTR0012/syunji_u0(240501_001500_TRG).csv");
    stRUN r =
        RunCli({"export", "--data", Log(), "--site", "North", "--to", "dir:" + Out(), "--now", "2024-05-03 18:00:00"});
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    const std::string strFresh = m_tmp / "fresh";
    r = RunCli(
        {"export", "--data", Log(), "--site", "North", "--to", "dir:" + strFresh, "--now", "2024-05-03 18:00:00"});
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    EXPECT_EQ(PartRows(Out()), PartRows(strFresh));
}

// Site names are partition values: quotes, non-ASCII letters, '/', '=' and '%' stay one folder level
// and read back as they were.
TEST_F(ExportDirTest, SiteNamesOfAnyCharacterStayOneFolderAndReadBack) {
    // Quotes, "/", "..", "=", "%" and non-ASCII letters could split or escape the folder level if
    // written raw, so each site is tried in its own output folder.
    for (const std::string strSite : {"Plant \"North\" 'B'", "Zürich/Ost", "..", "a=b%c", "工場"}) {
        SCOPED_TRACE(strSite);
        testsupport::CTempDir out;
        const stRUN r = Export(Log(), out.Path(), strSite);
        ASSERT_EQ(r.nStatus, 0) << r.strErr;
        const std::vector<std::string> names = testsupport::FolderNames(out.Path());
        ASSERT_EQ(names.size(), 1u);
        // The single folder's name is the encoded site, so "/" or ".." cannot add or climb a
        // level.
        EXPECT_EQ(names[0], "site=" + exporter::EncodePartValue(strSite));
        const RowMap rows = PartRows(out.Path());
        ASSERT_FALSE(rows.empty());
        // The first key field is the site, read back from the part files in its original spelling.
        EXPECT_EQ(std::get<0>(rows.begin()->first), strSite);
    }
}

TEST_F(ExportDirTest, DryRunWritesNothing) {
    const stRUN r = Export(Log(), Out(), "North", {"--dry-run"});
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    // The sample log has three folders; the dry run counts them but must not even create the
    // output folder.
    EXPECT_NE(r.strOut.find("dry run: 3 folders"), std::string::npos) << r.strOut;
    EXPECT_FALSE(fs::exists(Out()));
}

// Damaged rows are skipped and told as a graph tells them; the export still succeeds.
TEST_F(ExportDirTest, DamagedRowsAreSkippedAndTold) {
    // The appended row has an impossible date and time, so it must be skipped with a warning while
    // the rest is exported.
    std::ofstream(Log() + "/MTR0001/syunji(240501_010000_TRG).csv", std::ios::app) << "2024/13/45,99:00:00,1,2,3\n";
    const stRUN r = Export(Log(), Out());
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    EXPECT_NE(r.strErr.find("warning: 1 damaged row skipped (first: "), std::string::npos) << r.strErr;
    ExpectMonthsMatchGraphs(PartRows(Out()), "North", Log());
}

// A part file the export cannot read is never merged into: the export fails, the file stays.
TEST_F(ExportDirTest, DamagedPartFileIsRefusedAndKept) {
    ASSERT_EQ(Export(Log(), Out()).nStatus, 0);
    // This is the part file for site "North", meter 11, May 2024, which the next export would have
    // to merge into.
    const std::string strPart = exporter::PartPath(Out(), "North", 11, 2024, 5);
    testsupport::WriteFile(strPart, "slot_start,kind\nbroken\n");
    // Appending a newline changes a meter 11 log of May, so the second export must read the broken
    // part file and fails instead of overwriting it.
    std::ofstream(Log() + "/MTR0011/syunji_u0(240502_001500_TRG).csv", std::ios::app) << "\n";
    const stRUN r = Export(Log(), Out());
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.strErr.find("cannot read " + strPart), std::string::npos) << r.strErr;
    EXPECT_EQ(testsupport::ReadFile(strPart), "slot_start,kind\nbroken\n");
}

// A second export of the same site into the same folder while one runs is refused; other sites go on.
TEST_F(ExportDirTest, SecondExportOfTheSameSiteAtOnceIsRefused) {
    ASSERT_EQ(Export(Log(), Out()).nStatus, 0);
    const auto before = Tree(Out());
    const int fd = ::open((exporter::SiteFolder(Out(), "North") + "/_lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Holding the site folder's lock exclusively, without blocking, stands for an export that is
    // still running.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // as a running export holds it
    // A changed log gives the refused export real work, so the unchanged tree shows it wrote
    // nothing.
    std::ofstream(Log() + "/MTR0001/syunji(240501_010000_TRG).csv", std::ios::app) << "\n";
    stRUN r = Export(Log(), Out());
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.strErr.find("another export of this site into the folder is running"), std::string::npos) << r.strErr;
    EXPECT_EQ(Tree(Out()), before);
    // Site "South" uses its own site folder and lock, so it runs while North's lock is held.
    EXPECT_EQ(Export(Log(), Out(), "South").nStatus, 0);
    ::close(fd);
    r = Export(Log(), Out());
    EXPECT_EQ(r.nStatus, 0) << r.strErr;
    // Once the lock is released, only the one changed file is sent.
    EXPECT_NE(r.strOut.find("exported 1 folder: 1 new, changed or removed file"), std::string::npos) << r.strOut;
}

// A log file that cannot be read is told and sent once it can be read; it never becomes a silent gap.
// Root reads everything: as root, the export runs as nobody.
TEST_F(ExportDirTest, UnreadableFileIsToldAndSentOnceReadable) {
    std::vector<std::string> prefix;
    // Root can read a file with mode 0, so the export is run as uid and gid 65534 through setpriv;
    // without setpriv the test is skipped.
    if (geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "running as root without setpriv";
        prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    // The unprivileged user must be able to enter the temporary folder and write into the output
    // folder.
    chmod(m_tmp.Path().c_str(), 0755);
    fs::create_directory(Out());
    chmod(Out().c_str(), 0777);
    const std::string strLocked = Log() + "/MTR0012/syunji_u0(240501_001500_TRG).csv";
    chmod(strLocked.c_str(), 0);
    // RunCli takes no command prefix, so the program is started directly, with setpriv in front
    // when running as root.
    auto run = [&] {
        std::vector<std::string> argv = prefix;
        for (const std::string& s : {testsupport::ProgramPath("lumetra-cli"), std::string("export"),
                                     std::string("--data"), Log(), std::string("--site"), std::string("North"),
                                     std::string("--to"), "dir:" + Out(), std::string("--now"), std::string(NOW)})
            argv.push_back(s);
        const testsupport::stRUNRESULT r = testsupport::RunCommand(argv);
        return stRUN{r.nStatus, r.strOut, r.strErr};
    };
    stRUN r = run();
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    // The unreadable file is reported with its path and the reason, but the export still succeeds.
    EXPECT_NE(
        r.strErr.find("warning: 1 file or folder could not be read (first: " + strLocked + ": Permission denied)"),
        std::string::npos)
        << r.strErr;
    chmod(strLocked.c_str(), 0644);
    r = run();
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    // After the file becomes readable, the next run sends it as the one new or changed file
    // instead of treating it as already exported.
    EXPECT_NE(r.strOut.find("exported 1 folder: 1 new, changed or removed file"), std::string::npos) << r.strOut;
    const std::string strFresh = m_tmp / "fresh";
    ASSERT_EQ(Export(Log(), strFresh).nStatus, 0);
    EXPECT_EQ(PartRows(Out()), PartRows(strFresh));
}

TEST_F(ExportDirTest, BadArgumentsAreRefused) {
    // Each case must exit with status 2: a target other than "dir:", an empty folder path, an
    // empty site, a site with a newline, and no --site at all.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"export", "--data", Log(), "--site", "S", "--to", "mysql://x"},
                                               {"export", "--data", Log(), "--site", "S", "--to", "dir:"},
                                               {"export", "--data", Log(), "--site", "", "--to", "dir:x"},
                                               {"export", "--data", Log(), "--site", "a\nb", "--to", "dir:x"},
                                               {"export", "--data", Log(), "--to", "dir:x"}}) {
        const stRUN r = RunCli(args);
        EXPECT_EQ(r.nStatus, 2) << args[5];
    }
}

// A disk that fills up: the export fails with the reason, every part under its real name is whole,
// and the next export finishes what is missing.
TEST_F(ExportDirTest, FullDiskLeavesWholeFilesAndTheNextExportCompletes) {
    exporter::stEXPORTOPTIONS options;
    options.strData = Log();
    options.strSite = "North";
    options.strTimeZone = "UTC";
    // The exporter is run in-process here, with UTC instead of the command line's time zone.
    options.now = *platform::ParseLocalTime(NOW);
    exporter::stEXPORTRESULT result;
    {
        exporter::CDirTarget target(Out());
        exporter::CExporter exporter(options, target);
        testsupport::CFullDisk full(20000);
        std::ostringstream report;
        result = exporter.Run(report, nullptr);
    }
    ASSERT_EQ(result.eStatus, exporter::ExportStatus::Failed);
    EXPECT_NE(result.strReason.find("File too large"), std::string::npos) << result.strReason;
    // Every part.csv left under its real name must parse and end with a newline, so no
    // half-written part is visible.
    for (const auto& [strPath, strText] : Tree(Out())) {
        if (strPath.find("part.csv") == std::string::npos) continue;
        std::string strError;
        EXPECT_TRUE(exporter::ParsePart(strText, strError)) << strPath << ": " << strError;
        EXPECT_EQ(strText.back(), '\n') << strPath;
    }
    // The next export must finish what the failed one left, giving the same rows as a fresh
    // export.
    ASSERT_EQ(Export(Log(), Out()).nStatus, 0);
    const std::string strFresh = m_tmp / "fresh";
    ASSERT_EQ(Export(Log(), strFresh).nStatus, 0);
    EXPECT_EQ(PartRows(Out()), PartRows(strFresh));
}

}  // namespace
