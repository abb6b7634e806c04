#include "graph/qt/GraphScreen.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "graph/ImageFormat.h"
#include "graph/TimeRange.h"
#include "graph/qt/GraphImage.h"

namespace graph {

QImage RenderGraphScreen(const stGRAPHSCREEN& screen, const std::string& strView, std::string* pError) {
    const int nInterval =
        screen.nTermType == TermType::Day ? logdata::IntervalMinutes(screen.cond[0].nIntervalKind) : 1;
    const stTIMERANGE* pRange = FindTimeRange(strView.empty() ? "whole" : strView, screen.nTermType, nInterval);
    if (pRange == nullptr) {
        if (pError) *pError = "--view " + strView + " is not offered for this period and interval";
        return QImage();
    }
    platform::CClock::SetFixed(screen.now);
    // The window changes its records in place.
    stGRAPHSCREEN s = screen;
    const bool bTwo = s.nPattern != 0;
    CGraphDlg dlg(nullptr, s.nTermType, bTwo ? 2 : 1, s.nPattern, &s.cond[0], bTwo ? &s.cond[1] : nullptr,
                  &s.byDevModel, s.settings);
    dlg.SetProgressFactory([](QWidget*) { return std::make_unique<CSilentProgressView>(); });
    if (!dlg.Build()) {
        if (pError) *pError = "the graph window did not open";
        return QImage();
    }
    dlg.SendCommand(pRange->nId);
    dlg.show();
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
    std::unique_ptr<QApplication> pApp;
    if (QCoreApplication::instance() == nullptr) {
        // The platform's chatter about a headless session is not the user's business.
        qInstallMessageHandler([](QtMsgType eType, const QMessageLogContext&, const QString& strMsg) {
            if (eType == QtCriticalMsg || eType == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(strMsg));
        });
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char strName[] = "lumetra-cli";
        static char* argv[] = {strName, nullptr};
        pApp = std::make_unique<QApplication>(argc, argv);
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        if (pError) *pError = "the graph window needs a widget application";
        return false;
    }
    const QImage image = RenderGraphScreen(screen, strView, pError);
    if (image.isNull()) return false;
    return SaveGraphImage(image, strFile, pError);
}

}  // namespace graph
