/*
 * Tests CCsvFile, a line reader that either takes a string through OpenText or a file through
 * Open. Each ReadRow call splits the next non-empty line into fields, and GetCount and GetField
 * expose those fields until the next call. The table cases fix the splitting rules. In quote mode
 * 0 quotes are plain characters. In mode 1 quotes bracket fields and a doubled quote vanishes.
 * Further tests require that block reading gives the same rows at every buffer size, and that
 * lines over MAX_LINE come back as empty Overlong rows with their line numbers. They also cover a
 * field limit that still reports the full count, and ReadRowHead keeping exactly the leading
 * fields that ReadRow keeps.
 */
#include "logdata/CsvFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/LogWriter.h"
#include "support/TempDir.h"

using logdata::CCsvFile;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each row is copied out before the next ReadRow replaces it. The check after the loop requires
// that the failing ReadRow leaves GetCount at zero, so a caller that looks at the count after the
// end never sees the last row again.
Rows ReadAll(const std::string& text, int nQuoteMode) {
    CCsvFile file;
    file.OpenText(text);
    Rows rows;
    while (file.ReadRow(nQuoteMode)) {
        std::vector<std::string> row;
        for (size_t i = 0; i < file.GetCount(); ++i) row.emplace_back(file.GetField(i));
        rows.push_back(row);
    }
    EXPECT_EQ(file.GetCount(), 0u) << "no fields after the end";
    return rows;
}

// The name becomes the gtest case name through the lambda of the instantiation, so it may hold
// only letters, digits and underscores.
struct CsvCase {
    const char* name;
    std::string text;
    int nQuoteMode;
    Rows expected;
};

class CsvSplit : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvSplit, SplitsLinesIntoFields) {
    EXPECT_EQ(ReadAll(GetParam().text, GetParam().nQuoteMode), GetParam().expected);
}

// In mode 1, "a""b" gives ab: the doubled quote leaves no quote character behind. An opening quote
// that is never closed keeps its commas until the line end, and the next line is split afresh. A
// line holding only CR LF counts as empty and is skipped, while a line of one space is a row with
// one field. NUL bytes stay inside fields because the text is built with an explicit length of 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvSplit,
    testing::Values(CsvCase{"EmptyMiddleField", "a,,b\n", 0, {{"a", "", "b"}}},
                    CsvCase{"OnlyComma", ",\n", 0, {{"", ""}}}, CsvCase{"TrailingComma", "a,b,\n", 0, {{"a", "b", ""}}},
                    CsvCase{"QuotesBracketFields", "\"x\",\"a,b\"\n", 1, {{"x", "a,b"}}},
                    CsvCase{"QuotesKeptInMode0", "\"x\",\"a,b\"\n", 0, {{"\"x\"", "\"a", "b\""}}},
                    CsvCase{"DoubledQuoteLeavesNothing", "\"a\"\"b\"\n", 1, {{"ab"}}},
                    CsvCase{"UnclosedQuoteRunsToLineEnd", "\"a,b\nc,d\n", 1, {{"a,b"}, {"c", "d"}}},
                    CsvCase{"EmptyLinesSkipped", "\n\na\n\n\nb\n", 0, {{"a"}, {"b"}}},
                    CsvCase{"OnlyEmptyLines", "\n\n\r\n\n", 0, {}}, CsvCase{"BlankLineIsNotEmpty", " \n", 0, {{" "}}},
                    CsvCase{"CrLfLineEnds", "a,b\r\nc\r\n", 0, {{"a", "b"}, {"c"}}},
                    CsvCase{"NoFinalLineEnd", "a,b", 0, {{"a", "b"}}},
                    CsvCase{"FieldsNotTrimmed", " a , b \n", 0, {{" a ", " b "}}},
                    CsvCase{"NulBytesAreCharacters", std::string("a\0b,c\n", 6), 0, {{std::string("a\0b", 3), "c"}}},
                    CsvCase{"EmptyFile", "", 0, {}}),
    [](const testing::TestParamInfo<CsvCase>& info) { return std::string(info.param.name); });

// After a failed Open, ReadRow reports no row instead of reading from an earlier state.
TEST(CsvFile, MissingFileAndFolderCannotBeOpened) {
    testsupport::CTempDir tmp;
    CCsvFile file;
    EXPECT_FALSE(file.Open(tmp / "missing.csv"));
    EXPECT_FALSE(file.Open(tmp.Path()));
    EXPECT_FALSE(file.ReadRow(0));
}

// The pipe carries a data-file name, so a search by name would find it. Open must see that it is
// no regular file before it blocks waiting for a writer.
TEST(CsvFile, NamedPipeUnderALogNameIsRefusedWithoutWaiting) {
    testsupport::CTempDir tmp;
    const std::string pipe = tmp / "syunji(240502_0015_TRG).csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Open runs on its own thread, so that a blocking open cannot hang the test thread. The wait
    // below bounds how long the test looks.
    auto opened = std::async(std::launch::async, [&] {
        CCsvFile file;
        return file.Open(pipe);
    });
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Give the waiting reader its writer and end of file, so the test ends and fails.
        int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        // With O_NONBLOCK, opening the write end fails when no reader holds the pipe open, which
        // is why fd is checked before close.
        if (fd >= 0) ::close(fd);
        ADD_FAILURE() << "opening a named pipe waited for a writer";
    }
    EXPECT_FALSE(opened.get());
}

// The header line "h" is a row of its own, so the second ReadRow gives "1,2".
TEST(CsvFile, ReadsAFileFromDisk) {
    testsupport::CTempDir tmp;
    testsupport::WriteFile(tmp / "a.csv", "h\n1,2\n");
    CCsvFile file;
    ASSERT_TRUE(file.Open(tmp / "a.csv"));
    ASSERT_TRUE(file.ReadRow(0));
    ASSERT_TRUE(file.ReadRow(0));
    EXPECT_EQ(file.GetField(1), "2");
    EXPECT_EQ(file.GetField(7), "") << "a field beyond the line reads as empty";
    EXPECT_FALSE(file.ReadRow(0));
}

// ReadRow(0, 3) keeps at most three fields while GetTotalCount counts them all: 1,000,000 commas
// give 1,000,001 fields. DroppedValues turns true only when a field past the limit holds something
// other than empty or "-". On ",,,,-,," the dropped fields are "", "-", "" and "", so it stays
// false. On ",,,,x" the dropped "x" sets it.
TEST(CsvFile, FieldLimitKeepsCountAndNotesDroppedValues) {
    CCsvFile file;
    std::string line(1000000, ',');  // a million and one fields
    file.OpenText(line + "\n,,,,-,,\n,,,,x\n");
    ASSERT_TRUE(file.ReadRow(0, 3));
    EXPECT_EQ(file.GetCount(), 3u);
    EXPECT_EQ(file.GetTotalCount(), 1000001u);
    EXPECT_FALSE(file.DroppedValues());
    ASSERT_TRUE(file.ReadRow(0, 3));
    EXPECT_FALSE(file.DroppedValues()) << "a dropped \"-\" is no value";
    ASSERT_TRUE(file.ReadRow(0, 3));
    EXPECT_TRUE(file.DroppedValues());
}

// The line is 1 + (MAX_LINE - 6) + 3 + 2 = MAX_LINE bytes before its LF, exactly the limit. Field
// 0 loses its two quotes and keeps ",y", hence big.size() + 2.
TEST(CsvFile, LongLineInQuoteMode1) {
    CCsvFile file;
    // As long as a line may be (longer ones are damaged rows, see CsvFileLongLines).
    std::string big(CCsvFile::MAX_LINE - 6, 'x');
    file.OpenText("\"" + big + ",y\",z\n");
    ASSERT_TRUE(file.ReadRow(1));
    ASSERT_EQ(file.GetCount(), 2u);
    EXPECT_EQ(file.GetField(0).size(), big.size() + 2);
    EXPECT_EQ(file.GetField(1), "z");
}

}  // namespace

namespace {

// The reader fills its buffer in blocks: a line end, a CR LF pair or a field split by a block
// boundary must give the same rows as the whole text at once, at every buffer size.
class CsvBufferBoundary : public testing::TestWithParam<int> {};

// The text mixes CR LF ends, empty lines of both kinds, a quoted comma, a 70-byte field, a doubled
// quote, a trailing comma before CR LF and a last line without a line end. Buffer sizes run from 1
// to two past the text length, so every split position occurs, including the case where the whole
// file fits in one block. The rows from OpenText are the reference.
TEST_P(CsvBufferBoundary, SameRowsAtEveryBufferSize) {
    const int nQuoteMode = GetParam();
    const std::string text = "h1,h2\r\n\r\n,\"a,b\",c\n" + std::string(70, 'x') + ",y\n\n\"q\"\"r\",,\r\nlast,line";
    const Rows whole = ReadAll(text, nQuoteMode);
    testsupport::CTempDir tmp;
    testsupport::WriteFile(tmp / "f.csv", text);
    for (std::size_t nBuffer = 1; nBuffer <= text.size() + 2; ++nBuffer) {
        CCsvFile file(nBuffer);
        ASSERT_TRUE(file.Open(tmp / "f.csv"));
        Rows rows;
        while (file.ReadRow(nQuoteMode)) {
            std::vector<std::string> row;
            for (size_t i = 0; i < file.GetCount(); ++i) row.emplace_back(file.GetField(i));
            rows.push_back(row);
        }
        EXPECT_EQ(rows, whole) << "buffer " << nBuffer;
    }
}

// Both quote modes are checked, because quoted fields can also be cut by a block boundary.
INSTANTIATE_TEST_SUITE_P(QuoteModes, CsvBufferBoundary, testing::Values(0, 1));

}  // namespace

namespace {

// A line longer than the limit is a damaged row: read past, never held whole, and counted by line.
TEST(CsvFileLongLines, SkippedWithoutBeingHeldWhole) {
    testsupport::CTempDir tmp;
    const std::string path = tmp / "long.csv";
    const std::string exact(CCsvFile::MAX_LINE, 'y');
    testsupport::WriteFile(path, "a,b\n" + std::string(3u << 20, '9') + "\r\n\nc,d\n" + exact + "\n" +
                                     std::string(CCsvFile::MAX_LINE + 1, 'x'));
    CCsvFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.ReadRow(0));
    EXPECT_FALSE(file.Overlong());
    EXPECT_EQ(file.GetField(1), "b");
    EXPECT_EQ(file.LineNumber(), 1u);
    ASSERT_TRUE(file.ReadRow(0));
    // An overlong line still makes ReadRow return true, with zero fields and Overlong set. A
    // caller can therefore count it as damaged instead of taking it for the end of the file.
    EXPECT_TRUE(file.Overlong());
    EXPECT_EQ(file.GetCount(), 0u);
    EXPECT_EQ(file.LineNumber(), 2u);
    ASSERT_TRUE(file.ReadRow(0));
    EXPECT_EQ(file.GetField(0), "c");
    EXPECT_EQ(file.LineNumber(), 4u) << "the empty line 3 is passed over but counted";
    ASSERT_TRUE(file.ReadRow(0));
    EXPECT_FALSE(file.Overlong()) << "a line of exactly the limit is kept";
    EXPECT_EQ(file.GetField(0).size(), CCsvFile::MAX_LINE);
    ASSERT_TRUE(file.ReadRow(0));
    EXPECT_TRUE(file.Overlong()) << "the last line, without a line end";
    EXPECT_EQ(file.LineNumber(), 6u);
    EXPECT_FALSE(file.ReadRow(0));
    // BufferSize stays under 3 MiB, so the content of the long line was dropped as it was read.
    EXPECT_LT(file.BufferSize(), 3u << 20) << "the 3 MiB line was never held whole";
    // A line over the limit is no error, so ErrorText stays empty.
    EXPECT_TRUE(file.ErrorText().empty());

    // Text given to OpenText follows the same rule, and reading goes on with the line after the
    // long one.
    CCsvFile text;
    text.OpenText("1,2\n" + std::string(CCsvFile::MAX_LINE + 1, 'z') + "\n3,4\n");
    ASSERT_TRUE(text.ReadRow(0));
    ASSERT_TRUE(text.ReadRow(0));
    EXPECT_TRUE(text.Overlong());
    ASSERT_TRUE(text.ReadRow(0));
    EXPECT_EQ(text.GetField(1), "4");
}

// A missing path gives the system's message for a missing entry, and a folder gives the reader's
// own text.
TEST(CsvFileErrors, OpenSaysWhy) {
    testsupport::CTempDir tmp;
    CCsvFile file;
    EXPECT_FALSE(file.Open(tmp / "missing.csv"));
    EXPECT_EQ(file.ErrorText(), "No such file or directory");
    EXPECT_FALSE(file.Open(tmp.Path()));
    EXPECT_EQ(file.ErrorText(), "not a regular file");
}

}  // namespace

namespace {

// ReadRowHead splits only the leading fields of a line; what it keeps must be what ReadRow keeps.
struct HeadCase {
    const char* name;
    std::string text;
    // nFields is the count of leading fields to keep, passed straight to ReadRowHead.
    std::size_t nFields;
    Rows expected;
};

class CsvHead : public testing::TestWithParam<HeadCase> {};

// Like ReadAll, but through ReadRowHead, which has no quote mode. The same zero-count rule holds
// after the end.
Rows ReadHeads(CCsvFile& file, std::size_t nFields) {
    Rows rows;
    while (file.ReadRowHead(nFields)) {
        std::vector<std::string> row;
        for (size_t i = 0; i < file.GetCount(); ++i) row.emplace_back(file.GetField(i));
        rows.push_back(row);
    }
    EXPECT_EQ(file.GetCount(), 0u) << "no fields after the end";
    return rows;
}

TEST_P(CsvHead, KeepsTheLeadingFields) {
    CCsvFile file;
    file.OpenText(GetParam().text);
    EXPECT_EQ(ReadHeads(file, GetParam().nFields), GetParam().expected);
}

// ReadRowHead takes off one CR only when an LF follows it. So "a\r\r\n" keeps one CR, a CR before
// the cut stays in its field, and "a,b\r" at the end of the text keeps its CR. A line of only CR
// LF is empty and skipped. Quotes are ordinary characters. nFields 0 is treated as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvHead,
    testing::Values(HeadCase{"RestOfTheLineLeftUnsplit", "a,b,c,d\ne,f\n", 2, {{"a", "b"}, {"e", "f"}}},
                    HeadCase{"ShortLineKeepsWhatItHas", "a\n", 3, {{"a"}}},
                    HeadCase{"CrLfNotPartOfTheLastField", "a,b\r\nc\r\n", 2, {{"a", "b"}, {"c"}}},
                    HeadCase{"CrLfAfterATrailingComma", "a,\r\n", 3, {{"a", ""}}},
                    HeadCase{"CrBeforeTheCutStays", "a\r,b\r\n", 1, {{"a\r"}}},
                    HeadCase{"OnlyOneCrTakenOff", "a\r\r\n", 1, {{"a\r"}}},
                    HeadCase{"LoneCrLineIsEmpty", "\r\na\n", 1, {{"a"}}},
                    HeadCase{"CrKeptWithoutAFinalLineEnd", "a,b\r", 2, {{"a", "b\r"}}},
                    HeadCase{"NoFinalLineEnd", "x\na,b", 2, {{"x"}, {"a", "b"}}},
                    HeadCase{"QuotesAreCharacters", "\"a,b\",c\n", 2, {{"\"a", "b\""}}},
                    HeadCase{"ZeroMeansOne", "a,b\n", 0, {{"a"}}},
                    HeadCase{"EmptyLinesSkipped", "\n\n,\n\n", 5, {{"", ""}}}),
    [](const testing::TestParamInfo<HeadCase>& info) { return std::string(info.param.name); });

// From a file and at every buffer size (lines split across reads, the last line without a line
// end, a line over the limit), the heads are the leading fields of ReadRow, on the same line
// numbers.
TEST(CsvHeadFile, SameAsTheFullSplitAtEveryBufferSize) {
    // Rows from ReadRow, cut to nFields, are the reference: "h1,h2,h3"; the quoted line; the
    // 70-byte line; the doubled-quote line; the overlong line; and "last,line\r". Two empty lines
    // are skipped, which gives the six rows asserted below.
    const std::string text = "h1,h2,h3\r\n\r\n,\"a,b\",c\n" + std::string(70, 'x') + ",y,z\n\n\"q\"\"r\",,\r\n" +
                             std::string(CCsvFile::MAX_LINE + 1, 'w') + "\r\nlast,line\r";
    testsupport::CTempDir tmp;
    testsupport::WriteFile(tmp / "f.csv", text);
    for (std::size_t nFields : {std::size_t(1), std::size_t(2), std::size_t(4)}) {
        CCsvFile whole;
        whole.OpenText(text);
        std::vector<std::vector<std::string>> expected;
        std::vector<std::size_t> lines;
        while (whole.ReadRow(0)) {
            std::vector<std::string> row;
            for (size_t i = 0; i < std::min(nFields, whole.GetCount()); ++i) row.emplace_back(whole.GetField(i));
            expected.push_back(row);
            lines.push_back(whole.LineNumber());
        }
        ASSERT_EQ(expected.size(), 6u);
        EXPECT_TRUE(expected[4].empty()) << "the long line";
        // The sizes go from 1 byte to 4 MiB, more than the overlong line. Line ends and that line
        // therefore fall both across block boundaries and inside one block.
        for (std::size_t nBuffer : {std::size_t(1), std::size_t(3), std::size_t(16), std::size_t(100),
                                    CCsvFile::DEFAULT_BUFFER, std::size_t(4) << 20}) {
            CCsvFile file(nBuffer);
            ASSERT_TRUE(file.Open(tmp / "f.csv"));
            std::size_t nRow = 0;
            while (file.ReadRowHead(nFields)) {
                ASSERT_LT(nRow, expected.size());
                std::vector<std::string> row;
                for (size_t i = 0; i < file.GetCount(); ++i) row.emplace_back(file.GetField(i));
                EXPECT_EQ(row, expected[nRow]) << "buffer " << nBuffer << " row " << nRow;
                EXPECT_EQ(file.Overlong(), nRow == 4) << "buffer " << nBuffer << " row " << nRow;
                EXPECT_EQ(file.LineNumber(), lines[nRow]) << "buffer " << nBuffer << " row " << nRow;
                ++nRow;
            }
            EXPECT_EQ(nRow, expected.size()) << "buffer " << nBuffer;
            // Even when 4 MiB is asked for, the check requires BufferSize to stay under 3 MiB.
            EXPECT_LT(file.BufferSize(), 3u << 20) << "the buffer stays bounded";
        }
    }
}

}  // namespace
