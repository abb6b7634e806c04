#pragma once
#include <QImage>

// The system clipboard, as the print puts its picture there; tests install one that keeps it.
class CClipboardService {
public:
    virtual ~CClipboardService() = default;
    // Replaces the clipboard's content with the picture.
    virtual void SetImage(const QImage& image) = 0;

    static CClipboardService& Instance();
    // Installs a service (not owned) and returns the one it replaces; nullptr goes back to the real one.
    static CClipboardService* SetInstance(CClipboardService* pService);
};
