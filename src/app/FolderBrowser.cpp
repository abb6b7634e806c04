/*
 * Picks a folder for the settings dialogs. BrowseForFolder asks the hook set by SetBrowseHook when
 * there is one, and otherwise runs a Qt folder dialog labelled from the string table. The hook is
 * a function-local static, made on first use and shared by every call. SelectAllOnFocus attaches a
 * focus filter to an edit.
 */
#include "app/FolderBrowser.h"

#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include "app/AppStrings.h"
#include "platform/ResourceModule.h"
#include "ui/UiContext.h"

namespace {

BrowseHook& Hook() {
    static BrowseHook hook;
    return hook;
}

// Selects the text once the focus has settled (a mouse click would otherwise place the caret over it).
class CSelectAllFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::FocusIn) {
            if (auto* pEdit = qobject_cast<QLineEdit*>(pWatched))
                QTimer::singleShot(0, pEdit, [pEdit] {
                    // The caret is moved to the end without selecting, then all the text is
                    // selected.
                    pEdit->end(false);
                    pEdit->selectAll();
                });
        }
        return false;
    }
};

}  // namespace

BrowseHook SetBrowseHook(BrowseHook hook) {
    // Moved out first, so the caller gets the old hook back to restore later.
    BrowseHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

bool BrowseForFolder(std::string& strResult, const QString& strTitle, QWidget* pOwner, const std::string& strInitial) {
    if (Hook()) {
        // A hook's false also empties strResult, as a cancel does.
        if (Hook()(strResult, strInitial)) return true;
        strResult.clear();
        return false;
    }
    QFileDialog dlg(pOwner, QString::fromStdString(platform::LoadStr(app::IDS_BROWSE_CAPTION)),
                    QString::fromStdString(strInitial));
    // Qt's own dialog rather than the platform's, so the label texts set below take effect.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    dlg.setFont(CUiContext::InterfaceFont());
    dlg.setLabelText(QFileDialog::LookIn, strTitle);
    dlg.setLabelText(QFileDialog::Accept, QString::fromStdString(platform::LoadStr(app::IDS_BUTTON_OK)));
    dlg.setLabelText(QFileDialog::Reject, QString::fromStdString(platform::LoadStr(app::IDS_BUTTON_CANCEL)));
    // An accepted dialog with nothing selected counts as a cancel.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        strResult.clear();
        return false;
    }
    strResult = dlg.selectedFiles().front().toStdString();
    return true;
}

void SelectAllOnFocus(QWidget* pEdit) {
    // The filter is parented to the edit, so it is deleted with it.
    if (pEdit) pEdit->installEventFilter(new CSelectAllFilter(pEdit));
}
