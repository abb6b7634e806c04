/*
 * Turns a pattern code into a Comparison, refusing codes outside 0..3.
 */
#include "condition/ConditionEdit.h"

namespace condition {

std::optional<Comparison> ComparisonFromCode(int nCode) {
    if (nCode < 0 || nCode > 3) return std::nullopt;
    return static_cast<Comparison>(nCode);
}

}  // namespace condition
