#pragma once
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "cli/CliOptions.h"
#include "logdata/DemandCharge.h"
#include "logdata/GraphLoader.h"
#include "logdata/GraphScale.h"
#include "platform/ResourceModule.h"

namespace cli {

// The loaded condition(s) of a `graph` command with their axis scales.
struct stCLIGRAPH {
    logdata::stGRAPHCOND cond;
    logdata::TermType eTermType = logdata::TermType::Day;
    logdata::stCONDDATA data;
    logdata::stLOADRESULT result;  // how the load ended and what it left out
    logdata::stAXISSCALE scale;    // the axis scaling after a load, from a fresh record
    double dCharge = 0;            // rounded total x price
    // A comparison: the pattern and the second condition.
    condition::Comparison eComparison = condition::Comparison::Single;
    logdata::stGRAPHCOND cond2;
    logdata::stCONDDATA data2;
    logdata::stAXISSCALE scale2;
    double dCharge2 = 0;
    // Peak demand and time-of-use charge per condition (DemandCharge), and the window asked for.
    logdata::stDEMANDCHARGE demand;
    logdata::stDEMANDCHARGE demand2;
    int nDemandWindow = logdata::DEFAULT_DEMAND_WINDOW;
    std::optional<logdata::stTARIFF> tariff;
    bool bDemandAsked = false;  // --demand-window or --tariff: the CSV tells the peak demand too
    // What the header panel's texts need.
    double dPrice = 11.0;
    int nLanguage = 1;        // 0 Japanese, 1 English, 2 Chinese
    std::string strCurrency;  // the language's default currency unit
    platform::LocalTime now;
    logdata::DevModelTable byDevModel{};
    int CondCount() const { return eComparison == condition::Comparison::Single ? 1 : 2; }
    // The conditions as the graph window takes them.
    condition::ConditionEdit Conditions() const;
};

// The condition(s) the options of `graph` describe: a second one shares with the first what the
// comparison pattern shares. The device models are left empty (LoadCliGraph scans them).
condition::ConditionEdit CliConditions(const stCLIOPTIONS& options);

// Loads the condition of the options (the device models from a scan of the data folder).
stCLIGRAPH LoadCliGraph(const stCLIOPTIONS& options);

// The JSON object and the CSV table of a loaded graph.
std::string GraphJson(const stCLIGRAPH& graph);
std::string GraphCsv(const stCLIGRAPH& graph);
// The JSON of a scan: {"numbers":[...],"models":{"NN":1|2}}.
// Logger folders that cannot be listed are noted in pResult when it is given.
std::string ScanJson(const std::string& strData, logdata::stLOADRESULT* pResult = nullptr);

// Writes text to a file through the program's one writer (whole or not at all; devices, pipes and
// descriptors directly) or to standard output for "-"; strError says why it failed.
bool WriteOutput(const std::string& strPath, const std::string& strText, std::string& strError);

// A double of a CSV cell: the shortest text that reads back exactly ("null" for infinities and NaN).
std::string NumberText(double d);

// The language module of --lang (0 Japanese, 2 Chinese), found as the program finds it
// (LUMETRA_RESOURCE_DIR, next to the tool, or ../share/lumetra); English for any other index. nullptr, with the path in
// strError, when it does not load.
std::shared_ptr<const platform::CResourceModule> LoadCliLanguage(int nLanguage, std::string& strError);

// False, with the reason on err, when the data folder is missing, no folder or cannot be read.
bool CheckDataFolder(const std::string& strData, std::ostream& err);

// Runs a parsed command; returns the exit status (0 done, 1 failure, 2 a favorite named that is not
// registered; with a message on stderr).
int RunCli(const stCLIOPTIONS& options, std::ostream& err);

}  // namespace cli
