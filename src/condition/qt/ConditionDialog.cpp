/*
 * Picks the dialog for edit, the comparative one when edit compares graphs and the single-graph
 * one otherwise, and returns that dialog's result unchanged.
 */
#include "condition/qt/ConditionDialog.h"

#include "condition/qt/SelGraphDbl.h"
#include "condition/qt/SelGraphSgl.h"

int RunConditionDialog(QWidget* pParent, condition::EditMode eEditMode, const condition::stCONDFOLDERS& folders,
                       bool bFresh, condition::ConditionEdit& edit) {
    if (edit.Compares()) return CSelGraphDbl::EditConditions(pParent, eEditMode, folders, bFresh, edit);
    return CSelGraphSgl::EditCondition(pParent, eEditMode, folders, bFresh, edit);
}
