/*
 * Turns a loaded graph into files: the --screen picture and the three files of a report.
 * ReportBaseName builds the shared file name from the options alone. WriteScreenFile and
 * WriteReport draw the graph window offscreen through RenderScreen, which fills a
 * graph::stGRAPHSCREEN from the options and the load (ScreenOf). PdfPageOf puts the period and
 * numbers texts on the PDF page. Without LUMETRA_GRAPH_IMAGES both writers only fail with a
 * message.
 */
#include "cli/CliReport.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <vector>

#include "graph/GraphTable.h"
#include "platform/FileOps.h"
#include "platform/PathUtil.h"
#include "platform/TextHelpers.h"

#ifdef LUMETRA_GRAPH_IMAGES
#include <QApplication>
#include <QBuffer>

#include "graph/ImageFormat.h"
#include "graph/qt/GraphImage.h"
#include "graph/qt/GraphScreen.h"
#include "output/PdfPage.h"
#endif

namespace cli {

namespace {

// Day, and any value the switch does not name, fall through to the full date. For 2024-05-02 a day
// gives "2024-05-02", a month "2024-05" and a year "2024".
std::string PeriodPart(logdata::TermType eTermType, const platform::LocalTime& date) {
    switch (eTermType) {
        case logdata::TermType::Year:
            return platform::FormatPrintf("%04d", date.nYear);
        case logdata::TermType::Month:
            return platform::FormatPrintf("%04d-%02d", date.nYear, date.nMonth);
        case logdata::TermType::Day:
            break;
    }
    return platform::FormatPrintf("%04d-%02d-%02d", date.nYear, date.nMonth, date.nDay);
}

#ifdef LUMETRA_GRAPH_IMAGES

// Data path, CO2 rate, price and tariff come from the options. The demand window, language and
// currency are the values the load and RunCli settled on, so the picture uses the same ones as the
// JSON and CSV of the run.
graph::stGRAPHSCREEN ScreenOf(const stCLIOPTIONS& o, const stCLIGRAPH& g) {
    graph::stGRAPHSCREEN screen;
    screen.view = g.Conditions();
    screen.settings.load.strDataPath = o.strData;
    screen.settings.load.strStartDir = platform::CurrentDir();
    screen.settings.load.dCO2Rate = o.dCO2Rate;
    screen.settings.dPrice = o.dPrice;
    screen.settings.tariff = o.tariff;
    screen.settings.nDemandWindow = g.nDemandWindow;
    screen.settings.nLanguage = g.nLanguage;
    screen.settings.strCurrencyUnit = g.strCurrency;
    screen.now = g.now;
    return screen;
}

// The second condition is passed only when the graph compares two, so a single graph's page names
// one.
stPDFPAGE PdfPageOf(const stCLIGRAPH& g) {
    const graph::stGRAPHDOCINFO info =
        graph::GraphDocumentInfo(g.eTermType, &g.cond, g.CondCount() == 2 ? &g.cond2 : nullptr, g.nLanguage);
    stPDFPAGE page;
    page.strPeriod = QString::fromStdString(info.strPeriod);
    page.strNumbers = QString::fromStdString(info.strNumbers);
    return page;
}

// The window as it opens, drawn offscreen; a null image with the reason when it does not open.
QImage RenderScreen(const stCLIOPTIONS& o, const stCLIGRAPH& g, std::string& strError) {
    // The returned application is held until this function returns. When the running application
    // is not a QApplication, the widget window cannot be built and the reason goes to strError.
    const std::unique_ptr<QGuiApplication> pApp = graph::StartHeadlessApp(true);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        strError = "the graph window needs a widget application";
        return QImage();
    }
    return graph::RenderGraphScreen(ScreenOf(o, g), o.strView, &strError);
}

// The length check makes a bare ".pdf" count as a picture name, not a PDF. "a.PDF" counts, as the
// match ignores case.
bool IsPdfName(const std::string& strFile) {
    return strFile.size() > 4 && platform::EndsWithNoCase(strFile, ".pdf");
}

#endif

}  // namespace

// Example: an empty favorite and day 2024-05-02 give "_2024-05-02". Favorite "A/B" with year 2024
// gives "A_B_2024", and ".x" gives "_x_2024".
std::string ReportBaseName(const stCLIOPTIONS& o) {
    std::string strName = o.strFavorite + "_" + PeriodPart(o.eTermType, o.date);
    if (o.bComparePrevious) strName += "_vs_" + PeriodPart(o.eTermType, o.date2);
    for (char& c : strName) {
        if (std::strchr("/\\:*?<>|", c) != nullptr) c = '_';
    }
    if (!strName.empty() && strName[0] == '.') strName[0] = '_';
    return strName;
}

#ifdef LUMETRA_GRAPH_IMAGES

bool WriteScreenFile(const stCLIOPTIONS& o, const stCLIGRAPH& g, const std::string& strFile, std::string& strError) {
    // Only a .pdf name takes the render-and-wrap path; every other name, a bare ".pdf" included,
    // is left to WriteGraphScreen.
    if (!IsPdfName(strFile)) return graph::WriteGraphScreen(ScreenOf(o, g), o.strView, strFile, &strError);
    const QImage image = RenderScreen(o, g, strError);
    if (image.isNull()) return false;
    const QByteArray pdf = PicturePdf(image, PdfPageOf(g));
    if (pdf.isEmpty()) {
        strError = "cannot draw the PDF page of " + Printable(strFile);
        return false;
    }
    return WriteOutput(strFile, std::string(pdf.constData(), static_cast<size_t>(pdf.size())), strError);
}

int WriteReport(const stCLIOPTIONS& o, const stCLIGRAPH& g, std::ostream& err) {
    // Everything is drawn first: a failure to draw writes nothing.
    std::string strError;
    // The PNG below is encoded from this same image, so the PDF and PNG show one picture.
    const QImage image = RenderScreen(o, g, strError);
    if (image.isNull()) {
        err << "lumetra-cli: " << Printable(strError) << "\n";
        return 1;
    }
    const QByteArray pdf = PicturePdf(image, PdfPageOf(g));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (pdf.isEmpty() || !image.save(&buffer, "PNG")) {
        err << "lumetra-cli: cannot draw the report\n";
        return 1;
    }
    buffer.close();
    const std::string strCsv = GraphCsv(g);

    if (!platform::CreateFolders(o.strOut)) {
        err << "lumetra-cli: cannot make the report folder " << Printable(o.strOut) << ": " << std::strerror(errno)
            << "\n";
        return 1;
    }
    const std::string strBase = platform::JoinPath(o.strOut, ReportBaseName(o));
    struct stFILE {
        std::string strPath;
        std::string_view bytes;
    };
    // The views point into pdf, png and strCsv, which live until the function returns. Files go
    // out in the order PDF, PNG, CSV.
    const stFILE files[] = {{strBase + ".pdf", {pdf.constData(), static_cast<size_t>(pdf.size())}},
                            {strBase + ".png", {png.constData(), static_cast<size_t>(png.size())}},
                            {strBase + ".csv", strCsv}};
    std::vector<std::string> made;
    for (const stFILE& file : files) {
        struct stat st {};
        // Whether the path existed is read before the write, so only files this run created go
        // into made. Example: with NAME.pdf already there and NAME.png new, a failed CSV deletes
        // NAME.png only and leaves NAME.pdf as just written.
        const bool bExisted = ::lstat(file.strPath.c_str(), &st) == 0;
        const platform::stWRITERESULT result = platform::WriteFileAtomic(file.strPath, file.bytes);
        if (!result) {
            // A report is whole or not there: what this run made goes again.
            for (const std::string& strMade : made) platform::DeleteFile(strMade);
            err << "lumetra-cli: cannot write " << Printable(file.strPath) << ": " << result.strReason << "\n";
            return 1;
        }
        if (!bExisted) made.push_back(file.strPath);
    }
    return 0;
}

#else

bool WriteScreenFile(const stCLIOPTIONS&, const stCLIGRAPH&, const std::string&, std::string& strError) {
    strError = "graph images need the GUI build of lumetra-cli (LUMETRA_GUI=ON)";
    return false;
}

int WriteReport(const stCLIOPTIONS&, const stCLIGRAPH&, std::ostream& err) {
    err << "lumetra-cli: reports need the GUI build of lumetra-cli (LUMETRA_GUI=ON)\n";
    return 1;
}

#endif

}  // namespace cli
