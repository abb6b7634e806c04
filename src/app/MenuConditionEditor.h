#pragma once
#include "graph/qt/ConditionEditor.h"

// The condition dialogs the graph window reopens from its header panels: the single-graph
// condition dialog in period-only or numbers-only mode, on the folders of the program's settings.
// Comparative graphs (patterns 1 to 3) are left to the comparative dialog; here they change nothing.
class CMenuConditionEditor : public graph::IConditionEditor {
public:
    bool EditPeriod(QWidget* pParent, graph::stCONDEDIT& edit) override;
    bool EditNumbers(QWidget* pParent, graph::stCONDEDIT& edit) override;
};
