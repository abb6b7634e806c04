/*
 * Builds the text that lists the loggers which received files, putting numbers with the same tens
 * digit on one line.
 */
#include "import/ImportList.h"

#include "platform/TextHelpers.h"

namespace cardimport {

std::string FormatImportList(const std::vector<int>& arrNumbers) {
    std::string strList;
    for (size_t i = 0; i < arrNumbers.size(); ++i) {
        // For example, {7, 12, 15} gives "    07,\n    12,15": 12 starts a new line after 07, and
        // 15 shares a line with 12.
        if (i == 0)
            strList += "    ";
        else if (arrNumbers[i] / 10 == arrNumbers[i - 1] / 10)
            strList += ",";
        else
            strList += ",\n    ";
        strList += platform::FormatPrintf("%02d", arrNumbers[i]);
    }
    return strList;
}

}  // namespace cardimport
