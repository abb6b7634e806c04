#include "output/ClipboardService.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

class CQtClipboardService : public CClipboardService {
public:
    void SetImage(const QImage& image) override {
        if (QClipboard* pClipboard = QGuiApplication::clipboard()) pClipboard->setImage(image);
    }
};

CClipboardService* g_pService = nullptr;

}  // namespace

CClipboardService& CClipboardService::Instance() {
    static CQtClipboardService real;
    return g_pService ? *g_pService : real;
}

CClipboardService* CClipboardService::SetInstance(CClipboardService* pService) {
    CClipboardService* pOld = g_pService ? g_pService : &Instance();
    g_pService = pService;
    return pOld;
}
