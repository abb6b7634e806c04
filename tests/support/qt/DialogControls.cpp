/*
 * Finds dialog controls by id through CDialogBase and drives or reads them as Qt widgets. The
 * reading functions give false or an empty string for a missing control, while Click and
 * PressMenuItem report a test failure.
 */
#include "support/qt/DialogControls.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QMenuBar>

namespace testsupport {

void Click(const CDialogBase& dlg, int nId) {
    auto* pButton = dlg.Item<QAbstractButton>(nId);
    // ASSERT_NE returns from this void function when it fails, so a missing button is never used.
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

QString Text(const CDialogBase& dlg, int nId) {
    return dlg.GetDlgItemText(nId);
}

bool IsShown(const CDialogBase& dlg, int nId) {
    QWidget* p = dlg.GetDlgItem(nId);
    return p && !p->isHidden();
}

void PressMenuItem(const CDialogBase& dlg, int nId) {
    if (QMenuBar* pBar = dlg.MenuBar()) {
        // Every action below the menu bar is searched, and the first one whose data equals the id
        // is triggered.
        for (QAction* pAction : pBar->findChildren<QAction*>())
            if (pAction->data().toInt() == nId) {
                pAction->trigger();
                return;
            }
    }
    ADD_FAILURE() << "no menu item " << nId;
}

QString MenuTitle(const CDialogBase& dlg) {
    QMenuBar* pBar = dlg.MenuBar();
    // The first action of the bar is taken as its first popup.
    return pBar && !pBar->actions().isEmpty() ? pBar->actions()[0]->text() : QString();
}

}  // namespace testsupport
