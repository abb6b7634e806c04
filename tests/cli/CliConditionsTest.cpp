// The conditions `lumetra-cli graph` builds from its options: what a second condition shares with
// the first by comparison pattern, and what it has of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CliRun.h"

namespace {

// Puts the program name in front as argv[0]; the pointers stay valid because args outlives the
// call. A parse failure is recorded as a non-fatal failure carrying the error text, and the
// options are still returned, so the test goes on.
cli::stCLIOPTIONS Parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv = {"lumetra-cli"};
    for (const std::string& s : args) argv.push_back(s.c_str());
    cli::stCLIOPTIONS options;
    std::string strError;
    EXPECT_TRUE(cli::ParseCliOptions(static_cast<int>(argv.size()), argv.data(), options, strError)) << strError;
    return options;
}

// The first condition's options are numbers 1 and 2, a month period on 2024-05-02, the count kind,
// the line type and the favorite Office. The tests check the second condition against exactly
// these values.
const std::vector<std::string> kFirst = {"graph",    "--data", "/tmp",   "--select",   "1,2",
                                         "--period", "month",  "--date", "2024-05-02", "--kind",
                                         "count",    "--type", "line",   "--favorite", "Office"};

// Appends a case's second-condition options after kFirst, so that a case lists only what it adds.
std::vector<std::string> With(std::vector<std::string> args) {
    std::vector<std::string> all = kFirst;
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

}  // namespace

TEST(CliConditions, ASingleGraphHasOneCondition) {
    const condition::ConditionEdit edit = cli::CliConditions(Parse(kFirst));
    EXPECT_EQ(edit.comparison, condition::Comparison::Single);
    EXPECT_EQ(edit.CondCount(), 1);
    EXPECT_EQ(edit.term, logdata::TermType::Month);
    const logdata::stGRAPHCOND& c = edit.cond[0];
    EXPECT_EQ(c.nYear, 2024);
    EXPECT_EQ(c.nMonth, 5);
    EXPECT_EQ(c.nDay, 2);
    // wSelect is indexed by number: --select 1,2 sets entries 1 and 2 to 1.
    EXPECT_EQ(c.wSelect[1], 1);
    EXPECT_EQ(c.wSelect[2], 1);
    EXPECT_EQ(c.nDataKind, logdata::DataKind::Count);
    EXPECT_EQ(c.nGraphType, logdata::GraphType::Line);
    EXPECT_EQ(c.strFavorite, "Office");
}

TEST(CliConditions, TheSecondConditionSharesWhatItsPatternShares) {
    struct stCASE {
        std::vector<std::string> args;
        condition::Comparison eComparison;
        bool bOwnNumbers, bOwnPeriod;
    };
    // --compare 1 gives the second condition its own numbers and kind on the first one's date.
    // --compare 2 gives it its own date on the first one's numbers, and --compare 3 gives it both.
    const stCASE cases[] = {
        {{"--compare", "1", "--select2", "12", "--kind2", "power"}, condition::Comparison::SamePeriod, true, false},
        {{"--compare", "2", "--date2", "2023-01-31"}, condition::Comparison::SameNumbers, false, true},
        {{"--compare", "3", "--select2", "12", "--kind2", "power", "--date2", "2023-01-31"},
         condition::Comparison::Both,
         true,
         true},
    };
    for (const stCASE& c : cases) {
        // args[1] is the --compare value, so a failure names the pattern.
        SCOPED_TRACE(c.args[1]);
        const condition::ConditionEdit edit = cli::CliConditions(Parse(With(c.args)));
        EXPECT_EQ(edit.comparison, c.eComparison);
        EXPECT_EQ(edit.CondCount(), 2);
        const logdata::stGRAPHCOND& first = edit.cond[0];
        const logdata::stGRAPHCOND& second = edit.cond[1];
        if (c.bOwnNumbers) {
            // Its own numbers, no favorite, its own kind (power is drawn as bars).
            EXPECT_EQ(second.wSelect[12], 1);
            // Number 1 is 0 here: --select2 replaces the first selection rather than adding to it.
            EXPECT_EQ(second.wSelect[1], 0);
            EXPECT_EQ(second.strFavorite, "");
            EXPECT_EQ(second.nDataKind, logdata::DataKind::Power);
            EXPECT_EQ(second.nGraphType, logdata::GraphType::Bar);
        } else {
            EXPECT_EQ(second.wSelect, first.wSelect);
            EXPECT_EQ(second.strFavorite, "Office");
            EXPECT_EQ(second.nDataKind, logdata::DataKind::Count);
            EXPECT_EQ(second.nGraphType, logdata::GraphType::Line);
        }
        if (c.bOwnPeriod) {
            // --date2 2023-01-31 is split into year, month and day.
            EXPECT_EQ(second.nYear, 2023);
            EXPECT_EQ(second.nMonth, 1);
            EXPECT_EQ(second.nDay, 31);
        } else {
            EXPECT_EQ(second.nYear, first.nYear);
            EXPECT_EQ(second.nMonth, first.nMonth);
            EXPECT_EQ(second.nDay, first.nDay);
        }
        // The interval always follows condition 1.
        EXPECT_EQ(second.nIntervalKind, first.nIntervalKind);
    }
}
