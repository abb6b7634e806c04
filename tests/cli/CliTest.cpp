// lumetra-cli as automation sees it: the real program, its output, its exit status and its
// one-line complaints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CliRun.h"
#include "support/Files.h"
#include "support/LogWriter.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

// Every run in this file starts the built program found by this name, through the shell.
std::string CliPath() {
    return testsupport::ProgramPath("lumetra-cli");
}

// The exit status and both captured streams of one run, as automation would see them.
struct Result {
    int status;
    std::string out, err;
};

using testsupport::ShellQuote;

// Each test gets a fresh temporary folder holding a Log data folder. The program runs with that
// folder as its working directory, so relative output names such as table.csv are created inside
// it, and Names() can check that nothing else was left there.
class CliTest : public testing::Test {
protected:
    // Numbers 1 (LX30-A, 1.25 kWh and 3 pulses an hour) and 2 (LX50-A, one pulse a quarter hour
    // on the main unit) on 2024-05-02.
    void SetUp() override { testsupport::WriteTwoDayFolder(m_tmp / "Log"); }

    // Runs the program through the shell in the temporary folder; standard output goes to stdoutTo
    // when one is given.
    Result Run(const std::string& args, const std::string& stdoutTo = "", const std::string& prefix = "") {
        testsupport::stRUNOPTIONS options;
        // With this working directory, relative output paths in args resolve inside the temporary
        // folder.
        options.strCwd = m_tmp.Path();
        options.strStdoutTo = stdoutTo;
        const testsupport::stRUNRESULT r =
            testsupport::RunCommand({"/bin/sh", "-c", prefix + ShellQuote(CliPath()) + " " + args}, options);
        return {r.nStatus, r.strOut, r.strErr};
    }
    // Root may read and write anything: as root, the prefix runs the program as nobody, and the
    // temporary folder is opened to it. False when the rights cannot be dropped here.
    bool AsOrdinaryUser(std::string& prefix) const {
        // Cleared first so that a non-root run gets no prefix at all.
        prefix.clear();
        // A non-root run already meets permission checks, so nothing needs changing.
        if (geteuid() != 0) return true;
        // Without setpriv the rights cannot be dropped; callers then skip their test.
        if (std::system("command -v setpriv >/dev/null") != 0) return false;
        // User, group and supplementary groups are all replaced, so no rights are inherited from
        // root.
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        // The dropped user must be able to create output and temporary files in the folder, or
        // every write would fail for a reason other than the one under test.
        chmod(m_tmp.Path().c_str(), 0777);
        return true;
    }
    std::string Graph() const {
        // --now is fixed after the data's date, so the output does not depend on the clock.
        // Callers append their own output options.
        return "graph --data " + Data() + " --select 1 --period day --date 2024-05-02 --now '2024-06-01 00:00:00'";
    }
    // The expected lists compared with this are in byte order: uppercase "Log" before lowercase
    // names.
    std::vector<std::string> Names() const { return testsupport::FolderNames(m_tmp.Path()); }

    // Quoted because the temporary path is pasted into a shell command.
    std::string Data() const { return ShellQuote(m_tmp / "Log"); }
    testsupport::CTempDir m_tmp;
};

TEST_F(CliTest, DayGraphJson) {
    Result r = Run("graph --data " + Data() +
                   " --select 1 --period day --date 2024-05-02 --now '2024-06-01 00:00:00' --json -");
    ASSERT_EQ(r.status, 0) << r.err;
    // Key order, whole numbers as integers and one object per line, as automation reads them.
    EXPECT_EQ(r.out.rfind("{\"period\":\"day\",\"slots\":24,\"conditions\":[{\"total\":30,\"co2\":", 0), 0u) << r.out;
    // The one object ends with a newline, so line-reading tools get a complete line.
    ASSERT_EQ(r.out.back(), '\n');
    const Json j = Json::parse(r.out);
    const Json& c = j["conditions"][0];
    // 24 hours of 1.25 kWh: 30 kWh, 30 x 0.41 kg = 0.0123 t, 30 x 11 = 330; the axis rounds 1.25 up to 1.3.
    EXPECT_DOUBLE_EQ(c["co2"].get<double>(), 0.0123);
    EXPECT_EQ(c["charge"], 330);
    EXPECT_EQ(c["values"], Json(std::vector<double>(24, 1.25)));
    // One validity flag per hour; every hour of the day has data.
    EXPECT_EQ(c["valid"], Json(std::vector<int>(24, 1)));
    // A single bar graph has no per-number lines; the key is absent, not empty.
    EXPECT_FALSE(c.contains("lines"));
    EXPECT_DOUBLE_EQ(c["scale"]["range"].get<double>(), 1.3);
    EXPECT_EQ(c["scale"]["min"], 0);
}

TEST_F(CliTest, LineGraphOfCountsWithLabelsRateAndPrice) {
    // 01 with its leading zero and 2 with a 0x word both name numbers. --interval 30 splits the
    // day into 48 slots.
    Result r = Run("graph --data " + Data() +
                   " --select 01,2:0x0001 --period day --date 2024-05-02 --interval 30 --kind count --type line"
                   " --co2-rate 0.5 --price 2 --now '2024-06-01 00:00:00' --json -");
    ASSERT_EQ(r.status, 0) << r.err;
    // Hour h of the LX30-A (3 pulses) lies in half hour 2h; the LX50-A counts 2 per half hour.
    std::vector<int> lx30, lx30valid, sum;
    // Slot k covers minutes 30k to 30k+30. The LX30-A's 3 pulses fall only in even slots, and odd
    // slots are marked invalid for it. The sum is 3+2=5 in even slots and 2 in odd slots.
    for (int k = 0; k < 48; ++k) {
        lx30.push_back(k % 2 == 0 ? 3 : 0);
        lx30valid.push_back(k % 2 == 0 ? 1 : 0);
        sum.push_back(k % 2 == 0 ? 5 : 2);
    }
    // Total: 24 hours of 3 pulses plus 48 half hours of 2 gives 72+96=168. CO2 is 168 x 0.5 kg =
    // 84 kg = 0.084 t. The charge is 168 x 2 = 336. The scale range 4 sits above the highest line
    // value, 3.
    const Json expected = {
        {"period", "day"},
        {"slots", 48},
        {"conditions",
         {{{"total", 168},
           {"co2", 0.084},
           {"charge", 336},
           {"values", sum},
           {"valid", std::vector<int>(48, 1)},
           {"lines",
            {{{"label", "01-0-1"}, {"values", lx30}, {"valid", lx30valid}},
             {{"label", "02-0-1"}, {"values", std::vector<int>(48, 2)}, {"valid", std::vector<int>(48, 1)}}}},
           {"scale", {{"range", 4}, {"min", 0}}},
           // a count line graph shows no total in its header
           {"header",
            {{"label", "Select \nindividually"},
             {"title", "01,02"},
             {"tooltip", "01,02"},
             {"period", "2024 / 05/ 02"},
             {"previous", "Previous day"},
             {"next", "Next day"},
             {"previous_enabled", true},
             {"next_enabled", true}}}}}}};
    // The whole document is compared, so an extra, missing or reordered value fails the test.
    EXPECT_EQ(Json::parse(r.out), expected) << r.out;
}

TEST_F(CliTest, CsvFileAndPowerForcesBars) {
    // The path is made a string to be pasted into the command and read back.
    std::string csv = m_tmp / "graph.csv";
    Result r = Run("graph --data " + Data() + " --select 1 --period day --date 2024-05-02 --type line" +
                   " --now '2024-06-01 00:00:00' --csv " + ShellQuote(csv));
    ASSERT_EQ(r.status, 0) << r.err;
    // With the table going to a file, nothing is written to standard output.
    EXPECT_EQ(r.out, "");
    std::string text = testsupport::ReadFile(csv);
    // UTF-8 with a byte-order mark, for spreadsheet programs
    EXPECT_EQ(text.substr(0, text.find('\n')), "\xEF\xBB\xBFslot,sum") << "power is drawn as bars: no lines";
    // The rows have the form "HH:MM,value", one per hour, each hour holding 1.25.
    EXPECT_NE(text.find("\n00:00,1.25\n01:00,1.25\n"), std::string::npos);
    // After the last hour come the summary rows, total first and then co2.
    EXPECT_NE(text.find("\n23:00,1.25\ntotal,30\nco2,"), std::string::npos);
    EXPECT_NE(text.find("\ncharge,330\n"), std::string::npos);
    // Writing goes through a temporary file. Any name still containing .tmp after the run would be
    // a leftover partial write.
    for (const auto& e : std::filesystem::directory_iterator(m_tmp.Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "no temporary file left";
}

TEST_F(CliTest, MonthWithFutureDaysAndScan) {
    // --now lies on 2024-05-03, so most of the month is still in the future. The month still has
    // 31 slots, and the total is only the one day of data.
    Result r =
        Run("graph --data " + Data() + " --select 1 --period month --date 2024-05-31 --now '2024-05-03 12:00:00'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("{\"period\":\"month\",\"slots\":31,\"conditions\":[{\"total\":30,", 0), 0u) << r.out;

    // scan lists the numbers found and, keyed by two-digit number, the model value read for each.
    r = Run("scan --data " + Data());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "{\"numbers\":[1,2],\"models\":{\"01\":1,\"02\":2}}\n");
}

TEST_F(CliTest, MissingDataFolderIsStatusOne) {
    // A data folder that does not exist is a runtime failure (status 1), not a bad argument (2).
    // The message names the path.
    Result r = Run("graph --data " + ShellQuote(m_tmp / "nope") + " --select 1 --period day --date 2024-05-02");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("nope"), std::string::npos);
    EXPECT_EQ(Run("scan --data " + ShellQuote(m_tmp / "nope")).status, 1);
}

TEST_F(CliTest, HelpOfTheToolAndOfEachCommand) {
    struct {
        const char* args;
        std::vector<const char*> shown;
    } const cases[] = {
        {"--help", {"graph", "scan", "Exit status"}},
        {"help", {"graph", "scan"}},
        {"-h", {"graph", "scan"}},
        {"graph --help",
         {"--data", "--select", "--period", "day|month|year", "--date", "--interval", "60|30|15", "--kind", "--type",
          "--now", "--co2-rate", "--price", "--json", "--csv", "--image", "--view"}},
        {"scan --help", {"--data"}},
    };
    // Help goes to standard output with status 0 and nothing on standard error. Each case must
    // show each of its listed texts.
    for (const auto& c : cases) {
        Result r = Run(c.args);
        EXPECT_EQ(r.status, 0) << c.args;
        EXPECT_EQ(r.err, "") << c.args;
        for (const char* text : c.shown) EXPECT_NE(r.out.find(text), std::string::npos) << c.args << ": " << text;
    }
    // The scan help must not mention graph-only options.
    EXPECT_EQ(Run("scan --help").out.find("--select"), std::string::npos) << "each command lists its own options";
}

// The start of any day graph's JSON, used to tell where the output landed.
const char* const kDayStart = "{\"period\":\"day\",\"slots\":24,";

TEST_F(CliTest, FullDeviceAndFullStandardOutputSayWhy) {
    // The device stays a device (as root the temporary file used to be renamed over it) and the run fails.
    Result r = Run(Graph() + " --json /dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lumetra-cli: cannot write /dev/full: No space left on device\n");
    // /dev/full must still be a character device after the run. Renaming a finished temporary file
    // over it would have turned it into a regular file.
    struct stat st {};
    ASSERT_EQ(lstat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // Standard output on a full device: every command names the failure.
    for (const std::string& args : {"scan --data " + Data(), Graph(), Graph() + " --csv -", std::string("--help")}) {
        r = Run(args, "/dev/full");
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(r.err, "lumetra-cli: write error: No space left on device\n") << args;
    }
    // /dev/null takes every write, so the same kind of output succeeds there.
    EXPECT_EQ(Run(Graph() + " --json /dev/null").status, 0);
}

TEST_F(CliTest, StandardOutputByNameReachesAPipeAndAFile) {
    // A pipe behind /dev/stdout, as `lumetra-cli ... --json /dev/stdout | jq` has it.
    const testsupport::stRUNRESULT piped =
        testsupport::RunCommand({"/bin/sh", "-c", ShellQuote(CliPath()) + " " + Graph() + " --json /dev/stdout"});
    EXPECT_EQ(piped.nStatus, 0) << piped.strErr;
    EXPECT_EQ(piped.strOut.rfind(kDayStart, 0), 0u) << piped.strOut;
    // A file behind /dev/stdout: it gets the JSON, once.
    Result r = Run(Graph() + " --json /dev/stdout --csv -", m_tmp / "out.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string out = testsupport::ReadFile(m_tmp / "out.txt");
    EXPECT_EQ(out.rfind(kDayStart, 0), 0u) << out;
    EXPECT_NE(out.find("}]}\n\xEF\xBB\xBFslot,sum\n00:00,1.25\n"), std::string::npos)
        << "the CSV follows the JSON: " << out;
}

TEST_F(CliTest, NamedPipeAsOutputGetsTheTable) {
    const std::string fifo = m_tmp / "table.csv";
    // Opening a FIFO for writing blocks until a reader opens it, hence the reader thread below.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // The reader runs alongside the program; without it the program's open call would never
    // return.
    std::thread reader([&] { received = testsupport::ReadFile(fifo); });
    Result r = Run(Graph() + " --csv table.csv");
    // The program has finished writing, so the reader has reached end of file.
    reader.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(received.rfind("\xEF\xBB\xBFslot,sum\n00:00,1.25\n", 0), 0u) << received;
    // The FIFO must still be a FIFO: the program wrote into it instead of replacing it.
    struct stat st {};
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(CliTest, LinkedOutputKeepsTheLinkAndLongNamesWork) {
    // graph.json is a relative link to real/graph.json, which holds stale content.
    std::filesystem::create_directory(m_tmp / "real");
    testsupport::WriteFile(m_tmp / "real/graph.json", "old");
    std::filesystem::create_symlink("real/graph.json", m_tmp / "graph.json");
    Result r = Run(Graph() + " --json graph.json");
    ASSERT_EQ(r.status, 0) << r.err;
    // The link itself must survive, and the JSON must land in the file it points to.
    EXPECT_TRUE(std::filesystem::is_symlink(m_tmp / "graph.json"));
    EXPECT_EQ(testsupport::ReadFile(m_tmp / "real/graph.json").rfind(kDayStart, 0), 0u);
    // The longest names a folder takes (the temporary name is short).
    const std::string longName = std::string(250, 'n') + ".csv";
    r = Run(Graph() + " --csv " + longName);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::ReadFile(m_tmp / longName).rfind("\xEF\xBB\xBFslot,sum\n", 0), 0u);
    // Only the new CSV was added; no temporary or stray files remain.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Log", "graph.json", longName, "real"}));
}

TEST_F(CliTest, ReadOnlyOutputStaysAndDevicesNeedNoRightsOnTheirFolder) {
    // As an ordinary user: root may write anything, so the run drops its rights.
    std::string prefix;
    // Root ignores file modes, so the read-only check is meaningful only without root's rights.
    if (!AsOrdinaryUser(prefix)) GTEST_SKIP() << "no setpriv to drop root's rights";
    testsupport::WriteFile(m_tmp / "kept.json", "kept");
    // Read-only file in a folder the user can write. A rename over it would succeed, so the test
    // also catches replacing instead of writing.
    chmod((m_tmp / "kept.json").c_str(), 0444);
    Result r = Run(Graph() + " --json kept.json", "/dev/null", prefix);
    EXPECT_EQ(r.status, 1);
    // The run must fail with status 1 and name the file and the reason.
    EXPECT_EQ(r.err, "lumetra-cli: cannot write kept.json: Permission denied\n");
    // The file's content is untouched.
    EXPECT_EQ(testsupport::ReadFile(m_tmp / "kept.json"), "kept");
    // A device is written where it is: /dev is not the user's to make files in.
    r = Run(Graph() + " --json /dev/null --csv /dev/null", "/dev/null", prefix);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(CliTest, TwoOutputsIntoOneFileAreABadArgumentBeforeTheLoad) {
    // a.json holds content that must survive, link.json points to it, and sub gives a ../ path
    // back to the top folder.
    testsupport::WriteFile(m_tmp / "a.json", "old");
    std::filesystem::create_symlink("a.json", m_tmp / "link.json");
    std::filesystem::create_directory(m_tmp / "sub");
    const std::string rest = " --select 1 --period day --date 2024-05-02";
    struct {
        const char* outputs;
        const char* named;
    } const cases[] = {
        {"--json a.json --csv a.json", "--json and --csv"},
        {"--json a.json --csv ./a.json", "--json and --csv"},
        {"--json link.json --csv a.json", "--json and --csv"},
        {"--json new.json --csv sub/../new.json", "--json and --csv"},
        {"--csv graph.png --image ./graph.png", "--csv and --image"},
    };
    for (const auto& c : cases) {
        // The data folder is missing: status 2, not 1, shows that nothing was loaded.
        Result r = Run(std::string("graph --data missing") + rest + " " + c.outputs);
        EXPECT_EQ(r.status, 2) << c.outputs;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        // The only newline is the last character: the message is one line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // No output was written or created for any of the rejected cases.
    EXPECT_EQ(testsupport::ReadFile(m_tmp / "a.json"), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Log", "a.json", "link.json", "sub"}));
    // Standard output twice, or a device twice, loses nothing.
    EXPECT_EQ(Run(Graph() + " --json - --csv -").status, 0);
    EXPECT_EQ(Run(Graph() + " --json /dev/null --csv /dev/null").status, 0);
}

TEST_F(CliTest, MissingDataFolderMessageStaysOneLine) {
    // The shell substitution puts a real newline into the folder name.
    Result r = Run("scan --data \"$(printf 'nope\\nrm -rf x')\"");
    EXPECT_EQ(r.status, 1);
    // The newline is shown as \x0A, so the one-line message cannot be split into a second, made-up
    // line.
    EXPECT_EQ(r.err, "lumetra-cli: data folder does not exist: nope\\x0Arm -rf x\n");
}

struct BadArgs {
    const char* args;
    const char* named;  // the argument the message names
};

// Runs one case per BadArgs row, each with its own fresh fixture.
class CliBadArgs : public CliTest, public testing::WithParamInterface<BadArgs> {};

TEST_P(CliBadArgs, StatusTwoAndOneLineNamingTheArgument) {
    Result r = Run(GetParam().args);
    // Status 2 marks a bad argument, unlike the 1 of a runtime failure.
    EXPECT_EQ(r.status, 2) << GetParam().args;
    EXPECT_NE(r.err.find(GetParam().named), std::string::npos) << r.err;
    ASSERT_FALSE(r.err.empty());
    // The whole message is one line ending in a newline, and standard output stays empty.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBadArgs,
    testing::Values(
        BadArgs{"", "command"}, BadArgs{"draw --data /tmp", "draw"},
        BadArgs{"graph --select 1 --period day --date 2024-05-02", "--data"},
        BadArgs{"graph --data /tmp --period day --date 2024-05-02", "--select"},
        BadArgs{"graph --data /tmp --select 1 --date 2024-05-02", "--period"},
        BadArgs{"graph --data /tmp --select 1 --period day", "--date"},
        BadArgs{"graph --data /tmp --select 1 --period week --date 2024-05-02", "--period"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-13-02", "--date"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-02-30", "--date"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 1899-12-31", "--date"},
        BadArgs{"graph --data /tmp --select 100 --period day --date 2024-05-02", "--select"},
        BadArgs{"graph --data /tmp --select 7:0x1FFFF --period day --date 2024-05-02", "--select"},
        BadArgs{"graph --data /tmp --select 7:12 --period day --date 2024-05-02", "--select"},
        BadArgs{"graph --data /tmp --select 1,,2 --period day --date 2024-05-02", "--select"},
        BadArgs{"graph --data /tmp --select x --period day --date 2024-05-02", "--select"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --interval 20", "--interval"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --kind heat", "--kind"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --type pie", "--type"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --now 2024-05-02", "--now"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --co2-rate abc", "--co2-rate"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --price -1", "--price"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --foo 1", "--foo"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --json", "--json"},
        BadArgs{"scan --data /tmp --select 1", "--select"}, BadArgs{"--data /tmp scan", "--data"},
        BadArgs{"scan --data ''", "--data"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --view 0-6", "--view"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --image a.jpg", "--image"},
        BadArgs{"graph --data /tmp --select 1 --period month --date 2024-05-02 --image a.png --view 0-6", "--view"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --screen a.jpg", "--screen"},
        // what a comparison pattern shares, the second condition may not set
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --select2 2", "--compare"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --compare 4", "--compare"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --compare 1", "--select2"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --compare 1 --select2 2"
                " --date2 2024-05-01",
                "--date2"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --compare 2 --date2 2024-05-01"
                " --select2 2",
                "--select2"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --compare 2 --date2 2024-05-01"
                " --kind2 count",
                "--kind2"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --compare 3 --select2 2", "--date2"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --compare 1 --select2 2"
                " --image a.png",
                "--screen"},
        // favorite names: at most 10 characters, no double quote
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --favorite abcdefghijk", "--favorite"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --favorite 'a\"b'", "--favorite"},
        BadArgs{"graph --data /tmp --select 1 --period day --date 2024-05-02 --lang deu", "--lang"}));

TEST_F(CliTest, HeaderTextsOfAnElectricPowerDay) {
    Result r = Run("graph --data " + Data() +
                   " --select 1 --period day --date 2024-05-02 --now '2024-06-01 00:00:00' --favorite Office --json -");
    ASSERT_EQ(r.status, 0) << r.err;
    const Json j = Json::parse(r.out);
    // Without --compare the JSON has no pattern key.
    EXPECT_FALSE(j.contains("pattern"));
    // 30 kWh: "30" and ".00"; 0.0123 t-CO2; 30 x 11 = 330; the English currency unit is empty
    const Json expected = {{"label", "Favorites"},
                           {"title", "Office"},
                           {"tooltip", "01"},
                           {"period", "2024 / 05/ 02"},
                           {"previous", "Previous day"},
                           {"next", "Next day"},
                           {"previous_enabled", true},
                           {"next_enabled", true},
                           {"total", "30"},
                           {"fraction", ".00"},
                           {"co2", "0.0123"},
                           {"charge", "330"},
                           {"charge_label", "Electricity rate (estimate)"},
                           {"currency", ""}};
    // The header must match exactly. The total is split into a whole part and a two-digit
    // fraction.
    EXPECT_EQ(j["conditions"][0]["header"], expected) << r.out;

    // today has no Next; a count bar graph shows its total without a fraction, CO2 or charge
    r = Run("graph --data " + Data() +
            " --select 2:0x0001 --kind count --period day --date 2024-05-02 --now '2024-05-02 23:59:59' --json -");
    ASSERT_EQ(r.status, 0) << r.err;
    const Json h = Json::parse(r.out)["conditions"][0]["header"];
    EXPECT_EQ(h["next_enabled"], false);
    // Four quarter-hour pulses over 24 hours would give 96; the last reading is after now, so 95.
    EXPECT_EQ(h["total"], "95");  // the reading at 24:00 lies after now
    EXPECT_FALSE(h.contains("fraction"));
    EXPECT_FALSE(h.contains("co2"));
    EXPECT_FALSE(h.contains("charge"));
    // A selection by number, with no favorite, shows the "Select individually" label with its line
    // break.
    EXPECT_EQ(h["label"], "Select \nindividually");

    // a favorite of ten CJK characters, and an empty one (numbers picked one by one)
    r = Run("graph --data " + Data() +
            " --select 1 --period month --date 2024-05-02 --now '2024-06-01 00:00:00' --favorite "
            "'東京本社第一工場電力' --json -");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Json::parse(r.out)["conditions"][0]["header"]["title"], "東京本社第一工場電力");
    EXPECT_EQ(Json::parse(r.out)["conditions"][0]["header"]["period"], "2024 / 05");
    r = Run("graph --data " + Data() +
            " --select 1 --period year --date 1980-01-01 --now '2024-06-01 00:00:00' --favorite '' --json -");
    ASSERT_EQ(r.status, 0) << r.err;
    const Json y = Json::parse(r.out)["conditions"][0]["header"];
    EXPECT_EQ(y["label"], "Select \nindividually");
    EXPECT_EQ(y["period"], "1980");
    // Moving back from 1980 is disabled here, but the button text is still given.
    EXPECT_EQ(y["previous_enabled"], false);
    EXPECT_EQ(y["previous"], "Previous year");
}

// The header texts of --lang come from that language's module next to the tool: Japanese period
// texts are printf-style with whole numbers, Chinese ones strftime-style; the currency unit is the
// language's default.
struct LangCase {
    // Each field holds the expected header text, exactly as the JSON must carry it.
    const char* args;
    const char* period;
    const char* previous;
    const char* next;
    const char* label;
    const char* chargeLabel;
    const char* currency;
};

class CliLang : public CliTest, public testing::WithParamInterface<LangCase> {};

TEST_P(CliLang, HeaderTextsOfTheLanguage) {
    const LangCase& c = GetParam();
    // The case's own args add --lang, --period, --date and sometimes --favorite to a fixed
    // day-data run.
    Result r = Run("graph --data " + Data() + " --select 1 --now '2024-06-01 00:00:00' --json - " + c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Json h = Json::parse(r.out)["conditions"][0]["header"];
    EXPECT_EQ(h["period"], c.period) << c.args;
    EXPECT_EQ(h["previous"], c.previous) << c.args;
    EXPECT_EQ(h["next"], c.next) << c.args;
    EXPECT_EQ(h["label"], c.label) << c.args;
    EXPECT_EQ(h["charge_label"], c.chargeLabel) << c.args;
    EXPECT_EQ(h["currency"], c.currency) << c.args;
    // Numbers are formatted the same way in every language.
    EXPECT_EQ(h["total"], "30") << c.args;  // numbers are the same in every language
}

INSTANTIATE_TEST_SUITE_P(Languages, CliLang,
                         testing::Values(LangCase{"--lang jpn --period day --date 2024-05-02", "2024年5月2日", "前日",
                                                  "翌日", "個別選択", "電気料金（概算）", "円"},
                                         LangCase{"--lang jpn --period month --date 2024-05-02 --favorite Office",
                                                  "2024年5月", "前月", "翌月", "お気に入り", "電気料金（概算）", "円"},
                                         LangCase{"--lang jpn --period year --date 2024-05-02", "2024年", "前年",
                                                  "翌年", "個別選択", "電気料金（概算）", "円"},
                                         LangCase{"--lang chs --period day --date 2024-05-02", "2024年5月2日", "前一天",
                                                  "后一天", "单独选择", "电费（估算）", "元"},
                                         LangCase{"--lang chs --period month --date 2024-05-02 --favorite Office",
                                                  "2024年5月", "前一月", "后一月", "收藏夹", "电费（估算）", "元"},
                                         LangCase{"--lang chs --period year --date 2024-05-02", "2024年", "前一年",
                                                  "后一年", "单独选择", "电费（估算）", "元"},
                                         LangCase{"--lang enu --period day --date 2024-05-02", "2024 / 05/ 02",
                                                  "Previous day", "Next day", "Select \nindividually",
                                                  "Electricity rate (estimate)", ""}));

TEST_F(CliTest, MissingLanguageModuleIsStatusOne) {
    const std::string strEmpty = m_tmp / "nores";
    std::filesystem::create_directories(strEmpty);
    // The runs below start from this process and inherit the variable, so they look for language
    // modules in an empty folder.
    ASSERT_EQ(setenv("LUMETRA_RESOURCE_DIR", strEmpty.c_str(), 1), 0);
    Result r = Run("graph --data " + Data() + " --select 1 --period day --date 2024-05-02 --lang chs --json -");
    Result e = Run("graph --data " + Data() + " --select 1 --period day --date 2024-05-02 --lang enu --json -");
    // Removed before any assertion can stop the test, so later tests find the modules again.
    unsetenv("LUMETRA_RESOURCE_DIR");
    EXPECT_EQ(r.status, 1);
    // The failure names the module file that was not found, so the user knows what to install.
    EXPECT_NE(r.err.find("LumetraResChs.res"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(e.status, 0) << e.err;  // English is built in
}

TEST_F(CliTest, ComparisonsCarryTwoConditionsAndThePattern) {
    // other numbers in the same period: condition 2 has no period row of its own
    Result r = Run("graph --data " + Data() +
                   " --select 1 --period day --date 2024-05-02 --compare 1 --select2 2:0x0001 --kind2 count"
                   " --now '2024-06-01 00:00:00' --json -");
    ASSERT_EQ(r.status, 0) << r.err;
    Json j = Json::parse(r.out);
    EXPECT_EQ(j["pattern"], 1);
    ASSERT_EQ(j["conditions"].size(), 2u);
    EXPECT_EQ(j["conditions"][0]["total"], 30);
    // The count total over the whole day, since --now lies in June: 24 hours of 4 pulses.
    EXPECT_EQ(j["conditions"][1]["total"], 96);
    const Json& h2 = j["conditions"][1]["header"];
    EXPECT_EQ(h2["title"], "02");
    EXPECT_EQ(h2["total"], "96");
    // The second condition shares the first one's period, so its header has no period or
    // navigation.
    EXPECT_FALSE(h2.contains("period"));
    EXPECT_FALSE(h2.contains("previous"));
    EXPECT_EQ(j["conditions"][0]["header"]["period"], "2024 / 05/ 02");
    // power and count: each its own scale
    EXPECT_DOUBLE_EQ(j["conditions"][0]["scale"]["range"].get<double>(), 1.3);

    // the same numbers in another period: condition 2 has no numbers row, and its day has no data
    r = Run("graph --data " + Data() +
            " --select 1 --period day --date 2024-05-02 --compare 2 --date2 2024-05-01 --favorite Office"
            " --now '2024-06-01 00:00:00' --json -");
    ASSERT_EQ(r.status, 0) << r.err;
    j = Json::parse(r.out);
    EXPECT_EQ(j["pattern"], 2);
    const Json& d2 = j["conditions"][1]["header"];
    // The second condition shares the first one's numbers, so its header has no title or label.
    EXPECT_FALSE(d2.contains("title"));
    EXPECT_FALSE(d2.contains("label"));
    EXPECT_EQ(d2["period"], "2024 / 05/ 01");
    // A day without data still shows its power total with the two-digit fraction.
    EXPECT_EQ(d2["total"], "0");
    EXPECT_EQ(d2["fraction"], ".00");
    EXPECT_EQ(j["conditions"][0]["header"]["title"], "Office");
}

TEST(CliOptions, ErrorStaysOneLineWhenTheValueHoldsANewline) {
    // The --period value holds a real newline.
    const char* argv[] = {"lumetra-cli", "graph",    "--data",    "/d",     "--select",
                          "3",           "--period", "day\nweek", "--date", "2024-05-31"};
    cli::stCLIOPTIONS o;
    std::string err;
    ASSERT_FALSE(cli::ParseCliOptions(10, argv, o, err));
    // The message escapes the newline as \x0A and lists the allowed values.
    EXPECT_EQ(err, "--period: bad value 'day\\x0Aweek' (day|month|year)");
}

TEST(CliOptions, SelectionWordsAndDefaults) {
    std::array<std::uint16_t, 100> w{};
    // A bare number gets word 1, and a repeated number adds to its word: 7 and then 07:0x0004 give
    // 1 and 4, making 5. 0:0x0 leaves number 0 unselected.
    ASSERT_TRUE(cli::ParseSelectList("7,12:0xFFFF,07:0x0004,0:0x0", w));
    EXPECT_EQ(w[7], 5);
    EXPECT_EQ(w[12], 0xFFFF);
    EXPECT_EQ(w[0], 0);
    // A month graph given --interval 15, with kind digital and type line.
    const char* argv[] = {"lumetra-cli", "graph",      "--data",     "/d", "--select", "3",       "--period", "month",
                          "--date",      "2024-05-31", "--interval", "15", "--kind",   "digital", "--type",   "line"};
    cli::stCLIOPTIONS o;
    std::string err;
    ASSERT_TRUE(cli::ParseCliOptions(16, argv, o, err)) << err;
    // The interval is reset to 60 minutes for a month graph, whatever was asked for.
    EXPECT_EQ(o.eIntervalKind, logdata::IntervalKind::Min60) << "month graphs have no interval";
    EXPECT_EQ(o.eGraphType, logdata::GraphType::Line);
    // Without --co2-rate or --price, the defaults are 0.41 and 11.
    EXPECT_DOUBLE_EQ(o.dCO2Rate, 0.41);
    EXPECT_DOUBLE_EQ(o.dPrice, 11.0);
    // Without --now there is no fixed time; the program's clock is used.
    EXPECT_FALSE(o.now.has_value());

    // A repeated option keeps its last value.
    const char* again[] = {"lumetra-cli", "graph",      "--data",   "/d", "--select",      "3", "--period", "day",
                           "--date",      "2024-05-31", "--select", "4",  "--period=month"};
    ASSERT_TRUE(cli::ParseCliOptions(13, again, o, err)) << err;
    // Number 3 from the first --select is gone; number 4 has the default word 1.
    EXPECT_EQ(o.wSelect[3], 0);
    EXPECT_EQ(o.wSelect[4], 1);
    EXPECT_EQ(o.eTermType, logdata::TermType::Month);
}

}  // namespace

namespace {

// Data the user may not read is never a silent zero: unreadable logger folders and log files are
// one warning line (count, first path and reason) with status 0; a data folder that cannot be
// listed is a failure, status 1, for graph and for scan.
TEST_F(CliTest, UnreadableDataIsWarnedAboutOrFails) {
    std::string prefix;
    if (!AsOrdinaryUser(prefix)) GTEST_SKIP() << "no setpriv to drop root's rights";
    const std::string base = m_tmp / "Log";
    const std::string logger = base + "/MTR0001";
    // This log file holds number 1's data for the graph's day.
    const std::string file = logger + "/syunji(240502_0100_TRG).csv";

    // The logger folder of number 1 can no longer be entered or listed.
    chmod(logger.c_str(), 0);
    Result r = Run(Graph() + " --json -", "", prefix);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "lumetra-cli: warning: 1 file or folder could not be read (first: " + logger + ": Permission denied)\n");
    // The run still succeeds, but number 1 contributes nothing, and the warning says why.
    EXPECT_EQ(Json::parse(r.out)["conditions"][0]["total"], 0);
    r = Run("scan --data " + Data(), "", prefix);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "lumetra-cli: warning: 1 file or folder could not be read (first: " + logger + ": Permission denied)\n");
    // scan skips the unreadable logger folder too, so only number 2 is found.
    EXPECT_EQ(Json::parse(r.out)["numbers"], Json::parse("[2]"));
    // Rights are restored before the next case, so only one thing is unreadable at a time.
    chmod(logger.c_str(), 0755);

    // Now only the log file is unreadable; the warning names the file instead of the folder.
    chmod(file.c_str(), 0);
    r = Run(Graph() + " --json -", "", prefix);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "lumetra-cli: warning: 1 file or folder could not be read (first: " + file + ": Permission denied)\n");
    chmod(file.c_str(), 0644);

    // Write and execute without read: the folder can be entered but not listed.
    chmod(base.c_str(), 0300);  // may be entered, not listed
    // An unlistable data folder is a failure, not a warning, for graph and for scan.
    r = Run(Graph(), "", prefix);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lumetra-cli: cannot read the data folder " + base + ": Permission denied\n");
    r = Run("scan --data " + Data(), "", prefix);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lumetra-cli: cannot read the data folder " + base + ": Permission denied\n");
    // Listing rights are restored for the rest of the test.
    chmod(base.c_str(), 0755);
}

// A damaged row is one warning line; the status and the values of the good rows stay.
TEST_F(CliTest, DamagedRowsAreOneWarningLine) {
    const std::string file = m_tmp / "Log/MTR0001/syunji(240502_0100_TRG).csv";
    std::string text = testsupport::ReadFile(file);
    // February 30 is not a date, so this appended row is damaged.
    text += "2024/02/30,01:00:00,999.00\n";
    testsupport::WriteFile(file, text);
    // The appended row is the last one, so its line number is the count of newlines in the file.
    const int nLine = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    Result r = Run(Graph() + " --json -");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "lumetra-cli: warning: 1 damaged row skipped (first: " + file + " line " + std::to_string(nLine) + ")\n");
    // The good rows still give the full day's 30 kWh.
    EXPECT_EQ(Json::parse(r.out)["conditions"][0]["total"], 30);
}

}  // namespace

namespace {

// A 1 GB log file on a card is refused unread with a warning line naming it; the other numbers'
// values stay. (The file is sparse: the test writes nothing big, the program would read it all.)
TEST_F(CliTest, HugeLogFileIsLeftOutWithAWarning) {
    const std::string file = m_tmp / "Log/MTR0001/syunji(240502_0100_TRG).csv";
    // The file is extended to 1 GiB with a hole: nothing is written, but its size is far over the
    // 16 MB limit.
    ASSERT_EQ(truncate(file.c_str(), off_t(1) << 30), 0);
    Result r = Run(Graph() + " --json -");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "lumetra-cli: warning: 1 file or folder could not be read (first: " + file +
                         ": larger than 16 MB, left out as damaged)\n");
    // The refused file held number 1's day, so its total is 0.
    EXPECT_EQ(Json::parse(r.out)["conditions"][0]["total"], 0);
}

// Month and year graphs keep the sums of past days under $XDG_CACHE_HOME/lumetra; --no-cache and
// LUMETRA_NO_CACHE=1 leave the cache alone, and a cache folder that cannot be made changes nothing.
TEST_F(CliTest, MonthsKeepASummaryCacheUnlessToldNot) {
    // Files changed in the last seconds are not summarized: let the fixture's settle.
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    // A month graph of both numbers; --now is after the month, so every day of it is past and can
    // be summarized.
    const std::string month = "graph --data " + Data() + " --select 1,2 --period month --date 2024-05-01" +
                              " --now '2024-06-01 00:00:00' --json -";
    // Each run gets its own cache location through XDG_CACHE_HOME, so runs with and without a
    // cache never share one.
    auto cacheAt = [&](const std::string& name) { return "XDG_CACHE_HOME=" + ShellQuote(m_tmp / name) + " "; };
    // The output with no cache is the reference; the unused cache folder must not even be created.
    const Result plain = Run(month + " --no-cache", "", cacheAt("unused"));
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_FALSE(std::filesystem::exists(m_tmp / "unused"));

    // The first run fills the cache and the second reads it. Both must match the reference, and
    // the warm run must warn about nothing.
    const Result cold = Run(month, "", cacheAt("cache"));
    const Result warm = Run(month, "", cacheAt("cache"));
    EXPECT_EQ(cold.out, plain.out);
    EXPECT_EQ(warm.out, plain.out);
    EXPECT_EQ(warm.err, "");
    int nFiles = 0;
    // Two logger folders were loaded, so there must be two summary files.
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_tmp / "cache/lumetra"))
        if (e.path().extension() == ".sum") ++nFiles;
    EXPECT_EQ(nFiles, 2) << "one cache file per logger folder";

    // The environment variable has the same effect as --no-cache: no cache folder is made.
    const Result off = Run(month, "", "LUMETRA_NO_CACHE=1 " + cacheAt("off"));
    EXPECT_EQ(off.out, plain.out);
    EXPECT_FALSE(std::filesystem::exists(m_tmp / "off"));

    // A regular file where the cache folder would go means the cache cannot be made.
    testsupport::WriteFile(m_tmp / "file", "x");
    const Result blocked = Run(month, "", cacheAt("file"));
    EXPECT_EQ(blocked.status, 0);
    EXPECT_EQ(blocked.out, plain.out);
    // The run gives the same output with status 0 and stays silent about the cache.
    EXPECT_EQ(blocked.err, "");
}

}  // namespace
