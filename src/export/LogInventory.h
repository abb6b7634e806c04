#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/TidyReading.h"
#include "logdata/GraphCond.h"
#include "logdata/LoggerFolder.h"

namespace exporter {

// A log file of a logger folder that a load may read, with what tells a changed file.
struct stLOGFILE {
    std::string strName;
    int nEntry = -1;  // index in the folder's listing
    std::uint64_t nSize = 0;
    std::int64_t nMtimeNs = 0;  // modification time, nanoseconds since 1970
    DayNumber nDated = -1;      // the day in a dated name (YYMMDD read as 20YY), -1 for none
    bool bCurrent = false;      // a current file (read for today only)
};

// The log files of one logger folder: the dated files of every unit and kind and the current files,
// as the folder searches of the load find them, with their sizes and modification times.
class CLogInventory {
public:
    // Lists the folder once (a missing folder has no files).
    CLogInventory(const std::string& strBase, int nNumber);

    const std::shared_ptr<const logdata::CLoggerFolder>& Folder() const { return m_folder; }
    int Number() const { return m_nNumber; }
    const std::string& FolderName() const { return m_strFolderName; }  // "MTR0007"
    logdata::DevModel Model() const { return m_eModel; }
    const logdata::UnitTypes& UnitTypes() const { return m_unitTypes; }
    // Model and expansion unit types as one word ("LX30-A", "LX50-A 1=1 2=2 ..."): rows of one
    // layout are never mixed with rows of another.
    const std::string& Layout() const { return m_strLayout; }
    const std::vector<stLOGFILE>& Files() const { return m_arrFile; }
    // The names of every folder entry (rows point at them by index).
    std::vector<std::string> EntryNames() const;

private:
    int m_nNumber = 0;
    std::string m_strFolderName;
    std::shared_ptr<const logdata::CLoggerFolder> m_folder;
    logdata::DevModel m_eModel = logdata::DevModel::None;
    logdata::UnitTypes m_unitTypes{};
    std::string m_strLayout;
    std::vector<stLOGFILE> m_arrFile;
};

// The days a file's readings enter: its own day and the next (whose first slot starts from its
// last reading) for a dated file; today for a current file.
std::vector<DayNumber> DependentDays(const stLOGFILE& file, DayNumber nToday);
// The days whose rows can name the file as their source: its own day; today for a current file.
std::vector<DayNumber> RowDays(const stLOGFILE& file, DayNumber nToday);

}  // namespace exporter
