/*
 * Turns a captured picture into a one-page landscape PDF held in memory. The picture is placed by
 * PrintRect, the same rule the print uses, on the locale's default paper. XmpMetadata builds the
 * XMP packet from the page's title, period and numbers after escaping each for XML. PicturePdf
 * hands that packet to QPdfWriter and paints the picture. An empty result means nothing usable was
 * produced.
 */
#include "output/PdfPage.h"

#include <QBuffer>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "output/PrintScreen.h"

namespace {

// toHtmlEscaped turns &, <, > and " into entities, so a period or name containing them cannot
// break the packet's XML.
QString XmlText(const QString& strText) {
    return strText.toHtmlEscaped();
}

// XMP in place of the one Qt would make: title, description and keywords carry the period and the
// numbers, so that document managers and desktop search find a report by them.
QByteArray XmpMetadata(const stPDFPAGE& page) {
    const QString strDescription = page.strPeriod + QStringLiteral("; ") + page.strNumbers;
    // %1 is the title. %2 is the period and numbers joined by "; " and appears twice, in
    // dc:description and pdf:Keywords. %3 and %4 give period and numbers as separate subject
    // entries.
    const QString strXmp =
        QStringLiteral(
            "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
            "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
            "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
            " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
            "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
            "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%2</rdf:li></rdf:Alt></dc:description>\n"
            "<dc:subject><rdf:Bag><rdf:li>%3</rdf:li><rdf:li>%4</rdf:li></rdf:Bag></dc:subject>\n"
            "<pdf:Keywords>%2</pdf:Keywords>\n"
            "<xmp:CreatorTool>Lumetra</xmp:CreatorTool>\n"
            "</rdf:Description>\n"
            "</rdf:RDF>\n"
            "</x:xmpmeta>\n"
            "<?xpacket end=\"w\"?>")
            .arg(XmlText(page.strTitle), XmlText(strDescription), XmlText(page.strPeriod), XmlText(page.strNumbers));
    return strXmp.toUtf8();
}

}  // namespace

QPageSize DefaultPaperSize() {
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                        : QPageSize::A4);
}

QByteArray PicturePdf(const QImage& picture, const stPDFPAGE& page, QRect* pPlaced) {
    if (picture.isNull()) return {};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(QPageLayout(DefaultPaperSize(), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(page.strTitle);
        writer.setCreator(QStringLiteral("Lumetra"));
        writer.setDocumentXmpMetadata(XmpMetadata(page));
        // bPortrait is false to match the landscape layout set above, so the picture is centred
        // vertically. At 300 dpi, an A4 landscape page without margins is about 3508 x 2480 dots.
        const QRect rc = PrintRect(QSize(writer.width(), writer.height()), picture.size(), false);
        if (pPlaced) *pPlaced = rc;
        QPainter painter;
        // A picture too small to place, a page no larger than the margin, or a painter that cannot
        // start all give an empty array. *pPlaced has already been written by then.
        if (rc.isEmpty() || !painter.begin(&writer)) return {};
        painter.drawImage(rc, picture);  // a plain stretch, as the print does
        // If end() fails, the document is unfinished, so no bytes are returned.
        if (!painter.end()) return {};
    }
    return buffer.data();
}
