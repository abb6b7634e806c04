/*
 * Fills the "%s" places of string-table texts with a scan that reads only "%s" and "%%";
 * FormatString loads the text by its id first.
 */
#include "import/MessageText.h"

#include "platform/ResourceModule.h"

namespace cardimport {

std::string FormatText(const std::string& strFormat, std::initializer_list<std::string> args) {
    std::string strOut;
    auto it = args.begin();
    for (size_t i = 0; i < strFormat.size(); ++i) {
        if (strFormat[i] != '%' || i + 1 >= strFormat.size()) {
            strOut += strFormat[i];
            continue;
        }
        char c = strFormat[i + 1];
        if (c == '%') {
            strOut += '%';
            ++i;
        } else if (c == 's') {
            // A "%s" with no argument left becomes empty.
            if (it != args.end()) strOut += *it++;
            ++i;
        } else {
            // Any other pair keeps its "%", and the next character is copied on the next pass.
            strOut += '%';
        }
    }
    return strOut;
}

std::string FormatString(int nStringId, std::initializer_list<std::string> args) {
    return FormatText(platform::LoadStr(nStringId), args);
}

}  // namespace cardimport
