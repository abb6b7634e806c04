/*
 * Fuzz entry points that take arbitrary bytes as text and call std::abort when the CSV reader or
 * the log parser breaks a rule it should keep for every input. FuzzCsvReader reads all rows under
 * two modes and two limits, checking field counts, the over-limit flag and input-size bounds, and
 * then runs ReadRowHead alongside a full ReadRow to check that both agree row by row.
 * FuzzLogParser parses readings for every combination of model, unit and kind it tries and
 * range-checks each reading. It then checks the unit-type guess and feeds row fields to the time
 * and number parsers, which only have to return.
 */
#include "FuzzEntries.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "logdata/CsvFile.h"
#include "logdata/DataFolder.h"
#include "logdata/LogFile.h"
#include "platform/TextHelpers.h"

namespace logfuzz {

void FuzzCsvReader(const std::uint8_t* pData, std::size_t nSize) {
    const std::string text(reinterpret_cast<const char*>(pData), nSize);
    for (int nMode = 0; nMode <= 1; ++nMode) {
        // A limit of 4 next to NO_LIMIT lets short inputs also reach the over-limit path.
        for (std::size_t nLimit : {logdata::CCsvFile::NO_LIMIT, std::size_t(4)}) {
            // A fresh reader for each mode and limit, so every pass starts at the first row.
            logdata::CCsvFile file;
            file.OpenText(text);
            std::size_t nRows = 0, nBytes = 0;
            while (file.ReadRow(nMode, nLimit)) {
                // Only a line over the limit comes without fields.
                if ((file.GetCount() == 0) != file.Overlong() || file.GetCount() > file.GetTotalCount()) std::abort();
                // Fields are taken from the input, so their lengths summed over all rows cannot
                // exceed the input size, which is checked after the loop.
                for (std::size_t i = 0; i < file.GetCount(); ++i) nBytes += file.GetField(i).size();
                if (++nRows > nSize) std::abort();  // every row takes at least one byte
            }
            if (nBytes > nSize) std::abort();
        }
    }
    // The leading fields of a row are those of the full split, on the same lines.
    for (std::size_t nHead : {std::size_t(1), std::size_t(3)}) {
        logdata::CCsvFile full, head;
        full.OpenText(text);
        head.OpenText(text);
        for (;;) {
            // Both readers advance one row per turn, so they must run out on the same turn.
            const bool bFull = full.ReadRow(0), bHead = head.ReadRowHead(nHead);
            if (bFull != bHead) std::abort();
            if (!bFull) break;
            if (full.LineNumber() != head.LineNumber() || full.Overlong() != head.Overlong()) std::abort();
            // A row of 5 fields read with nHead 3 gives 3 fields; a row of 2 fields gives 2.
            if (head.GetCount() != std::min(full.GetCount(), nHead)) std::abort();
            for (std::size_t i = 0; i < head.GetCount(); ++i)
                if (head.GetField(i) != full.GetField(i)) std::abort();
        }
    }
}

void FuzzLogParser(const std::uint8_t* pData, std::size_t nSize) {
    const std::string text(reinterpret_cast<const char*>(pData), nSize);
    std::vector<logdata::stREADING> readings;
    for (logdata::DevModel nModel : {logdata::DevModel::LX30A, logdata::DevModel::LX50A}) {
        for (int nUnit = -1; nUnit <= 7; ++nUnit) {
            for (int nKind = 0; nKind <= 2; ++nKind) {
                logdata::CCsvFile file;
                file.OpenText(text);
                // Cleared on every turn so the checks below see only this call's readings.
                readings.clear();
                logdata::CLogFile::ParseReadings(file, nModel, nUnit, static_cast<logdata::DataKind>(nKind), 0xFFFF,
                                                 readings);
                for (const logdata::stREADING& r : readings) {
                    if (r.nCircuit > 1) std::abort();
                    // Every reading's time must lie between these two bounds, whatever the input.
                    if (r.nTime < 19000101000000LL || r.nTime > 99991231235959LL) std::abort();
                }
            }
        }
    }
    // Whatever the text, the result must be one of these four values.
    const logdata::UnitType nType = logdata::UnitTypeFromText(text);
    if (nType != logdata::UnitType::Power && nType != logdata::UnitType::Pulse && nType != logdata::UnitType::Analog &&
        nType != logdata::UnitType::Unclear)
        std::abort();
    // Row times and numbers from the first two fields of every line.
    logdata::CCsvFile file;
    file.OpenText(text);
    // The results are dropped: this loop only checks that parsing arbitrary fields returns without
    // crashing.
    while (file.ReadRow(0, 3)) {
        std::int64_t nKey = 0;
        logdata::ParseRowTime(file.GetField(0), file.GetField(1), nKey);
        (void)platform::ParseDouble(file.GetField(2));
    }
}

}  // namespace logfuzz
