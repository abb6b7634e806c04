#include "output/SaveFileService.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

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

CSaveFileService* g_pService = nullptr;

}  // namespace

CSaveFileService& CSaveFileService::Instance() {
    static CQtSaveFileService real;
    return g_pService ? *g_pService : real;
}

CSaveFileService* CSaveFileService::SetInstance(CSaveFileService* pService) {
    CSaveFileService* pOld = g_pService ? g_pService : &Instance();
    g_pService = pService;
    return pOld;
}
