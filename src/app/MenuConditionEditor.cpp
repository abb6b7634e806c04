#include "app/MenuConditionEditor.h"

#include "app/LumetraApp.h"
#include "condition/qt/ConditionDialog.h"
#include "ui/MessageService.h"

condition::stCONDFOLDERS SettingsFolders() {
    const CLumetraApp* pApp = CLumetraApp::Instance();
    if (!pApp) return {};
    return {pApp->m_strDataPath, pApp->m_strStartDir};
}

bool CMenuConditionEditor::EditPeriod(QWidget* pParent, condition::ConditionEdit& edit) {
    return RunConditionDialog(pParent, condition::EditMode::Period, SettingsFolders(), false, edit) == IDOK;
}

bool CMenuConditionEditor::EditNumbers(QWidget* pParent, condition::ConditionEdit& edit) {
    return RunConditionDialog(pParent, condition::EditMode::Numbers, SettingsFolders(), false, edit) == IDOK;
}
