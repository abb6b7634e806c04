#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "logdata/GraphCond.h"
#include "logdata/LoadResult.h"
#include "logdata/LoggerFolder.h"

// The data folder layout: where a meter number's log files lie, which model wrote them, which
// expansion units a number has and which circuits a condition loads.
namespace logdata {

// The folder all paths are built under: the data folder when it is an existing folder or the root
// of a removable or fixed drive, otherwise the working directory at start-up.
std::string BaseFolder(const std::string& strDataPath, const std::string& strStartDir);

// base/"MTR00%02d".
std::string LoggerFolderPath(const std::string& strBase, int nNumber);

// Whether the logger folder exists as a folder; a symbolic link to a folder counts as one (its
// files are read, but no folder below a logger folder ever is, so links cannot make a loop).
bool LoggerFolderExists(const std::string& strFolder);

// Whether the data folder can be listed and entered; false with the reason when not.
bool CanReadDataFolder(const std::string& strBase, std::string& strReason);

// LX30A when the folder holds an LX30-A file syunji(*).csv (Both instead when bCheckBoth and an
// LX50-A file syunji_u*(*).csv is there too), else LX50A when it holds an LX50-A file, else None.
DevModel DetectDevModel(const std::string& strFolder, bool bCheckBoth);
DevModel DetectDevModel(const CLoggerFolder& folder, bool bCheckBoth);
// The same from a listing of the folder (platform::ListFolder).
DevModel DetectDevModel(const std::vector<platform::FileEntry>& arrEntry, bool bCheckBoth);

// The model a load reads a selected number as: a selection word other than 1 is an LX50-A circuit
// mask; word 1 takes the model of the logger folder when it exists (pFolder), else the model the
// table knows.
DevModel SelectionModel(std::uint16_t wSelect, const CLoggerFolder* pFolder, DevModel eKnown);

// Numbers 1..99 whose logger folder exists and holds files of a model; the model of each goes into
// the table (entry 0 always 0). Returns the highest number found, 0 when none. Logger folders that
// cannot be listed are noted in pResult when it is given.
int ScanNumbers(const std::string& strBase, DevModelTable& byDevModel, std::vector<int>& arrNumbers,
                stLOADRESULT* pResult = nullptr);

// The last file of a unit (1..7) for "syunji_u%d(*_*_*).csv", else the last current file of the
// unit; empty when neither exists.
std::string FindUnitLogFile(const std::string& strFolder, int nUnit);
std::string FindUnitLogFile(const CLoggerFolder& folder, int nUnit);

// The type of an expansion unit decided from its newest log file.
UnitType GetUnitType(const std::string& strFolder, int nUnit);
UnitType GetUnitType(const CLoggerFolder& folder, int nUnit);
// The unit type decided from a log file's content (the file's lines as read).
UnitType UnitTypeFromFile(const std::string& strPath);
UnitType UnitTypeFromText(std::string strText);

// Both circuit bits of every expansion unit 1..7 of the number whose type is eType.
std::uint16_t GetUnitTypeMask(const std::string& strBase, int nNumber, UnitType eType);
// The same from the unit types already known (index 1..7 used).
std::uint16_t UnitTypeMask(const UnitTypes& arrUnitType, UnitType eType);

// The unit types 1..7 of a logger folder (index 0 unused, None).
UnitTypes GetUnitTypes(const CLoggerFolder& folder);

// The circuits a condition loads for one number. The unit types are asked for (fnUnitTypes) only
// when the expansion units of an LX50-A are selected, since telling them reads their files.
std::uint16_t CalcLoadMask(std::uint16_t wSelect, DevModel eModel, DataKind eDataKind,
                           const std::function<UnitTypes()>& fnUnitTypes);
// The same with the unit types of the number already known.
std::uint16_t CalcLoadMask(std::uint16_t wSelect, DevModel eModel, DataKind eDataKind, const UnitTypes& arrUnitType);
// The same for a number of the data folder (its logger folder is listed when needed).
std::uint16_t CalcLoadMask(const std::string& strBase, int nNumber, std::uint16_t wSelect, DevModel eModel,
                           DataKind eDataKind);

// The number of lines a line graph of the selection has.
int CountPoints(const std::string& strBase, const std::array<std::uint16_t, METER_COUNT>& wSelect,
                const DevModelTable& byDevModel, DataKind eDataKind);

}  // namespace logdata
