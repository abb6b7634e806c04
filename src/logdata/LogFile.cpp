#include "logdata/LogFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <span>

#include "logdata/DataFolder.h"
#include "logdata/LogColumns.h"
#include "logdata/PlainRows.h"
#include "logdata/ReadAhead.h"
#include "platform/TextHelpers.h"

namespace logdata {
namespace {

// A column whose readings a unit supplies: field index, its name on line 4, and the circuit.
struct stCOLUMN {
    int nField;
    int nCode;  // the name is "DT%d" with this code
    int nCircuit;
};

// The columns of a unit for a data kind, limited to the circuits of the load mask.
int WantedColumns(DevModel eModel, int nUnit, DataKind eDataKind, std::uint16_t wMask, stCOLUMN out[2]) {
    int n = 0;
    auto add = [&](const stLOGCOLUMN& column, int nCode, int nCircuit, bool bWanted) {
        if (bWanted) out[n++] = stCOLUMN{column.nField, nCode, nCircuit};
    };
    if (eModel == DevModel::LX30A) {
        if (nUnit != -1 || !(wMask & 1)) return 0;
        if (eDataKind == DataKind::Power) add(LX30_POWER, LX30_POWER.nCode, 0, true);
        if (eDataKind == DataKind::Count) add(LX30_COUNT, LX30_COUNT.nCode, 0, true);
        return n;
    }
    if (eModel != DevModel::LX50A || nUnit < 0 || nUnit > 7) return 0;
    const bool b1 = (wMask >> (2 * nUnit)) & 1;
    const bool b2 = (wMask >> (2 * nUnit + 1)) & 1;
    if (nUnit == 0) {
        if (eDataKind == DataKind::Power) {
            add(LX50_MAIN_POWER1, LX50_MAIN_POWER1.nCode, 0, b1);
            add(LX50_MAIN_POWER2, LX50_MAIN_POWER2.nCode, 1, b2);
        } else if (eDataKind == DataKind::Count) {
            add(LX50_MAIN_COUNT, LX50_MAIN_COUNT.nCode, 0, b1);
        }
        return n;
    }
    auto addUnit = [&](const stLOGCOLUMN& column, int nCircuit, bool bWanted) {
        add(column, UnitColumnCode(column, nUnit), nCircuit, bWanted);
    };
    if (eDataKind == DataKind::Power) {
        addUnit(LX50_UNIT_POWER1, 0, b1);
        addUnit(LX50_UNIT_POWER2, 1, b2);
    } else if (eDataKind == DataKind::Digital) {
        addUnit(LX50_UNIT_ANALOG1, 0, b1);
        addUnit(LX50_UNIT_ANALOG2, 1, b2);
    } else if (eDataKind == DataKind::Count) {
        addUnit(LX50_UNIT_PULSE1, 0, b1);
        addUnit(LX50_UNIT_PULSE2, 1, b2);
    }
    return n;
}

bool IsColumnName(std::string_view field, int nCode) {
    char buf[16];
    buf[0] = 'D';
    buf[1] = 'T';
    auto res = std::to_chars(buf + 2, buf + sizeof buf, nCode);
    return field == std::string_view(buf, static_cast<std::size_t>(res.ptr - buf));
}

bool IsNone(std::string_view text) {
    return text.empty() || text == "-";
}

// A reading as the program's decimal reader reads it. The form the loggers write, digits with an
// optional decimal point and at most 15 digits in all, is computed here: the digits as a whole
// number are exact in a double, and so is a power of ten up to 1e15, and one division of exact
// values is rounded correctly, as the decimal reader rounds. Anything else goes to that reader.
double ReadingValue(std::string_view text) {
    static constexpr double kPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // More than 16 characters are more than 15 digits, or something else.
    if (text.empty() || text.size() > 16) return platform::ParseDouble(text);
    std::uint64_t nMantissa = 0;
    const char* pDot = nullptr;
    const char* const pEnd = text.data() + text.size();
    for (const char* p = text.data(); p != pEnd; ++p) {
        const unsigned nDigit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - unsigned('0');
        if (nDigit <= 9) {
            nMantissa = nMantissa * 10 + nDigit;
        } else if (*p == '.' && pDot == nullptr) {
            pDot = p;
        } else {
            return platform::ParseDouble(text);
        }
    }
    const std::size_t nDigits = text.size() - (pDot != nullptr ? 1 : 0);
    if (nDigits == 0 || nDigits > 15) return platform::ParseDouble(text);
    const double dMantissa = static_cast<double>(nMantissa);
    const std::size_t nDecimals = pDot != nullptr ? static_cast<std::size_t>(pEnd - pDot - 1) : 0;
    return nDecimals > 0 ? dMantissa / kPow10[nDecimals] : dMantissa;
}

void ClearDay(DayBlock& b) {
    std::memset(&b, 0, sizeof b);
}
void ClearMonth(MonthBlock& b) {
    std::memset(&b, 0, sizeof b);
}
void ClearYear(YearBlock& b) {
    std::memset(&b, 0, sizeof b);
}

// Puts the totals of a part of a period (a day of a month, a month of a year) into slot nSlot of
// the period: its total and whether it had data, for all circuits together and for the first
// nCircuits circuits one by one.
template <typename Whole, typename Part>
void RollUp(Whole& total, Whole (&circuit)[16], int nSlot, const Part& partTotal, const Part (&partCircuit)[16],
            int nCircuits) {
    auto add = [nSlot](Whole& whole, const Part& part) {
        whole.dVal[nSlot] = part.dTotal;
        whole.bHas[nSlot] = part.bAny;
        whole.bAny |= part.bAny;
        whole.dTotal += part.dTotal;
    };
    add(total, partTotal);
    for (int c = 0; c < nCircuits; ++c) add(circuit[c], partCircuit[c]);
}

// The day before or after a date that exists.
void ShiftDay(int& y, int& m, int& d, int nDays) {
    const std::chrono::year_month_day date = platform::AddDays(platform::CalendarDate(y, m, d), nDays);
    y = static_cast<int>(date.year());
    m = static_cast<int>(static_cast<unsigned>(date.month()));
    d = static_cast<int>(static_cast<unsigned>(date.day()));
}

// Hundredths of a kWh, rounded to the nearest and kept within what the wrap arithmetic can use.
std::int64_t Hundredths(double v) {
    const double x = v * 100.0;
    if (x >= 0 && x < 4503599627370496.0) {
        // Below 2^52 the whole part and the fraction are exact, so this is std::round without the
        // library call: half away from zero.
        auto n = static_cast<std::int64_t>(x);
        if (x - static_cast<double>(n) >= 0.5) ++n;
        return n;
    }
    double r = std::round(x);
    if (r > 1e17) r = 1e17;
    return static_cast<std::int64_t>(r);
}

// Steps of electric power of up to STEP_TABLE - 1 hundredths of a kWh in kWh, as the division
// gives them: the steps of a quarter hour are mostly small, and a look-up costs less than dividing.
constexpr std::size_t STEP_TABLE = 2048;
const std::array<double, STEP_TABLE>& StepKwh() {
    static const std::array<double, STEP_TABLE> table = [] {
        std::array<double, STEP_TABLE> t{};
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<double>(i) / 100.0;
        return t;
    }();
    return table;
}

}  // namespace

std::int64_t TimeKey(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond) {
    return ((((static_cast<std::int64_t>(nYear) * 100 + nMonth) * 100 + nDay) * 100 + nHour) * 100 + nMinute) * 100 +
           nSecond;
}

std::int64_t TimeKey(const platform::LocalTime& t) {
    return TimeKey(t.nYear, t.nMonth, t.nDay, t.nHour, t.nMinute, t.nSecond);
}

namespace {

// The key of a row time from its parts; false when a part is out of range or the day does not
// exist in its month.
bool RowTimeKey(const int v[6], std::int64_t& nKey) {
    if (v[0] < 1900 || v[0] > 9999 || v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31 || v[3] > 23 || v[4] > 59 ||
        v[5] > 59)
        return false;
    if (v[2] > 28 && !platform::CalendarDate(v[0], v[1], v[2]).ok()) return false;
    nKey = TimeKey(v[0], v[1], v[2], v[3], v[4], v[5]);
    return true;
}

// "YYYY/MM/DD" and "hh:mm:ss", the form the loggers write, read without the general rules.
bool PlainRowTime(std::string_view d, std::string_view t, int v[6]) {
    if (d.size() != 10 || t.size() != 8 || d[4] != '/' || d[7] != '/' || t[2] != ':' || t[5] != ':') return false;
    auto digit = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned('0'); };
    const unsigned a[14] = {digit(d[0]), digit(d[1]), digit(d[2]), digit(d[3]), digit(d[5]), digit(d[6]), digit(d[8]),
                            digit(d[9]), digit(t[0]), digit(t[1]), digit(t[3]), digit(t[4]), digit(t[6]), digit(t[7])};
    bool bDigits = true;
    for (unsigned x : a) bDigits &= x <= 9;
    if (!bDigits) return false;
    v[0] = static_cast<int>(a[0] * 1000 + a[1] * 100 + a[2] * 10 + a[3]);
    v[1] = static_cast<int>(a[4] * 10 + a[5]);
    v[2] = static_cast<int>(a[6] * 10 + a[7]);
    v[3] = static_cast<int>(a[8] * 10 + a[9]);
    v[4] = static_cast<int>(a[10] * 10 + a[11]);
    v[5] = static_cast<int>(a[12] * 10 + a[13]);
    return true;
}

// The fields a row of readings is split into at most: the last column a unit is read from, and one.
constexpr std::size_t MAX_HEAD = 32;

// Row times of rows that start in the written form, "YYYY/MM/DD,hh:mm:ss,", read without the
// general rules and with the date of the row before kept: rows of a log file share their date.
class CPlainRowTimes {
public:
    // Whether the line starts in the written form. Its first two fields are then the date and the
    // time, and Ok() and Key() tell what ParseRowTime of them gives.
    bool Read(std::string_view line) {
        if (line.size() < 20 || line[10] != ',' || line[19] != ',') return false;
        const char* d = line.data();
        if (!m_bDate || std::memcmp(d, m_date, 10) != 0) {
            if (d[4] != '/' || d[7] != '/') return false;
            const unsigned a[8] = {Digit(d[0]), Digit(d[1]), Digit(d[2]), Digit(d[3]),
                                   Digit(d[5]), Digit(d[6]), Digit(d[8]), Digit(d[9])};
            unsigned nAll = 0;
            for (unsigned x : a) nAll |= x > 9 ? 16u : 0u;
            if (nAll != 0) return false;
            const int y = static_cast<int>(a[0] * 1000 + a[1] * 100 + a[2] * 10 + a[3]);
            const int m = static_cast<int>(a[4] * 10 + a[5]);
            const int dd = static_cast<int>(a[6] * 10 + a[7]);
            m_bDateOk = y >= 1900 && m >= 1 && m <= 12 && dd >= 1 && dd <= 31 &&
                        (dd <= 28 || platform::CalendarDate(y, m, dd).ok());
            m_nDay = (static_cast<std::int64_t>(y) * 100 + m) * 100 + dd;
            std::memcpy(m_date, d, 10);
            m_bDate = true;
        }
        const char* t = d + 11;
        if (t[2] != ':' || t[5] != ':') return false;
        const unsigned h1 = Digit(t[0]), h2 = Digit(t[1]), m1 = Digit(t[3]), m2 = Digit(t[4]), s1 = Digit(t[6]),
                       s2 = Digit(t[7]);
        if (h1 > 9 || h2 > 9 || m1 > 9 || m2 > 9 || s1 > 9 || s2 > 9) return false;
        const unsigned h = h1 * 10 + h2, mi = m1 * 10 + m2, s = s1 * 10 + s2;
        m_bOk = m_bDateOk && h <= 23 && mi <= 59 && s <= 59;
        m_nKey = m_nDay * 1000000 + std::int64_t{h} * 10000 + std::int64_t{mi} * 100 + s;
        return true;
    }
    bool Ok() const { return m_bOk; }
    std::int64_t Key() const { return m_nKey; }

private:
    static unsigned Digit(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned('0'); }

    char m_date[10] = {};
    bool m_bDate = false;
    bool m_bDateOk = false;
    std::int64_t m_nDay = 0;
    bool m_bOk = false;
    std::int64_t m_nKey = 0;
};

// Splits the leading fields of a line as CCsvFile::ReadRowHead does, from byte nFrom on where
// nIndex fields are already in field[]: fields end at a comma, the last one kept at the next
// comma or the end of the line. Returns the number of fields, at most nHead.
std::size_t SplitHead(std::string_view line, std::size_t nFrom, std::size_t nIndex, std::size_t nHead,
                      std::string_view* field) {
    if (nIndex > 0) {
        field[0] = line.substr(0, 10);
        field[1] = line.substr(11, 8);
    }
    const char* p = line.data() + nFrom;
    const char* const pEnd = line.data() + line.size();
    const char* pField = p;
    for (;;) {
        while (p != pEnd && *p != ',') ++p;
        field[nIndex++] = std::string_view(pField, static_cast<std::size_t>(p - pField));
        if (p == pEnd || nIndex == nHead) return nIndex;
        pField = ++p;
    }
}

// A reading of a field: its value, or none for "-" or an empty field.
struct stVALUE {
    double dValue = 0;
    bool bNone = true;
};

stVALUE FieldValue(std::string_view text) {
    stVALUE v;
    v.bNone = IsNone(text);
    v.dValue = v.bNone ? 0.0 : ReadingValue(text);
    return v;
}

// The fields after the time of a row in the written form (byte 20 on), split as SplitHead splits
// them, with the wanted columns (nColumnOf[field] >= 0) read into value[] as their bytes go by: a
// field of digits with at most one decimal point and at most 15 digits is computed here, as
// ReadingValue computes it; any other field goes to FieldValue. Returns the number of fields.
std::size_t ScanPlainRow(std::string_view line, std::size_t nHead, const std::int8_t* nColumnOf, stVALUE* value) {
    static constexpr double kPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = line.data() + 20;
    const char* const pEnd = line.data() + line.size();
    std::size_t nIndex = 2;
    for (;;) {
        const char* const pField = p;
        // A signed table on purpose: -1 marks a column that is not read.
        const int nColumn = nColumnOf[nIndex];  // NOLINT(bugprone-signed-char-misuse)
        if (nColumn < 0) {
            while (p != pEnd && *p != ',') ++p;
        } else {
            std::uint64_t nMantissa = 0;
            const char* pDot = nullptr;
            bool bPlainNumber = true;
            for (; p != pEnd; ++p) {
                const unsigned nDigit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - unsigned('0');
                if (nDigit <= 9) {
                    nMantissa = nMantissa * 10 + nDigit;
                } else if (*p == ',') {
                    break;
                } else if (*p == '.' && pDot == nullptr) {
                    pDot = p;
                } else {
                    bPlainNumber = false;
                    while (p != pEnd && *p != ',') ++p;
                    break;
                }
            }
            const std::size_t nLength = static_cast<std::size_t>(p - pField);
            const std::size_t nDigits = nLength - (pDot != nullptr ? 1 : 0);
            stVALUE& v = value[nColumn];
            if (bPlainNumber && nDigits >= 1 && nDigits <= 15) {
                const double dMantissa = static_cast<double>(nMantissa);
                const std::size_t nDecimals = pDot != nullptr ? static_cast<std::size_t>(p - pDot - 1) : 0;
                v.dValue = nDecimals > 0 ? dMantissa / kPow10[nDecimals] : dMantissa;
                v.bNone = false;
            } else {
                v = FieldValue(std::string_view(pField, nLength));
            }
        }
        if (p == pEnd || ++nIndex == nHead) return nIndex + (p == pEnd ? 1 : 0);
        ++p;
    }
}

}  // namespace

bool ParseRowTime(std::string_view strDate, std::string_view strTime, std::int64_t& nKey) {
    int v[6];
    if (PlainRowTime(strDate, strTime, v)) return RowTimeKey(v, nKey);
    static const int kDefault[6] = {2000, 1, 1, 0, 0, 0};
    static const char kEnd[6] = {'/', '/', ' ', ':', ':', ':'};
    long long part[6];
    bool bDigit[6] = {};
    int nPart = 0;
    auto feed = [&](char c) {
        if (nPart >= 6) return;
        if (c >= '0' && c <= '9') {
            if (!bDigit[nPart]) {
                part[nPart] = 0;
                bDigit[nPart] = true;
            }
            // Saturate: a part this large is out of range anyway.
            if (part[nPart] < 100000000) part[nPart] = part[nPart] * 10 + (c - '0');
        } else if (c == kEnd[nPart]) {
            ++nPart;
        }
    };
    for (char c : strDate) feed(c);
    feed(' ');
    for (char c : strTime) feed(c);
    for (int i = 0; i < 6; ++i) v[i] = bDigit[i] ? static_cast<int>(part[i]) : kDefault[i];
    return RowTimeKey(v, nKey);
}

CLogFile::CLogFile() {
    ClearDay(m_dayTotal);
    for (auto& b : m_day) ClearDay(b);
    ClearMonth(m_monthTotal);
    for (auto& b : m_month) ClearMonth(b);
    ClearYear(m_yearTotal);
    for (auto& b : m_year) ClearYear(b);
    std::memset(m_table, 0, sizeof m_table);
    SetNow(platform::CClock::Now());
}

CLogFile::~CLogFile() = default;

void CLogFile::SetNow(const platform::LocalTime& now) {
    m_now = now;
    m_nNowKey = TimeKey(now);
}

const CLoggerFolder& CLogFile::Folder(const std::string& strBase, int nNumber) {
    std::string strFolder = LoggerFolderPath(strBase, nNumber);
    if (!m_folder || m_folder->Folder() != strFolder) {
        m_folder = std::make_shared<CLoggerFolder>(strFolder);
        m_cache.clear();
        m_cacheDay.clear();
    }
    // Parsed readings depend on what is read.
    const std::uint32_t nKind = (static_cast<std::uint32_t>(Code(m_eModel) & 0xFF) << 24) |
                                (static_cast<std::uint32_t>(Code(m_eDataKind) & 0xFF) << 16) | m_wLoadMask;
    if (nKind != m_nCacheKind) {
        m_cache.clear();
        m_cacheDay.clear();
        m_nCacheKind = nKind;
    }
    return *m_folder;
}

void CLogFile::ParseReadings(CCsvFile& file, DevModel eModel, int nUnit, DataKind eDataKind, std::uint16_t wLoadMask,
                             std::vector<stREADING>& arrOut, stPARSESTATS* pStats) {
    stCOLUMN wanted[2];
    const int nWanted = WantedColumns(eModel, nUnit, eDataKind, wLoadMask, wanted);
    if (nWanted == 0) return;
    // Only the leading fields up to the last wanted column are split.
    std::size_t nHead = COL_TIME + 1;
    for (int i = 0; i < nWanted; ++i) nHead = std::max(nHead, static_cast<std::size_t>(wanted[i].nField) + 1);
    nHead = std::min(nHead, MAX_HEAD);
    // Lines 1 to 3 carry no readings; line 4 names the columns.
    for (int nLine = 1; nLine <= 3; ++nLine)
        if (!file.ReadRowHead(1)) return;
    if (!file.ReadRowHead(nHead)) return;
    stCOLUMN active[2];
    int nActive = 0;
    for (int i = 0; i < nWanted; ++i)
        if (IsColumnName(file.GetField(static_cast<std::size_t>(wanted[i].nField)), wanted[i].nCode))
            active[nActive++] = wanted[i];
    if (nActive == 0) return;
    arrOut.reserve(arrOut.size() + static_cast<std::size_t>(nActive) * 100);  // a day of quarter hours
    std::size_t nLine = 0;                                                    // the line of the row
    auto skip = [&] {
        if (!pStats) return;
        if (pStats->nSkipped++ == 0) pStats->nFirstLine = nLine;
    };
    std::string_view field[MAX_HEAD];
    stVALUE value[2];
    // For each field of the head, the wanted column it is (an index into active), or -1.
    std::int8_t nColumnOf[MAX_HEAD];
    std::fill(std::begin(nColumnOf), std::end(nColumnOf), std::int8_t(-1));
    for (int i = 0; i < nActive; ++i)
        if (static_cast<std::size_t>(active[i].nField) < nHead)
            nColumnOf[static_cast<std::size_t>(active[i].nField)] = static_cast<std::int8_t>(i);
    CPlainRowTimes plain;
    bool bEveryColumn = true;  // every row that gave readings gave one for every column
    // One row: a line with at least one character.
    auto row = [&](std::string_view line) {
        const bool bPlain = nHead > 2 && plain.Read(line);
        std::size_t nCount = 0;
        if (bPlain) {
            nCount = ScanPlainRow(line, nHead, nColumnOf, value);
        } else {
            nCount = SplitHead(line, 0, 0, nHead, field);
            if (field[COL_DATE].empty()) return;
        }
        std::int64_t nKey = 0;
        bool bTime = false, bTimeOk = false;
        int nGiven = 0;
        for (int i = 0; i < nActive; ++i) {
            const std::size_t nField = static_cast<std::size_t>(active[i].nField);
            if (nField >= nCount) continue;
            if (!bTime) {
                bTime = true;
                if (bPlain) {
                    bTimeOk = plain.Ok();
                    nKey = plain.Key();
                } else {
                    bTimeOk =
                        ParseRowTime(field[COL_DATE], nCount > COL_TIME ? field[COL_TIME] : std::string_view(), nKey);
                }
            }
            if (!bTimeOk) {
                skip();
                break;
            }
            if (!bPlain) value[i] = FieldValue(field[nField]);
            // Written in place: a reading put together on the stack and copied costs a stall per row.
            stREADING& r = arrOut.emplace_back();
            r.nTime = nKey;
            r.dValue = value[i].dValue;
            r.nCircuit = static_cast<std::uint8_t>(active[i].nCircuit);
            r.bNone = value[i].bNone ? 1 : 0;
            r.nHundredths = -1;
            ++nGiven;
        }
        if (!bTime) skip();                                          // cut short before every wanted column
        if (nGiven != 0 && nGiven != nActive) bEveryColumn = false;  // cut short after some
    };
    // Rows read straight from the bytes give one reading per column, in the order of the columns.
    auto note = [&] {
        if (pStats != nullptr && bEveryColumn && (nActive == 1 || active[0].nCircuit != active[1].nCircuit))
            pStats->nRowReadings = static_cast<std::size_t>(nActive);
    };
    std::string_view rest;
    if (file.TakeRest(rest)) {
        // The rest of the file is in memory: its lines are found here, as ReadLine finds them.
        // Rows in the loggers' own form are read straight from the bytes; a line in any other form
        // goes the way of a line read by ReadLine, to the same readings.
        static_assert(CPlainRows::PAD <= CCsvFile::REST_PAD);
        int nCircuitOf[2] = {0, 0};
        for (int i = 0; i < nActive; ++i) nCircuitOf[i] = active[i].nCircuit;
        CPlainRows direct(nColumnOf, nHead, nCircuitOf);
        nLine = file.LineNumber();
        const char* p = rest.data();
        const char* const pEnd = p + rest.size();
        for (;;) {
            p = direct.Rows(p, pEnd, arrOut, nLine);
            if (p >= pEnd) break;
            const char* pNl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(pEnd - p)));
            const char* pLineEnd = pNl != nullptr ? pNl : pEnd;
            if (pNl != nullptr && pLineEnd != p && pLineEnd[-1] == '\r') --pLineEnd;
            const std::string_view line(p, static_cast<std::size_t>(pLineEnd - p));
            p = pNl != nullptr ? pNl + 1 : pEnd;
            ++nLine;
            if (line.empty()) continue;
            if (line.size() > CCsvFile::MAX_LINE)
                skip();
            else
                row(line);
        }
        note();
        return;
    }
    std::string_view line;
    while (file.ReadLine(line)) {
        nLine = file.LineNumber();
        if (file.Overlong())
            skip();
        else
            row(line);
    }
    note();
}

CLogFile::stPARSEDFILE CLogFile::ParseFile(const std::string& strPath, DevModel eModel, int nUnit, DataKind eDataKind,
                                           std::uint16_t wLoadMask) {
    stPARSEDFILE parsed;
    // One reader per thread, so that its buffer serves file after file.
    thread_local CCsvFile t_file;
    CCsvFile& file = t_file;
    struct stCLOSE {
        CCsvFile& file;
        ~stCLOSE() { file.Close(); }
    } close{file};
    if (!file.Open(strPath, MAX_FILE_BYTES)) {
        parsed.strError = file.ErrorText();
        return parsed;
    }
    parsed.bOpened = true;
    parsed.stamp = file.Stamp();
    ParseReadings(file, eModel, nUnit, eDataKind, wLoadMask, parsed.arrReading, &parsed.stats);
    if (file.ReadFailed()) {
        parsed.bReadFailed = true;
        parsed.strError = file.ErrorText();
    }
    return parsed;
}

bool CLogFile::FirstNote(int nEntry) {
    const std::size_t i = static_cast<std::size_t>(nEntry);
    if (i >= m_bNoted.size()) m_bNoted.resize(std::max(i + 1, m_folder ? m_folder->Count() : 0), 0);
    if (m_bNoted[i]) return false;
    m_bNoted[i] = 1;
    return true;
}

const CLogFile::stCACHED& CLogFile::Readings(int nEntry, int nUnit) {
    auto it = m_cache.find(nEntry);
    if (it != m_cache.end()) return it->second;
    stCACHED& cached = m_cache[nEntry];
    const std::string strPath = m_folder->PathOf(nEntry);
    stPARSEDFILE parsed;
    if (m_pAhead != nullptr) {
        const CReadAhead::stJOB job{strPath, m_eModel, nUnit, m_eDataKind, m_wLoadMask, nEntry, 0};
        if (!m_pAhead->Take(
                job, m_nStartKey / 1000000, [this] { return m_progress.Step(0); }, parsed))
            return cached;  // cancelled while waiting: nothing of this file counts
    } else {
        parsed = ParseFile(strPath, m_eModel, nUnit, m_eDataKind, m_wLoadMask);
    }
    // What the file left out is noted in the order the files are read, whichever thread parsed them,
    // once per read (a day taken from the summary may have noted it already).
    const bool bNote = m_pResult != nullptr && FirstNote(nEntry);
    if (!parsed.bOpened) {
        if (bNote) m_pResult->AddUnreadable(strPath, parsed.strError);
        return cached;
    }
    cached.arrReading = std::move(parsed.arrReading);
    cached.bRead = !parsed.bReadFailed;
    cached.stamp = parsed.stamp;
    cached.stats = parsed.stats;
    if (bNote) m_pResult->AddSkipped(strPath, parsed.stats.nFirstLine, parsed.stats.nSkipped);
    if (m_pResult && parsed.bReadFailed) m_pResult->Fail("cannot read " + strPath + ": " + parsed.strError);
    return cached;
}

int CLogFile::SlotEntry(int nCircuit, int k) const {
    if (nCircuit < 0 || nCircuit > 1 || k < 0 || k >= 96) return -1;
    const ReadingSlot& slot = m_table[nCircuit].slot[k];
    return slot.bFound ? slot.nEntry : -1;
}

bool CLogFile::BothComplete() const {
    return m_table[0].nResolved >= 96 && m_table[1].nResolved >= 96 && m_table[0].start.bFound &&
           m_table[1].start.bFound;
}

void CLogFile::ApplyFile(int nEntry, int nUnit, bool bStart) {
    const stCACHED& file = Readings(nEntry, nUnit);
    const std::vector<stREADING>& readings = file.arrReading;
    m_cacheDay[nEntry] = m_nStartKey;
    if (m_pSummary != nullptr) m_arrConsulted.push_back(nEntry);
    if (bStart && m_nNowKey < m_nStartKey) return;  // the start of the day has not come
    // What a circuit takes from the file depends on its own readings alone, in the order of the
    // file, so each circuit's are taken on their own. When every row gave one reading per column,
    // a column's readings are every nStride-th from its first; else every reading is looked at for
    // each circuit.
    const std::size_t nColumns = file.stats.nRowReadings;
    const bool bRows = nColumns > 0;
    const std::size_t nStride = bRows ? nColumns : 1;
    const std::size_t nPasses = bRows ? std::min(nColumns, readings.size()) : 2;
    for (std::size_t nPass = 0; nPass < nPasses; ++nPass) {
        const int c = bRows ? readings[nPass].nCircuit & 1 : static_cast<int>(nPass);
        const std::size_t nFirst = bRows ? nPass : 0;
        if (bStart)
            TakeStart(readings, nFirst, nStride, c, nEntry);
        else
            TakeSlots(readings, nFirst, nStride, c, nEntry);
    }
}

// The start of the day of circuit c: its first reading at the start of the day, unless it has one.
void CLogFile::TakeStart(const std::vector<stREADING>& readings, std::size_t nFirst, std::size_t nStride, int c,
                         int nEntry) {
    ReadingSlot& start = m_table[c].start;
    if (start.bFound) return;
    const std::int64_t nStartKey = m_nStartKey;
    for (std::size_t i = nFirst; i < readings.size(); i += nStride) {
        const stREADING& r = readings[i];
        if (r.nTime != nStartKey || r.bNone || (r.nCircuit & 1) != c) continue;
        start.dValue = r.dValue;
        start.nHundredths = r.nHundredths;
        start.nEntry = nEntry;
        start.bFound = 1;
        return;
    }
}

// The slots of circuit c that its readings in the file end. A slot takes its first reading; a
// reading of none, or of a slot after now, counts as resolving it without a value. Once 96 are
// resolved, the circuit takes nothing more.
void CLogFile::TakeSlots(const std::vector<stREADING>& readings, std::size_t nFirst, std::size_t nStride, int c,
                         int nEntry) {
    ReadingSlot* const slot = m_table[c].slot;
    const std::int64_t* const nSlotKey = m_nSlotKey;
    const stREADING* const pReading = readings.data();
    const std::size_t nReadings = readings.size();
    std::uint32_t nResolved = m_table[c].nResolved;
    const std::int64_t nDay = m_nStartKey / 1000000;  // YYYYMMDD of the day read
    const std::int64_t nNextDay = m_nSlotKey[95] / 1000000;
    // The slots before nPast end by now (their times rise with k).
    int nPast = 96;
    while (nPast > 0 && nSlotKey[nPast - 1] > m_nNowKey) --nPast;
    // Rows come in time order: the slot after the last one found is tried first.
    int nGuess = 0;
    for (std::size_t i = nFirst; i < nReadings && nResolved < 96; i += nStride) {
        const stREADING& r = pReading[i];
        if ((r.nCircuit & 1) != c) continue;
        // The slot whose expected time is the row's time: D 00:15 .. D 23:45, or D+1 00:00.
        int k = nGuess;
        if (nSlotKey[k] != r.nTime) {
            k = -1;
            const std::int64_t nDate = r.nTime / 1000000;
            const int nClock = static_cast<int>(r.nTime % 1000000);
            if (nDate == nDay) {
                int h = nClock / 10000, m = (nClock / 100) % 100, s = nClock % 100;
                int nMin = h * 60 + m;
                if (s == 0 && nMin % 15 == 0 && nMin >= 15) k = nMin / 15 - 1;
            } else if (nDate == nNextDay && nClock == 0) {
                k = 95;
            }
            if (k < 0) continue;
        }
        nGuess = k < 95 ? k + 1 : 95;
        if (k >= nPast || r.bNone) {
            ++nResolved;
        } else if (!slot[k].bFound) {
            slot[k].dValue = r.dValue;
            slot[k].nHundredths = r.nHundredths;
            slot[k].nEntry = nEntry;
            slot[k].bFound = 1;
            ++nResolved;
        }
    }
    m_table[c].nResolved = nResolved;
}

void CLogFile::ReadUnit(int nUnit, int nYear, int nMonth, int nDay) {
    const CLoggerFolder& folder = *m_folder;
    std::memset(m_table, 0, sizeof m_table);

    // Circuits that are not wanted count as complete, so that they never hold up the search.
    bool bSkip[2] = {false, false};
    if (m_eModel == DevModel::LX30A) {
        bSkip[1] = true;
        bSkip[0] = m_eDataKind == DataKind::Digital || !(m_wLoadMask & 1);
    } else if (nUnit == 0) {
        if (m_eDataKind == DataKind::Power) {
            bSkip[0] = !(m_wLoadMask & 1);
            bSkip[1] = !(m_wLoadMask & 2);
        } else if (m_eDataKind == DataKind::Count) {
            bSkip[0] = !(m_wLoadMask & 1);
            bSkip[1] = true;
        } else {
            bSkip[0] = bSkip[1] = true;
        }
    } else {
        bSkip[0] = !((m_wLoadMask >> (2 * nUnit)) & 1);
        bSkip[1] = !((m_wLoadMask >> (2 * nUnit + 1)) & 1);
    }
    for (int c = 0; c < 2; ++c)
        if (bSkip[c]) {
            m_table[c].nResolved = 96;
            m_table[c].start.bFound = 1;
        }

    // Current files hold today's readings only.
    if (nYear == m_now.nYear && nMonth == m_now.nMonth && nDay == m_now.nDay)
        for (int nEntry : folder.CurrentFiles(nUnit)) ApplyFile(nEntry, nUnit, false);

    int py = nYear, pm = nMonth, pd = nDay;
    ShiftDay(py, pm, pd, -1);
    for (int nKind = FILE_TRG; nKind < FILE_KIND_COUNT; ++nKind) {
        if (!m_progress.Step(0)) return;
        if (BothComplete()) break;
        if (m_table[0].nResolved < 96 || m_table[1].nResolved < 96)
            for (int nEntry : folder.DatedFiles(nUnit, nYear, nMonth, nDay, nKind)) ApplyFile(nEntry, nUnit, false);
        if (!BothComplete())
            for (int nEntry : folder.DatedFiles(nUnit, py, pm, pd, nKind)) ApplyFile(nEntry, nUnit, true);
    }

    for (int c = 0; c < 2; ++c)
        if (bSkip[c]) {
            m_table[c].nResolved = 0;
            m_table[c].start.bFound = 0;
        }
    ComputeSlots(nUnit);
}

// The value of every step of one circuit (column nCircuit of val and has): the difference of the
// reading that ends it and the one before (electric power, counts), or the reading before
// (digital); none when either reading is missing (or, for differences, not above zero). Electric
// power also gives the step in whole hundredths of a kWh (0 when it has none).
void CLogFile::StepValues(const ReadingTable& t, DataKind eKind, int nFirst, int s, int nCircuit, double (*val)[2],
                          bool (*has)[2], std::int32_t (*hundredths)[2]) {
    const double* const pKwh = StepKwh().data();
    bool bPrevFound = t.start.bFound != 0;
    double dPrev = t.start.dValue;
    // The hundredths of a power reading are taken once: the slot before is the one the step
    // before took as its own. A reading read from its digits has them already.
    auto readingHundredths = [](const ReadingSlot& r) {
        return r.nHundredths >= 0 ? std::int64_t{r.nHundredths} : r.dValue > 0 ? Hundredths(r.dValue) : 0;
    };
    std::int64_t nLast = eKind == DataKind::Power && bPrevFound ? readingHundredths(t.start) : 0;
    for (int k = nFirst; k < 96; k += s) {
        const ReadingSlot& cur = t.slot[k];
        const bool bFound = cur.bFound != 0;
        const double dCur = cur.dValue;
        double d = 0;
        bool bHas = false;
        if (eKind == DataKind::Power) {
            const std::int64_t nPrev = nLast;
            nLast = bFound ? readingHundredths(cur) : 0;
            if (bFound && bPrevFound && !(dCur <= 0) && !(dPrev <= 0)) {
                // In whole hundredths, so that 101.51 - 100.00 is 1.51 and not 1.50.
                std::int64_t d100 = nLast < nPrev ? nLast + 1000000000LL - nPrev : nLast - nPrev;
                if (d100 > 999999999LL || d100 < 0) d100 = 0;
                d = static_cast<std::uint64_t>(d100) < STEP_TABLE ? pKwh[d100] : static_cast<double>(d100) / 100.0;
                bHas = true;
                hundredths[k][nCircuit] = static_cast<std::int32_t>(d100);
            } else {
                hundredths[k][nCircuit] = 0;
            }
        } else if (eKind == DataKind::Digital) {
            if (bFound && bPrevFound) {
                d = dPrev;
                bHas = true;
            }
        } else if (bFound && bPrevFound && !(dCur <= 0) && !(dPrev <= 0)) {
            d = dCur < dPrev ? dCur + 1000000.0 - dPrev : dCur - dPrev;
            if (d < 0 || d > 999999) d = 0;
            bHas = true;
        }
        val[k][nCircuit] = d;
        has[k][nCircuit] = bHas;
        bPrevFound = bFound;
        dPrev = dCur;
    }
}

void CLogFile::ComputeSlots(int nUnit) {
    const bool bLx30 = m_eModel == DevModel::LX30A;
    const int s = bLx30 ? 4 : 1;
    const int nFirst = bLx30 ? 3 : 0;
    const int nC1 = bLx30 ? 0 : 2 * nUnit;
    const int nC2 = bLx30 ? -1 : 2 * nUnit + 1;
    const bool bDigital = m_eDataKind == DataKind::Digital;
    // The value of every step of each circuit, and whether it has one.
    double val[96][2];
    bool has[96][2];
    std::int32_t hundredths[96][2];
    for (int c = 0; c < 2; ++c) StepValues(m_table[c], m_eDataKind, nFirst, s, c, val, has, hundredths);
    if (m_bTotalsOnly) {
        // A month or a year takes only the day's totals: the same sums, in the same order.
        double dTotal = m_dayTotal.dTotal;
        bool bAny = m_dayTotal.bAny != 0;
        double dCircuit[2] = {m_day[nC1].dTotal, nC2 >= 0 ? m_day[nC2].dTotal : 0};
        bool bAnyCircuit[2] = {m_day[nC1].bAny != 0, nC2 >= 0 && m_day[nC2].bAny != 0};
        const bool bPower = m_eDataKind == DataKind::Power;
        for (int k = nFirst; k < 96; k += s) {
            const bool H = has[k][0] || has[k][1];
            const double AB = val[k][0] + val[k][1];
            dTotal += AB;
            bAny |= H;
            for (int c = 0; c < 2; ++c) {
                dCircuit[c] += val[k][c];
                bAnyCircuit[c] |= has[k][c];
            }
            if (bPower && H) {
                // An LX30-A's hour goes to the hour's first quarter, as in the slots of a day.
                const auto q = static_cast<std::size_t>(bLx30 ? k - 3 : k);
                // The rounded hundredths of the sum of the two steps in kWh are the sum of their
                // hundredths: each step is below 10^9 hundredths, and three roundings of a double
                // stay far within half a hundredth of that.
                m_quarters.nHundredths[q] += std::int64_t{hundredths[k][0]} + hundredths[k][1];
                m_quarters.bHas[q] = 1;
            }
        }
        m_dayTotal.dTotal = dTotal;
        m_dayTotal.bAny = bAny ? 1 : 0;
        m_day[nC1].dTotal = dCircuit[0];
        m_day[nC1].bAny = bAnyCircuit[0] ? 1 : 0;
        if (nC2 >= 0) {
            m_day[nC2].dTotal = dCircuit[1];
            m_day[nC2].bAny = bAnyCircuit[1] ? 1 : 0;
        }
        return;
    }
    for (int k = nFirst; k < 96; k += s) {
        const bool H = has[k][0] || has[k][1];
        const double AB = val[k][0] + val[k][1];
        const int circuits[2] = {nC1, nC2};
        int k96 = k, k48 = k / 2, k24 = k / 4;
        bool b48 = true, b24 = true;
        if (bLx30) {
            const int t = k / 4;
            k96 = 4 * t;
            k48 = 2 * t;
            k24 = t;
        } else if (bDigital) {
            b48 = k % 2 == 0;
            b24 = k % 4 == 0;
        }
        DayBlock& tot = m_dayTotal;
        tot.dVal96[k96] += AB;
        if (b48) tot.dVal48[k48] += AB;
        if (b24) tot.dVal24[k24] += AB;
        if (H) {
            tot.bHas96[k96] = 1;
            if (b48) tot.bHas48[k48] = 1;
            if (b24) tot.bHas24[k24] = 1;
            tot.bAny = 1;
        }
        tot.dTotal += AB;
        for (int c = 0; c < 2; ++c) {
            if (circuits[c] < 0) continue;
            DayBlock& b = m_day[circuits[c]];
            if (bDigital) {
                b.dVal96[k96] = val[k][c];
                if (b48) b.dVal48[k48] = val[k][c];
                if (b24) b.dVal24[k24] = val[k][c];
            } else {
                b.dVal96[k96] += val[k][c];
                b.dVal48[k48] += val[k][c];
                b.dVal24[k24] += val[k][c];
            }
            if (has[k][c]) {
                b.bHas96[k96] = 1;
                if (b48) b.bHas48[k48] = 1;
                if (b24) b.bHas24[k24] = 1;
                b.bAny = 1;
            }
            b.dTotal += val[k][c];
        }
    }
}

void CLogFile::ReadDayInner(const std::string& strBase, int nNumber, int nYear, int nMonth, int nDay) {
    if (m_bTotalsOnly) {
        // The slots stay as ReadMonth or ReadYear cleared them.
        auto clearTotal = [](DayBlock& b) {
            b.dTotal = 0;
            b.bAny = 0;
        };
        clearTotal(m_dayTotal);
        for (auto& b : m_day) clearTotal(b);
        if (m_eDataKind == DataKind::Power) {
            m_quarters = stDAYQUARTERS();
            m_quarters.nDate = nYear * 10000 + nMonth * 100 + nDay;
        }
    } else {
        ClearDay(m_dayTotal);
        for (auto& b : m_day) ClearDay(b);
    }
    if (nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || !platform::CalendarDate(nYear, nMonth, nDay).ok()) return;
    Folder(strBase, nNumber);
    m_arrConsulted.clear();

    // The expected reading times of the day, by wall-clock parts.
    m_nStartKey = TimeKey(nYear, nMonth, nDay, 0, 0, 0);
    for (int k = 0; k < 95; ++k) {
        int nMin = 15 * (k + 1);
        m_nSlotKey[k] = TimeKey(nYear, nMonth, nDay, nMin / 60, nMin % 60, 0);
    }
    int ny = nYear, nm = nMonth, nd = nDay;
    ShiftDay(ny, nm, nd, 1);
    m_nSlotKey[95] = TimeKey(ny, nm, nd, 0, 0, 0);

    if (m_eModel == DevModel::LX30A) {
        if (m_wLoadMask & 1) ReadUnit(-1, nYear, nMonth, nDay);
    } else if (m_eModel == DevModel::LX50A) {
        for (int u = 0; u < 8 && !m_progress.Cancelled(); ++u)
            if ((m_wLoadMask >> (2 * u)) & 3) ReadUnit(u, nYear, nMonth, nDay);
    }

    // Files of days before the previous one are not needed again when days are read in order.
    for (auto it = m_cacheDay.begin(); it != m_cacheDay.end();) {
        if (it->second < m_nStartKey) {
            m_cache.erase(it->first);
            it = m_cacheDay.erase(it);
        } else {
            ++it;
        }
    }
}

int CLogFile::DaysToRead(int nYear, int nMonth) const {
    if (nMonth < 1 || nMonth > 12) return 0;
    if (nYear == m_now.nYear && nMonth == m_now.nMonth) return m_now.nDay;
    return platform::DaysInMonth(nYear, nMonth);
}

void CLogFile::QueueFiles(const std::string& strBase, int nNumber, int nYear, int nMonthFrom, int nDayFrom,
                          int nMonthTo, int nDayTo) {
    if (m_pAhead == nullptr || !m_pAhead->HasWorkers()) return;
    const CLoggerFolder& folder = Folder(strBase, nNumber);
    std::vector<CReadAhead::stJOB> arrJob;
    std::vector<std::uint8_t> bQueued(folder.Count(), 0);
    auto add = [&](int nEntry, int nUnit, std::int64_t nLastDay) {
        if (bQueued[static_cast<std::size_t>(nEntry)] || m_cache.count(nEntry) != 0) return;
        bQueued[static_cast<std::size_t>(nEntry)] = 1;
        arrJob.push_back(
            CReadAhead::stJOB{folder.PathOf(nEntry), m_eModel, nUnit, m_eDataKind, m_wLoadMask, nEntry, nLastDay});
    };
    // The same walk as ReadDayInner and ReadUnit: units in order, today's current files first, then
    // each kind of file of the day and of the day before.
    auto day = [&](int y, int m, int d) {
        if (d < 1 || d > 31 || !platform::CalendarDate(y, m, d).ok()) return;
        if (m_mapHit.count(y * 10000 + m * 100 + d) != 0) return;  // taken from the summary
        int py = y, pm = m, pd = d, ny = y, nm = m, nd = d;
        ShiftDay(py, pm, pd, -1);
        ShiftDay(ny, nm, nd, 1);
        const std::int64_t nDay = TimeKey(y, m, d, 0, 0, 0) / 1000000;
        const std::int64_t nNext = TimeKey(ny, nm, nd, 0, 0, 0) / 1000000;
        const bool bToday = y == m_now.nYear && m == m_now.nMonth && d == m_now.nDay;
        auto unit = [&](int u) {
            if (bToday)
                for (int nEntry : folder.CurrentFiles(u)) add(nEntry, u, nDay);
            const unsigned nKinds = folder.Kinds(u);
            for (int nKind = FILE_TRG; nKind < FILE_KIND_COUNT; ++nKind) {
                if (!((nKinds >> nKind) & 1)) continue;
                for (int nEntry : folder.DatedFiles(u, y, m, d, nKind)) add(nEntry, u, nNext);
                for (int nEntry : folder.DatedFiles(u, py, pm, pd, nKind)) add(nEntry, u, nDay);
            }
        };
        if (m_eModel == DevModel::LX30A) {
            if (m_wLoadMask & 1) unit(-1);
        } else if (m_eModel == DevModel::LX50A) {
            for (int u = 0; u < 8; ++u)
                if ((m_wLoadMask >> (2 * u)) & 3) unit(u);
        }
    };
    for (int m = nMonthFrom; m <= nMonthTo; ++m)
        for (int d = m == nMonthFrom ? nDayFrom : 1; d <= (m == nMonthTo ? nDayTo : DaysToRead(nYear, m)); ++d)
            day(nYear, m, d);
    m_pAhead->Queue(std::move(arrJob));
}

void CLogFile::ClearDaysForTotals() {
    m_bTotalsOnly = true;
    ClearDay(m_dayTotal);
    for (auto& b : m_day) ClearDay(b);
}

void CLogFile::ReadDay(const std::string& strBase, int nNumber, int nYear, int nMonth, int nDay) {
    m_bTotalsOnly = false;
    m_bNoted.clear();
    m_mapHit.clear();
    if (nMonth >= 1 && nMonth <= 12) QueueFiles(strBase, nNumber, nYear, nMonth, nDay, nMonth, nDay);
    ReadDayInner(strBase, nNumber, nYear, nMonth, nDay);
}

void CLogFile::ReadMonth(const std::string& strBase, int nNumber, int nYear, int nMonth, TermType eTopTermType) {
    ClearDaysForTotals();
    m_bNoted.clear();
    m_mapHit.clear();
    if (DaysToRead(nYear, nMonth) > 0) {
        Folder(strBase, nNumber);
        FindSummaries(nYear, nMonth, nMonth, DaysToRead(nYear, nMonth));
        QueueFiles(strBase, nNumber, nYear, nMonth, 1, nMonth, DaysToRead(nYear, nMonth));
    }
    ReadMonthInner(strBase, nNumber, nYear, nMonth, eTopTermType);
}

void CLogFile::ReadMonthInner(const std::string& strBase, int nNumber, int nYear, int nMonth, TermType eTopTermType) {
    ClearMonth(m_monthTotal);
    for (auto& b : m_month) ClearMonth(b);
    if (nMonth < 1 || nMonth > 12) return;
    const int n = DaysToRead(nYear, nMonth);
    const int nCircuits = m_eModel == DevModel::LX30A ? 1 : 16;
    for (int d = 1; d <= n; ++d) {
        const int nDayKey = nYear * 10000 + nMonth * 100 + d;
        if (m_mapHit.count(nDayKey) != 0) {
            ApplySummary(nDayKey);
        } else {
            ReadDayInner(strBase, nNumber, nYear, nMonth, d);
            if (m_progress.Cancelled()) return;
            StoreSummary(nYear, nMonth, d);
        }
        if (m_dayQuarters && m_eDataKind == DataKind::Power) m_dayQuarters(m_quarters);
        RollUp(m_monthTotal, m_month, d - 1, m_dayTotal, m_day, m_eDataKind != DataKind::Digital ? nCircuits : 0);
        if (eTopTermType == TermType::Month && !m_progress.Step(1)) return;
    }
}

void CLogFile::ReadYear(const std::string& strBase, int nNumber, int nYear, TermType eTopTermType) {
    ClearDaysForTotals();
    m_bNoted.clear();
    m_mapHit.clear();
    ClearYear(m_yearTotal);
    for (auto& b : m_year) ClearYear(b);
    int n = nYear == m_now.nYear ? m_now.nMonth : 12;
    if (n >= 1) {
        Folder(strBase, nNumber);
        FindSummaries(nYear, 1, n, DaysToRead(nYear, n));
        QueueFiles(strBase, nNumber, nYear, 1, 1, n, DaysToRead(nYear, n));
    }
    const int nCircuits = m_eModel == DevModel::LX30A ? 1 : 16;
    for (int m = 1; m <= n; ++m) {
        ReadMonthInner(strBase, nNumber, nYear, m, eTopTermType);
        if (m_progress.Cancelled()) return;
        RollUp(m_yearTotal, m_year, m - 1, m_monthTotal, m_month, m_eDataKind != DataKind::Digital ? nCircuits : 0);
        if (eTopTermType == TermType::Year && !m_progress.Step(1)) return;
    }
}

const std::vector<int>& CLogFile::DayFiles(int nYear, int nMonth, int nDay) {
    std::vector<int>& arrEntry = m_arrDayFiles;
    arrEntry.clear();
    if (!m_folder) return arrEntry;
    int py = nYear, pm = nMonth, pd = nDay;
    ShiftDay(py, pm, pd, -1);
    auto unit = [&](int u) {
        const unsigned nKinds = m_folder->Kinds(u);
        for (int nKind = FILE_TRG; nKind < FILE_KIND_COUNT; ++nKind) {
            if (!((nKinds >> nKind) & 1)) continue;
            for (int nEntry : m_folder->DatedFiles(u, nYear, nMonth, nDay, nKind)) arrEntry.push_back(nEntry);
            for (int nEntry : m_folder->DatedFiles(u, py, pm, pd, nKind)) arrEntry.push_back(nEntry);
        }
    };
    if (m_eModel == DevModel::LX30A) {
        if (m_wLoadMask & 1) unit(-1);
    } else if (m_eModel == DevModel::LX50A) {
        for (int u = 0; u < 8; ++u)
            if ((m_wLoadMask >> (2 * u)) & 3) unit(u);
    }
    return arrEntry;
}

void CLogFile::FindSummaries(int nYear, int nMonthFrom, int nMonthTo, int nLastDay) {
    m_nPeriodEnd = nYear * 10000 + nMonthTo * 100 + nLastDay;
    if (m_pSummary == nullptr || !m_folder) return;
    // A day that is not over, or lies ahead, depends on the clock; the last day of the period is
    // always read from its files.
    const std::int64_t nToday = m_nNowKey / 1000000;
    const stSUMMARYKEY key = SummaryKey();
    // The kept days of the period and their files; the files are examined all at once first.
    struct stKEPT {
        int nDayKey;
        std::size_t nFrom, nCount;  // in arrEntry
    };
    std::vector<stKEPT> arrKept;
    std::vector<int> arrEntry;
    for (int m = nMonthFrom; m <= nMonthTo; ++m) {
        const int nDays = m == nMonthTo ? nLastDay : DaysToRead(nYear, m);
        for (int d = 1; d <= nDays; ++d) {
            const int nDayKey = nYear * 10000 + m * 100 + d;
            if (nDayKey >= nToday || nDayKey >= m_nPeriodEnd || !m_pSummary->Has(key, nDayKey)) continue;
            const std::vector<int>& arrDay = DayFiles(nYear, m, d);
            arrKept.push_back(stKEPT{nDayKey, arrEntry.size(), arrDay.size()});
            arrEntry.insert(arrEntry.end(), arrDay.begin(), arrDay.end());
        }
    }
    // On a slow file system the status calls take long: progress and Cancel go on meanwhile.
    if (!m_pSummary->Stamp(arrEntry, m_pAhead, [this] { return m_progress.Step(0); })) return;
    std::size_t nQuarters = 0;  // m_arrHitQuarters in use
    for (const stKEPT& kept : arrKept) {
        stHIT hit;
        stDAYQUARTERS* pQuarters = nullptr;
        if (m_eDataKind == DataKind::Power) {
            if (m_arrHitQuarters.size() <= nQuarters) m_arrHitQuarters.emplace_back();
            pQuarters = &m_arrHitQuarters[nQuarters];
            pQuarters->nDate = kept.nDayKey;
        }
        const auto arrDay = std::span<const int>(arrEntry).subspan(kept.nFrom, kept.nCount);
        if (!m_pSummary->Find(key, kept.nDayKey, arrDay, hit.sum, hit.arrConsulted, pQuarters)) continue;
        if (pQuarters != nullptr) hit.nQuarters = static_cast<int>(nQuarters++);
        m_mapHit[kept.nDayKey] = std::move(hit);
    }
}

void CLogFile::ApplySummary(int nDayKey) {
    const stHIT& hit = m_mapHit.at(nDayKey);
    // The slots stay as ReadMonth or ReadYear cleared them.
    m_dayTotal.dTotal = hit.sum.dTotal;
    m_dayTotal.bAny = hit.sum.bAny ? 1 : 0;
    for (std::size_t c = 0; c < 16; ++c) {
        m_day[c].dTotal = hit.sum.dCircuit[c];
        m_day[c].bAny = hit.sum.bCircuit[c];
    }
    if (hit.nQuarters >= 0) m_quarters = m_arrHitQuarters[static_cast<std::size_t>(hit.nQuarters)];
    if (m_pResult != nullptr) ++m_pResult->nCachedDays;
    // The damaged rows the read of the day would have noted, in the order it would have.
    for (const stSUMMARYFILE& f : hit.arrConsulted)
        if (m_pResult != nullptr && FirstNote(f.nEntry) && f.nSkipped > 0)
            m_pResult->AddSkipped(m_folder->PathOf(f.nEntry), f.nFirstLine, f.nSkipped);
}

void CLogFile::StoreSummary(int nYear, int nMonth, int nDay) {
    if (m_pSummary == nullptr || !m_folder) return;
    const int nDayKey = nYear * 10000 + nMonth * 100 + nDay;
    if (nDayKey >= m_nNowKey / 1000000) return;  // not over yet
    std::vector<stSUMMARYFILE> arrFile;
    std::size_t nConsulted = 0;
    for (int nEntry : DayFiles(nYear, nMonth, nDay)) {
        stSUMMARYFILE& f = arrFile.emplace_back();
        f.nEntry = nEntry;
        if (std::find(m_arrConsulted.begin(), m_arrConsulted.end(), nEntry) == m_arrConsulted.end()) continue;
        // A file that could not be read to its end is read again next time.
        auto it = m_cache.find(nEntry);
        if (it == m_cache.end() || !it->second.bRead) return;
        f.bConsulted = true;
        f.bStamped = true;
        f.stamp = it->second.stamp;
        f.nSkipped = it->second.stats.nSkipped;
        f.nFirstLine = it->second.stats.nFirstLine;
        ++nConsulted;
    }
    if (nConsulted != m_arrConsulted.size()) return;  // a file of another day: not a day of past days
    stDAYSUM sum;
    sum.dTotal = m_dayTotal.dTotal;
    sum.bAny = m_dayTotal.bAny != 0;
    for (std::size_t c = 0; c < 16; ++c) {
        sum.dCircuit[c] = m_day[c].dTotal;
        sum.bCircuit[c] = m_day[c].bAny;
    }
    m_pSummary->Store(SummaryKey(), nDayKey, sum, m_eDataKind == DataKind::Power ? &m_quarters : nullptr, arrFile);
}

}  // namespace logdata
