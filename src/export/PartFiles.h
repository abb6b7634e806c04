#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/ExportPlan.h"
#include "export/TidyReading.h"

// The partitioned CSV files of an export to a folder:
//   OUT/site=NAME/meter=NN/year=YYYY/month=MM/part.csv   the rows of one meter and month
//   OUT/site=NAME/meter=NN/_ledger.tsv                   the ledger of the meter's logger folder
//   OUT/site=NAME/_site.tsv                              the site's name and time zone
// Partition values are written as Hive writes them (characters a path cannot carry as %XX), so that
// readers with Hive partitioning take the folders as they are; names starting with "_" are skipped by them.
namespace exporter {

inline constexpr const char* PART_HEADER = "slot_start,kind,unit,circuit,slot_min,value,model,source_file";

// A partition value with '/', '%', '=', control characters and the others Hive escapes as %XX (and a
// leading '.'); DecodePartValue undoes it.
std::string EncodePartValue(std::string_view value);
std::string DecodePartValue(std::string_view value);

std::string SiteFolder(const std::string& strOut, const std::string& strSite);
std::string MeterFolder(const std::string& strOut, const std::string& strSite, int nMeter);
std::string PartPath(const std::string& strOut, const std::string& strSite, int nMeter, int nYear, int nMonth);
std::string LedgerPath(const std::string& strOut, const std::string& strSite, int nMeter);

// One CSV line of a part (no line end).
std::string PartLine(const stTIDYROW& row, const std::string& strModel, const std::string& strSource);
// A CSV field, quoted when it holds a comma, quote or line end.
std::string CsvField(std::string_view s);

// One row of a part file read back, with its partition values.
struct stPARTROW {
    std::string strSite;
    int nMeter = 0;
    std::string strSlotStart;  // "YYYY-MM-DD hh:mm:ss"
    std::string strKind;
    int nUnit = 0;
    int nCircuit = 0;
    int nSlotMin = 0;
    double dValue = 0;
    std::string strModel;
    std::string strSource;
};

// The rows of one part's text (header first); nothing, with the line in strError, for text that is not
// a part file.
std::optional<std::vector<stPARTROW>> ParsePart(std::string_view text, std::string& strError);
// Every part below the output folder, with the site and meter of its path; nothing with the reason
// when a part cannot be read.
std::optional<std::vector<stPARTROW>> ReadAllParts(const std::string& strOut, std::string& strError);

// The ledger file's text and back (nothing for a damaged one).
std::string LedgerText(const std::vector<stLEDGERENTRY>& entries);
std::optional<std::vector<stLEDGERENTRY>> ParseLedger(std::string_view text);

}  // namespace exporter
