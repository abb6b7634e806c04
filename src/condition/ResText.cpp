/*
 * Fills a string-table text with one or two integers. A format that IsSafeFormat rejects is
 * replaced by the caller's fallback before snprintf, and the result is cut to what a 1024-byte
 * buffer holds.
 */
#include "condition/ResText.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/ResourceModule.h"

namespace condition {

std::string FormatIntText(const std::string& strFormat, int nValue, const char* pszFallback) {
    // Only a format that passes IsSafeFormat for these integer conversions reaches snprintf;
    // otherwise the fallback is used as the format.
    const char* pszFormat = platform::IsSafeFormat(strFormat, "di", 1, 1) ? strFormat.c_str() : pszFallback;
    char sz[1024];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int n = std::snprintf(sz, sizeof sz, pszFormat, nValue);
#pragma GCC diagnostic pop
    // snprintf returns the full length it wanted and a negative value on error. A 1500-byte result
    // keeps 1023 bytes, the buffer less its terminator; an error gives an empty string.
    if (n < 0) return std::string();
    return std::string(sz, std::min(static_cast<size_t>(n), sizeof sz - 1));
}

std::string LoadIntText(int nStringId, int nValue, const char* pszFallback) {
    return FormatIntText(platform::LoadStr(nStringId), nValue, pszFallback);
}

std::string FormatTwoIntText(const std::string& strFormat, int nValue1, int nValue2, const char* pszFallback) {
    // The same check, asking for exactly two conversions.
    const char* pszFormat = platform::IsSafeFormat(strFormat, "di", 2, 2) ? strFormat.c_str() : pszFallback;
    char sz[1024];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int n = std::snprintf(sz, sizeof sz, pszFormat, nValue1, nValue2);
#pragma GCC diagnostic pop
    if (n < 0) return std::string();
    return std::string(sz, std::min(static_cast<size_t>(n), sizeof sz - 1));
}

std::string LoadTwoIntText(int nStringId, int nValue1, int nValue2, const char* pszFallback) {
    return FormatTwoIntText(platform::LoadStr(nStringId), nValue1, nValue2, pszFallback);
}

}  // namespace condition
