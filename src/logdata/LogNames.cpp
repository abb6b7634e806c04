/*
 * Builds the logger folder name and log file name patterns from format strings: each file name
 * starts with a unit prefix (the plain log prefix for a negative unit), followed by a current-file
 * part or by one of four dated kinds with a two-digit year.
 */
#include "logdata/LogNames.h"

#include "platform/TextHelpers.h"

namespace logdata {

std::string LoggerFolderName(int nNumber) {
    return platform::FormatPrintf(LOGGER_FOLDER_FORMAT, nNumber);
}

std::string UnitPrefix(int nUnit) {
    if (nUnit < 0) return LOG_PREFIX;
    return platform::FormatPrintf(UNIT_PREFIX_FORMAT, LOG_PREFIX, nUnit);
}

std::string CurrentPattern(int nUnit) {
    return platform::FormatPrintf(CURRENT_FORMAT, UnitPrefix(nUnit).c_str()) + "." + LOG_EXTENSION;
}

std::string DatedPattern(int nUnit, int nYear, int nMonth, int nDay, int nKind) {
    static const char* const kFormats[4] = {DATED_TRG_FORMAT, DATED_SET_FORMAT, DATED_MOD_FORMAT, DATED_POW_FORMAT};
    if (nKind < 0 || nKind > 3) return std::string();
    // Keeps the year in 0..99 even when it is negative: 2024 gives 24, -1 gives 99.
    int nYY = ((nYear % 100) + 100) % 100;
    return platform::FormatPrintf(kFormats[nKind], UnitPrefix(nUnit).c_str(), nYY, nMonth, nDay) + "." + LOG_EXTENSION;
}

}  // namespace logdata
