// The window on a PDF page and the reports of favorites, as a scheduled job makes them with
// lumetra-cli: the real program on a generated data folder.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QRectF>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

using testsupport::ReadFile;
using stRUN = testsupport::stRUNRESULT;
namespace fs = std::filesystem;

// Builds one favorite CSV row: the slot, then 1 and the quoted name, or 0 and "" when the name is
// empty. After that come 100 flags for numbers 0 to 99, and the row ends in CRLF. For example,
// FavoriteLine(1, "Office", {1, 11}) has 1 in flag positions 1 and 11 and 0 in all the others.
std::string FavoriteLine(int nSlot, const std::string& strName, std::vector<int> numbers) {
    std::string s = std::to_string(nSlot) + (strName.empty() ? ",0,\"\"" : ",1,\"" + strName + "\"");
    for (int n = 0; n < 100; ++n) s += std::find(numbers.begin(), numbers.end(), n) != numbers.end() ? ",1" : ",0";
    return s + "\r\n";
}

// Two days of sample meters and, in the start folder (the working folder of the runs), the
// favorite "Office" of numbers 01 and 11; made once for all cases.
class GraphReportCli : public testing::Test {
protected:
    // The sample logs and the favorite file are made once and shared by every case. A fixed seed
    // and end date give the same data on every run.
    static void SetUpTestSuite() {
        s_pDir = std::make_unique<testsupport::CTempDir>();
        const stRUN sample =
            testsupport::WriteSampleLogs(*s_pDir / "Log", {"--days", "2", "--end", "2024-05-02", "--seed", "3"});
        ASSERT_EQ(sample.nStatus, 0) << sample.strErr;
        // The favorite file goes in the folder that Run uses as the working folder. Slot 2 is
        // written as an empty, unnamed row.
        testsupport::WriteFile(*s_pDir / "favorite_data.csv",
                               FavoriteLine(1, "Office", {1, 11}) + FavoriteLine(2, "", {}));
    }
    // Releasing the pointer destroys the suite's temporary folder object after the last case.
    static void TearDownTestSuite() { s_pDir.reset(); }

    // lumetra-cli COMMAND on the folder at 2024-05-03 12:00, in the start folder.
    stRUN Run(const std::string& strCommand, std::vector<std::string> args) {
        // Every run gets the same data folder and a fixed "now", so periods such as "day" or
        // "compare-previous" do not depend on the clock.
        std::vector<std::string> argv = {testsupport::ProgramPath("lumetra-cli"),
                                         strCommand,
                                         "--data",
                                         *s_pDir / "Log",
                                         "--now",
                                         "2024-05-03 12:00:00"};
        // The case's own arguments follow the fixed ones.
        argv.insert(argv.end(), args.begin(), args.end());
        testsupport::stRUNOPTIONS options;
        // The working folder is the suite folder, where favorite_data.csv lies.
        options.strCwd = s_pDir->Path();
        return testsupport::RunCommand(argv, options);
    }
    static std::string Path(const std::string& strName) { return *s_pDir / strName; }

    static inline std::unique_ptr<testsupport::CTempDir> s_pDir;
};

// What pdfinfo says of a file: "Pages", "Title", "Page size" ...
std::string PdfInfo(const std::string& strPdf, const std::string& strKey) {
    // Runs pdfinfo and returns the text after the first "Key:" it finds. It returns an empty
    // string when no line matches.
    const stRUN run = testsupport::RunCommand({"pdfinfo", strPdf});
    const std::regex line(strKey + ":\\s*(.*)");
    std::smatch m;
    for (std::sregex_iterator it(run.strOut.begin(), run.strOut.end(), line), end; it != end; ++it) return (*it)[1];
    return {};
}

// The page at nDpi dots per inch, drawn by poppler.
QImage RenderPdf(const std::string& strPdf, int nDpi) {
    // With -singlefile, pdftoppm writes the first page to the prefix plus ".png". A failed run
    // gives a null image.
    const std::string strPrefix = strPdf + ".page";
    const stRUN run =
        testsupport::RunCommand({"pdftoppm", "-r", std::to_string(nDpi), "-png", "-singlefile", strPdf, strPrefix});
    if (run.nStatus != 0) return QImage();
    return QImage(QString::fromStdString(strPrefix + ".png"));
}

// Each colour channel is compared with the same tolerance, and alpha is ignored.
bool Near(const QColor& a, const QColor& b, int nTolerance) {
    return std::abs(a.red() - b.red()) <= nTolerance && std::abs(a.green() - b.green()) <= nTolerance &&
           std::abs(a.blue() - b.blue()) <= nTolerance;
}

// A point of the picture whose neighbours within nRadius all have its colour.
bool Uniform(const QImage& image, int x, int y, int nRadius) {
    // Checks the (2r+1)² square around the point. With radius 4 that is 81 pixels, so callers keep
    // x and y at least 4 away from the edges.
    const QColor c = image.pixelColor(x, y);
    for (int dy = -nRadius; dy <= nRadius; ++dy)
        for (int dx = -nRadius; dx <= nRadius; ++dx)
            if (image.pixelColor(x + dx, y + dy) != c) return false;
    return true;
}

}  // namespace

// One run writes the PDF and the JSON. A second run with the same choices writes the window as a
// PNG to compare against.
TEST_F(GraphReportCli, TheWindowOnALandscapePageWhereThePrintPutsIt) {
    stRUN run = Run("graph", {"--select", "01,02,11", "--period", "day", "--date", "2024-05-01", "--screen",
                              Path("screen.pdf"), "--json", Path("screen.json")});
    ASSERT_EQ(run.nStatus, 0) << run.strErr;
    EXPECT_EQ(run.strErr, "");
    run = Run("graph",
              {"--select", "01,02,11", "--period", "day", "--date", "2024-05-01", "--screen", Path("screen.png")});
    ASSERT_EQ(run.nStatus, 0) << run.strErr;
    const QImage window(QString::fromStdString(Path("screen.png")));
    ASSERT_EQ(window.size(), QSize(1024, 768));

    EXPECT_EQ(PdfInfo(Path("screen.pdf"), "Pages"), "1");
    EXPECT_EQ(PdfInfo(Path("screen.pdf"), "Title"), "Hardcopy");
    // The period and the numbers are in the document's metadata.
    const std::string strMeta = testsupport::RunCommand({"pdfinfo", "-meta", Path("screen.pdf")}).strOut;
    EXPECT_NE(strMeta.find("2024 / 05/ 01; 01,02,11"), std::string::npos) << strMeta;

    // The place the print gives a 1024 x 768 picture on the landscape page at 300 dots per inch:
    // s = min((W - 100) / 1024, (H - 100) / 768), w and h cut to whole dots, x = (W - w - 50) / 2,
    // y = (H - h) / 2. A4 is 3508 x 2479 dots, Letter 3300 x 2550.
    const std::string strSize = PdfInfo(Path("screen.pdf"), "Page size");
    QRectF rc;
    // For A4 this gives x = (3508 − 3172 − 50) / 2 = 143 and y = (2479 − 2379) / 2 = 50. For
    // Letter it gives x = (3300 − 3200 − 50) / 2 = 25 and y = (2550 − 2400) / 2 = 75.
    if (strSize.find("(A4)") != std::string::npos) {
        rc = QRectF(143, 50, 3172, 2379);  // s = 2379 / 768
    } else if (strSize.find("(letter)") != std::string::npos) {
        rc = QRectF(25, 75, 3200, 2400);  // s = 3200 / 1024
    } else {
        // Any other paper size has no expected rectangle, so the case stops there.
        FAIL() << "paper " << strSize;
    }

    // Drawn at 75 dots per inch, a quarter of them.
    const QImage page = RenderPdf(Path("screen.pdf"), 75);
    ASSERT_FALSE(page.isNull());
    // Rendering at 75 dots per inch instead of 300 shrinks every page coordinate by 4. For
    // example, A4's 143, 50 becomes 35.75, 12.5.
    const QRectF placed(rc.x() / 4, rc.y() / 4, rc.width() / 4, rc.height() / 4);
    // Every point of the window inside a patch of one colour has that colour on the page.
    int nChecked = 0, nWrong = 0, nOrange = 0, nBlue = 0;
    // Samples every sixth pixel, starting 4 in from each edge. This keeps Uniform's 4-pixel square
    // inside the 1024 × 768 window.
    for (int y = 4; y < 768 - 4; y += 6) {
        for (int x = 4; x < 1024 - 4; x += 6) {
            if (!Uniform(window, x, y, 4)) continue;
            const QColor expected = window.pixelColor(x, y);
            // The middle of window pixel x is scaled onto the placed rectangle. On A4, x = 4 maps
            // to 35.75 + 4.5 × 793 / 1024 ≈ 39.2, which is page column 39.
            const QColor shown = page.pixelColor(static_cast<int>(placed.x() + (x + 0.5) * placed.width() / 1024),
                                                 static_cast<int>(placed.y() + (y + 0.5) * placed.height() / 768));
            ++nChecked;
            // The tolerance of 24 leaves room for colour shifts from the PDF rendering and the
            // quarter-size resampling.
            nWrong += !Near(expected, shown, 24);
            // Orange is counted only above row 211 and blue only below it, keeping the header
            // panel apart from the bars.
            nOrange += y < 211 && Near(shown, QColor(255, 103, 1), 24);
            nBlue += y > 211 && Near(shown, QColor(0, 0, 255), 24);
        }
    }
    EXPECT_GT(nChecked, 5000);
    // Fewer than 1 in 100 uniform points may differ.
    EXPECT_LT(nWrong, nChecked / 100) << nWrong << " of " << nChecked;
    EXPECT_GT(nOrange, 300) << "the orange header panel";
    EXPECT_GT(nBlue, 10) << "condition 1's blue bars";
    // Outside the picture the paper stays white.
    const int nMidY = static_cast<int>(placed.center().y());
    const int nMidX = static_cast<int>(placed.center().x());
    EXPECT_EQ(page.pixelColor(static_cast<int>(placed.left()) - 3, nMidY), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(static_cast<int>(placed.right()) + 3, nMidY), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(nMidX, static_cast<int>(placed.top()) - 3), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(nMidX, static_cast<int>(placed.bottom()) + 3), QColor(Qt::white));
}

// A report writes three files, named after the favorite and the date, and prints nothing to stdout
// or stderr.
TEST_F(GraphReportCli, AReportOfAFavoriteIsItsPdfPngAndCsv) {
    const stRUN run = Run(
        "report", {"--favorite", "Office", "--period", "day", "--date", "2024-05-01", "--out", Path("reports/daily")});
    ASSERT_EQ(run.nStatus, 0) << run.strErr;
    EXPECT_EQ(run.strOut, "");
    EXPECT_EQ(run.strErr, "");
    EXPECT_EQ(testsupport::FolderNames(Path("reports/daily")),
              (std::vector<std::string>{"Office_2024-05-01.csv", "Office_2024-05-01.pdf", "Office_2024-05-01.png"}));
    EXPECT_EQ(PdfInfo(Path("reports/daily/Office_2024-05-01.pdf"), "Pages"), "1");
    const QImage png(QString::fromStdString(Path("reports/daily/Office_2024-05-01.png")));
    EXPECT_EQ(png.size(), QSize(1024, 768));
    // the window with its data: the orange header panel and blue bars
    int nOrange = 0, nBlue = 0;
    // The PNG is compared with exact colours, pixel by pixel, over the whole image.
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            const QColor c = png.pixelColor(x, y);
            nOrange += y < 211 && c == QColor(255, 103, 1);
            nBlue += y > 211 && c == QColor(0, 0, 255);
        }
    }
    EXPECT_GT(nOrange, 20000);
    EXPECT_GT(nBlue, 2000);
    // The CSV is the graph command's, byte for byte.
    const stRUN graph = Run("graph", {"--favorite", "Office", "--period", "day", "--date", "2024-05-01", "--csv", "-"});
    ASSERT_EQ(graph.nStatus, 0) << graph.strErr;
    EXPECT_EQ(ReadFile(Path("reports/daily/Office_2024-05-01.csv")), graph.strOut);
    // The CSV records the favorite's numbers, quoted because they contain a comma, and the
    // favorite's name.
    EXPECT_NE(graph.strOut.find("\nnumbers,\"01,11\"\nfavorite,Office\n"), std::string::npos) << graph.strOut;
}

TEST_F(GraphReportCli, ComparedWithThePreviousMonth) {
    const stRUN run = Run("report", {"--favorite", "Office", "--period", "month", "--date", "2024-05-02",
                                     "--compare-previous", "--out", Path("monthly")});
    ASSERT_EQ(run.nStatus, 0) << run.strErr;
    const std::string csv = ReadFile(Path("monthly/Office_2024-05_vs_2024-04.csv"));
    // rfind with position 0 only matches at the start. So the CSV must begin with the UTF-8
    // byte-order mark and a header with a second sum column for the compared month.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBFslot,sum,2:sum\n", 0), 0u) << csv;
    EXPECT_NE(csv.find("\nperiod,2024 / 05,2024 / 04\n"), std::string::npos) << csv;
    EXPECT_TRUE(fs::exists(Path("monthly/Office_2024-05_vs_2024-04.pdf")));
    EXPECT_TRUE(fs::exists(Path("monthly/Office_2024-05_vs_2024-04.png")));
}

// 2023 lies before the two sample days, so every slot is empty.
TEST_F(GraphReportCli, APeriodWithoutDataListsItsSlotsEmpty) {
    const stRUN run =
        Run("report", {"--favorite", "Office", "--period", "day", "--date", "2023-01-01", "--out", Path("empty")});
    ASSERT_EQ(run.nStatus, 0) << run.strErr;
    const std::string csv = ReadFile(Path("empty/Office_2023-01-01.csv"));
    std::string expected = "\xEF\xBB\xBFslot,sum\n";
    // Hours under 10 get a leading zero: h = 9 gives "09:00,", h = 10 gives "10:00,". Each row has
    // an empty value.
    for (int h = 0; h < 24; ++h) expected += (h < 10 ? "0" : "") + std::to_string(h) + ":00,\n";
    expected += "total,0\n";
    // Only the start of the file is compared, so any lines after "total,0" are not checked.
    EXPECT_EQ(csv.substr(0, expected.size()), expected);
}

// Holds the case name (used as the test name), the extra arguments, the expected exit status and a
// piece of the expected error text.
struct stREPORTCASE {
    const char* name;
    std::vector<std::string> args;
    int nStatus;
    const char* strErrPart;
};

// Inheriting the fixture lets every case share the suite folder, the favorite and Run.
class GraphReportCliCases : public GraphReportCli, public testing::WithParamInterface<stREPORTCASE> {};

TEST_P(GraphReportCliCases, BadInputWritesNothing) {
    // a-file is a plain file, so no folder can be made beneath it.
    testsupport::WriteFile(Path("a-file"), "x");
    std::vector<std::string> args = {"--period", "day", "--date", "2024-05-01"};
    // "@name" is a name in the test's folder.
    for (const std::string& strArg : GetParam().args)
        args.push_back(strArg[0] == '@' ? Path(strArg.substr(1)) : strArg);
    const stRUN run = Run("report", args);
    EXPECT_EQ(run.nStatus, GetParam().nStatus) << run.strErr;
    EXPECT_NE(run.strErr.find(GetParam().strErrPart), std::string::npos) << run.strErr;
    // None of the failing cases may create the not-made folder.
    EXPECT_FALSE(fs::exists(Path("not-made")));
}

// The missing or unknown arguments are expected to exit with status 2, and the folder that cannot
// be made with status 1. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Cases, GraphReportCliCases,
                         testing::Values(stREPORTCASE{"unknownFavorite",
                                                      {"--favorite", "Plant", "--out", "@not-made"},
                                                      2,
                                                      "no registered favorite is named 'Plant' (registered: Office)"},
                                         stREPORTCASE{"noFavorite", {"--out", "@not-made"}, 2, "--favorite"},
                                         stREPORTCASE{"noOut", {"--favorite", "Office"}, 2, "--out"},
                                         stREPORTCASE{"folderUnderAFile",
                                                      {"--favorite", "Office", "--out", "@a-file/reports"},
                                                      1,
                                                      "cannot make the report folder"},
                                         stREPORTCASE{"previousOfTheFirstYear",
                                                      {"--favorite", "Office", "--compare-previous", "--date",
                                                       "1900-01-01", "--out", "@not-made"},
                                                      2,
                                                      "--compare-previous"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphReportCli, ADiskThatFillsWhileWritingThePdfLeavesNoFile) {
    // Mounting needs root, so other users skip this case.
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
    const std::string strDisk = Path("small-disk");
    fs::create_directory(strDisk);
    // A 64 KB tmpfs fills up while the monthly comparison report is being written.
    if (::mount("tmpfs", strDisk.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    // The guard unmounts the small disk when the case ends, even if an assertion returns early.
    struct stUNMOUNT {
        std::string strPath;
        ~stUNMOUNT() { ::umount(strPath.c_str()); }
    } unmount{strDisk};
    const stRUN run = Run("report", {"--favorite", "Office", "--period", "month", "--date", "2024-05-01",
                                     "--compare-previous", "--out", strDisk + "/reports"});
    // The failure gives status 1 and names the PDF together with the system's no-space message.
    EXPECT_EQ(run.nStatus, 1);
    EXPECT_NE(run.strErr.find("Office_2024-05_vs_2024-04.pdf: No space left on device"), std::string::npos)
        << run.strErr;
    // the folder was made; nothing is in it, not even a temporary file
    EXPECT_EQ(testsupport::FolderNames(strDisk + "/reports"), std::vector<std::string>{});
}
