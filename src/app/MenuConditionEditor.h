#pragma once
#include "condition/ConditionFolders.h"
#include "graph/qt/ConditionEditor.h"

// The folders of the program's settings the condition dialogs work on (empty without the
// application object).
condition::stCONDFOLDERS SettingsFolders();

// The condition dialogs the graph window reopens from its header panels, in period-only or
// numbers-only mode, on the folders of the program's settings: the single-graph condition dialog
// for one condition, the comparative one with the window's pattern for two.
class CMenuConditionEditor : public graph::IConditionEditor {
public:
    bool EditPeriod(QWidget* pParent, condition::ConditionEdit& edit) override;
    bool EditNumbers(QWidget* pParent, condition::ConditionEdit& edit) override;
};
