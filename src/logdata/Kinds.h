#pragma once
#include <array>
#include <cstdint>
#include <optional>

// The kinds every layer speaks of: period, display interval, data kind, graph type, device model
// and expansion unit type. Their numeric values are the codes the records, the device model table
// and the command-line output carry, so they never change.
namespace logdata {

// Period kind of a graph (nTermType).
enum class TermType : int { Day = 0, Month = 1, Year = 2 };

// Display interval of a day graph (nIntervalKind): 60, 30 or 15 minutes a slot.
enum class IntervalKind : int { Min60 = 0, Min30 = 1, Min15 = 2 };

// Indication data (nDataKind): electric power in kWh, pulse count values, digital conversion values.
enum class DataKind : int { Power = 0, Count = 1, Digital = 2 };

// Graph type (nGraphType).
enum class GraphType : int { Bar = 0, Line = 1 };

// Device model codes of the device model table (byDevModel) and of the folder detection; Both
// marks a folder with files of both models (import only).
enum class DevModel : std::uint8_t { None = 0, LX30A = 1, LX50A = 2, Both = 255 };

// Expansion unit types.
enum class UnitType : int { None = 0, Power = 1, Pulse = 2, Analog = 3, Unclear = 255 };

// The unit types of a logger folder by unit 1..7 (index 0 unused, None).
using UnitTypes = std::array<UnitType, 8>;

// The numeric code of a kind, as records and outputs carry it.
template <typename E>
constexpr int Code(E e) {
    return static_cast<int>(e);
}

// A kind from its code; nothing for a code that names none.
std::optional<TermType> TermTypeFromCode(int nCode);
std::optional<IntervalKind> IntervalKindFromCode(int nCode);
std::optional<DataKind> DataKindFromCode(int nCode);
std::optional<GraphType> GraphTypeFromCode(int nCode);
// Unknown codes of the device model table read as None.
DevModel DevModelFromCode(int nCode);

}  // namespace logdata
