#include "output/ClipboardService.h"

#include <QClipboard>
#include <QGuiApplication>

#include "output/ServiceSlot.h"

namespace {

class CQtClipboardService : public CClipboardService {
public:
    void SetImage(const QImage& image) override {
        if (QClipboard* pClipboard = QGuiApplication::clipboard()) pClipboard->setImage(image);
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
