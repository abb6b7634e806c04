#include "condition/ResText.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/ResourceModule.h"

namespace condition {

namespace {

// The number of conversions of the format when every one is %d or %i (flags, width and
// precision allowed, "%%" is no conversion); -1 when another conversion is present.
int CountIntConversions(const std::string& strFormat) {
    int nCount = 0;
    for (size_t i = 0; i < strFormat.size(); ++i) {
        if (strFormat[i] != '%') continue;
        ++i;
        if (i < strFormat.size() && strFormat[i] == '%') continue;
        while (i < strFormat.size() && std::string_view("-+ #0123456789.").find(strFormat[i]) != std::string_view::npos)
            ++i;
        if (i >= strFormat.size() || (strFormat[i] != 'd' && strFormat[i] != 'i')) return -1;
        ++nCount;
    }
    return nCount;
}

}  // namespace

std::string FormatIntText(const std::string& strFormat, int nValue, const char* pszFallback) {
    const char* pszFormat = CountIntConversions(strFormat) == 1 ? strFormat.c_str() : pszFallback;
    char sz[1024];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int n = std::snprintf(sz, sizeof sz, pszFormat, nValue);
#pragma GCC diagnostic pop
    if (n < 0) return std::string();
    return std::string(sz, std::min(static_cast<size_t>(n), sizeof sz - 1));
}

std::string LoadIntText(int nStringId, int nValue, const char* pszFallback) {
    return FormatIntText(platform::LoadStr(nStringId), nValue, pszFallback);
}

std::string FormatTwoIntText(const std::string& strFormat, int nValue1, int nValue2, const char* pszFallback) {
    const char* pszFormat = CountIntConversions(strFormat) == 2 ? strFormat.c_str() : pszFallback;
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
