#include "output/SaveFileService.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "output/ServiceSlot.h"

namespace {

class CQtSaveFileService : public CSaveFileService {
public:
    bool AskSavePath(QWidget* pParent, const QString& strDefaultPath, const QString& strFilter,
                     const QString& strDefaultSuffix, QString* pChosen) override {
        const QFileInfo info(strDefaultPath);
        const QString strFolder = info.absoluteDir().exists() ? info.absolutePath() : QDir::currentPath();
        QFileDialog dlg(pParent, QString(), strFolder, strFilter);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setDefaultSuffix(strDefaultSuffix);
        // The program asks its own overwrite question.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        dlg.selectFile(info.fileName());
        if (dlg.exec() != QDialog::Accepted) return false;
        const QStringList files = dlg.selectedFiles();
        if (files.isEmpty()) return false;
        if (pChosen) *pChosen = files.first();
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
