#include "logdata/PlainRows.h"

#include <bit>
#include <cstring>

#include "logdata/CsvFile.h"
#include "logdata/WordBytes.h"
#include "platform/Clock.h"

namespace logdata {
namespace {

using wordbytes::Load64;
using wordbytes::Matches;
using wordbytes::Repeat;

// Words of eight bytes, the first byte of the text in the lowest byte of the word.
constexpr bool LITTLE_ENDIAN_WORDS = std::endian::native == std::endian::little;

std::uint16_t Load16(const char* p) {
    std::uint16_t x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

// The high bit of every byte of x that is not an ASCII digit. Each byte is judged on its own (no
// carry crosses from one byte into the next).
std::uint64_t NonDigits(std::uint64_t x) {
    const std::uint64_t v = x ^ Repeat('0');  // a digit becomes 0 .. 9
    return (((v & Repeat(0x7F)) + Repeat(0x76)) | v) & Repeat(0x80);
}

// The byte index of the lowest byte flagged in a mask of high bits (not 0).
unsigned FirstByte(std::uint64_t nMask) {
    return static_cast<unsigned>(std::countr_zero(nMask)) / 8;
}

// The number that the first n (1 .. 8) bytes of x, all of them digits, write.
std::uint64_t DigitsValue(std::uint64_t x, unsigned n) {
    x <<= 8 * (8 - n);  // the digits move to the top; zero bytes before them count as leading zeros
    x = (x & Repeat(0x0F)) * 2561 >> 8;
    x = (x & 0x00FF00FF00FF00FFULL) * 6553601 >> 16;
    return (x & 0x0000FFFF0000FFFFULL) * 42949672960001ULL >> 32;
}

constexpr std::uint64_t kPow10Int[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
constexpr double kPow10[8] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};

// What ends a field at p: a comma, the end of the line (LF or CR LF), or something else (NONE).
enum : std::uint8_t { END_NONE, END_COMMA, END_LF, END_CRLF };
std::uint8_t FieldEnd(const char* p) {
    if (*p == ',') return END_COMMA;
    if (*p == '\n') return END_LF;
    return *p == '\r' && p[1] == '\n' ? END_CRLF : END_NONE;
}

// Past the nSkip-th comma from p on; nullptr when the line ends before it.
const char* SkipFields(const char* p, std::uint32_t nSkip) {
    for (;; p += 8) {
        const std::uint64_t x = Load64(p);
        std::uint64_t nComma = Matches(x, ',');
        const std::uint64_t nLf = Matches(x, '\n');
        if (nLf != 0) nComma &= (nLf & (~nLf + 1)) - 1;  // the commas before the line end
        for (; nComma != 0; nComma &= nComma - 1)
            if (--nSkip == 0) return p + FirstByte(nComma) + 1;
        if (nLf != 0) return nullptr;
    }
}

// The first '\n' from p on (there is one at the end of the text at the latest).
const char* FindLineFeed(const char* p) {
    for (;; p += 8) {
        const std::uint64_t nLf = Matches(Load64(p), '\n');
        if (nLf != 0) return p + FirstByte(nLf);
    }
}

// The number that the digits in the highest bytes of x write, the last one in the highest byte
// (bytes below the digits are 0, leading zeros).
inline std::uint64_t TopDigits(std::uint64_t x) {
    x = (x & Repeat(0x0F)) * 2561 >> 8;
    x = (x & 0x00FF00FF00FF00FFULL) * 6553601 >> 16;
    return (x & 0x0000FFFF0000FFFFULL) * 42949672960001ULL >> 32;
}

// A value of digits: w digits before the point (in x) and d after it (in y).
double NumberValue(std::uint64_t x, unsigned w, std::uint64_t y, unsigned d) {
    std::uint64_t nMantissa = w > 0 ? DigitsValue(x, w) : 0;
    if (d == 0) return static_cast<double>(nMantissa);
    nMantissa = nMantissa * kPow10Int[d] + DigitsValue(y, d);
    // At most 14 digits: exact in a double, as is the power of ten, and one division of exact
    // values rounds as the decimal reader does.
    return static_cast<double>(nMantissa) / kPow10[d];
}

}  // namespace

// Reads the field at p by looking for its end: its value, whether it holds none, and its shape.
// False when it is not empty, "-" or a plain number.
bool CPlainRows::ReadField(const char* p, double& dValue, std::uint8_t& bNone, stSHAPE& shape) {
    const std::uint64_t x = Load64(p);
    const std::uint64_t nNon = NonDigits(x);
    if (nNon == 0) return false;  // eight digits or more before the point
    const unsigned nWhole = FirstByte(nNon);
    const char* r = p + nWhole;
    shape.nWhole = static_cast<std::uint8_t>(nWhole);
    if (*r == '.') {
        const std::uint64_t y = Load64(r + 1);
        const std::uint64_t nNonAfter = NonDigits(y);
        if (nNonAfter == 0) return false;  // eight decimals or more
        const unsigned nDecimals = FirstByte(nNonAfter);
        if (nWhole + nDecimals == 0) return false;  // a point alone
        dValue = NumberValue(x, nWhole, y, nDecimals);
        bNone = 0;
        shape.nKind = KIND_POINT;
        shape.nDecimals = static_cast<std::uint8_t>(nDecimals);
        r += 1 + nDecimals;
    } else if (nWhole > 0) {
        dValue = NumberValue(x, nWhole, 0, 0);
        bNone = 0;
        shape.nKind = KIND_WHOLE;
    } else {
        shape.nKind = *r == '-' ? KIND_DASH : KIND_EMPTY;
        if (*r == '-') ++r;
        dValue = 0;
        bNone = 1;
    }
    shape.nEnd = FieldEnd(r);
    shape.nLength = static_cast<std::uint32_t>(r - p);
    return shape.nEnd != END_NONE;
}

CPlainRows::CPlainRows(const std::int8_t* nColumnOf, std::size_t nFields, const int* nCircuitOf) {
    std::uint32_t nSkip = 0;
    for (std::size_t f = 2; f < nFields; ++f) {
        // A signed table on purpose: -1 marks a field that is not read.
        const int nColumn = nColumnOf[f];  // NOLINT(bugprone-signed-char-misuse)
        if (nColumn < 0) {
            ++nSkip;
            continue;
        }
        if (m_nColumns == 2 || nColumn > 1) {  // more columns than a unit has: the general reader's
            m_nColumns = 0;
            return;
        }
        m_step[m_nColumns++] = stSTEP{nSkip, static_cast<std::uint32_t>(nColumn)};
        nSkip = 0;
    }
    for (int c = 0; c < m_nColumns; ++c) m_nCircuit[c] = static_cast<std::uint8_t>(nCircuitOf[c]);
}

// Reads the ten bytes of a date "YYYY/MM/DD" at p and keeps them with what they are. False when they
// are not in that form.
bool CPlainRows::Date(const char* p) {
    if (p[4] != '/' || p[7] != '/') return false;
    auto digit = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned('0'); };
    const unsigned a[8] = {digit(p[0]), digit(p[1]), digit(p[2]), digit(p[3]),
                           digit(p[5]), digit(p[6]), digit(p[8]), digit(p[9])};
    for (unsigned x : a)
        if (x > 9) return false;
    const int y = static_cast<int>(a[0] * 1000 + a[1] * 100 + a[2] * 10 + a[3]);
    const int m = static_cast<int>(a[4] * 10 + a[5]);
    const int d = static_cast<int>(a[6] * 10 + a[7]);
    m_bDateOk =
        y >= 1900 && m >= 1 && m <= 12 && d >= 1 && d <= 31 && (d <= 28 || platform::CalendarDate(y, m, d).ok());
    m_nDay = (static_cast<std::int64_t>(y) * 100 + m) * 100 + d;
    m_nDateHead = Load64(p);
    m_nDateTail = Load16(p + 8);
    m_bDate = true;
    return true;
}

// The fields of the row at p read by searching their ends, with the shape of the row kept for the
// next one. False when the row is not in the written form.
bool CPlainRows::Search(const char* p, double* dValue, std::uint8_t* bNone, const char*& pNext) {
    m_nFormWords = 0;  // the shapes below are those of this row once it is read whole
    const char* q = p + 20;
    const char* pFieldEnd = nullptr;
    for (int i = 0; i < m_nColumns; ++i) {
        const stSTEP& step = m_step[i];
        if (i > 0) {
            if (*pFieldEnd != ',') return false;  // the line ends before this column
            q = pFieldEnd + 1;
        }
        if (step.nSkip > 0 && (q = SkipFields(q, step.nSkip)) == nullptr) return false;
        stSHAPE& shape = m_shape[i];
        if (!ReadField(q, dValue[step.nColumn], bNone[step.nColumn], shape)) return false;
        shape.nStart = static_cast<std::uint32_t>(q - p);
        pFieldEnd = q + shape.nLength;
        Prepare(shape);
    }
    const char* const pLf = *pFieldEnd == ',' ? FindLineFeed(pFieldEnd + 1) : pFieldEnd + (*pFieldEnd == '\r' ? 1 : 0);
    const char* const pLineEnd = pLf[-1] == '\r' ? pLf - 1 : pLf;
    if (static_cast<std::size_t>(pLineEnd - p) > CCsvFile::MAX_LINE) return false;
    m_nLineFeed = static_cast<std::size_t>(pLf - p);
    Learn(p);
    pNext = pLf + 1;
    return true;
}

// Keeps the bytes of the row at p, whose form the search has just found, as the pattern of its
// form (none for a line longer than the pattern holds).
void CPlainRows::Learn(const char* p) {
    m_nFormWords = m_nLineFeed < FORM_WORDS * 8 ? m_nLineFeed / 8 + 1 : 0;
    for (std::size_t i = 0; i < m_nFormWords; ++i) {
        // The bytes of the word up to the line feed; those after it belong to the next line.
        const std::size_t nLast = m_nLineFeed - 8 * i;
        const std::uint64_t nLine = nLast >= 7 ? ~0ULL : ~0ULL >> (8 * (7 - nLast));
        const std::uint64_t x = Load64(p + 8 * i);
        const std::uint64_t nOther = (NonDigits(x) >> 7) * 0xFF & nLine;  // bytes other than digits
        const std::uint64_t nDigit = ~nOther & nLine;
        m_nExpect[i] = (x & nOther) | (Repeat('0') & nDigit);
        m_nCarry[i] = (Repeat(0x7F) & nOther) | (Repeat(0x7F - 9) & nDigit);
        m_nCheck[i] = Repeat(0x80) & nLine;
    }
    if (m_nFormWords % 2 != 0) m_nExpect[m_nFormWords] = m_nCarry[m_nFormWords] = m_nCheck[m_nFormWords] = 0;
}

// Whether the row at p has the form of the row the pattern was learnt from: the same characters
// where that row had others than digits, digits where it had digits, up to the same line feed. A
// row of the same form is read as the search would read it, with the fields where they were.
// Sixteen bytes at a time (two words of the pattern; an odd last word is followed by one that
// checks nothing), as vectors of bytes that the compiler maps to the processor's vector unit.
inline bool CPlainRows::SameForm(const char* p) const {
    static_assert(FORM_WORDS % 2 == 0 && PAD >= 16, "the last pair of words is read whole");
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    Bytes nBad{};
    for (std::size_t i = 0; i < m_nFormWords; i += 2) {
        Bytes x, nExpect, nCarry, nCheck;
        std::memcpy(&x, p + 8 * i, sizeof x);
        std::memcpy(&nExpect, &m_nExpect[i], sizeof nExpect);
        std::memcpy(&nCarry, &m_nCarry[i], sizeof nCarry);
        std::memcpy(&nCheck, &m_nCheck[i], sizeof nCheck);
        // Each byte's distance from what is expected: 0 for another character, 0 .. 9 for a digit.
        // One over its limit carries into the byte's high bit, and so does a byte of 0x80 or more
        // (whose sum may wrap within the byte).
        const Bytes y = x ^ nExpect;
        nBad |= ((y + nCarry) | y) & nCheck;
    }
    std::uint64_t nWord[2];
    std::memcpy(nWord, &nBad, sizeof nWord);
    return (nWord[0] | nWord[1]) == 0;
}

// Sets how a field of the shape just found is read.
void CPlainRows::Prepare(stSHAPE& shape) {
    const unsigned w = shape.nWhole;
    const unsigned d = shape.nKind == KIND_POINT ? shape.nDecimals : 0;
    // The digits before the point moved to the top of a word and then down by the number of
    // digits after it, which come to the top from y; none at all from a word without digits.
    shape.nShiftX = static_cast<std::uint8_t>(8 * (8 - (w > 0 ? w : 1)));
    shape.nKeepX = w > 0 ? ~0ULL : 0;
    shape.nShiftDown = static_cast<std::uint8_t>(8 * d);
    shape.nShiftY = static_cast<std::uint8_t>(8 * (8 - (d > 0 ? d : 1)));
    shape.nKeepY = d > 0 ? ~0ULL : 0;
    shape.bOneWord = w + d <= 8;
    shape.nScale = kPow10Int[d];
    shape.dScale = kPow10[d];
    shape.nToHundredths = (shape.nKind == KIND_POINT || shape.nKind == KIND_WHOLE) && d <= 2 ? kPow10Int[2 - d] : 0;
}

// Reads the field of a column of a row of the form the pattern holds, where the row it was learnt
// from had it.
inline void CPlainRows::Column(const char* p, const stSHAPE& shape, double& dValue, std::uint8_t& bNone,
                               std::int32_t& nHundredths) {
    if (shape.nKind == KIND_POINT || shape.nKind == KIND_WHOLE) {
        const char* const q = p + shape.nStart;
        const std::uint64_t x = Load64(q);
        const std::uint64_t y = Load64(q + shape.nWhole + 1);
        // For a whole number, y holds no decimals (nKeepY is 0) and the scale is 1: x / 1 is x.
        const std::uint64_t nWhole = (x << shape.nShiftX) & shape.nKeepX;
        const std::uint64_t nAfter = (y << shape.nShiftY) & shape.nKeepY;
        // At most eight digits in all are read as one word.
        const std::uint64_t nMantissa = shape.bOneWord ? TopDigits((nWhole >> shape.nShiftDown) | nAfter)
                                                       : TopDigits(nWhole) * shape.nScale + TopDigits(nAfter);
        dValue = static_cast<double>(nMantissa) / shape.dScale;
        bNone = 0;
        // At most seven digits before the point and two after it: below 10^9 hundredths.
        nHundredths = shape.nToHundredths != 0 ? static_cast<std::int32_t>(nMantissa * shape.nToHundredths) : -1;
    } else {
        dValue = 0;
        bNone = 1;
        nHundredths = -1;
    }
}

const char* CPlainRows::Rows(const char* p, const char* pEnd, std::vector<stREADING>& arrOut, std::size_t& nLines) {
    if (!LITTLE_ENDIAN_WORDS || m_nColumns == 0) return p;
    // The readings are put together in a batch of the reader's own and added to arrOut batch by
    // batch: a reading written into the vector's storage one by one makes the compiler load the
    // vector's ends and the reader's fields again after each.
    constexpr std::size_t BATCH = 128;
    stREADING batch[BATCH];
    for (;;) {
        std::size_t nOut = 0, nRows = 0;
        bool bFull = false;
        p = Batch(p, pEnd, batch, BATCH, nOut, nRows, bFull);
        arrOut.insert(arrOut.end(), batch, batch + nOut);
        nLines += nRows;
        if (!bFull) return p;
    }
}

// The rows from p on that have the form the pattern holds and the date of the row before (which
// is valid), as long as their time is in range and there is room for their readings in out[] from
// n on: their readings go there, nTaken counts them. Returns the first row it leaves.
template <int N>
inline const char* CPlainRows::SameRows(const char* p, const char* pEnd, stREADING* out, std::size_t nRoom,
                                        std::size_t& n, std::size_t& nTaken) const {
    const std::size_t nLineFeed = m_nLineFeed;
    const std::uint64_t nDateHead = m_nDateHead;
    const std::uint16_t nDateTail = m_nDateTail;
    const std::int64_t nDay = m_nDay * 1000000;
    while (n + N <= nRoom && nLineFeed <= static_cast<std::size_t>(pEnd - p) && SameForm(p) && Load64(p) == nDateHead &&
           Load16(p + 8) == nDateTail) {
        // The time's digits and colons are where the form has them: each pair of digits as one
        // number, at byte 0 (hours), 3 (minutes) and 6 (seconds).
        const std::uint64_t d = Load64(p + 11) & Repeat(0x0F);
        const std::uint64_t v = d * 10 + (d >> 8);
        const unsigned h = v & 0xFF, mi = (v >> 24) & 0xFF, s = (v >> 48) & 0xFF;
        if (h > 23 || mi > 59 || s > 59) break;
        const char* const pNext = p + nLineFeed + 1;
        // The last line of a file without a line end keeps a CR at its end as a character.
        if (pNext > pEnd && pEnd[-1] == '\r') break;
        const std::int64_t nKey = nDay + std::int64_t{h} * 10000 + std::int64_t{mi} * 100 + s;
        for (int i = 0; i < N; ++i) {
            const std::uint32_t nColumn = m_step[i].nColumn;
            stREADING& r = out[n + nColumn];
            r.nTime = nKey;
            Column(p, m_shape[i], r.dValue, r.bNone, r.nHundredths);
            r.nCircuit = m_nCircuit[nColumn];
        }
        n += N;
        ++nTaken;
        p = pNext;
    }
    return p;
}

// The rows from p on into out[] (room for nRoom readings), as Rows reads them, until a line it
// leaves, the end of the text or a full batch (bFull): returns where it stopped.
[[gnu::always_inline]] inline const char* CPlainRows::Batch(const char* p, const char* pEnd, stREADING* out,
                                                            std::size_t nRoom, std::size_t& nOut, std::size_t& nRows,
                                                            bool& bFull) {
    std::size_t n = 0, nTaken = 0;
    const std::size_t nColumns = static_cast<std::size_t>(m_nColumns);
    for (; p < pEnd; ++nTaken) {
        // Rows of the form and the date of the row before, in a loop of their own.
        if (m_nFormWords > 0 && m_bDate && m_bDateOk) {
            p = nColumns == 2 ? SameRows<2>(p, pEnd, out, nRoom, n, nTaken)
                              : SameRows<1>(p, pEnd, out, nRoom, n, nTaken);
            if (p >= pEnd) break;
        }
        if (n + nColumns > nRoom) {
            bFull = true;
            break;
        }
        // Rows of a file mostly have the form of the row before: then every byte is checked against
        // the pattern of that form at once, the fields are read where they are expected and the next
        // line starts where it is expected, which lets the processor go ahead without waiting for
        // a search; the search is made only for a row of another form.
        const bool bSame = m_nFormWords > 0 && m_nLineFeed <= static_cast<std::size_t>(pEnd - p) && SameForm(p);
        // Rows of a file share their date: it is read again only when its bytes change. A line end
        // among the first twenty bytes fails one of the checks, so that they all belong to the line.
        if (!m_bDate || Load64(p) != m_nDateHead || Load16(p + 8) != m_nDateTail)
            if (!Date(p)) break;
        if (!m_bDateOk) break;
        // "hh:mm:ss" in one word: colons at bytes 2 and 5, digits elsewhere.
        const std::uint64_t t = Load64(p + 11);
        if (!bSame) {
            constexpr std::uint64_t kColonBytes = (0xFFULL << 16) | (0xFFULL << 40);
            constexpr std::uint64_t kColons = (std::uint64_t{':'} << 16) | (std::uint64_t{':'} << 40);
            if (p[10] != ',' || p[19] != ',' || (t & kColonBytes) != kColons || (NonDigits(t) & ~kColonBytes) != 0)
                break;
        }
        // Each pair of digits as one number, at byte 0 (hours), 3 (minutes) and 6 (seconds).
        const std::uint64_t d = t & Repeat(0x0F);
        const std::uint64_t v = d * 10 + (d >> 8);
        const unsigned h = v & 0xFF, mi = (v >> 24) & 0xFF, s = (v >> 48) & 0xFF;
        if (h > 23 || mi > 59 || s > 59) break;

        double dValue[2] = {0, 0};
        std::uint8_t bNone[2] = {1, 1};
        std::int32_t nHundredths[2] = {-1, -1};  // none from the search
        const char* pNext = nullptr;
        if (bSame) {
            for (std::size_t c = 0; c < nColumns; ++c)
                Column(p, m_shape[c], dValue[m_step[c].nColumn], bNone[m_step[c].nColumn],
                       nHundredths[m_step[c].nColumn]);
            pNext = p + m_nLineFeed + 1;
        } else if (!Search(p, dValue, bNone, pNext)) {
            break;
        }
        // The last line of a file without a line end keeps a CR at its end as a character.
        if (pNext > pEnd && pEnd[-1] == '\r') break;

        const std::int64_t nKey = m_nDay * 1000000 + std::int64_t{h} * 10000 + std::int64_t{mi} * 100 + s;
        for (std::size_t c = 0; c < nColumns; ++c) {
            stREADING& r = out[n++];
            r.nTime = nKey;
            r.dValue = dValue[c];
            r.nCircuit = m_nCircuit[c];
            r.bNone = bNone[c];
            r.nHundredths = nHundredths[c];
        }
        p = pNext;
    }
    nOut = n;
    nRows = nTaken;
    return p;
}

}  // namespace logdata
