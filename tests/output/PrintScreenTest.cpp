// Print screen offscreen: the placement on the page, the printer choice of the run, the
// messages, and one real print through a PDF file that poppler turns back into pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QStandardPaths>

#include "output/PrintScreen.h"
#include "output/ScreenCapture.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"
#include "support/qt/DialogTest.h"
#include "support/qt/QtEnvironment.h"
#include "support/qt/output/OutputDoubles.h"

namespace {

using outputtest::CKeptClipboard;
using outputtest::CPdfPrintService;
using outputtest::CQuarterWindow;
using testsupport::CTempDir;

[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);

const QString kNoPrinter = QStringLiteral("Printer is not installed.");
const QString kPrintError = QStringLiteral("Print error");

// The placement rules with numbers worked out by hand.
struct stPLACECASE {
    const char* pszName;
    QSize sizePage;
    QSize sizePicture;
    bool bPortrait;
    QRect rcExpected;
};

class PrintRectTest : public ::testing::TestWithParam<stPLACECASE> {};

TEST_P(PrintRectTest, PlacesThePicture) {
    const stPLACECASE& c = GetParam();
    EXPECT_EQ(PrintRect(c.sizePage, c.sizePicture, c.bPortrait), c.rcExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintRectTest,
    ::testing::Values(
        // s = min(2000 / 250, 1500 / 500) = 3: the height limits, centred: (1600 - 1500) / 2.
        stPLACECASE{"TallNarrowOnLandscapeLimitedByHeight", {2100, 1600}, {250, 500}, false, {650, 50, 750, 1500}},
        // s = min(2000 / 250, 1100 / 100) = 8: y = (1200 - 800) / 2.
        stPLACECASE{"TallNarrowOnWideLandscapeCentred", {2100, 1200}, {250, 100}, false, {25, 200, 2000, 800}},
        // s = min(2000 / 1000, 1500 / 250) = 2: the width limits; y = (1600 - 500) / 2.
        stPLACECASE{"WideOnLandscapeLimitedByWidth", {2100, 1600}, {1000, 250}, false, {25, 550, 2000, 500}},
        // Portrait: 50 pixels down, whatever is left below.
        stPLACECASE{"PortraitStartsFiftyDown", {1600, 2100}, {500, 250}, true, {25, 50, 1500, 750}},
        stPLACECASE{"PortraitLimitedByHeight", {1600, 2100}, {100, 400}, true, {525, 50, 500, 2000}},
        // s = 3: x = (2101 - 750 - 50) / 2 = 650.5 cut to 650.
        stPLACECASE{"HalfPixelAcrossIsCut", {2101, 1600}, {250, 500}, false, {650, 50, 750, 1500}},
        // s = 2: y = (1601 - 500) / 2 = 550.5 cut to 550.
        stPLACECASE{"HalfPixelDownIsCut", {2100, 1601}, {1000, 250}, false, {25, 550, 2000, 500}},
        // s = min(300 / 301, 150 / 300) = 0.5: 301 x 300 becomes 150.5 x 150, cut to 150 x 150;
        // x = (400 - 150 - 50) / 2, y = (250 - 150) / 2.
        stPLACECASE{"ScaledSizeIsCut", {400, 250}, {301, 300}, false, {100, 50, 150, 150}},
        stPLACECASE{"EmptyPictureGivesNothing", {2100, 1600}, {0, 0}, false, {}},
        stPLACECASE{"PageWithinTheMarginGivesNothing", {100, 1600}, {250, 500}, false, {}}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Pixels of a PNG file written by pdftoppm.
QImage RenderPdf(const QString& strPdf, const QString& strPrefix) {
    const testsupport::stRUNRESULT run = testsupport::RunCommand(
        {"pdftoppm", "-r", "72", "-png", "-singlefile", strPdf.toStdString(), strPrefix.toStdString()});
    if (run.nStatus != 0) {
        ADD_FAILURE() << "pdftoppm failed: " << run.strErr;
        return QImage();
    }
    return QImage(strPrefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QString PdfTitle(const QString& strPdf) {
    const testsupport::stRUNRESULT run = testsupport::RunCommand({"pdfinfo", strPdf.toStdString()});
    for (const QString& strLine : QString::fromStdString(run.strOut).split(QLatin1Char('\n')))
        if (strLine.startsWith(QStringLiteral("Title:"))) return strLine.mid(6).trimmed();
    return QString();
}

// Colours of a rendered page are close to the window's, not equal: the page goes through a PDF.
::testing::AssertionResult Near(QRgb actual, QRgb expected) {
    const int nDiff = std::max({std::abs(qRed(actual) - qRed(expected)), std::abs(qGreen(actual) - qGreen(expected)),
                                std::abs(qBlue(actual) - qBlue(expected))});
    if (nDiff <= 24) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "pixel " << actual << " is not near " << expected;
}

class PrintScreenTest : public testsupport::CDialogTest {
protected:
    PrintScreenTest() : m_window(200, 250) {
        m_print.m_strPdf = QString::fromStdString(m_tmp / "page.pdf");
        m_window.show();
    }
    // Accepts the print dialog as it was preset, or with a change.
    void AcceptDialog(std::function<void(stPRINTCHOICE&)> change = nullptr) {
        m_print.m_dialogAnswers.push_back([change](stPRINTCHOICE& choice) {
            if (change) change(choice);
            return true;
        });
    }

    CTempDir m_tmp;
    CPdfPrintService m_print;
    CKeptClipboard m_clipboard;
    CQuarterWindow m_window;
    stPRINTCHOICE m_choice;
};

// The whole road once: dialog, capture, clipboard, a PDF page, its pixels.
struct stPAGECASE {
    const char* pszName;
    QPageLayout::Orientation nOrientation;
    QSize sizePage;    // pixels of the rendered page
    QRect rcExpected;  // where the 200 x 250 window lands
};

class PrintedPageTest : public PrintScreenTest, public ::testing::WithParamInterface<stPAGECASE> {};

TEST_P(PrintedPageTest, ShowsTheWindowAtTheComputedPlace) {
    const stPAGECASE& c = GetParam();
    AcceptDialog([&](stPRINTCHOICE& choice) { choice.layout.setOrientation(c.nOrientation); });
    EXPECT_EQ(PrintScreen(&m_window, m_choice), PrintResult::Printed);
    EXPECT_TRUE(m_responder.Shown().empty());
    EXPECT_EQ(PdfTitle(m_print.m_strPdf), "Hardcopy");

    const QImage page = RenderPdf(m_print.m_strPdf, QString::fromStdString(m_tmp / "page"));
    ASSERT_EQ(page.size(), c.sizePage);
    const QRect& rc = c.rcExpected;
    // Each quarter in its place, a little inside its edges.
    const int dx = rc.width() / 4, dy = rc.height() / 4;
    EXPECT_TRUE(Near(page.pixel(rc.left() + dx, rc.top() + dy), CQuarterWindow::kTopLeft));
    EXPECT_TRUE(Near(page.pixel(rc.right() - dx, rc.top() + dy), CQuarterWindow::kTopRight));
    EXPECT_TRUE(Near(page.pixel(rc.right() - dx, rc.bottom() - dy), CQuarterWindow::kBottomRight));
    EXPECT_TRUE(Near(page.pixel(rc.left() + dx, rc.bottom() - dy), CQuarterWindow::kBottomLeft));
    // The picture's corners are the rectangle's, to a pixel; around it the paper stays white.
    EXPECT_TRUE(Near(page.pixel(rc.left() + 1, rc.top() + 1), CQuarterWindow::kTopLeft));
    EXPECT_TRUE(Near(page.pixel(rc.right() - 1, rc.bottom() - 1), CQuarterWindow::kBottomRight));
    EXPECT_TRUE(Near(page.pixel(rc.left() - 2, rc.center().y()), 0xFFFFFFFF));
    EXPECT_TRUE(Near(page.pixel(rc.right() + 2, rc.center().y()), 0xFFFFFFFF));
    EXPECT_TRUE(Near(page.pixel(rc.center().x(), rc.top() - 2), 0xFFFFFFFF));
    EXPECT_TRUE(Near(page.pixel(rc.center().x(), rc.bottom() + 2), 0xFFFFFFFF));

    // The clipboard holds the same capture, pixel for pixel.
    EXPECT_EQ(m_clipboard.m_nSets, 1);
    EXPECT_EQ(m_clipboard.m_image.format(), QImage::Format_RGB888);
    EXPECT_EQ(m_clipboard.m_image, CaptureWindow(&m_window));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintedPageTest,
    ::testing::Values(
        // 800 x 600: s = min(700 / 200, 500 / 250) = 2; x = (800 - 400 - 50) / 2, y = (600 - 500) / 2.
        stPAGECASE{"Landscape", QPageLayout::Landscape, {800, 600}, {175, 50, 400, 500}},
        // 600 x 800: s = min(500 / 200, 700 / 250) = 2.5; x = (600 - 500 - 50) / 2, y = 50.
        stPAGECASE{"Portrait", QPageLayout::Portrait, {600, 800}, {25, 50, 500, 625}}),
    [](const auto& info) { return std::string(info.param.pszName); });

// The first print starts from the default printer on landscape paper; the second from the
// first one's choice.
TEST_F(PrintScreenTest, SecondPrintStartsFromTheFirstChoice) {
    AcceptDialog([](stPRINTCHOICE& choice) {
        choice.strPrinterName = QStringLiteral("Office");
        choice.layout.setOrientation(QPageLayout::Portrait);
        choice.nCopies = 2;
    });
    AcceptDialog();
    EXPECT_EQ(PrintScreen(&m_window, m_choice), PrintResult::Printed);
    EXPECT_EQ(PrintScreen(&m_window, m_choice), PrintResult::Printed);
    ASSERT_EQ(m_print.m_vecPresets.size(), 2u);
    EXPECT_EQ(m_print.m_vecPresets[0].strPrinterName, "Default");
    EXPECT_EQ(m_print.m_vecPresets[0].layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(m_print.m_vecPresets[1].strPrinterName, "Office");
    EXPECT_EQ(m_print.m_vecPresets[1].layout.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(m_print.m_vecPresets[1].nCopies, 2);
    ASSERT_EQ(m_print.m_vecCreated.size(), 2u);
    EXPECT_EQ(m_print.m_vecCreated[0].strPrinterName, "Office");
    EXPECT_TRUE(m_choice.bChosen);
}

// Cancel in the print dialog: no message, no print, no clipboard, and the next print still
// starts from the default printer.
TEST_F(PrintScreenTest, CancelDoesNothing) {
    m_print.m_dialogAnswers.push_back([](stPRINTCHOICE& choice) {
        choice.strPrinterName = QStringLiteral("Office");
        return false;
    });
    AcceptDialog();
    EXPECT_EQ(PrintScreen(&m_window, m_choice), PrintResult::Cancelled);
    EXPECT_FALSE(m_choice.bChosen);
    EXPECT_TRUE(m_print.m_vecCreated.empty());
    EXPECT_EQ(m_clipboard.m_nSets, 0);
    EXPECT_FALSE(QFile::exists(m_print.m_strPdf));
    EXPECT_EQ(PrintScreen(&m_window, m_choice), PrintResult::Printed);
    EXPECT_EQ(m_print.m_vecPresets[1].strPrinterName, "Default");
    EXPECT_TRUE(m_responder.Shown().empty());
}

TEST_F(PrintScreenTest, NoPrinterSaysSo) {
    for (int nCount : {0, -1}) {
        m_print.m_nPrinters = nCount;
        m_responder.Expect(kNoPrinter, IDOK);
        EXPECT_EQ(PrintScreen(&m_window, m_choice), PrintResult::NoPrinter);
    }
    EXPECT_TRUE(m_print.m_vecPresets.empty());
    EXPECT_EQ(m_clipboard.m_nSets, 0);
    EXPECT_EQ(m_responder.Pending(), 0);
    EXPECT_EQ(m_responder.Shown()[0].nFlags & MB_ICONMASK, unsigned(MB_ICONWARNING));
}

// A paint engine whose document starts and then cannot be finished, as a printer that stops
// taking data after the first bytes.
class CBrokenEngine : public QPaintEngine, public QPrintEngine {
public:
    CBrokenEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override {
        m_state = QPrinter::Active;
        return true;
    }
    bool end() override {
        m_state = QPrinter::Error;
        return false;
    }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++m_nDrawn; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { ++m_nDrawn; }
    Type type() const override { return QPaintEngine::User; }

    void setProperty(PrintEnginePropertyKey key, const QVariant& value) override {
        if (key == PPK_DocumentName) m_strDocName = value.toString();
    }
    QVariant property(PrintEnginePropertyKey key) const override {
        if (key == PPK_QPageLayout)
            return QVariant::fromValue(QPageLayout(QPageSize(QSize(600, 800), QPageSize::Point), QPageLayout::Landscape,
                                                   QMarginsF(0, 0, 0, 0)));
        if (key == PPK_DocumentName) return m_strDocName;
        return QVariant();
    }
    bool newPage() override { return true; }
    bool abort() override { return false; }
    int metric(QPaintDevice::PaintDeviceMetric metric) const override {
        switch (metric) {
            case QPaintDevice::PdmWidth:
                return 800;
            case QPaintDevice::PdmHeight:
                return 600;
            case QPaintDevice::PdmDpiX:
            case QPaintDevice::PdmDpiY:
            case QPaintDevice::PdmPhysicalDpiX:
            case QPaintDevice::PdmPhysicalDpiY:
                return 72;
            case QPaintDevice::PdmDepth:
                return 24;
            case QPaintDevice::PdmDevicePixelRatio:
                return 1;
            case QPaintDevice::PdmDevicePixelRatioScaled:
                return 1 * QPaintDevice::devicePixelRatioFScale();
            default:
                return 0;
        }
    }
    QPrinter::PrinterState printerState() const override { return m_state; }

    QPrinter::PrinterState m_state = QPrinter::Idle;
    QString m_strDocName;
    int m_nDrawn = 0;
};

struct stBROKENENGINE {
    CBrokenEngine engine;
};

// The engine lives longer than the printer that uses it.
class CBrokenPrinter : private stBROKENENGINE, public QPrinter {
public:
    CBrokenPrinter() { setEngines(&engine, &engine); }
    const CBrokenEngine& Engine() const { return engine; }
};

// Every way a print can fail once the dialog has been answered ends in "Print error".
TEST_F(PrintScreenTest, FailedPrintSaysPrintError) {
    struct stCASE {
        const char* pszName;
        std::function<void(CPdfPrintService&)> setUp;
    };
    const std::string strMissing = m_tmp / "missing/page.pdf";
    const stCASE cases[] = {
        {"PrinterGoneSinceTheDialog", [](CPdfPrintService& s) { s.m_bVanished = true; }},
        {"DocumentCannotStart", [&](CPdfPrintService& s) { s.m_strPdf = QString::fromStdString(strMissing); }},
        {"PageCannotBeFinished",
         [](CPdfPrintService& s) {
             s.m_makePrinter = [](const stPRINTCHOICE&) { return std::make_unique<CBrokenPrinter>(); };
         }},
    };
    for (const stCASE& c : cases) {
        SCOPED_TRACE(c.pszName);
        CPdfPrintService print;
        print.m_strPdf = m_print.m_strPdf;
        c.setUp(print);
        print.m_dialogAnswers.push_back([](stPRINTCHOICE&) { return true; });
        m_responder.Expect(kPrintError, IDOK);
        stPRINTCHOICE choice;
        EXPECT_EQ(PrintScreen(&m_window, choice), PrintResult::Failed);
        EXPECT_EQ(m_responder.Pending(), 0);
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(strMissing)));
    EXPECT_EQ(m_responder.Shown().back().nFlags & MB_ICONMASK, unsigned(MB_ICONWARNING));
}

// The page that cannot be finished was still drawn on, and named "Hardcopy".
TEST_F(PrintScreenTest, PrintPictureNamesTheDocumentAndReportsAFailedEnd) {
    CBrokenPrinter printer;
    const QImage picture = CaptureWindow(&m_window);
    EXPECT_EQ(PrintPicture(printer, picture), PageResult::PageFailed);
    EXPECT_EQ(printer.Engine().m_strDocName, "Hardcopy");
    EXPECT_EQ(printer.Engine().m_nDrawn, 1);
}

// A print started while another output lets events run is refused without a word.
TEST_F(PrintScreenTest, SecondPrintWhileOneRunsIsRefused) {
    PrintResult nInner = PrintResult::Printed;
    m_print.m_dialogAnswers.push_back([&](stPRINTCHOICE&) {
        stPRINTCHOICE inner;
        nInner = PrintScreen(&m_window, inner);
        return false;
    });
    EXPECT_EQ(PrintScreen(&m_window, m_choice), PrintResult::Cancelled);
    EXPECT_EQ(nInner, PrintResult::Busy);
    EXPECT_EQ(m_print.m_vecPresets.size(), 1u);
}

}  // namespace
