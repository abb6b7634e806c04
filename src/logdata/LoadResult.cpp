/*
 * Builds the one-line warning of a load from an unreadable part and a skipped-rows part. Each part
 * has singular or plural wording and its first example, and the two are joined by "; " when both
 * exist.
 */
#include "logdata/LoadResult.h"

namespace logdata {

std::string LoadWarningText(const stLOADRESULT& result) {
    std::string strText;
    if (result.nUnreadable > 0) {
        strText +=
            std::to_string(result.nUnreadable) +
            (result.nUnreadable == 1 ? " file or folder could not be read" : " files or folders could not be read") +
            " (first: " + result.strUnreadablePath + ": " + result.strUnreadableReason + ")";
    }
    if (result.nSkippedRows > 0) {
        if (!strText.empty()) strText += "; ";
        strText += std::to_string(result.nSkippedRows) +
                   (result.nSkippedRows == 1 ? " damaged row skipped" : " damaged rows skipped") +
                   " (first: " + result.strSkippedPath + " line " + std::to_string(result.nSkippedLine) + ")";
    }
    return strText;
}

}  // namespace logdata
