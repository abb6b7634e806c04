/*
 * Runs the condition dialog in period-only or numbers-only mode on the folders kept at
 * construction. Each edit reports true only when that dialog ends with OK.
 */
#include "app/MenuConditionEditor.h"

#include "condition/qt/ConditionDialog.h"
#include "ui/MessageService.h"

condition::stCONDFOLDERS SettingsFolders(const app::Settings& settings) {
    return {settings.dataPath, settings.startDir};
}

bool CMenuConditionEditor::EditPeriod(QWidget* pParent, condition::ConditionEdit& edit) {
    return RunConditionDialog(pParent, condition::EditMode::Period, m_folders, false, edit) == IDOK;
}

bool CMenuConditionEditor::EditNumbers(QWidget* pParent, condition::ConditionEdit& edit) {
    return RunConditionDialog(pParent, condition::EditMode::Numbers, m_folders, false, edit) == IDOK;
}
