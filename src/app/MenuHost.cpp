/*
 * Moves a window's geometry and its minimised or maximised state between a widget and the run's
 * state, in both directions. A null widget is ignored.
 */
#include "app/MenuHost.h"

#include <QWidget>

namespace app {

void StoreWindowPlacement(RunState& run, const QWidget* pWnd) {
    if (!pWnd) return;
    if (pWnd->isMinimized() || pWnd->isMaximized()) {
        run.showCmd = pWnd->isMinimized() ? 2 : 3;
        // Falls back to the current geometry when Qt gives no valid normal rectangle.
        run.windowRect = pWnd->normalGeometry().isValid() ? pWnd->normalGeometry() : pWnd->geometry();
    } else {
        run.showCmd = 1;
        run.windowRect = pWnd->geometry();
    }
}

void ApplyWindowPlacement(const RunState& run, QWidget* pWnd) {
    if (!pWnd) return;
    if (run.windowRect.isValid()) pWnd->setGeometry(run.windowRect);
    // Only the minimised and maximised bits are cleared before the stored one is added, so other
    // state flags such as full screen survive.
    Qt::WindowStates state = pWnd->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (run.showCmd == 2) state |= Qt::WindowMinimized;
    if (run.showCmd == 3) state |= Qt::WindowMaximized;
    pWnd->setWindowState(state);
}

}  // namespace app
