#include "app/MenuConditionEditor.h"

#include "app/LumetraApp.h"
#include "condition/qt/SelGraphSgl.h"

namespace {

condition::stCONDFOLDERS SettingsFolders() {
    const CLumetraApp* pApp = CLumetraApp::Instance();
    if (!pApp) return {};
    return {pApp->m_strDataPath, pApp->m_strStartDir};
}

bool EditSingle(QWidget* pParent, int nMode, graph::stCONDEDIT& edit) {
    if (edit.nPattern != 0 || edit.nCondCount != 1) return false;
    int nTermType = logdata::Code(edit.nTermType);
    if (CSelGraphSgl::EditCondition(pParent, nMode, SettingsFolders(), false, nTermType, edit.cond[0],
                                    edit.byDevModel) != IDOK)
        return false;
    edit.nTermType = logdata::TermTypeFromCode(nTermType).value_or(edit.nTermType);
    return true;
}

}  // namespace

bool CMenuConditionEditor::EditPeriod(QWidget* pParent, graph::stCONDEDIT& edit) {
    return EditSingle(pParent, CSelGraphSgl::MODE_PERIOD, edit);
}

bool CMenuConditionEditor::EditNumbers(QWidget* pParent, graph::stCONDEDIT& edit) {
    return EditSingle(pParent, CSelGraphSgl::MODE_NUMBERS, edit);
}
