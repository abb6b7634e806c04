#pragma once
#include <QImage>
#include <QRect>
#include <QSize>

#include "output/PrintService.h"

class QPrinter;
class QWidget;

// Where the window's picture goes on the page, in the printer's device pixels (page = the printable
// area): scaled by s = min((page width - 100) / width, (page height - 100) / height), cut to whole
// pixels; x = (page width - w - 50) / 2; y = 50 on portrait paper, else centred. An empty
// rectangle when the picture or the page is too small to place anything.
QRect PrintRect(const QSize& sizePage, const QSize& sizePicture, bool bPortrait);

enum class PageResult {
    Printed,
    NotStarted,  // the document could not be started
    PageFailed,  // the page could not be placed or painted, or the document not finished
};

// Prints the picture on one page of a document "Hardcopy", placed by PrintRect for the printer's
// page and orientation.
PageResult PrintPicture(QPrinter& printer, const QImage& picture);

enum class PrintResult {
    Printed,
    Cancelled,  // the print dialog was cancelled: nothing happens
    NoPrinter,  // "Printer is not installed." was shown
    Failed,     // "Print error" was shown
    Busy,       // another print or save was running
};

// The Print screen button: asks for the printer (the dialog preset with the run's choice, or the
// default printer turned to landscape before the first print), keeps the choice for the run,
// lets the screen settle, puts the window's picture on the clipboard and prints it on one page.
PrintResult PrintScreen(QWidget* pWnd, stPRINTCHOICE& choice);
