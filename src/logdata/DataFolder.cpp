/*
 * Maps the data folder to numbered logger folders, tells which model wrote each folder from its
 * file names, and tells each expansion unit's type by reading that unit's newest log file.
 * ScanNumbers fills the model table that CountPoints later reads. CountPoints and the path-taking
 * CalcLoadMask get unit types only through a callback, so unit files are opened only when an
 * LX50-A's expansion circuits are selected. FindUnitLogFile picks the file, and UnitTypeFromCsv
 * decides from the first data row with a reading.
 */
#include "logdata/DataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <bit>

#include "logdata/CsvFile.h"
#include "logdata/LogColumns.h"
#include "logdata/LogNames.h"
#include "platform/DriveType.h"
#include "platform/PathUtil.h"

namespace logdata {

std::string BaseFolder(const std::string& strDataPath, const std::string& strStartDir) {
    // An empty data path is never checked, and any path PathExists rejects also falls back to the
    // start directory.
    if (!strDataPath.empty() &&
        platform::PathExists(strDataPath, true, platform::DRIVE_MASK_REMOVABLE | platform::DRIVE_MASK_FIXED))
        return strDataPath;
    return strStartDir;
}

std::string LoggerFolderPath(const std::string& strBase, int nNumber) {
    return platform::JoinPath(strBase, LoggerFolderName(nNumber));
}

bool LoggerFolderExists(const std::string& strFolder) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder passes, while a broken link or a plain
    // file gives false.
    return ::stat(strFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CanReadDataFolder(const std::string& strBase, std::string& strReason) {
    int nError = 0;
    // The listing itself is thrown away; only the error it sets is used. When the base is empty,
    // access tests "." (the working directory).
    platform::ListFolder(strBase, nError);
    // Listing needs read permission, reaching the logger folders search permission.
    if (nError == 0 && ::access(strBase.empty() ? "." : strBase.c_str(), X_OK) != 0) nError = errno;
    if (nError == 0) return true;
    // The reason is the text for the first check that failed: the listing's error, else the errno
    // left by access.
    strReason = std::strerror(nError);
    return false;
}

namespace {

// The model of the files a folder holds, from its entries: Name(i) and IsDirectory(i) of Size().
template <typename Entries>
DevModel ModelOfEntries(const Entries& entries, bool bCheckBoth) {
    const std::string strExt = LOG_EXTENSION;
    // The two patterns differ only in the "_u*" between the prefix and the parenthesis.
    const std::string strLx30 = std::string(LOG_PREFIX) + "(*)." + strExt;
    const std::string strLx50 = std::string(LOG_PREFIX) + "_u*(*)." + strExt;
    bool bLx30 = false, bLx50 = false;
    // The loop stops early once the answer can no longer change: at the first LX30-A match when
    // only one model is wanted, or once both have matched. An LX50-A match alone never stops it,
    // since an LX30-A file later in the list would still win.
    for (std::size_t i = 0; i < entries.Size() && !(bLx30 && (bLx50 || !bCheckBoth)); ++i) {
        // Folders are skipped, even one whose name fits a pattern.
        if (entries.IsDirectory(i)) continue;
        const std::string_view name = entries.Name(i);
        if (!bLx30 && platform::MatchWildcard(strLx30, name)) bLx30 = true;
        if (!bLx50 && platform::MatchWildcard(strLx50, name)) bLx50 = true;
    }
    // LX30-A takes precedence, so a folder holding both kinds reads as LX30A unless bCheckBoth
    // asks for Both.
    if (bLx30) return (bCheckBoth && bLx50) ? DevModel::Both : DevModel::LX30A;
    return bLx50 ? DevModel::LX50A : DevModel::None;
}

// Adapts a plain vector to the Size/IsDirectory/Name calls ModelOfEntries makes. It holds only a
// reference, so it must not outlive the vector.
struct stENTRYVECTOR {
    const std::vector<platform::FileEntry>& arr;
    std::size_t Size() const { return arr.size(); }
    bool IsDirectory(std::size_t i) const { return arr[i].bDirectory; }
    std::string_view Name(std::size_t i) const { return arr[i].strName; }
};

}  // namespace

DevModel DetectDevModel(const CLoggerFolder& folder, bool bCheckBoth) {
    return ModelOfEntries(folder.Listing(), bCheckBoth);
}

DevModel DetectDevModel(const std::vector<platform::FileEntry>& arrEntry, bool bCheckBoth) {
    return ModelOfEntries(stENTRYVECTOR{arrEntry}, bCheckBoth);
}

DevModel DetectDevModel(const std::string& strFolder, bool bCheckBoth) {
    // Builds a CLoggerFolder for this call alone, so the folder is listed anew on every call.
    return DetectDevModel(CLoggerFolder(strFolder), bCheckBoth);
}

DevModel SelectionModel(std::uint16_t wSelect, const CLoggerFolder* pFolder, DevModel eKnown) {
    // Example: word 0 gives None; word 6 gives LX50A without looking at any folder; word 1 with a
    // folder gives what DetectDevModel finds there, and never Both, since bCheckBoth is false.
    if (wSelect == 0) return DevModel::None;
    if (wSelect != 1) return DevModel::LX50A;
    if (pFolder != nullptr) return DetectDevModel(*pFolder, false);
    return eKnown;
}

int ScanNumbers(const std::string& strBase, DevModelTable& byDevModel, std::vector<int>& arrNumbers,
                stLOADRESULT* pResult) {
    // Both outputs are reset first, so a number whose folder has vanished leaves no stale entry
    // behind.
    byDevModel.fill(0);
    arrNumbers.clear();
    int nHighest = 0;
    // The loop starts at 1, which keeps entry 0 of the table at 0.
    for (int n = 1; n < METER_COUNT; ++n) {
        std::string strFolder = LoggerFolderPath(strBase, n);
        if (!LoggerFolderExists(strFolder)) continue;
        // The model needs neither the search order nor the index of the names.
        int nError = 0;
        const CFolderListing listing = ListLoggerFolder(strFolder, nError, false);
        // An unreadable folder is noted but still examined, since the entries the listing holds
        // may still tell its model.
        if (nError != 0 && pResult) pResult->AddUnreadable(strFolder, std::strerror(nError));
        const DevModel eModel = ModelOfEntries(listing, false);
        // A folder with no file of either model is neither recorded nor counted as the highest.
        if (eModel == DevModel::None) continue;
        byDevModel[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(Code(eModel));
        arrNumbers.push_back(n);
        // Numbers rise through the loop, so the last hit is the highest and arrNumbers comes out
        // sorted.
        nHighest = n;
    }
    return nHighest;
}

std::string FindUnitLogFile(const CLoggerFolder& folder, int nUnit) {
    // Only units 1 to 7 are looked for; any other number finds no file.
    if (nUnit < 1 || nUnit > 7) return std::string();
    const std::string strExt = LOG_EXTENSION;
    // A dated file, whose parenthesised part holds at least two underscores, is preferred. A
    // negative index means that no name matched.
    const int nDated = folder.LastMatch(UnitPrefix(nUnit) + "(*_*_*)." + strExt);
    if (nDated >= 0) return folder.PathOf(nDated);
    const std::vector<int>& current = folder.CurrentFiles(nUnit);
    // Otherwise the unit's last current file, in the folder's order, is taken.
    if (!current.empty()) return folder.PathOf(current.back());
    return std::string();
}

std::string FindUnitLogFile(const std::string& strFolder, int nUnit) {
    return FindUnitLogFile(CLoggerFolder(strFolder), nUnit);
}

namespace {

bool IsField(std::size_t nField, const stLOGCOLUMN& a, const stLOGCOLUMN& b) {
    // Each unit kind has two columns, and the field matches when its index is either one.
    return nField == static_cast<std::size_t>(a.nField) || nField == static_cast<std::size_t>(b.nField);
}

UnitType UnitTypeFromCsv(CCsvFile& file) {
    // The reading columns of an expansion unit decide; any field beyond only says "decided".
    constexpr std::size_t kKeep = LX50_UNIT_FIELDS;
    // The first line is read only to be passed over, so a file without even one line is Unclear.
    if (!file.ReadRow(0, kKeep)) return UnitType::Unclear;  // the first line is skipped
    while (file.ReadRow(0, kKeep)) {
        // Rows with at most two fields in all, or with an empty date, carry no readings and are
        // passed over.
        if (file.GetTotalCount() <= 2 || file.GetField(COL_DATE).empty()) continue;
        // A value beyond the kept fields marks the row as decided without naming a kind, so such a
        // row alone yields Unclear.
        bool bDecided = file.DroppedValues();
        bool bPower = false, bPulse = false, bAnalog = false;
        // Columns up to and including the time hold no readings, and only the kept fields are
        // looked at.
        for (std::size_t i = COL_TIME + 1; i < file.GetCount(); ++i) {
            std::string_view field = file.GetField(i);
            if (field.empty() || field == "-") continue;
            bDecided = true;
            if (IsField(i, LX50_UNIT_POWER1, LX50_UNIT_POWER2))
                bPower = true;
            else if (IsField(i, LX50_UNIT_ANALOG1, LX50_UNIT_ANALOG2))
                bAnalog = true;
            else if (IsField(i, LX50_UNIT_PULSE1, LX50_UNIT_PULSE2))
                bPulse = true;
        }
        // The first row with any reading decides; no later row is read.
        if (!bDecided) continue;
        // Exactly one kind must appear. For example, power and pulse readings in one row give
        // Unclear, and so does a reading only in a column of none of the three kinds.
        if (bPower && !bPulse && !bAnalog) return UnitType::Power;
        if (bPulse && !bPower && !bAnalog) return UnitType::Pulse;
        if (bAnalog && !bPower && !bPulse) return UnitType::Analog;
        return UnitType::Unclear;
    }
    return UnitType::Unclear;
}

}  // namespace

UnitType UnitTypeFromFile(const std::string& strPath) {
    CCsvFile file;
    // A file that was found but cannot be opened counts as Unclear, not None.
    if (!file.Open(strPath)) return UnitType::Unclear;
    return UnitTypeFromCsv(file);
}

UnitType UnitTypeFromText(std::string strText) {
    CCsvFile file;
    file.OpenText(std::move(strText));
    return UnitTypeFromCsv(file);
}

UnitType GetUnitType(const CLoggerFolder& folder, int nUnit) {
    // Example: unit 0 or 8 gives None, a unit with no log file gives None, and a file with no
    // deciding row gives Unclear.
    if (nUnit < 1 || nUnit > 7) return UnitType::None;
    std::string strPath = FindUnitLogFile(folder, nUnit);
    if (strPath.empty()) return UnitType::None;
    return UnitTypeFromFile(strPath);
}

UnitType GetUnitType(const std::string& strFolder, int nUnit) {
    // The unit number is checked here too, so a bad number costs no folder listing.
    if (nUnit < 1 || nUnit > 7) return UnitType::None;
    return GetUnitType(CLoggerFolder(strFolder), nUnit);
}

UnitTypes GetUnitTypes(const CLoggerFolder& folder) {
    UnitTypes types{};
    // Index 0 stays value-initialised. One file is read for each unit that has one, selected or
    // not.
    for (int u = 1; u <= 7; ++u) types[static_cast<std::size_t>(u)] = GetUnitType(folder, u);
    return types;
}

std::uint16_t UnitTypeMask(const UnitTypes& arrUnitType, UnitType eType) {
    std::uint16_t wMask = 0;
    for (int u = 1; u <= 7; ++u)
        if (arrUnitType[static_cast<std::size_t>(u)] == eType) wMask |= static_cast<std::uint16_t>(3u << (2 * u));
    return wMask;
}

std::uint16_t GetUnitTypeMask(const std::string& strBase, int nNumber, UnitType eType) {
    return UnitTypeMask(GetUnitTypes(CLoggerFolder(LoggerFolderPath(strBase, nNumber))), eType);
}

std::uint16_t CalcLoadMask(std::uint16_t wSelect, DevModel eModel, DataKind eDataKind, const UnitTypes& arrUnitType) {
    if (wSelect == 0) return 0;
    // kExpansion clears bits 0 and 1, the main unit's circuits, so the unit bits come only from
    // the type mask.
    constexpr std::uint16_t kExpansion = 0xFFFC;
    switch (eDataKind) {
        case DataKind::Power:
            // An LX30-A has one circuit, so the result is bit 0 whatever the selection.
            if (eModel == DevModel::LX30A) return 1;
            // Power keeps main circuits 0 and 1 as selected, plus the selected circuits of power
            // units. Example: wSelect 0x003F, unit 1 power and unit 2 pulse give 0x3 | (0x3F &
            // 0x000C) = 0x000F.
            if (eModel == DevModel::LX50A)
                return static_cast<std::uint16_t>((wSelect & 3) |
                                                  (wSelect & UnitTypeMask(arrUnitType, UnitType::Power) & kExpansion));
            return 0;
        case DataKind::Count:
            if (eModel == DevModel::LX30A) return 1;
            // Count keeps only main circuit 0, plus the selected circuits of pulse units. With the
            // same example it gives 0x1 | (0x3F & 0x0030) = 0x0031.
            if (eModel == DevModel::LX50A)
                return static_cast<std::uint16_t>((wSelect & 1) |
                                                  (wSelect & UnitTypeMask(arrUnitType, UnitType::Pulse) & kExpansion));
            return 0;
        case DataKind::Digital:
            // Digital comes only from the analog units of an LX50-A; an LX30-A gives 0.
            if (eModel == DevModel::LX50A)
                return static_cast<std::uint16_t>(wSelect & UnitTypeMask(arrUnitType, UnitType::Analog) & kExpansion);
            return 0;
    }
    return 0;
}

std::uint16_t CalcLoadMask(std::uint16_t wSelect, DevModel eModel, DataKind eDataKind,
                           const std::function<UnitTypes()>& fnUnitTypes) {
    if (wSelect == 0) return 0;
    // When not fetched, every type stays None, so every type mask is 0 and only main-unit bits
    // survive. With an empty fnUnitTypes, the expansion bits are therefore dropped.
    UnitTypes types{};
    // Unit types are only needed for the expansion bits of an LX50-A.
    if (eModel == DevModel::LX50A && (wSelect & 0xFFFC) != 0 && fnUnitTypes) types = fnUnitTypes();
    return CalcLoadMask(wSelect, eModel, eDataKind, types);
}

std::uint16_t CalcLoadMask(const std::string& strBase, int nNumber, std::uint16_t wSelect, DevModel eModel,
                           DataKind eDataKind) {
    // The lambda captures by reference and runs, if at all, inside this call, so the references it
    // holds stay valid.
    return CalcLoadMask(wSelect, eModel, eDataKind,
                        [&] { return GetUnitTypes(CLoggerFolder(LoggerFolderPath(strBase, nNumber))); });
}

int CountPoints(const std::string& strBase, const std::array<std::uint16_t, METER_COUNT>& wSelect,
                const DevModelTable& byDevModel, DataKind eDataKind) {
    int nPoints = 0;
    // Unlike ScanNumbers this starts at 0. A zero word skips the number before its model is looked
    // up.
    for (int n = 0; n < METER_COUNT; ++n) {
        std::uint16_t w = wSelect[static_cast<std::size_t>(n)];
        if (w == 0) continue;
        const DevModel eModel = ModelOf(byDevModel, n);
        if (eModel == DevModel::LX30A) {
            // An LX30-A adds one line for power or count and none for digital, without reading any
            // file.
            if (eDataKind == DataKind::Power || eDataKind == DataKind::Count) ++nPoints;
        } else if (eModel == DevModel::LX50A) {
            // An LX50-A adds one line per loaded circuit. This may list the logger folder and read
            // unit files for each selected number.
            nPoints += std::popcount(CalcLoadMask(strBase, n, w, eModel, eDataKind));
        }
    }
    return nPoints;
}

}  // namespace logdata
