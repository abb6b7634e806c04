// The names of a report's files: the favorite and the period.
#include <gtest/gtest.h>

#include "cli/CliOptions.h"
#include "cli/CliReport.h"

namespace {

// One table row: the words a user types after the program name, and the base name that
// ReportBaseName must give for them.
struct stNAMECASE {
    // Twelve slots fit the longest row, which has eleven words plus --compare-previous. Shorter
    // rows leave their trailing slots null, and the loop below skips those.
    const char* pszArgs[12];
    const char* pszName;
};

TEST(CliReportName, FavoriteAndPeriodMakeTheName) {
    // The rows cover each period's date form and comparisons with the period before: 2024-03-01
    // steps back to the leap day, and 2024-01 steps back across the year to 2023-12. They also
    // check that slashes, backslashes, colons, stars, question marks, angle brackets, bars and a
    // leading dot each become an underscore. A second dot and CJK characters pass through
    // unchanged.
    const stNAMECASE cases[] = {
        {{"report", "--data", "/d", "--favorite", "Office", "--period", "day", "--date", "2024-05-02", "--out", "/o"},
         "Office_2024-05-02"},
        {{"report", "--data", "/d", "--favorite", "Office", "--period", "month", "--date", "2024-05-31", "--out", "/o"},
         "Office_2024-05"},
        {{"report", "--data", "/d", "--favorite", "Office", "--period", "year", "--date", "2024-05-31", "--out", "/o"},
         "Office_2024"},
        // the period before: the day before, the month before (across a year), the year before
        {{"report", "--data", "/d", "--favorite", "Office", "--period", "day", "--date", "2024-03-01", "--out", "/o",
          "--compare-previous"},
         "Office_2024-03-01_vs_2024-02-29"},
        {{"report", "--data", "/d", "--favorite", "Office", "--period", "month", "--date", "2024-01-15", "--out", "/o",
          "--compare-previous"},
         "Office_2024-01_vs_2023-12"},
        {{"report", "--data", "/d", "--favorite", "Office", "--period", "year", "--date", "2024-01-15", "--out", "/o",
          "--compare-previous"},
         "Office_2024_vs_2023"},
        // characters no file name holds here or elsewhere, and a leading dot
        {{"report", "--data", "/d", "--favorite", "a/b\\c:d*e?", "--period", "day", "--date", "2024-05-02", "--out",
          "/o"},
         "a_b_c_d_e__2024-05-02"},
        {{"report", "--data", "/d", "--favorite", "..<x>|", "--period", "year", "--date", "2024-05-02", "--out", "/o"},
         "_._x___2024"},
        {{"report", "--data", "/d", "--favorite", "東京本社", "--period", "month", "--date", "2024-05-02", "--out",
          "/o"},
         "東京本社_2024-05"},
    };
    for (const stNAMECASE& c : cases) {
        // Failures are labelled with the expected name, so the failing row can be found in the
        // output.
        SCOPED_TRACE(c.pszName);
        // Slot zero stands for the program name, as the parser expects. Only the words after it
        // are options.
        std::vector<const char*> argv = {"lumetra-cli"};
        for (const char* pszArg : c.pszArgs)
            if (pszArg != nullptr) argv.push_back(pszArg);
        cli::stCLIOPTIONS options;
        std::string strError;
        // Every row must parse. If one does not, the parser's message is printed, so a failure in
        // the table shows up here and not as a wrong name.
        ASSERT_TRUE(cli::ParseCliOptions(static_cast<int>(argv.size()), argv.data(), options, strError)) << strError;
        // The expected name has no extension: it is only the base that the report's files share.
        EXPECT_EQ(cli::ReportBaseName(options), c.pszName);
    }
}

}  // namespace
