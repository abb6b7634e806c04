#pragma once
// Data folders for the condition tests: logger folders of LX30-A and LX50-A numbers and expansion
// unit files whose content tells the unit's type. Temporary folders and files come from the
// support library.
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/LogWriter.h"
#include "support/TempDir.h"

namespace condtest {

// An LX30-A number: one hourly log file.
inline void AddLx30(const std::string& strBase, int nNumber) {
    testsupport::WriteFile(testsupport::Logger(strBase, nNumber) + "/syunji(240501_000000_TRG).csv",
                           "head\n2024/05/01,01:00:00,100.00\n");
}

// Unit types as the log files tell them: 1 power, 2 pulse input, 3 analog input, 255 unclear.
// A row with a value in the columns of that kind (power 2, analog 20, pulse 22; unclear: only 4).
inline void AddUnit(const std::string& strBase, int nNumber, int nUnit, int nType) {
    const int nField = nType == 1 ? 2 : nType == 2 ? 22 : nType == 3 ? 20 : 4;
    testsupport::WriteFile(
        testsupport::Logger(strBase, nNumber) + "/syunji_u" + std::to_string(nUnit) + "(240501_001500_TRG).csv",
        "head\n" + testsupport::Row("2024/05/01", "00:15:00", {{nField, "5"}}, 24));
}

// An LX50-A number: the main unit's file and the given expansion units (unit k gets type
// arrTypes[k-1]; 0 leaves the unit out).
inline void AddLx50(const std::string& strBase, int nNumber, const std::vector<int>& arrTypes = {}) {
    testsupport::WriteFile(testsupport::Logger(strBase, nNumber) + "/syunji_u0(240501_001500_TRG).csv",
                           "head\n2024/05/01,00:15:00,1,1\n");
    for (size_t k = 0; k < arrTypes.size() && k < 7; ++k)
        if (arrTypes[k] != 0) AddUnit(strBase, nNumber, static_cast<int>(k) + 1, arrTypes[k]);
}

}  // namespace condtest
