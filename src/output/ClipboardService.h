#pragma once
#include <QImage>
#include <QString>

// The system clipboard, as the print puts its picture there and the graph window's Ctrl+C its
// numbers; tests install one that keeps it.
class CClipboardService {
public:
    virtual ~CClipboardService() = default;
    // Replaces the clipboard's content with the picture.
    virtual void SetImage(const QImage& image) = 0;
    // Replaces it with the picture and, beside it, a text (a table as tab-separated lines), so that
    // a spreadsheet pastes the text and a drawing program the picture.
    virtual void SetImageAndText(const QImage& image, const QString& strText) = 0;

    static CClipboardService& Instance();
    // Installs a service (not owned) and returns the one it replaces; nullptr goes back to the real one.
    static CClipboardService* SetInstance(CClipboardService* pService);
};
