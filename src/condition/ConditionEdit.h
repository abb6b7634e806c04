#pragma once
#include <optional>

#include "logdata/GraphCond.h"

// The conditions of one graph as they travel: the condition dialogs return them, the graph window
// shows them and the command line builds them from its options.
namespace condition {

// How a graph compares: one condition alone, or two in one of the three comparison patterns. The
// codes are the pattern numbers the header panels, the command line and its JSON carry.
enum class Comparison : int {
    Single = 0,
    SamePeriod = 1,   // other numbers in the same period
    SameNumbers = 2,  // the same numbers in other periods
    Both = 3,         // other numbers in other periods
};
// A comparison from its code 0..3; nothing for a code that names none.
std::optional<Comparison> ComparisonFromCode(int nCode);

// What a condition dialog edits: everything (a new graph, from the main menu), the period only or
// the numbers only (the Change buttons of the graph window's header).
enum class EditMode { All, Period, Numbers };

// One graph's conditions: the period kind, how the graph compares, the one or two condition
// records and the device models of the numbers they were chosen from.
struct ConditionEdit {
    logdata::TermType term = logdata::TermType::Day;
    Comparison comparison = Comparison::Single;
    logdata::stGRAPHCOND cond[2];  // cond[1] only for a comparison
    logdata::DevModelTable devModels{};

    bool Compares() const { return comparison != Comparison::Single; }
    int CondCount() const { return Compares() ? 2 : 1; }
};

}  // namespace condition
