#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "logdata/LogFile.h"

namespace logdata {

// Reads rows of readings in the form the loggers write them, straight from the bytes of a file in
// memory: "YYYY/MM/DD,hh:mm:ss," and then fields that are empty, "-", or digits with at most one
// decimal point (at most 7 digits on either side of it). The line is not split first: a row of
// the form of the row before (the same characters where that had others than digits, digits where
// it had digits) is checked against that form sixteen bytes at a time and read where its fields
// were, in a loop of its own while the date stays; a row of another form is searched, its fields
// before a column that is read and after the last one passed over word by word, and its form kept
// for the rows after it. Readings with at most two decimals come with their hundredths.
//
// Every row it takes gives the readings the general reader gives for it. Any other line (another
// form of a time or a field, a time out of range, a line that ends before the last column read, an
// overlong line) it leaves, with nothing read, to the general reader.
class CPlainRows {
public:
    // The bytes after the end of the text that Rows reads; they must hold line ends ('\n').
    static constexpr std::size_t PAD = 32;

    // nColumnOf[f] for f = 0 .. nFields - 1 is the column (0 or 1) that field f is, or -1 for a
    // field that is not read; nCircuitOf[c] is the circuit of the readings of column c.
    CPlainRows(const std::int8_t* nColumnOf, std::size_t nFields, const int* nCircuitOf);

    // Reads the lines from p on, before pEnd, for as long as they are rows in the written form whose
    // time is valid and which reach the last column read: for each, the reading of every column, in
    // the order of the columns, is added to arrOut, and nLines counts it. Returns the start of the
    // first line it leaves to the general reader, or pEnd or beyond when none is left.
    const char* Rows(const char* p, const char* pEnd, std::vector<stREADING>& arrOut, std::size_t& nLines);

private:
    // What a field of the row before was: where it starts (from the start of the line), its form
    // and length, and what ends it.
    enum : std::uint8_t { KIND_POINT, KIND_WHOLE, KIND_DASH, KIND_EMPTY };
    struct stSHAPE {
        std::uint32_t nStart = 0;   // where the field starts
        std::uint32_t nLength = 0;  // its bytes
        std::uint8_t nKind = KIND_EMPTY;
        std::uint8_t nWhole = 0;     // digits before the point
        std::uint8_t nDecimals = 0;  // digits after it
        std::uint8_t nEnd = 0;       // what ends it
        // How a field of this shape is read (Prepare).
        std::uint8_t nShiftX = 0, nShiftY = 0, nShiftDown = 0;
        bool bOneWord = true;
        std::uint64_t nKeepX = 0, nKeepY = 0;
        std::uint64_t nScale = 1;
        double dScale = 1;
        std::uint64_t nToHundredths = 0;  // the factor to hundredths; 0 for more than two decimals
    };

    const char* Batch(const char* p, const char* pEnd, stREADING* out, std::size_t nRoom, std::size_t& nOut,
                      std::size_t& nRows, bool& bFull);
    template <int N>
    const char* SameRows(const char* p, const char* pEnd, stREADING* out, std::size_t nRoom, std::size_t& n,
                         std::size_t& nTaken) const;
    bool Date(const char* p);
    bool Search(const char* p, double* dValue, std::uint8_t* bNone, const char*& pNext);
    static bool ReadField(const char* p, double& dValue, std::uint8_t& bNone, stSHAPE& shape);
    static void Prepare(stSHAPE& shape);
    static void Column(const char* p, const stSHAPE& shape, double& dValue, std::uint8_t& bNone,
                       std::int32_t& nHundredths);
    void Learn(const char* p);
    bool SameForm(const char* p) const;

    // The columns read in the order of their fields: the fields passed over before each, and the
    // column it is.
    struct stSTEP {
        std::uint32_t nSkip;
        std::uint32_t nColumn;
    };
    stSTEP m_step[2] = {};
    std::uint8_t m_nCircuit[2] = {};
    int m_nColumns = 0;

    // The date of the row before, as its ten bytes, and what it was read as.
    std::uint64_t m_nDateHead = 0;
    std::uint16_t m_nDateTail = 0;
    bool m_bDate = false;
    bool m_bDateOk = false;
    std::int64_t m_nDay = 0;  // YYYYMMDD

    // The form of the row before, when it was read by the search: its columns (in the order of the
    // steps), where its line feed was, and its bytes as a pattern that a row of the same form
    // matches. Each word of eight bytes up to the line feed holds, per byte, a character that the
    // byte must be (the row's own, other than a digit) or '0' where any digit may stand; the limit
    // of the byte's distance from it (0 or 9) is kept as what makes a byte over it carry into its
    // high bit. Lines longer than the pattern holds are read by the search, row by row.
    static constexpr std::size_t FORM_WORDS = 64;
    stSHAPE m_shape[2];
    std::size_t m_nLineFeed = 0;
    std::size_t m_nFormWords = 0;
    std::uint64_t m_nExpect[FORM_WORDS];  // set by Learn
    std::uint64_t m_nCarry[FORM_WORDS];
    std::uint64_t m_nCheck[FORM_WORDS];
};

}  // namespace logdata
