#include "support/qt/DialogControls.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

namespace testsupport {

void Click(const CDialogBase& dlg, int nId) {
    auto* pButton = dlg.Item<QAbstractButton>(nId);
    ASSERT_NE(pButton, nullptr) << "no button " << nId;
    pButton->click();
}

bool IsChecked(const CDialogBase& dlg, int nId) {
    auto* pButton = dlg.Item<QAbstractButton>(nId);
    return pButton && pButton->isChecked();
}

bool IsEnabled(const CDialogBase& dlg, int nId) {
    QWidget* p = dlg.GetDlgItem(nId);
    return p && p->isEnabled();
}

}  // namespace testsupport
