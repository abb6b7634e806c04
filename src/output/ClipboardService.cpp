/*
 * Backs the clipboard service with Qt's system clipboard. Instance returns whatever CServiceSlot
 * holds, which is the Qt class unless SetInstance installed another. When
 * QGuiApplication::clipboard() gives null, both setters do nothing.
 */
#include "output/ClipboardService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "output/ServiceSlot.h"

namespace {

class CQtClipboardService : public CClipboardService {
public:
    void SetImage(const QImage& image) override {
        if (QClipboard* pClipboard = QGuiApplication::clipboard()) pClipboard->setImage(image);
    }
    void SetImageAndText(const QImage& image, const QString& strText) override {
        QClipboard* pClipboard = QGuiApplication::clipboard();
        if (!pClipboard) return;
        // Both forms go into one QMimeData, so a single setMimeData call replaces the content.
        // setMimeData takes ownership of the object, so it is not deleted here.
        auto* pData = new QMimeData;  // the clipboard owns it
        pData->setImageData(image);
        pData->setText(strText);
        pClipboard->setMimeData(pData);
    }
};

using Slot = CServiceSlot<CClipboardService, CQtClipboardService>;

}  // namespace

CClipboardService& CClipboardService::Instance() {
    return Slot::Get();
}

CClipboardService* CClipboardService::SetInstance(CClipboardService* pService) {
    return Slot::Install(pService);
}
