/*
 * Places and prints a window picture. PrintRect works out the rectangle in device pixels, and
 * PrintPicture paints it onto one page of a QPrinter. PrintScreen drives the command: it holds the
 * busy guard, asks the print service for a printer and keeps the accepted choice in the caller's
 * stPRINTCHOICE. It then captures the window, copies it to the clipboard and prints. Failures are
 * shown to the user by string id and returned as PrintResult.
 */
#include "output/PrintScreen.h"

#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "output/ClipboardService.h"
#include "output/ScreenCapture.h"
#include "ui/MessageService.h"

namespace {
constexpr int kStringNoPrinter = 1111;
constexpr int kStringPrintError = 1112;
// This margin in device pixels is taken off both page dimensions before scaling. A page no larger
// than it gets an empty rectangle.
constexpr int kPageMargin = 100;
constexpr int kTopPortrait = 50;
}  // namespace

QRect PrintRect(const QSize& sizePage, const QSize& sizePicture, bool bPortrait) {
    const int nPageWidth = sizePage.width();
    const int nPageHeight = sizePage.height();
    if (sizePicture.width() <= 0 || sizePicture.height() <= 0) return QRect();
    if (nPageWidth <= kPageMargin || nPageHeight <= kPageMargin) return QRect();
    // Example: a landscape page of 4800x3300 and a picture of 1200x800 give min(4700/1200,
    // 3200/800) = 3.9167. That makes w = 4700 and h = trunc(3133.3) = 3133, then x =
    // (4800-4700-50)/2 = 25 and y = (3300-3133)/2 = 83.
    const double dScale = std::min(double(nPageWidth - kPageMargin) / sizePicture.width(),
                                   double(nPageHeight - kPageMargin) / sizePicture.height());
    const int w = static_cast<int>(std::trunc(sizePicture.width() * dScale));
    const int h = static_cast<int>(std::trunc(sizePicture.height() * dScale));
    if (w <= 0 || h <= 0) return QRect();
    const int x = (nPageWidth - w - 50) / 2;
    const int y = bPortrait ? kTopPortrait : (nPageHeight - h) / 2;
    return QRect(x, y, w, h);
}

PageResult PrintPicture(QPrinter& printer, const QImage& picture) {
    printer.setDocName(QStringLiteral("Hardcopy"));
    const bool bPortrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    const QRect rc = PrintRect(QSize(printer.width(), printer.height()), picture.size(), bPortrait);
    // This is checked before begin(), so a picture that cannot be placed never opens a print job.
    if (rc.isEmpty()) return PageResult::PageFailed;
    QPainter painter;
    if (!painter.begin(&printer)) return PageResult::NotStarted;
    painter.drawImage(rc, picture);  // a plain stretch, no smoothing
    const bool bEnded = painter.end();
    const QPrinter::PrinterState state = printer.printerState();
    // end()'s result and the printer's final state are both checked; either failing counts as
    // PageFailed.
    if (!bEnded || state == QPrinter::Error || state == QPrinter::Aborted) return PageResult::PageFailed;
    return PageResult::Printed;
}

PrintResult PrintScreen(QWidget* pWnd, stPRINTCHOICE& choice) {
    // The guard is held until return. A call made while another print or save holds it returns
    // Busy before any dialog.
    COutputBusy busy;
    if (!busy.Acquired()) return PrintResult::Busy;
    CPrintService& service = CPrintService::Instance();
    // Without a printer there is nothing to choose.
    if (service.CountPrinters() <= 0) {
        ShowMessage(kStringNoPrinter, MB_ICONWARNING | MB_OK);
        return PrintResult::NoPrinter;
    }
    // The printer dialog: the first print of the run starts from the default printer on landscape paper.
    stPRINTCHOICE preset = choice;
    if (!preset.bChosen) {
        preset = service.DefaultChoice();
        preset.layout.setOrientation(QPageLayout::Landscape);
    }
    // The QPointer becomes null if the widget is destroyed while the modal dialog runs; the check
    // after SettleScreen relies on that.
    QPointer<QWidget> pWindow = pWnd;
    if (!service.AskPrinter(pWnd, preset)) return PrintResult::Cancelled;
    // The choice is stored only after OK, so a cancelled dialog keeps the run's earlier choice.
    choice = preset;
    choice.bChosen = true;
    // The window as it is on the screen, once the printer dialog has gone, also onto the clipboard.
    SettleScreen();
    if (!pWindow) return PrintResult::Cancelled;  // the window went away meanwhile
    const QImage picture = CaptureWindow(pWindow);
    // The clipboard receives the picture even when printing then fails.
    CClipboardService::Instance().SetImage(picture);
    // One page, the picture scaled to it.
    std::unique_ptr<QPrinter> pPrinter = service.CreatePrinter(choice);
    // A null printer, meaning the chosen printer is gone, counts as NotStarted and gets the same
    // error message as a failed page.
    const PageResult result = pPrinter ? PrintPicture(*pPrinter, picture) : PageResult::NotStarted;
    if (result != PageResult::Printed) {
        ShowMessage(kStringPrintError, MB_ICONWARNING | MB_OK);
        return PrintResult::Failed;
    }
    return PrintResult::Printed;
}
