#pragma once
#include <initializer_list>
#include <string>

namespace cardimport {

// A text of the string table with its "%s" places filled in order. Only "%s" and "%%" are read: a
// language module's text with other or more conversions than arguments shows them as they stand (or
// empty), never reads past the arguments.
std::string FormatText(const std::string& strFormat, std::initializer_list<std::string> args);
std::string FormatString(int nStringId, std::initializer_list<std::string> args);

}  // namespace cardimport
