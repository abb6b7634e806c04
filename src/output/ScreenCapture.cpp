/*
 * Provides what the screen outputs need: pending events are drained before a capture, the window
 * is grabbed as a 24-bit image, string-table text has its "%s" filled without printf, and a scoped
 * flag keeps a second print or save from starting while one is running.
 */
#include "output/ScreenCapture.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>

namespace {
bool g_bOutputRunning = false;
}  // namespace

void SettleScreen() {
    // The number of rounds is fixed; the loop does not stop early when no events remain.
    for (int i = 0; i < 150; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QImage CaptureWindow(QWidget* pWnd) {
    if (!pWnd) return QImage();
    return pWnd->grab().toImage().convertToFormat(QImage::Format_RGB888);
}

QString FillText(const QString& strFormat, std::initializer_list<QString> args) {
    QString strResult;
    strResult.reserve(strFormat.size());
    auto it = args.begin();
    for (qsizetype i = 0; i < strFormat.size(); ++i) {
        const QChar c = strFormat[i];
        // Trace: "%s of %s%%" with {"3","5"} gives "3 of 5%". A "%s" left over after the arguments
        // run out, and a lone trailing "%", are copied as they are.
        if (c == QLatin1Char('%') && i + 1 < strFormat.size()) {
            const QChar next = strFormat[i + 1];
            if (next == QLatin1Char('%')) {
                strResult += QLatin1Char('%');
                ++i;
                continue;
            }
            if (next == QLatin1Char('s') && it != args.end()) {
                strResult += *it++;
                ++i;
                continue;
            }
        }
        strResult += c;
    }
    return strResult;
}

// The acquire succeeds only when the flag is clear. A refused instance leaves the flag alone, so
// its destructor cannot clear the running owner's flag.
COutputBusy::COutputBusy() : m_bAcquired(!g_bOutputRunning) {
    if (m_bAcquired) g_bOutputRunning = true;
}

COutputBusy::~COutputBusy() {
    if (m_bAcquired) g_bOutputRunning = false;
}
