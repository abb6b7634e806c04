/*
 * Renders one loaded condition's graph into an offscreen image and writes it as a PNG or BMP file.
 * ControlRect reads control sizes from the graph window's dialog template and converts them from
 * dialog units to pixels. RenderGraphImage builds a CSingleGraph and paints its bar area, an
 * optional line legend and its data grid onto one QImage through a CQtCanvas. WriteGraphImage
 * chains the steps: FindView resolves the time range, StartHeadlessApp makes sure an application
 * object exists, and then the image is rendered and passed to SaveGraphImage. A QGuiApplication
 * must exist before RenderGraphImage is called.
 */
#include "graph/qt/GraphImage.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "graph/DataGrid.h"
#include "graph/GraphArea_Bar.h"
#include "graph/GraphDisplay.h"
#include "graph/GraphText.h"
#include "graph/ImageFormat.h"
#include "graph/SingleGraph.h"
#include "graph/TimeRange.h"
#include "graph/qt/QtCanvas.h"
#include "platform/ResourceModule.h"
#include "ui/Fonts.h"
#include "ui/ImageFile.h"

namespace graph {

namespace {

constexpr int IDD_GRAPH = 135;
constexpr int IDC_GRAPH_AREA = 1001;
constexpr int IDC_DATA_GRID = 1007;
constexpr int IDC_LEGEND_BOX1 = 1286;
constexpr int IDC_LEGEND_COLOR0 = 1288;
constexpr int IDC_LEGEND_LABEL0 = 1308;

// A control rectangle of the graph window in pixels, or the fallback (dialog units) when the
// template lacks it.
QRect ControlRect(int nId, QRect rcFallbackDlu) {
    // The fallback is in dialog units as well, so it goes through the same conversion as a
    // template value.
    QRect rc = rcFallbackDlu;
    if (const platform::stDLGTEMPLATE* pDlg = platform::FindDialogOrEnglish(*platform::CurrentResources(), IDD_GRAPH)) {
        if (const platform::stDLGCONTROL* pCtl = pDlg->Find(nId)) rc = QRect(pCtl->x, pCtl->y, pCtl->cx, pCtl->cy);
    }
    // Width and height are clamped to at least 1 pixel, so a zero-sized control still gives a
    // usable rectangle.
    return QRect(platform::DluToPixelX(rc.x()), platform::DluToPixelY(rc.y()),
                 std::max(1, platform::DluToPixelX(rc.width())), std::max(1, platform::DluToPixelY(rc.height())));
}

// The graph controls' font without a widget: the face substituted as everywhere, weight 100, and a
// cell height of nSize pixels.
QFont GraphFont(float fSize, const std::string& strFace) {
    QFont font;
    // DejaVu Sans is the second family and is used when the substituted face is not installed.
    font.setFamilies({SubstituteFontFace(QString::fromStdString(strFace)), QStringLiteral("DejaVu Sans")});
    font.setWeight(QFont::Thin);
    // A size below 1 is raised to 1 pixel; for example, 0.6 truncates to 0 and becomes 1.
    FitCellHeight(font, std::max(1, static_cast<int>(fSize)));
    return font;
}

}  // namespace

QImage RenderGraphImage(const logdata::stGRAPHCOND& cond, TermType eTermType, const logdata::stCONDDATA& data,
                        const stGRAPHIMAGE& view) {
    // These fallbacks are in dialog units and are used when the template lacks the control.
    const QRect rcArea = ControlRect(IDC_GRAPH_AREA, QRect(7, 147, 571, 203));
    const QRect rcGrid = ControlRect(IDC_DATA_GRID, QRect(7, 352, 660, 54));
    const QRect rcColor = ControlRect(IDC_LEGEND_COLOR0, QRect(584, 153, 8, 8));
    const QRect rcLabel = ControlRect(IDC_LEGEND_LABEL0, QRect(593, 153, 27, 8));
    (void)IDC_LEGEND_BOX1;

    CSingleGraph graph(cond, eTermType, data);
    graph.SetView(view.nStartSlot, view.nDispSlots);
    CGraphArea_Bar& area = graph.m_area;
    CDataGrid& grid = graph.m_grid;
    const CGraphDisplay& display = graph.m_display;

    // The window lays the graph area out from its left edge to the data grid's right edge, less
    // the legend column of a line graph.
    const int nLines = display.LineCount(0);
    // A legend is drawn only for a line graph that has at least one line.
    const bool bLegend = cond.nGraphType == GraphType::Line && nLines > 0;
    // The legend column is the colour swatch plus the label plus 10 px of padding; a 12 px swatch
    // and a 41 px label give 63 px.
    const int nLegendWidth = rcColor.width() + rcLabel.width() + 10;
    const int nRight = rcGrid.x() + rcGrid.width();
    // The area stops 5 px left of the legend column; for example, with nRight 990 and a 63 px
    // legend, nAreaRight is 922.
    const int nAreaRight = bLegend ? nRight - nLegendWidth - 5 : nRight;
    const int nAreaWidth = std::max(1, nAreaRight - rcArea.x());
    const int nWidth = rcGrid.width();
    // The image is as wide as the data grid and as tall as the area, a 1 px gap and the grid
    // together.
    const int nHeight = rcArea.height() + 1 + rcGrid.height();

    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter painter(&image);
    const QFont font = GraphFont(area.m_fFontSize, area.m_strFontName);
    CQtCanvas canvas(painter, font);

    area.OnPaint();
    area.Draw(canvas, {0, 0, nAreaWidth, rcArea.height()});

    if (bLegend) {
        // The image's left edge is the grid's left edge, so window x positions are shifted by
        // rcGrid.x().
        const int nBoxLeft = nRight - nLegendWidth - rcGrid.x();
        canvas.FrameRect({nBoxLeft, 0, nBoxLeft + nLegendWidth, rcArea.height()}, RGB(160, 160, 160));
        const stGRAPHDEF& shown = area.GetGraph(0);
        for (int k = 0; k < nLines; ++k) {
            // Rows start 15 px down, one label height apart; the first row that would pass the
            // area's bottom ends the list, and the remaining lines are not drawn.
            const int y = 15 + k * rcLabel.height();
            if (y + rcLabel.height() > rcArea.height()) break;
            const int x = nBoxLeft + 5;
            canvas.FillRect({x, y, x + rcColor.width(), y + rcColor.height()}, shown.crSubColor[k]);
            canvas.Text(x + rcColor.width() + 2, y, display.LineLabel(0, k));
        }
    }

    // The origin moves below the area and the 1 px gap, so the grid draws at its own (0, 0).
    painter.translate(0, rcArea.height() + 1);
    grid.OnPaint();
    grid.Draw(canvas, {0, 0, rcGrid.width(), rcGrid.height()});
    // Painting is ended before the image is returned, so every drawing step is already applied to
    // it.
    painter.end();
    return image;
}

bool SaveGraphImage(const QImage& image, const std::string& strFile, std::string* pError) {
    const QString strPath = QString::fromStdString(strFile);
    const ImageFormat eFormat = ImageFormatOf(strFile);
    const char* pFormat = nullptr;
    // PNG writes the image unchanged; only BMP replaces it with a converted copy.
    QImage out = image;
    if (eFormat == ImageFormat::Png) {
        pFormat = "PNG";
    } else if (eFormat == ImageFormat::Bmp) {
        pFormat = "BMP";
        out = image.convertToFormat(QImage::Format_RGB888);  // 24 bits a pixel
    } else {
        if (pError) *pError = "the image file must end in .png or .bmp: " + strFile;
        return false;
    }
    // The format is passed explicitly rather than inferred again by the writer.
    const platform::stWRITERESULT result = SaveImageFile(out, strFile, pFormat);
    if (!result) {
        if (pError) *pError = "cannot write " + strFile + ": " + result.strReason;
        return false;
    }
    return true;
}

const stTIMERANGE* FindView(const std::string& strView, TermType eTermType, logdata::IntervalKind eInterval,
                            std::string* pError) {
    // Day periods look ranges up by the condition's interval in minutes; every other period uses
    // 1.
    const int nInterval = eTermType == TermType::Day ? logdata::IntervalMinutes(eInterval) : 1;
    // An empty view name means "whole".
    const stTIMERANGE* pRange = FindTimeRange(strView.empty() ? "whole" : strView, eTermType, nInterval);
    // The message is set only when the caller supplied pError; the null result is returned either
    // way.
    if (pRange == nullptr && pError) *pError = "--view " + strView + " is not offered for this period and interval";
    return pRange;
}

std::unique_ptr<QGuiApplication> StartHeadlessApp(bool bWidgets) {
    // When an application already exists, nothing is created and the caller's pointer stays empty.
    if (QCoreApplication::instance() != nullptr) return nullptr;
    // A tool's output stays clean: the platform's chatter about a headless session is not the
    // user's business; real failures still reach standard error.
    qInstallMessageHandler([](QtMsgType eType, const QMessageLogContext&, const QString& strMsg) {
        // Only critical and fatal messages are printed; debug, info and warning messages are
        // dropped.
        if (eType == QtCriticalMsg || eType == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(strMsg));
    });
    // Pictures need no display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // These are static because Qt's application object keeps references to argc and argv, so they
    // must outlive it.
    static int argc = 1;
    static char strName[] = "lumetra-cli";
    static char* argv[] = {strName, nullptr};
    if (bWidgets) return std::make_unique<QApplication>(argc, argv);
    return std::make_unique<QGuiApplication>(argc, argv);
}

bool WriteGraphImage(const logdata::stGRAPHCOND& cond, TermType eTermType, const logdata::stCONDDATA& data,
                     const std::string& strView, const std::string& strFile, std::string* pError) {
    const stTIMERANGE* pRange = FindView(strView, eTermType, cond.nIntervalKind, pError);
    if (pRange == nullptr) return false;
    // The view and the extension are checked before any application is started or any rendering is
    // done.
    if (ImageFormatOf(strFile) == ImageFormat::None) {
        if (pError) *pError = "--image must name a .png or .bmp file: " + strFile;
        return false;
    }
    // pApp lives until the function returns, so an application created here lasts through
    // rendering and saving.
    const std::unique_ptr<QGuiApplication> pApp = StartHeadlessApp(false);
    stGRAPHIMAGE view;
    // The period's slot count is clamped to 0..GRAPH_MAX_SLOTS before the range is turned into a
    // start slot and a slot count.
    TimeRangeSlots(*pRange, std::clamp(logdata::SlotCount(cond, eTermType), 0, GRAPH_MAX_SLOTS), view.nStartSlot,
                   view.nDispSlots);
    const QImage image = RenderGraphImage(cond, eTermType, data, view);
    return SaveGraphImage(image, strFile, pError);
}

}  // namespace graph
