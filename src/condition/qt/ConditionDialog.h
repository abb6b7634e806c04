#pragma once
#include "condition/ConditionEdit.h"
#include "condition/ConditionFolders.h"

class QWidget;

// Runs the condition dialog of edit's comparison in a mode: the single-graph dialog for a single
// graph, the comparative one for a comparison. bFresh starts from fresh records (a new graph from
// the main menu), otherwise from edit's records. On IDOK the dialog's values are in edit; otherwise
// edit is unchanged. Returns the dialog's result (IDOK, IDCANCEL, or -1 when no number has data).
int RunConditionDialog(QWidget* pParent, condition::EditMode eEditMode, const condition::stCONDFOLDERS& folders,
                       bool bFresh, condition::ConditionEdit& edit);
