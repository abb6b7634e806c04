#pragma once
#include <iosfwd>
#include <string>

// lumetra-cli import: the card import without a window, from a known origin folder on. Every question the
// program would ask is answered by an option; every message it would show is printed.
namespace cli {

struct stIMPORTOPTIONS {
    std::string strFrom;     // the origin import folder (the one holding MTR0001 ...)
    std::string strData;     // the data folder
    int nBothModels = 0;     // a card folder with both models: 1 LX30-A, 2 LX50-A, 0 skip
    bool bOverwrite = true;  // answer to "... exists. Do you want to write over?"
    bool bClear = false;     // answer to both clearing questions
};

// Runs the import; messages go to out. Returns the exit status: 0 when the import ran, 1 when it failed
// (a copy, the clearing, the data folder, or origin and data folder the same). SIGINT, SIGTERM and SIGHUP
// during the import stop it cleanly after the file being copied: a line on err says what was imported,
// and the status is 128 + the signal's number (130, 143, 129).
int RunImport(const stIMPORTOPTIONS& options, std::ostream& out, std::ostream& err);
int RunImport(const stIMPORTOPTIONS& options, std::ostream& out);  // err: standard error

}  // namespace cli
