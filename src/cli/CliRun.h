#pragma once
#include <iosfwd>
#include <string>

#include "cli/CliOptions.h"
#include "logdata/GraphLoader.h"
#include "logdata/GraphScale.h"

namespace cli {

// The loaded condition(s) of a `graph` command with their axis scales.
struct stCLIGRAPH {
    logdata::stGRAPHCOND cond;
    logdata::TermType eTermType = logdata::TermType::Day;
    logdata::stCONDDATA data;
    logdata::stAXISSCALE scale;  // the axis scaling after a load, from a fresh record
    double dCharge = 0;          // rounded total x price
    // A comparison: the pattern (1..3) and the second condition; a single graph has pattern 0.
    int nPattern = 0;
    logdata::stGRAPHCOND cond2;
    logdata::stCONDDATA data2;
    logdata::stAXISSCALE scale2;
    double dCharge2 = 0;
    // What the header panel's texts need.
    double dPrice = 11.0;
    platform::LocalTime now;
    logdata::DevModelTable byDevModel{};
    int CondCount() const { return nPattern == 0 ? 1 : 2; }
};

// Loads the condition of the options (the device models from a scan of the data folder).
stCLIGRAPH LoadCliGraph(const stCLIOPTIONS& options);

// The JSON object and the CSV table of a loaded graph.
std::string GraphJson(const stCLIGRAPH& graph);
std::string GraphCsv(const stCLIGRAPH& graph);
// The JSON of a scan: {"numbers":[...],"models":{"NN":1|2}}.
std::string ScanJson(const std::string& strData);

// Writes text to a file through the program's one writer (whole or not at all; devices, pipes and
// descriptors directly) or to standard output for "-"; strError says why it failed.
bool WriteOutput(const std::string& strPath, const std::string& strText, std::string& strError);

// A double of a CSV cell: the shortest text that reads back exactly ("null" for infinities and NaN).
std::string NumberText(double d);

// Runs a parsed command; returns the exit status (0 done, 1 failure with a message on stderr).
int RunCli(const stCLIOPTIONS& options, std::ostream& err);

}  // namespace cli
