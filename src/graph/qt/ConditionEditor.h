#pragma once
#include "condition/ConditionEdit.h"

class QWidget;

namespace graph {

// The condition dialogs, reopened from the graph window when the user asks from a header panel to
// change a condition. The main menu hands the window the implementation that runs the real
// dialogs; without one the Change buttons do nothing.
class IConditionEditor {
public:
    virtual ~IConditionEditor() = default;
    // The dialog in period-only mode over the window's conditions. True on OK, with the chosen
    // date(s), period kind and display interval in edit; false on Cancel.
    virtual bool EditPeriod(QWidget* pParent, condition::ConditionEdit& edit) = 0;
    // The dialog in numbers-only mode. True on OK, with the favorite name, the selection words, the
    // device models, the data kind and the graph type in edit; false on Cancel.
    virtual bool EditNumbers(QWidget* pParent, condition::ConditionEdit& edit) = 0;
};

}  // namespace graph
