#pragma once
#include <iosfwd>
#include <string>

#include "cli/CliOptions.h"
#include "cli/CliRun.h"

namespace cli {

// The name of a report's files without their extension: the favorite's name, "_" and the period
// ("Office_2024-05-02", "Office_2024-05", "Office_2024"); with --compare-previous "_vs_" and the
// period before ("Office_2024-05_vs_2024-04"). Characters a file name cannot hold here or on
// another system ("/", "\\", ":", "*", "?", "<", ">", "|") and a leading "." become "_".
std::string ReportBaseName(const stCLIOPTIONS& options);

// Writes --screen's file for a loaded graph: the window drawn offscreen as a .png or .bmp
// picture, or on a landscape PDF page. False with the reason in strError.
bool WriteScreenFile(const stCLIOPTIONS& options, const stCLIGRAPH& graph, const std::string& strFile,
                     std::string& strError);

// `lumetra-cli report` after the load: draws the window and writes NAME.pdf, NAME.png and NAME.csv
// (ReportBaseName) into --out, made when missing. Everything is drawn before the first file is
// written; each file is written whole or not at all, and when one fails the files this run made
// are removed again. 0 done, 1 failure with a message on err.
int WriteReport(const stCLIOPTIONS& options, const stCLIGRAPH& graph, std::ostream& err);

}  // namespace cli
