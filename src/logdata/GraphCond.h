#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "logdata/Kinds.h"
#include "platform/Clock.h"

namespace logdata {

constexpr int METER_COUNT = 100;  // meter numbers 00..99
constexpr int MAX_LINES = 20;     // lines of a line graph, both conditions together
constexpr int DAY_SLOTS = 96;     // quarter hours of a day

// The device model table: one byte per meter number 00..99.
using DevModelTable = std::array<std::uint8_t, METER_COUNT>;

// One condition of a graph: which numbers (and circuits) are added up, for which period, which
// kind of value and how it is drawn.
struct stGRAPHCOND {
    std::int32_t nYear = 2000;
    std::int32_t nMonth = 1;
    std::int32_t nDay = 1;
    IntervalKind nIntervalKind = IntervalKind::Min60;  // day graphs only; Min60 for month and year graphs
    DataKind nDataKind = DataKind::Power;
    GraphType nGraphType = GraphType::Bar;  // always bar for electric power
    // Per meter number: 0 not selected; LX30-A 1 = selected; LX50-A a circuit mask
    // (bit 2u circuit 1 and bit 2u+1 circuit 2 of unit u, unit 0 the main unit).
    std::array<std::uint16_t, METER_COUNT> wSelect{};
    std::string strFavorite;  // favorite the numbers came from; empty when picked one by one

    // A fresh record: the given date, interval 60 minutes, electric power, bars, nothing selected.
    static stGRAPHCOND Fresh(const platform::LocalTime& today);
};

// The model of a number in the device model table.
inline DevModel ModelOf(const DevModelTable& byDevModel, int nNumber) {
    return nNumber >= 0 && nNumber < METER_COUNT ? DevModelFromCode(byDevModel[static_cast<std::size_t>(nNumber)])
                                                 : DevModel::None;
}

// "LX30-A" for LX30A, "LX50-A" for LX50A, empty otherwise.
std::string DevModelName(DevModel eModel);

// Slots of a condition: a day 24, 48 or 96 by interval, a month its days, a year 12.
int SlotCount(const stGRAPHCOND& cond, TermType eTermType);

// Minutes per slot of a day graph by interval kind (60, 30, 15).
int IntervalMinutes(IntervalKind eInterval);

}  // namespace logdata
