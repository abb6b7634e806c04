/*
 * Checks the platform text helpers against tables of inputs and expected results: length-limited
 * number formatting with optional thousands grouping, the thousands exponent, strict signed and
 * hexadecimal integer parsing, lenient double parsing, printf-style formatting, decimal rounding,
 * ASCII-only case folding and escaping of control characters in printed paths. Most suites are
 * gtest value-parameterized: a case struct holds the input and the expected output, one TEST_P
 * calls the function under test, and INSTANTIATE_TEST_SUITE_P supplies the rows. One test switches
 * the process to a German number locale to show that the results keep a decimal point.
 */
#include "platform/TextHelpers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "support/GermanNumbers.h"

namespace {

using namespace platform;

// One row of the FormatNumber table: the value, the length limit nLength, whether thousands are
// grouped with commas, and the exact text expected back.
struct FormatCase {
    double dValue;
    int nLength;
    bool bGrouping;
    const char* pszExpected;
};

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

// The streamed values name the failing row, since a parameterized failure otherwise shows only its
// index.
TEST_P(FormatNumberTest, Formats) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatNumber(c.dValue, c.nLength, c.bGrouping), c.pszExpected)
        << c.dValue << " len " << c.nLength << " grouping " << c.bGrouping;
}

// Non-finite values come back as "inf", "-inf" or "nan" whatever the grouping flag.
const double kInf = std::numeric_limits<double>::infinity();

// Traced from the rows: 0.129 with length 4 prints as "0.129000" and is cut to "0.12" without
// rounding; 0.0000004 prints as "0.000000", and dropping the trailing zeros and the dot leaves
// "0". -0.0000001 and -0.0 also give "0" with no sign. The integer part outlives any limit, so
// 1e20 grouped with length 13 still gives all 27 characters.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatNumberTest,
    ::testing::Values(FormatCase{11.0, 11, false, "11"}, FormatCase{0.41, 11, false, "0.41"},
                      FormatCase{100.0, 11, false, "100"}, FormatCase{1234.5, 11, true, "1,234.5"},
                      FormatCase{1234.5, 11, false, "1234.5"}, FormatCase{-123456.0, 11, true, "-123,456"},
                      FormatCase{123456789.123, 11, false, "123456789.1"},
                      FormatCase{1234567.5, 13, true, "1,234,567.5"}, FormatCase{0.0, 11, false, "0"},
                      FormatCase{0.410, 12, false, "0.41"}, FormatCase{11.0, 11, false, "11"},
                      // The integer part is never cut, whatever the length.
                      FormatCase{123456789012.0, 5, false, "123456789012"},
                      FormatCase{123456789012.75, 0, true, "123,456,789,012"},
                      // A cut that ends at the "." keeps the zeros of the integer part.
                      FormatCase{1000000.0, 3, false, "1000000"}, FormatCase{1e20, 21, false, "100000000000000000000"},
                      // Cut, not rounded: 0.129 with 4 characters is 0.12.
                      FormatCase{0.129, 4, false, "0.12"}, FormatCase{9.99, 3, false, "9.9"},
                      // "%f" itself rounds at the sixth decimal.
                      FormatCase{0.0000004, 11, false, "0"}, FormatCase{0.0000006, 11, false, "0.000001"},
                      FormatCase{2.5000001, 20, false, "2.5"}, FormatCase{-0.5, 11, true, "-0.5"},
                      FormatCase{-0.0000001, 11, false, "0"}, FormatCase{-0.0, 11, false, "0"},
                      FormatCase{999.0, 11, true, "999"}, FormatCase{1000.0, 11, true, "1,000"},
                      FormatCase{-1000.25, 13, true, "-1,000.25"}, FormatCase{100000.0, 13, true, "100,000"},
                      FormatCase{1e20, 13, true, "100,000,000,000,000,000,000"}, FormatCase{kInf, 11, true, "inf"},
                      FormatCase{-kInf, 11, false, "-inf"}, FormatCase{std::nan(""), 11, true, "nan"}));

// A process locale with a decimal comma (as a German desktop gives the program) must not change the texts
// written to the settings store or read back from it.
TEST(FormatNumberTest, IgnoresTheProcessLocale) {
    // The results are captured inside the inner block and checked only after it, once the
    // CGermanNumbers object has gone out of scope.
    std::string strFormatted, strPrinted;
    double dParsed = 0;
    {
        testsupport::CGermanNumbers german;
        // Machines without the de_DE locale skip the test rather than fail it.
        if (!german.Active()) GTEST_SKIP() << "no German locale (de_DE) could be had";
        // Under a decimal-comma locale, a plain printf of 0.41 would give "0,41". The expectations
        // below still require "." as the decimal point and "," for grouping.
        strFormatted = FormatNumber(1234.5, 11, true);
        strPrinted = FormatPrintf("%.2f", 0.41);
        dParsed = ParseDouble("0.45");
    }
    EXPECT_EQ(strFormatted, "1,234.5");
    EXPECT_EQ(strPrinted, "0.41");
    EXPECT_DOUBLE_EQ(dParsed, 0.45);
}

// One row for ThousandsExponent: a value and the exponent expected for it.
struct ExponentCase {
    double dValue;
    int nExpected;
};

class ThousandsExponentTest : public ::testing::TestWithParam<ExponentCase> {};

TEST_P(ThousandsExponentTest, Exponent) {
    EXPECT_EQ(ThousandsExponent(GetParam().dValue), GetParam().nExpected) << GetParam().dValue;
}

// The rows fit the smallest multiple of three e for which |value| / 10^e stays below 10000.
// 9999999 / 10^3 is 9999.999, so it gets 3, while 10000000 / 10^3 reaches 10000 and moves on to 6.
// Also, 1e300 / 10^297 is 1000, giving 297. Small values like 0.001 get 0 rather than a negative
// exponent, and infinities and NaN get 0 as well.
INSTANTIATE_TEST_SUITE_P(Table, ThousandsExponentTest,
                         ::testing::Values(ExponentCase{0, 0}, ExponentCase{9999, 0}, ExponentCase{9999.99, 0},
                                           ExponentCase{10000, 3}, ExponentCase{12345, 3}, ExponentCase{9999999, 3},
                                           ExponentCase{10000000, 6}, ExponentCase{-9999, 0}, ExponentCase{-12345, 3},
                                           ExponentCase{-10000000, 6}, ExponentCase{0.001, 0}, ExponentCase{1e300, 297},
                                           ExponentCase{1.7e308, 306}, ExponentCase{kInf, 0}, ExponentCase{-kInf, 0},
                                           ExponentCase{std::nan(""), 0}));

struct IntCase {
    const char* pszText;
    bool bOk;
    int nValue;
};

class ParseSignedIntTest : public ::testing::TestWithParam<IntCase> {};

// n starts at 12345 so a success that leaves n unwritten fails the check. On a failing row only
// the return value is checked, and the row's nValue is ignored.
TEST_P(ParseSignedIntTest, Parses) {
    const auto& c = GetParam();
    int n = 12345;
    EXPECT_EQ(ParseSignedInt(c.pszText, n), c.bOk) << c.pszText;
    if (c.bOk) {
        EXPECT_EQ(n, c.nValue) << c.pszText;
    }
}

// The accepted form is an optional leading "-" followed by digits. "+", spaces on either side, a
// second sign and any other character are rejected. A lone "-" is accepted as 0, and leading zeros
// are allowed. The range is exactly that of int: INT_MIN and INT_MAX parse, one beyond either end
// fails.
INSTANTIATE_TEST_SUITE_P(Table, ParseSignedIntTest,
                         ::testing::Values(IntCase{"0", true, 0}, IntCase{"7", true, 7}, IntCase{"-7", true, -7},
                                           IntCase{"007", true, 7}, IntCase{"-", true, 0}, IntCase{"", false, 0},
                                           IntCase{"+7", false, 0}, IntCase{" 7", false, 0}, IntCase{"7 ", false, 0},
                                           IntCase{"--7", false, 0}, IntCase{"7-", false, 0}, IntCase{"1a", false, 0},
                                           IntCase{"1.5", false, 0}, IntCase{"2147483647", true, 2147483647},
                                           IntCase{"-2147483648", true, std::numeric_limits<int>::min()},
                                           IntCase{"2147483648", false, 0}, IntCase{"-2147483649", false, 0},
                                           IntCase{"99999999999999999999999", false, 0}));

struct HexCase {
    const char* pszText;
    bool bOk;
    unsigned nValue;
};

class ParseHexTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(ParseHexTest, Parses) {
    const auto& c = GetParam();
    unsigned n = 0;
    EXPECT_EQ(ParseHex(c.pszText, n), c.bOk) << c.pszText;
    if (c.bOk) {
        EXPECT_EQ(n, c.nValue) << c.pszText;
    }
}

// Leading blanks and tabs are skipped but trailing ones fail. The text takes no "0x" prefix and no
// sign, and an empty text succeeds with 0. Overflow is judged by value, not by digit count: twelve
// digits ending in 1 give 1, while "100000000" is past 32 bits and fails.
INSTANTIATE_TEST_SUITE_P(Table, ParseHexTest,
                         ::testing::Values(HexCase{"FFFF", true, 0xFFFF}, HexCase{"ffff", true, 0xFFFF},
                                           HexCase{"0001", true, 1}, HexCase{"  1aF", true, 0x1AF},
                                           HexCase{"\t10", true, 0x10}, HexCase{"", true, 0}, HexCase{"1 ", false, 0},
                                           HexCase{"0x10", false, 0}, HexCase{"g", false, 0}, HexCase{"-1", false, 0},
                                           HexCase{"FFFFFFFF", true, 0xFFFFFFFFu}, HexCase{"000000000001", true, 1},
                                           HexCase{"100000000", false, 0}));

struct DoubleCase {
    const char* pszText;
    double dValue;
};

class ParseDoubleTest : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(ParseDoubleTest, Parses) {
    EXPECT_DOUBLE_EQ(ParseDouble(GetParam().pszText), GetParam().dValue) << GetParam().pszText;
}

// ParseDouble returns the leading number and 0 when there is none. Leading white space, a newline
// included, is skipped, and a "+" is taken. "12,5" stops at the comma, giving 12, and "1e" gives
// 1. Unlike strtod, the rows expect 0 for "inf", "nan", hexadecimal "0x10" and the overflowing
// "1e999".
INSTANTIATE_TEST_SUITE_P(Table, ParseDoubleTest,
                         ::testing::Values(DoubleCase{"0.410", 0.41}, DoubleCase{"11.0000", 11.0},
                                           DoubleCase{"  -2.5", -2.5}, DoubleCase{"+3", 3.0}, DoubleCase{"1.5abc", 1.5},
                                           DoubleCase{"12,5", 12.0}, DoubleCase{".5", 0.5}, DoubleCase{"5.", 5.0},
                                           DoubleCase{"1e3", 1000.0}, DoubleCase{"1e", 1.0}, DoubleCase{"abc", 0.0},
                                           DoubleCase{"", 0.0}, DoubleCase{"-", 0.0}, DoubleCase{".", 0.0},
                                           DoubleCase{"inf", 0.0}, DoubleCase{"nan", 0.0}, DoubleCase{"1e999", 0.0},
                                           DoubleCase{"0x10", 0.0}, DoubleCase{"\n7", 7.0}));

// The 1000-character argument checks that long output comes back whole and not cut to a fixed
// buffer; an empty result is an empty string.
TEST(FormatPrintfTest, FormatsShortAndLongTexts) {
    EXPECT_EQ(FormatPrintf("%s%d", "CurrParam", 2), "CurrParam2");
    EXPECT_EQ(FormatPrintf("%.2f", 45 / 100.0), "0.45");
    std::string strLong(1000, 'x');
    EXPECT_EQ(FormatPrintf("[%s]", strLong.c_str()), "[" + strLong + "]");
    EXPECT_EQ(FormatPrintf("%s", ""), "");
}

}  // namespace

namespace {

// The rounding starts from the stored binary value, as printf does. 1.005 and 2.675 are stored
// just below the halfway point, so they round down to 1.0 and 2.67. Very large values, infinity
// and NaN come back as they went in.
TEST(RoundDecimalsTest, RoundsAsPrintfPrints) {
    EXPECT_EQ(platform::RoundDecimals(1.005, 2), 1.0) << "1.005 is stored just below 1.005";
    EXPECT_EQ(platform::RoundDecimals(2.675, 2), 2.67);
    EXPECT_EQ(platform::RoundDecimals(1.23456, 3), 1.235);
    EXPECT_EQ(platform::RoundDecimals(123.456789, 5), 123.45679);
    EXPECT_EQ(platform::RoundDecimals(-0.004, 2), -0.0);
    EXPECT_EQ(platform::RoundDecimals(1e300, 2), 1e300);
    EXPECT_TRUE(std::isnan(platform::RoundDecimals(std::nan(""), 2)));
    EXPECT_EQ(platform::RoundDecimals(HUGE_VAL, 2), HUGE_VAL);
}

// Only A to Z fold, so other bytes compare as they are. CompareNoCase lowers letters before
// comparing, so "Z" becomes 'z' (0x7A) and sorts after '_' (0x5F), though 'Z' itself (0x5A) is
// below it. A proper prefix such as "mtr" against "MTR0" sorts first, and a suffix or prefix
// longer than the text never matches.
TEST(NoCaseTest, AsciiLettersOnly) {
    EXPECT_TRUE(platform::EqualNoCase("Syunji_U1", "syunji_u1"));
    EXPECT_FALSE(platform::EqualNoCase("syunji", "syunji_"));
    EXPECT_FALSE(platform::EqualNoCase("\xC3\x84", "\xC3\xA4")) << "only ASCII letters fold";
    EXPECT_TRUE(platform::StartsWithNoCase("SYUNJI(x).csv", "syunji"));
    EXPECT_FALSE(platform::StartsWithNoCase("syun", "syunji"));
    EXPECT_TRUE(platform::EndsWithNoCase("a_TRG).CSV", "_trg).csv"));
    EXPECT_FALSE(platform::EndsWithNoCase("csv", ".csv"));
    EXPECT_EQ(platform::AsciiLowerCopy("Graph.PNG"), "graph.png");
    EXPECT_LT(platform::CompareNoCase("ABC", "abd"), 0);
    EXPECT_GT(platform::CompareNoCase("b", "A"), 0);
    EXPECT_EQ(platform::CompareNoCase("MTR0001", "mtr0001"), 0);
    EXPECT_LT(platform::CompareNoCase("mtr", "MTR0"), 0);
    EXPECT_GT(platform::CompareNoCase("Z", "_"), 0) << "letters fold to lower case before they are compared";
}

// The one rule of every message that shows a path: what a terminal would take as a command (C0, DEL,
// C1) is written as \xHH byte by byte; other text, UTF-8 included, stays as it is.
TEST(PrintableTextTest, ControlCharactersAreEscaped) {
    // Each pair is a raw input and its expected escaped output. The escapes use upper-case hex,
    // one \xHH per byte, so a two-byte C1 control becomes two escapes.
    const struct {
        std::string strIn, strOut;
    } cases[] = {
        {"/media/SD/Log", "/media/SD/Log"},
        {"card\x1b[31m/MTR0001", "card\\x1B[31m/MTR0001"},
        {"a\nb\r\tc", "a\\x0Ab\\x0D\\x09c"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7F"},
        {"csi\xc2\x9b"
         "31m",
         "csi\\xC2\\x9B31m"},  // U+009B, a C1 control
        {"nbsp\xc2\xa0"
         "x",
         "nbsp\xc2\xa0"
         "x"},                                                                             // U+00A0 is text
        {"\xe5\xb7\xa5\xe5\xa0\xb4/Caf\xc3\xa9", "\xe5\xb7\xa5\xe5\xa0\xb4/Caf\xc3\xa9"},  // 工場, Café
        {"cut\xc2", "cut\xc2"},  // a broken sequence at the end stays
    };
    // The expected text is streamed so a failure shows which row broke.
    for (const auto& c : cases) EXPECT_EQ(platform::PrintableText(c.strIn), c.strOut) << c.strOut;
}

}  // namespace
