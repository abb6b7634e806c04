/*
 * Turns stored numeric codes back into kinds: each range check accepts exactly the enum's values
 * and anything else yields no value, while device model codes other than 1, 2 and 255 read as
 * None.
 */
#include "logdata/Kinds.h"

namespace logdata {

std::optional<TermType> TermTypeFromCode(int nCode) {
    if (nCode < 0 || nCode > 2) return std::nullopt;
    return static_cast<TermType>(nCode);
}

std::optional<IntervalKind> IntervalKindFromCode(int nCode) {
    if (nCode < 0 || nCode > 2) return std::nullopt;
    return static_cast<IntervalKind>(nCode);
}

std::optional<DataKind> DataKindFromCode(int nCode) {
    if (nCode < 0 || nCode > 2) return std::nullopt;
    return static_cast<DataKind>(nCode);
}

std::optional<GraphType> GraphTypeFromCode(int nCode) {
    if (nCode < 0 || nCode > 1) return std::nullopt;
    return static_cast<GraphType>(nCode);
}

DevModel DevModelFromCode(int nCode) {
    switch (nCode) {
        case 1:
            return DevModel::LX30A;
        case 2:
            return DevModel::LX50A;
        case 255:
            return DevModel::Both;
        default:
            return DevModel::None;
    }
}

}  // namespace logdata
