#pragma once
#include <iosfwd>
#include <string>

#include "cli/CliOptions.h"

// lumetra-cli export: the readings of a data folder into PostgreSQL or partitioned CSV files, sent again
// only for new and changed log files. Ctrl-C rolls back the folder in progress.
namespace cli {

// Runs the export; its summary (or the dry run's report) goes to standard output, progress and
// complaints to err.
// Returns the exit status: 0 done (also with a warning), 1 failed or interrupted.
int RunExport(const stCLIOPTIONS& options, std::ostream& err);

// The machine's time zone: TZ, else /etc/timezone, else the zone /etc/localtime leads to, else UTC.
std::string MachineTimeZone();

}  // namespace cli
