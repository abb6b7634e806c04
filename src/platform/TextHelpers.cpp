/*
 * Locale-free text helpers: number formatting and parsing, ASCII case folding, terminal-safe
 * escaping and printf into a std::string. Number output goes through std::to_chars or through
 * vsnprintf with the thread's locale switched to "C" for the call, so the process locale never
 * changes digits or the decimal point. Parsers report failure instead of throwing, and
 * ParseSignedInt and ParseHex check for overflow before each step. The functions keep no shared
 * state except the cached "C" locale object.
 */
#include "platform/TextHelpers.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <vector>

namespace platform {

namespace {

// Plain range test, so the result does not depend on the locale as isdigit may.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Value of one hexadecimal digit, -1 for any other byte, which callers treat as a stop.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%f" of the value with "C" locale digits.
std::string FixedSix(double dValue) {
    // The widest finite double has 309 integer digits.
    char buf[400];
    // Six decimals as "%f" prints them; on a buffer error the caller gets "" and then returns "".
    auto res = std::to_chars(buf, buf + sizeof buf, dValue, std::chars_format::fixed, 6);
    if (res.ec != std::errc()) return std::string();
    return std::string(buf, res.ptr);
}

locale_t CLocale() {
    // Created once on first use and kept for the life of the process.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace

std::string FormatNumber(double dValue, int nLength, bool bGrouping) {
    std::string s = FixedSix(dValue);
    size_t dot = s.find('.');
    if (dot != std::string::npos) {
        // The cut never goes left of the "." position, so only fraction digits are dropped.
        // Example: 1234.5678 gives "1234.567800", dot 4, nLength 6 keeps "1234.5"; nLength 0 keeps
        // "1234".
        size_t keep = std::max(dot, nLength > 0 ? static_cast<size_t>(nLength) : size_t(0));
        if (keep < s.size()) s.resize(keep);
    }
    if (s.find('.') != std::string::npos) {
        // Trailing zeros of the fraction go, and the "." with them when nothing is left after it.
        while (!s.empty() && (s.back() == '0' || s.back() == '.')) {
            // Stops right after removing the "." so the zeros of the integer part stay
            // ("100.000000" becomes "100", not "1").
            bool bDot = s.back() == '.';
            s.pop_back();
            if (bDot) break;
        }
    }
    // A value that rounds to zero is "0", never "-0".
    if (s == "-0") s = "0";
    if (!bGrouping) return s;

    size_t intEnd = s.find('.');
    if (intEnd == std::string::npos) intEnd = s.size();
    size_t intBegin = (!s.empty() && s[0] == '-') ? 1 : 0;
    for (size_t i = intBegin; i < intEnd; ++i)
        if (!IsDigit(s[i])) return s;  // "inf", "nan"
    std::string out(s, 0, intBegin);
    size_t nDigits = intEnd - intBegin;
    for (size_t i = 0; i < nDigits; ++i) {
        out += s[intBegin + i];
        size_t nLeft = nDigits - i - 1;  // digits still to come
        // A comma goes where the count of digits still to come is a multiple of three: "1234"
        // gives "1,234", "1234567" gives "1,234,567".
        if (nLeft > 0 && nLeft % 3 == 0) out += ',';
    }
    out.append(s, intEnd, std::string::npos);
    return out;
}

int ThousandsExponent(double dValue) {
    if (!std::isfinite(dValue)) return 0;
    double dAbs = std::fabs(dValue);
    int k = 0;
    // 10^k stays finite up to 10^306 for every finite value.
    while (k < 306 && dAbs / std::pow(10.0, k) >= 10000.0) k += 3;
    return k;
}

bool ParseSignedInt(std::string_view strText, int& nResult) {
    if (strText.empty()) return false;
    bool bNegative = false;
    if (strText.front() == '-') {
        bNegative = true;
        strText.remove_prefix(1);
    }
    // Accumulate negatively so that INT_MIN fits.
    long long llValue = 0;
    for (char c : strText) {
        if (!IsDigit(c)) return false;
        llValue = llValue * 10 - (c - '0');
        // Checked on each digit so a long run of digits stops before the long long can overflow;
        // the exact int range is checked after the loop.
        if (llValue < static_cast<long long>(std::numeric_limits<int>::min()) - 1) return false;
    }
    if (!bNegative) {
        // Example: "2147483648" accumulates to -2147483648, turns positive and is refused;
        // "-2147483648" stays and fits.
        llValue = -llValue;
        if (llValue > std::numeric_limits<int>::max()) return false;
    } else if (llValue < std::numeric_limits<int>::min()) {
        return false;
    }
    nResult = static_cast<int>(llValue);
    return true;
}

bool ParseHex(std::string_view strText, unsigned& nResult) {
    size_t i = 0;
    while (i < strText.size() && (strText[i] == ' ' || strText[i] == '\t')) ++i;
    unsigned nValue = 0;
    for (; i < strText.size(); ++i) {
        int d = HexValue(strText[i]);
        if (d < 0) return false;
        // A value above max >> 4 would lose its top bits in the shift, so with a 32-bit unsigned a
        // ninth significant digit fails. Text of only blanks yields true and 0.
        if (nValue > (std::numeric_limits<unsigned>::max() >> 4)) return false;  // would lose digits
        nValue = (nValue << 4) | static_cast<unsigned>(d);
    }
    nResult = nValue;
    return true;
}

double ParseDouble(std::string_view strText) {
    size_t i = 0;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    while (i < strText.size() && isSpace(strText[i])) ++i;
    bool bNegative = false;
    // The sign is taken here and applied at the end because from_chars does not accept a leading
    // "+".
    if (i < strText.size() && (strText[i] == '+' || strText[i] == '-')) {
        bNegative = strText[i] == '-';
        ++i;
    }
    // Only a digit or "." followed by a digit starts a number (no infinity, NaN or hexadecimal).
    if (i >= strText.size()) return 0.0;
    if (!IsDigit(strText[i]) && !(strText[i] == '.' && i + 1 < strText.size() && IsDigit(strText[i + 1]))) return 0.0;
    double dValue = 0.0;
    auto res = std::from_chars(strText.data() + i, strText.data() + strText.size(), dValue,
                               std::chars_format::fixed | std::chars_format::scientific);
    // Out-of-range text sets an error code and yields 0, as does an infinite result.
    if (res.ec != std::errc() || !std::isfinite(dValue)) return 0.0;
    return bNegative ? -dValue : dValue;
}

double RoundDecimals(double dValue, int nDecimals) {
    if (!std::isfinite(dValue)) return dValue;
    // The widest finite double has 309 integer digits.
    char buf[512];
    // Printing with nDecimals digits does the rounding; reading the digits back turns them into
    // the nearest double.
    auto res = std::to_chars(buf, buf + sizeof buf, dValue, std::chars_format::fixed, nDecimals);
    if (res.ec != std::errc()) return dValue;
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLowerCopy(std::string_view strText) {
    std::string out(strText);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::string_view strText, std::string_view strPrefix) {
    return strText.size() >= strPrefix.size() && EqualNoCase(strText.substr(0, strPrefix.size()), strPrefix);
}

bool EndsWithNoCase(std::string_view strText, std::string_view strSuffix) {
    return strText.size() >= strSuffix.size() &&
           EqualNoCase(strText.substr(strText.size() - strSuffix.size()), strSuffix);
}

int CompareNoCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Bytes are compared unsigned, so UTF-8 lead bytes (0x80 and above) sort after every ASCII
        // character.
        const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string FormatPrintf(const char* fmt, ...) {
    // uselocale changes only the calling thread's locale, and it is restored before returning.
    locale_t old = uselocale(CLocale());
    va_list args;
    va_start(args, fmt);
    va_list args2;
    // The first vsnprintf consumes args, so the second pass needs its own copy.
    va_copy(args2, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, fmt, args);
    std::string out;
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else if (n >= 0) {
        // n is the full length without the terminator; example: 300 characters overflow the
        // 256-byte buffer, so a 301-byte buffer is filled by the second pass. A negative n leaves
        // the result "".
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, args2);
        out.assign(big.data(), static_cast<size_t>(n));
    }
    va_end(args2);
    va_end(args);
    uselocale(old);
    return out;
}

std::string PrintableText(std::string_view strText) {
    static constexpr const char* kHex = "0123456789ABCDEF";
    std::string strOut;
    strOut.reserve(strText.size());
    auto escape = [&](unsigned char c) {
        strOut += "\\x";
        strOut += kHex[c >> 4];
        strOut += kHex[c & 15];
    };
    for (size_t i = 0; i < strText.size(); ++i) {
        const auto c = static_cast<unsigned char>(strText[i]);
        const auto next = i + 1 < strText.size() ? static_cast<unsigned char>(strText[i + 1]) : 0;
        if (c < 0x20 || c == 0x7F) {
            escape(c);
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080-U+009F in UTF-8
            escape(c);
            escape(next);
            ++i;
        } else {
            strOut += static_cast<char>(c);
        }
    }
    return strOut;
}

}  // namespace platform
