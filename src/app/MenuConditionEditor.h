#pragma once
#include "graph/qt/ConditionEditor.h"

// The condition dialogs the graph window reopens from its header panels, in period-only or
// numbers-only mode, on the folders of the program's settings: the single-graph condition dialog
// for one condition, the comparative one with the window's pattern for two.
class CMenuConditionEditor : public graph::IConditionEditor {
public:
    bool EditPeriod(QWidget* pParent, graph::stCONDEDIT& edit) override;
    bool EditNumbers(QWidget* pParent, graph::stCONDEDIT& edit) override;
};
