#pragma once
#include <array>
#include <cstdint>
#include <string>

// Circuit masks of LX50-A numbers: bit 2u is circuit 1 and bit 2u+1 circuit 2 of unit u (unit 0
// the main unit, 1..7 the expansion units). Unit types are those of the log files (0 no unit,
// 1 power measurement / pulse output, 2 pulse input, 3 analog input, anything else unclear).
namespace condition {

// The types of expansion units 1..7 of a number, entry k-1 for unit k.
using UnitTypes = std::array<int, 7>;

// Both circuit bits of unit u (0..7): 0x0003 << 2u; 0 for any other unit.
std::uint16_t UnitPairMask(int nUnit);

// The pairs of every expansion unit that exists (type not 0).
std::uint16_t ExistingUnitMask(const UnitTypes& types);

// What a number can hold: the main unit's two circuits plus the pairs of its existing units.
std::uint16_t AllowedMask(const UnitTypes& types);

// A mask cut down to the circuits the number has.
std::uint16_t RestrictToUnits(std::uint16_t wMask, const UnitTypes& types);

// Units whose type cannot be told (any value other than 0..3).
int CountUnclearUnits(const UnitTypes& types);

// The unit types of a number read from its logger folder below the base folder.
UnitTypes ReadUnitTypes(const std::string& strBase, int nNumber);

}  // namespace condition
