#include "logdata/PlainRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "logdata/CsvFile.h"
#include "logdata/LogFile.h"
#include "support/Files.h"
#include "support/LogWriter.h"
#include "support/TempDir.h"

using namespace logdata;

namespace {

// The columns a reader of one data kind of one unit reads: values are written at fields f1 and f2
// (-1: none) of rows of nFields fields.
struct stLAYOUT {
    const char* name;
    DevModel eModel;
    int nUnit;
    DataKind eKind;
    std::uint16_t wMask;
    int f1;
    int f2;
    int nFields;
    std::vector<std::string> names;
};

std::vector<stLAYOUT> Layouts() {
    return {
        {"LX30-A power", DevModel::LX30A, -1, DataKind::Power, 1, 2, -1, 13, testsupport::Lx30Names()},
        {"LX30-A count", DevModel::LX30A, -1, DataKind::Count, 1, 12, -1, 13, testsupport::Lx30Names()},
        {"main unit power", DevModel::LX50A, 0, DataKind::Power, 3, 2, 3, 20, testsupport::Lx50Names(0)},
        {"main unit count", DevModel::LX50A, 0, DataKind::Count, 1, 19, -1, 20, testsupport::Lx50Names(0)},
        {"unit 3 digital", DevModel::LX50A, 3, DataKind::Digital, 0xC0, 20, 21, 24, testsupport::Lx50Names(3)},
        // Circuit 2 alone: the field of circuit 1 is passed over.
        {"unit 5 count, circuit 2", DevModel::LX50A, 5, DataKind::Count, 0x800, 22, 23, 24, testsupport::Lx50Names(5)},
    };
}

// Field texts that a row of readings may hold: the loggers' forms and their neighbours, every form
// a damaged or edited file may hold instead, and numbers at the limits of the direct reading.
const char* const kFields[] = {
    "79639.35",
    "400971.16",
    "-",
    "",
    "0",
    "007.50",
    ".25",
    "5.",
    ".",
    "1.2.3",
    "-3.5",
    "+1",
    "1e3",
    "1E-2",
    "12345678",
    "1234567.1",
    "1.1234567",
    "1.12345678",
    "9999999.9999999",
    "123456789012345",
    " 1",
    "1 ",
    "\"1.5\"",
    "0.0000001",
    "12.5kWh",
    "1.5\r",
    "--",
    "-,",
    "9.99",
    "10.00",
    "100.2",
    "0.",
};

std::string Time(int k) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:00", k / 4 % 24, k % 4 * 15);
    return buf;
}

// Rows of every pair of field texts, each written twice in a row (the second has the shape of the
// first), with line ends, line lengths and the fields after the columns varied; then rows whose
// time, date or line is not in the loggers' form.
std::string Rows(const stLAYOUT& layout) {
    std::string text = testsupport::Header(layout.names);
    int k = 0;
    for (const char* a : kFields) {
        for (const char* b : kFields) {
            std::vector<std::pair<int, std::string>> values{{layout.f1, a}};
            if (layout.f2 >= 0) values.emplace_back(layout.f2, b);
            std::string row = testsupport::Row("2024/05/02", Time(k), values, layout.nFields);
            for (int nCopy = 0; nCopy < 2; ++nCopy, ++k) {
                std::string line = row;
                line.pop_back();
                if (k % 5 == 1) line += ",,9";                  // a longer line, the columns where they were
                if (k % 7 == 3) line += "\r";                   // CR LF
                if (k % 11 == 4) line.resize(line.size() - 1);  // the last field cut short
                text += line + "\n";
            }
        }
    }
    const char* const kOther[] = {
        "2024/05/02,24:00:00,1.00,2.00",
        "2024/05/02,23:59:60,1.00,2.00",
        "2024/05/02,00:15:0x,1.00,2.00",
        "2024/05/02,0a:00:00,1.00,2.00",
        "2024/02/30,00:15:00,1.00,2.00",
        "2023/02/29,00:15:00,1.00,2.00",
        "2024/02/29,00:15:00,1.00,2.00",
        "2024/5/2,00:15:00,1.00,2.00",
        "2024/05/02 00:15:00,1.00,2.00",
        "2024/05/02,00:15:00",
        "2024/05/02,00:15:00,",
        "2024/05/02,00:30:00,1.00",
        "",
        "\r",
        "junk",
        "2024/05/02,00:45",
        "1899/12/31,00:15:00,1.00,2.00",
        "2024/05/02,01:00:00,\"1,5\",2",
        "2024/05/03,00:00:00,3.00,4.00",
        "2024/05/03,00:15:00,3.00,4.00",
    };
    for (const char* line : kOther) {
        text += line;
        text += "\n";
    }
    text += "2024/05/03,00:30:00,5.5,6.6,7.7,8.8,9.9,1.1,2.2,3.3,4.4,5.5,6.6,7.7,8.8,9.9,1.1,2.2,3.3,4.4,5.5,6\n";
    // The last line without its line end, ending with the last column read.
    const int nLast = std::max(layout.f1, layout.f2);
    std::vector<std::pair<int, std::string>> values{{layout.f1, "5.5"}};
    if (layout.f2 >= 0) values.emplace_back(layout.f2, "-");
    std::string last = testsupport::Row("2024/05/03", "00:45:00", values, nLast + 1);
    last.pop_back();
    return text + last;
}

// Hundredths given with a reading are its value times 100, rounded, as the slots would take them.
void ExpectHundredthsOfTheValue(const stREADING& r) {
    if (r.nHundredths >= 0) {
        EXPECT_EQ(r.nHundredths, std::llround(r.dValue * 100)) << r.dValue;
    }
}

std::vector<stREADING> Parse(const stLAYOUT& layout, CCsvFile& file, CLogFile::stPARSESTATS& stats) {
    std::vector<stREADING> readings;
    CLogFile::ParseReadings(file, layout.eModel, layout.nUnit, layout.eKind, layout.wMask, readings, &stats);
    return readings;
}

// Readings and damaged rows of a text read from memory (rows read straight from the bytes) and of
// the same text read in blocks of 16 bytes (the general reader, line by line), compared bit for bit.
// pnReadings and pnSkipped (may be nullptr) receive the number of readings and damaged rows.
void ExpectSameAsGeneralReader(const stLAYOUT& layout, const std::string& text, const std::string& strFile,
                               std::size_t* pnReadings = nullptr, long long* pnSkipped = nullptr) {
    CCsvFile memory;
    memory.OpenText(text);
    CLogFile::stPARSESTATS statsMemory, statsBlocks;
    const std::vector<stREADING> a = Parse(layout, memory, statsMemory);
    testsupport::WriteFile(strFile, text);
    CCsvFile blocks(16);
    ASSERT_TRUE(blocks.Open(strFile));
    const std::vector<stREADING> b = Parse(layout, blocks, statsBlocks);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].nTime, b[i].nTime) << i;
        ASSERT_EQ(a[i].nCircuit, b[i].nCircuit) << i;
        ASSERT_EQ(a[i].bNone, b[i].bNone) << i;
        ASSERT_EQ(std::memcmp(&a[i].dValue, &b[i].dValue, sizeof(double)), 0) << i << ": " << a[i].dValue;
        ExpectHundredthsOfTheValue(a[i]);
    }
    EXPECT_EQ(statsMemory.nSkipped, statsBlocks.nSkipped);
    EXPECT_EQ(statsMemory.nFirstLine, statsBlocks.nFirstLine);
    if (pnReadings != nullptr) *pnReadings = a.size();
    if (pnSkipped != nullptr) *pnSkipped = statsMemory.nSkipped;
}

// A file in memory is read row by row from its bytes; the same file read in blocks of 16 bytes goes
// through the general reader line by line. Readings, damaged rows and the line of the first must
// be the same, bit for bit.
TEST(PlainRows, RowsReadFromTheBytesGiveWhatTheGeneralReaderGives) {
    testsupport::CTempDir tmp;
    for (const stLAYOUT& layout : Layouts()) {
        for (const char* pszEnd : {"", "\r", "\n"}) {
            SCOPED_TRACE(std::string(layout.name) + ", text ending in '" + pszEnd + "'");
            // A CR at the very end is a character of the last field, not a line end.
            const std::string text = Rows(layout) + pszEnd;
            std::size_t nReadings = 0;
            long long nSkipped = 0;
            ExpectSameAsGeneralReader(layout, text, tmp / "rows.csv", &nReadings, &nSkipped);
            EXPECT_GT(nReadings, 1000u);
            EXPECT_GT(nSkipped, 0);
        }
    }
}

// A row is read as the one before when every byte matches that row's form: the same characters
// where it had others than digits, digits where it had digits. Each row here follows one of that
// form and differs from it in one byte (replaced by a character of every kind, added or taken
// away) anywhere from its date to its line feed; a row of the first form follows again. Whatever
// the byte does to the row, it must be read as the general reader reads it.
TEST(PlainRows, ARowDifferingInOneByteFromTheFormBeforeIsReadAsTheGeneralReaderReadsIt) {
    testsupport::CTempDir tmp;
    const char kBytes[] = {'0', '7', '9', '.', ',', '-', ':', '/', ' ', 'e', '\r', '\n', '"', '\0', '\xB0'};
    struct stFORM {
        const char* name;
        const char* a;  // the fields of the two columns
        const char* b;
        const char* pszTail;  // what follows the last field, before the line feed
    };
    const stFORM forms[] = {
        {"decimals", "79639.35", "400971.16", ""},
        {"whole numbers and a dash", "1234567", "-", ""},
        {"empty fields, CR LF", "", "0.5", "\r"},
        {"long decimals", "1.1234567", "9999999.9999999", ",,-,7"},
    };
    for (const stLAYOUT& layout : Layouts()) {
        for (const stFORM& form : forms) {
            SCOPED_TRACE(std::string(layout.name) + ", " + form.name);
            std::vector<std::pair<int, std::string>> values{{layout.f1, form.a}};
            if (layout.f2 >= 0) values.emplace_back(layout.f2, form.b);
            auto row = [&](int k) {
                std::string line = testsupport::Row("2024/05/02", Time(k), values, layout.nFields);
                line.pop_back();
                return line + form.pszTail + "\n";
            };
            std::string text = testsupport::Header(layout.names);
            const std::string first = row(1);
            for (std::size_t i = 0; i < first.size(); ++i) {
                std::vector<std::string> variants;
                for (char c : kBytes) {
                    if (first[i] == c) continue;
                    std::string replaced = row(2);
                    replaced[i] = c;
                    variants.push_back(replaced);
                    variants.push_back(row(2).insert(i, 1, c));
                }
                variants.push_back(row(2).erase(i, 1));
                for (const std::string& v : variants) text += row(1) + v + row(3);
            }
            ExpectSameAsGeneralReader(layout, text, tmp / "rows.csv");
        }
    }
}

// A row of the form of the row before gives the hundredths of each reading with at most two
// decimals, straight from its digits; other readings give none (-1).
TEST(PlainRows, HundredthsOfReadingsWithAtMostTwoDecimals) {
    std::int8_t nColumnOf[3] = {-1, -1, 0};
    const int nCircuitOf[1] = {0};
    struct Case {
        const char* field;
        std::int32_t nHundredths;
    };
    const Case cases[] = {
        {"79639.35", 7963935},
        {"100.2", 10020},
        {"1234567", 123456700},
        {"9999999.99", 999999999},
        {"0.00", 0},
        {".25", 25},
        {"5.", 500},
        {"0", 0},
        {"1.125", -1},
        {"0.0000001", -1},
        {"-", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The second row has the form of the first: its reading is read where the first had it.
        std::string text = std::string("2024/05/02,00:15:00,") + c.field + "\n2024/05/02,00:30:00," + c.field + "\n";
        const std::size_t nText = text.size();
        text.append(CPlainRows::PAD, '\n');
        CPlainRows rows(nColumnOf, 3, nCircuitOf);
        std::vector<stREADING> readings;
        std::size_t nLines = 0;
        rows.Rows(text.data(), text.data() + nText, readings, nLines);
        ASSERT_EQ(readings.size(), 2u);
        EXPECT_EQ(readings[1].nHundredths, c.nHundredths);
        ExpectHundredthsOfTheValue(readings[0]);
    }
}

// The direct reading takes rows in the loggers' form, whatever shape they have, and stops at the
// first line of another form, which it leaves whole to the general reader.
TEST(PlainRows, TakesTheWrittenFormAndStopsAtAnyOther) {
    std::int8_t nColumnOf[4] = {-1, -1, 0, 1};
    const int nCircuitOf[2] = {0, 1};
    struct Case {
        const char* text;
        std::size_t nTaken;  // rows read before the first line left to the general reader
    };
    const Case cases[] = {
        {"2024/05/02,00:15:00,1.25,2.5\n2024/05/02,00:30:00,-,\n2024/05/02,00:45:00,12.5,7\r\n", 3},
        {"2024/05/02,00:15:00,1.25,2.5\n2024/05/02,00:30:00,1.35,2.6\n2024/05/02,00:45:00,1.45,2.7", 3},
        {"2024/05/02,00:15:00,1.25,2.5\n2024/05/02,00:30:00,1.25\n", 1},
        {"2024/05/02,00:15:00,1.25,2.5\n\n2024/05/02,00:30:00,1.25,2.5\n", 1},
        {"2024/05/02,00:15:00,1.25,2.5\n2024/05/02,24:00:00,1.25,2.5\n", 1},
        {"2024/05/02,00:15:00,1.25,2.5\n2024/05/02,00:30:00,1.25,2.5e1\n", 1},
        {"2024/05/02,00:15:00,12345678,2.5\n", 0},
        {"2024/05/02,00:15:00,1.12345678,2.5\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        const std::size_t nText = text.size();
        text.append(CPlainRows::PAD, '\n');
        CPlainRows rows(nColumnOf, 4, nCircuitOf);
        std::vector<stREADING> readings;
        std::size_t nLines = 0;
        const char* p = rows.Rows(text.data(), text.data() + nText, readings, nLines);
        EXPECT_EQ(nLines, c.nTaken);
        EXPECT_EQ(readings.size(), 2 * c.nTaken);
        // It stops at the start of a line, or at the end of the text.
        const std::size_t nAt = static_cast<std::size_t>(p - text.data());
        EXPECT_TRUE(nAt >= nText || nAt == 0 || text[nAt - 1] == '\n') << nAt;
    }
}

}  // namespace
