/*
 * Checks the wildcard matcher against a table of pattern and name pairs, then the folder listing
 * built on it. FindFiles returns the files of one folder whose names match the pattern, and
 * ListFolder returns every entry with a directory flag. A missing folder gives an empty list.
 */
#include "platform/FileSearch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/Files.h"
#include "support/TempDir.h"

namespace {

// One row of the table: the pattern, the name tested against it, and whether the match must
// succeed.
struct WildcardCase {
    const char* pattern;
    const char* name;
    bool bMatch;
};

class WildcardTest : public ::testing::TestWithParam<WildcardCase> {};

// The streamed pattern and name identify the failing row, because a parameterised case otherwise
// reports only its index.
TEST_P(WildcardTest, Matches) {
    const auto& c = GetParam();
    EXPECT_EQ(platform::MatchWildcard(c.pattern, c.name), c.bMatch) << c.pattern << " vs " << c.name;
}

// The rows expect case to be ignored and '*' to match any run, including an empty one. '?' must
// match exactly one character, even one spread over several UTF-8 bytes, and never an empty name.
// An empty pattern matches only the empty name. The long run of 'a's has no 'b', so it must fail
// even though its many stars give the matcher many ways to try.
INSTANTIATE_TEST_SUITE_P(
    Cases, WildcardTest,
    ::testing::Values(WildcardCase{"syunji(*).csv", "syunji(240101_000000_TRG).csv", true},
                      WildcardCase{"syunji(*).csv", "SYUNJI(240101_000000_TRG).CSV", true},
                      WildcardCase{"syunji(*).csv", "syunji_u0(240101_000000_TRG).csv", false},
                      WildcardCase{"syunji_u*(*).csv", "syunji_u3(CURRENT).csv", true},
                      WildcardCase{"syunji(240101_*_TRG).csv", "syunji(240101_1200_TRG).csv", true},
                      WildcardCase{"syunji(240101_*_TRG).csv", "syunji(240102_1200_TRG).csv", false},
                      WildcardCase{"syunji(*CURRENT*).csv", "syunji(xCURRENTy).csv", true}, WildcardCase{"*", "", true},
                      WildcardCase{"?", "", false}, WildcardCase{"?", "\xE6\x97\xA5", true},
                      WildcardCase{"a?c", "abc", true}, WildcardCase{"a?c", "ac", false},
                      WildcardCase{"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
                      WildcardCase{"", "", true}, WildcardCase{"", "x", false}));

TEST(FileSearchTest, ListsMatchesInCaseInsensitiveOrderWithoutDots) {
    testsupport::CTempDir tmp;
    const std::filesystem::path dir = tmp.Path();
    // A subfolder that ListFolder must report as a directory and that '*.csv' does not match.
    std::filesystem::create_directories(dir / "MTR0001");
    for (const char* n : {"b.csv", "A.csv", "c.CSV", "a.txt"}) testsupport::WriteFile((dir / n).string(), "x");
    // 'c.CSV' matches '*.csv' because case is ignored, while 'a.txt' and the subfolder do not
    // match, which leaves three results.
    auto found = platform::FindFiles((dir / "*.csv").string());
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].strName, "A.csv");
    EXPECT_EQ(found[1].strName, "b.csv");
    EXPECT_EQ(found[2].strName, "c.CSV");
    // nSize is the file's byte count: 1 for the single 'x' written.
    EXPECT_EQ(found[0].nSize, 1u);
    auto all = platform::ListFolder(dir.string());
    // Five entries: the four files and the subfolder.
    ASSERT_EQ(all.size(), 5u);
    // The subfolder is expected last, after 'c.CSV'. In plain byte order 'MTR0001' would come
    // second, right after 'A.csv'.
    EXPECT_TRUE(all[4].bDirectory);
    // A pattern inside a folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(platform::FindFiles((dir / "missing" / "*").string()).empty());
}

}  // namespace
