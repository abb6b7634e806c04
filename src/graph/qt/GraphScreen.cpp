/*
 * Opens the real graph window offscreen on stored conditions, grabs it as an image and saves it.
 * RenderGraphScreen fixes the program clock, builds the dialog with a silent progress view,
 * presses the time-range button, lets events run once, and grabs the result. WriteGraphScreen
 * checks the extension, makes sure a widget application exists, then renders and saves through
 * SaveGraphImage.
 */
#include "graph/qt/GraphScreen.h"

#include <QApplication>
#include <memory>

#include "graph/ImageFormat.h"
#include "graph/qt/GraphImage.h"

namespace graph {

QImage RenderGraphScreen(const stGRAPHSCREEN& screen, const std::string& strView, std::string* pError) {
    // The interval comes from the first condition.
    const stTIMERANGE* pRange = FindView(strView, screen.view.term, screen.view.cond[0].nIntervalKind, pError);
    if (pRange == nullptr) return QImage();
    // The clock is fixed before the dialog is built, so loading reads screen.now.
    platform::CClock::SetFixed(screen.now);
    CGraphDlg dlg(nullptr, screen.view, screen.settings);
    dlg.SetProgressFactory([](QWidget*) { return std::make_unique<CSilentProgressView>(); });
    if (!dlg.Build()) {
        if (pError) *pError = "the graph window did not open";
        return QImage();
    }
    // The range is chosen as if its button had been pressed.
    dlg.SendCommand(pRange->nId);
    dlg.show();
    // Pending events run so that the shown window is laid out and painted before the grab.
    QCoreApplication::processEvents();
    QImage image = dlg.grab().toImage();
    dlg.hide();
    return image;
}

bool WriteGraphScreen(const stGRAPHSCREEN& screen, const std::string& strView, const std::string& strFile,
                      std::string* pError) {
    if (ImageFormatOf(strFile) == ImageFormat::None) {
        if (pError) *pError = "--screen must name a .png or .bmp file: " + strFile;
        return false;
    }
    const std::unique_ptr<QGuiApplication> pApp = StartHeadlessApp(true);
    // An application made elsewhere may be only a QGuiApplication, and widgets cannot run on it.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        if (pError) *pError = "the graph window needs a widget application";
        return false;
    }
    const QImage image = RenderGraphScreen(screen, strView, pError);
    if (image.isNull()) return false;
    return SaveGraphImage(image, strFile, pError);
}

}  // namespace graph
