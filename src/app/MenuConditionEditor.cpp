#include "app/MenuConditionEditor.h"

#include "app/LumetraApp.h"
#include "condition/qt/SelGraphDbl.h"
#include "condition/qt/SelGraphSgl.h"

namespace {

condition::stCONDFOLDERS SettingsFolders() {
    const CLumetraApp* pApp = CLumetraApp::Instance();
    if (!pApp) return {};
    return {pApp->m_strDataPath, pApp->m_strStartDir};
}

bool Edit(QWidget* pParent, int nMode, graph::stCONDEDIT& edit) {
    int nTermType = logdata::Code(edit.nTermType);
    int nResult = 0;
    if (edit.nCondCount == 2) {
        nResult = CSelGraphDbl::EditConditions(pParent, nMode, edit.nPattern, SettingsFolders(), false, nTermType,
                                               edit.cond[0], edit.cond[1], edit.byDevModel);
    } else {
        if (edit.nPattern != 0 || edit.nCondCount != 1) return false;
        nResult = CSelGraphSgl::EditCondition(pParent, nMode, SettingsFolders(), false, nTermType, edit.cond[0],
                                              edit.byDevModel);
    }
    if (nResult != IDOK) return false;
    edit.nTermType = logdata::TermTypeFromCode(nTermType).value_or(edit.nTermType);
    return true;
}

}  // namespace

bool CMenuConditionEditor::EditPeriod(QWidget* pParent, graph::stCONDEDIT& edit) {
    return Edit(pParent, CSelGraphSgl::MODE_PERIOD, edit);
}

bool CMenuConditionEditor::EditNumbers(QWidget* pParent, graph::stCONDEDIT& edit) {
    return Edit(pParent, CSelGraphSgl::MODE_NUMBERS, edit);
}
