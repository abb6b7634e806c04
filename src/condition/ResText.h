#pragma once
#include <string>

// Texts of the string table filled with a number. A table entry from a language module is only
// used as a format when it holds exactly one integer conversion; otherwise the fallback format is.
namespace condition {

std::string FormatIntText(const std::string& strFormat, int nValue, const char* pszFallback);
std::string LoadIntText(int nStringId, int nValue, const char* pszFallback);
// The same with two integer conversions.
std::string FormatTwoIntText(const std::string& strFormat, int nValue1, int nValue2, const char* pszFallback);
std::string LoadTwoIntText(int nStringId, int nValue1, int nValue2, const char* pszFallback);

}  // namespace condition
