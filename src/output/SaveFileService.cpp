/*
 * Implements the save-file question on Qt's non-native QFileDialog. The dialog opens in the folder
 * of the default path, or the current folder when that folder is missing, with the given filter
 * preselected. When the caller supplies a rename function, switching filters rewrites the typed
 * name through it. The answer carries the path as the dialog returned it and the index of the
 * filter chosen last.
 */
#include "output/SaveFileService.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include "output/ServiceSlot.h"

namespace {

class CQtSaveFileService : public CSaveFileService {
public:
    bool AskSaveFile(QWidget* pParent, const stSAVEASK& ask, stSAVEANSWER& answer) override {
        const QFileInfo info(ask.strDefaultPath);
        const QString strFolder = info.absoluteDir().exists() ? info.absolutePath() : QDir::currentPath();
        QFileDialog dlg(pParent, QString(), strFolder, ask.filters.join(QStringLiteral(";;")));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        // The program's own dialog on every desktop: the name follows the chosen type there.
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        // The program asks its own overwrite question.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        // An index outside the list leaves the dialog's own first filter selected.
        if (ask.nFilter >= 0 && ask.nFilter < ask.filters.size()) dlg.selectNameFilter(ask.filters[ask.nFilter]);
        dlg.selectFile(info.fileName());
        if (ask.fnRename) {
            // The lambda captures dlg and ask by reference. It can only run during exec below,
            // while both are still alive.
            QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, &ask](const QString& strFilter) {
                const int nFilter = static_cast<int>(ask.filters.indexOf(strFilter));
                auto* pEdit = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                // The typed name is read from the dialog's child line edit named fileNameEdit.
                // Without that field, with a blank name, or with a filter not in the list, nothing
                // is rewritten.
                if (nFilter < 0 || pEdit == nullptr || pEdit->text().trimmed().isEmpty()) return;
                pEdit->setText(ask.fnRename(pEdit->text(), nFilter));
            });
        }
        if (dlg.exec() != QDialog::Accepted) return false;
        const QStringList files = dlg.selectedFiles();
        if (files.isEmpty()) return false;
        answer.strPath = files.first();
        answer.nFilter = static_cast<int>(ask.filters.indexOf(dlg.selectedNameFilter()));
        // A selected filter not found in the list (indexOf gives -1) falls back to the filter the
        // dialog opened with.
        if (answer.nFilter < 0) answer.nFilter = ask.nFilter;
        return true;
    }
};

using Slot = CServiceSlot<CSaveFileService, CQtSaveFileService>;

}  // namespace

CSaveFileService& CSaveFileService::Instance() {
    return Slot::Get();
}

CSaveFileService* CSaveFileService::SetInstance(CSaveFileService* pService) {
    return Slot::Install(pService);
}
