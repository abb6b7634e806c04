#pragma once
// Controls of a dialog by id, as a user meets them.
#include <QString>

#include "ui/DialogBase.h"

namespace testsupport {

// Clicks a button, check box or radio of the dialog as the user does (nothing happens when it is
// disabled); a missing control fails the test.
void Click(const CDialogBase& dlg, int nId);
bool IsChecked(const CDialogBase& dlg, int nId);
bool IsEnabled(const CDialogBase& dlg, int nId);
// The text of a control (empty for a missing one), and whether it is shown once its window is (a
// missing control is not).
QString Text(const CDialogBase& dlg, int nId);
bool IsShown(const CDialogBase& dlg, int nId);

// Triggers the item of the dialog's menu bar with that command id, as the user picks it; a missing
// item fails the test.
void PressMenuItem(const CDialogBase& dlg, int nId);
// The caption of the first popup of the dialog's menu bar ("&Menu"); empty without a menu bar.
QString MenuTitle(const CDialogBase& dlg);

}  // namespace testsupport
