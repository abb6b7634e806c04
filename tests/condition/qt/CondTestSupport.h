#pragma once
// What the dialog tests of the condition folder share: clicks and states of controls by id. The
// dialog test fixture (scripted answers and the watchdog) comes from the support library.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include "support/qt/DialogTest.h"
#include "ui/DialogBase.h"

namespace condtest {

// Clicks a control of a dialog as the user does (nothing happens when it is disabled).
inline void Click(const CDialogBase& dlg, int nId) {
    auto* pButton = dlg.Item<QAbstractButton>(nId);
    ASSERT_NE(pButton, nullptr) << "no button " << nId;
    pButton->click();
}

inline bool IsChecked(const CDialogBase& dlg, int nId) {
    auto* pButton = dlg.Item<QAbstractButton>(nId);
    return pButton && pButton->isChecked();
}

inline bool IsEnabled(const CDialogBase& dlg, int nId) {
    QWidget* p = dlg.GetDlgItem(nId);
    return p && p->isEnabled();
}

}  // namespace condtest
