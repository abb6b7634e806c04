/*
 * Builds 16-bit circuit masks from a number's expansion-unit types: each existing unit adds its
 * two bits, the main unit's pair is always allowed, and RestrictToUnits drops every other bit.
 */
#include "condition/CircuitMask.h"

#include "logdata/DataFolder.h"

namespace condition {

std::uint16_t UnitPairMask(int nUnit) {
    if (nUnit < 0 || nUnit > 7) return 0;
    // Unit 3 gives 0x0003 << 6 = 0x00C0, its two circuit bits.
    return static_cast<std::uint16_t>(0x0003u << (2 * nUnit));
}

std::uint16_t ExistingUnitMask(const UnitTypes& types) {
    std::uint16_t wMask = 0;
    for (int k = 1; k <= 7; ++k)
        if (types[static_cast<std::size_t>(k - 1)] != 0) wMask |= UnitPairMask(k);
    return wMask;
}

std::uint16_t AllowedMask(const UnitTypes& types) {
    return static_cast<std::uint16_t>(UnitPairMask(0) | ExistingUnitMask(types));
}

std::uint16_t RestrictToUnits(std::uint16_t wMask, const UnitTypes& types) {
    return static_cast<std::uint16_t>(wMask & AllowedMask(types));
}

int CountUnclearUnits(const UnitTypes& types) {
    int nCount = 0;
    for (int nType : types)
        if (nType < 0 || nType > 3) ++nCount;
    return nCount;
}

UnitTypes ReadUnitTypes(const std::string& strBase, int nNumber) {
    const logdata::UnitTypes all =
        logdata::GetUnitTypes(logdata::CLoggerFolder(logdata::LoggerFolderPath(strBase, nNumber)));
    UnitTypes types{};
    // Entry 0 of the read table is skipped; entries 1..7 become the expansion units' codes at
    // index k-1.
    for (int k = 1; k <= 7; ++k)
        types[static_cast<std::size_t>(k - 1)] = logdata::Code(all[static_cast<std::size_t>(k)]);
    return types;
}

}  // namespace condition
