#pragma once
#include "graph/GraphDef.h"
#include "logdata/GraphCond.h"

class QWidget;

namespace graph {

// What the graph window hands to the condition dialogs when the user asks from a header panel to
// change a condition, and what it takes back on OK.
struct stCONDEDIT {
    TermType nTermType = TermType::Day;  // period kind
    int nPattern = 0;  // 0 single graph (the single-graph dialog), 1..3 comparison (the comparative one)
    int nCondCount = 1;
    logdata::stGRAPHCOND cond[2];
    logdata::DevModelTable byDevModel{};
};

// The condition dialogs, reopened from the graph window. The main menu hands the window the
// implementation that runs the real dialogs; without one the Change buttons do nothing.
class IConditionEditor {
public:
    virtual ~IConditionEditor() = default;
    // The dialog in period-only mode. True on OK, with the chosen date(s), period kind and display
    // interval in edit; false on Cancel.
    virtual bool EditPeriod(QWidget* pParent, stCONDEDIT& edit) = 0;
    // The dialog in numbers-only mode. True on OK, with the favorite name, the selection words, the
    // device models, the data kind and the graph type in edit; false on Cancel.
    virtual bool EditNumbers(QWidget* pParent, stCONDEDIT& edit) = 0;
};

}  // namespace graph
