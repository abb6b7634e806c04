#pragma once
#include <functional>
#include <string>
#include <vector>

#include "export/LogInventory.h"
#include "export/TidyReading.h"
#include "logdata/LoadResult.h"
#include "platform/Clock.h"

namespace exporter {

// One pass of the loader over a meter: a data kind and the circuits of one unit it reads.
struct stREADPASS {
    logdata::DataKind eKind = logdata::DataKind::Power;
    int nUnit = 0;                // -1 the LX30-A, 0..7 an LX50-A unit
    std::uint16_t wLoadMask = 0;  // the unit's circuits the kind counts
};

// The passes that give every row a graph of "all circuits" counts: for each kind the load mask of
// selection word 1 (LX30-A) or 0xFFFF (LX50-A), split by unit.
std::vector<stREADPASS> ReadPasses(logdata::DevModel eModel, const logdata::UnitTypes& unitTypes);

// Reads the tidy rows of days of one logger folder through the loader's day read: each slot a day graph
// counts for a circuit becomes one row with the value the graph adds up.
class CFolderReadings {
public:
    CFolderReadings(std::string strBase, int nNumber, const CLogInventory& inventory, platform::LocalTime now);

    // Appends the rows of the days (any order; read in ascending order) to rows. fnContinue is asked
    // between days; false from it stops the read (false returned). Unreadable files, damaged rows and
    // failures go into result as a load notes them; false after a failure too.
    bool Read(std::vector<DayNumber> days, std::vector<stTIDYROW>& rows, const std::function<bool()>& fnContinue,
              logdata::stLOADRESULT& result) const;

private:
    std::string m_strBase;
    int m_nNumber;
    const CLogInventory& m_inventory;
    platform::LocalTime m_now;
};

}  // namespace exporter
