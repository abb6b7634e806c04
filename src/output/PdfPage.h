#pragma once
#include <QByteArray>
#include <QImage>
#include <QPageSize>
#include <QRect>
#include <QString>

// The window's picture as a PDF document: what "Save screen" writes for a .pdf name and what
// `lumetra-cli graph --screen FILE.pdf` and `lumetra-cli report` write, without a printer.

// What the document says of itself beside the picture. The title is that of the print's document.
struct stPDFPAGE {
    QString strTitle = QStringLiteral("Hardcopy");
    QString strPeriod;   // the period(s) shown, as the header panels write them
    QString strNumbers;  // the numbers shown (a favorite's name before its numbers)
};

// The paper a printer starts with where nothing else is chosen: Letter where the locale measures
// in inches, A4 elsewhere.
QPageSize DefaultPaperSize();

// The page's resolution in dots per inch; the picture's place is worked out in these dots.
constexpr int kPdfResolution = 300;

// One landscape page of the default paper size, without margins, with the picture stretched onto
// the rectangle the print would choose for that page (PrintRect). The title, the period and the
// numbers go into the document's metadata (the information dictionary and XMP). *pPlaced, when
// given, receives that rectangle in page dots. An empty array for a null picture.
QByteArray PicturePdf(const QImage& picture, const stPDFPAGE& page, QRect* pPlaced = nullptr);
