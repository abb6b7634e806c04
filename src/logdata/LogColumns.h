#pragma once

// The column layout of the loggers' log files: which field of a line holds which reading, and the
// name line 4 gives that column ("DT%d" with the column's code). Fields count from 0; field 0 is
// the date and field 1 the time of a row. An LX50-A expansion unit u names its columns with the
// code plus 100 x u.
namespace logdata {

struct stLOGCOLUMN {
    int nField;
    int nCode;
};

inline constexpr int COL_DATE = 0;
inline constexpr int COL_TIME = 1;

// LX30-A (one circuit).
inline constexpr stLOGCOLUMN LX30_POWER{2, 100};
inline constexpr stLOGCOLUMN LX30_COUNT{12, 154};

// LX50-A main unit (unit 0): power of both circuits, pulse count of circuit 1.
inline constexpr stLOGCOLUMN LX50_MAIN_POWER1{2, 120};
inline constexpr stLOGCOLUMN LX50_MAIN_POWER2{3, 122};
inline constexpr stLOGCOLUMN LX50_MAIN_COUNT{19, 154};

// LX50-A expansion units 1..7, circuit 1 and 2 of each kind (codes before the unit's 100 x u).
inline constexpr stLOGCOLUMN LX50_UNIT_POWER1{2, 120};
inline constexpr stLOGCOLUMN LX50_UNIT_POWER2{3, 122};
inline constexpr stLOGCOLUMN LX50_UNIT_ANALOG1{20, 190};
inline constexpr stLOGCOLUMN LX50_UNIT_ANALOG2{21, 192};
inline constexpr stLOGCOLUMN LX50_UNIT_PULSE1{22, 194};
inline constexpr stLOGCOLUMN LX50_UNIT_PULSE2{23, 196};

// Fields past the last reading column of an expansion unit only tell that a row carries data.
inline constexpr int LX50_UNIT_FIELDS = LX50_UNIT_PULSE2.nField + 1;

// The name code of a column of an LX50-A expansion unit.
constexpr int UnitColumnCode(const stLOGCOLUMN& column, int nUnit) {
    return column.nCode + 100 * nUnit;
}

}  // namespace logdata
