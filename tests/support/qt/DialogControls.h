#pragma once
// Controls of a dialog by id, as a user meets them.
#include "ui/DialogBase.h"

namespace testsupport {

// Clicks a button, check box or radio of the dialog as the user does (nothing happens when it is
// disabled); a missing control fails the test.
void Click(const CDialogBase& dlg, int nId);
bool IsChecked(const CDialogBase& dlg, int nId);
bool IsEnabled(const CDialogBase& dlg, int nId);

}  // namespace testsupport
