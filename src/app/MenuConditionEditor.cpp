#include "app/MenuConditionEditor.h"

#include "app/LumetraApp.h"
#include "condition/qt/SelGraphSgl.h"

namespace {

condition::stCONDFOLDERS SettingsFolders() {
    const CLumetraApp* pApp = CLumetraApp::Instance();
    if (!pApp) return {};
    return {pApp->m_strDataPath, pApp->m_strStartDir};
}

bool EditSingle(QWidget* pParent, int nMode, stCONDEDIT& edit) {
    if (edit.nPattern != 0 || edit.nCondCount != 1) return false;
    return CSelGraphSgl::EditCondition(pParent, nMode, SettingsFolders(), false, edit.nTermType, edit.cond[0],
                                       edit.byDevModel) == IDOK;
}

}  // namespace

bool CMenuConditionEditor::EditPeriod(QWidget* pParent, stCONDEDIT& edit) {
    return EditSingle(pParent, CSelGraphSgl::MODE_PERIOD, edit);
}

bool CMenuConditionEditor::EditNumbers(QWidget* pParent, stCONDEDIT& edit) {
    return EditSingle(pParent, CSelGraphSgl::MODE_NUMBERS, edit);
}
