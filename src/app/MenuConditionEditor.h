#pragma once
#include <utility>

#include "app/Settings.h"
#include "condition/ConditionFolders.h"
#include "graph/qt/ConditionEditor.h"

// The folders of the settings the condition dialogs work on.
condition::stCONDFOLDERS SettingsFolders(const app::Settings& settings);

// The condition dialogs the graph window reopens from its header panels, in period-only or
// numbers-only mode, on the folders of the program's settings: the single-graph condition dialog
// for one condition, the comparative one with the window's pattern for two.
class CMenuConditionEditor : public graph::IConditionEditor {
public:
    explicit CMenuConditionEditor(condition::stCONDFOLDERS folders) : m_folders(std::move(folders)) {}
    bool EditPeriod(QWidget* pParent, condition::ConditionEdit& edit) override;
    bool EditNumbers(QWidget* pParent, condition::ConditionEdit& edit) override;

private:
    condition::stCONDFOLDERS m_folders;
};
