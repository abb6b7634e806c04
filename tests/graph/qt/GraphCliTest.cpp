// lumetra-cli graph --image as automation runs it: the real program on a generated data folder.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "support/Files.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

using testsupport::ReadFile;
using stRUN = testsupport::stRUNRESULT;

// A data folder of two days of sample meters, made once for all cases.
class GraphCli : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pDir = std::make_unique<testsupport::CTempDir>();
        const stRUN sample =
            testsupport::WriteSampleLogs(*s_pDir / "Log", {"--days", "2", "--end", "2024-05-02", "--seed", "3"});
        ASSERT_EQ(sample.nStatus, 0) << sample.strErr;
    }
    static void TearDownTestSuite() { s_pDir.reset(); }

    // lumetra-cli graph on the folder at 2024-05-03 12:00, with the arguments (split at blanks).
    stRUN Run(const std::string& strArgs) {
        std::vector<std::string> argv = {testsupport::ProgramPath("lumetra-cli"),
                                         "graph",
                                         "--data",
                                         *s_pDir / "Log",
                                         "--now",
                                         "2024-05-03 12:00:00"};
        std::istringstream words(strArgs);
        for (std::string strWord; words >> strWord;) argv.push_back(strWord);
        return testsupport::RunCommand(argv);
    }
    std::string Path(const std::string& strName) { return *s_pDir / strName; }

    static inline std::unique_ptr<testsupport::CTempDir> s_pDir;
};

}  // namespace

TEST_F(GraphCli, WritesThePictureOfTheGraphAndItsTable) {
    stRUN run = Run("--select 01,11 --period day --date 2024-05-01 --image " + Path("day.png"));
    ASSERT_EQ(run.nStatus, 0) << run.strErr;
    EXPECT_EQ(run.strOut, "");  // the picture instead of JSON on standard output
    EXPECT_EQ(run.strErr, "");
    QImage image(QString::fromStdString(Path("day.png")));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 990);
    EXPECT_EQ(image.height(), 417);
    // Some of condition 1's blue bars are there.
    int nBlue = 0;
    for (int x = 0; x < image.width(); ++x) nBlue += image.pixelColor(x, 290) == QColor(0, 0, 255);
    EXPECT_GT(nBlue, 24);
}

TEST_F(GraphCli, BmpPicturesHaveTwentyFourBitsAPixel) {
    stRUN run =
        Run("--select 11 --period month --date 2024-05-01 --json " + Path("m.json") + " --image " + Path("month.BMP"));
    ASSERT_EQ(run.nStatus, 0) << run.strErr;
    const std::string bmp = ReadFile(Path("month.BMP"));
    ASSERT_GT(bmp.size(), 30u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24u);
    EXPECT_FALSE(ReadFile(Path("m.json")).empty());  // other outputs still written
}

// Pixels of exactly that colour in a rectangle of the picture.
int CountColor(const QImage& image, const QRect& rc, const QColor& color) {
    int n = 0;
    for (int y = rc.top(); y <= rc.bottom() && y < image.height(); ++y)
        for (int x = rc.left(); x <= rc.right() && x < image.width(); ++x) n += image.pixelColor(x, y) == color;
    return n;
}

TEST_F(GraphCli, ScreenOfTheWholeGraphWindow) {
    // a single electric-power day: the orange energy panel on top and blue bars below it
    stRUN run = Run("--select 01,02,11 --period day --date 2024-05-01 --screen " + Path("screen.png"));
    ASSERT_EQ(run.nStatus, 0) << run.strErr;
    EXPECT_EQ(run.strOut, "");
    EXPECT_EQ(run.strErr, "");
    QImage image(QString::fromStdString(Path("screen.png")));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1024, 768));
    EXPECT_GT(CountColor(image, QRect(0, 0, 1024, 211), QColor(255, 103, 1)), 20000);
    EXPECT_GT(CountColor(image, QRect(0, 212, 1024, 360), QColor(0, 0, 255)), 2000);

    // a comparison of two periods in a BMP, with the view of a quarter-hour day
    run =
        Run("--select 11 --interval 15 --period day --date 2024-05-01 --compare 2 --date2 2024-04-30"
            " --view 6-12 --screen " +
            Path("compare.bmp") + " --json " + Path("compare.json"));
    ASSERT_EQ(run.nStatus, 0) << run.strErr;
    QImage compare(QString::fromStdString(Path("compare.bmp")));
    ASSERT_FALSE(compare.isNull());
    EXPECT_EQ(compare.size(), QSize(1024, 768));
    // condition 1 in blue, condition 2 in green, each half of a slot
    EXPECT_GT(CountColor(compare, QRect(0, 240, 1024, 330), QColor(0, 0, 255)), 500);
    EXPECT_GT(CountColor(compare, QRect(0, 240, 1024, 330), QColor(0, 192, 0)), 500);
    EXPECT_NE(ReadFile(Path("compare.json")).find("\"pattern\":2"), std::string::npos);

    // no picture, and nothing left behind, for a view the period does not offer
    run = Run("--select 11 --period month --date 2024-05-01 --view 0-6 --screen " + Path("bad.png"));
    EXPECT_EQ(run.nStatus, 2);
    EXPECT_FALSE(std::filesystem::exists(Path("bad.png")));
}

struct stVIEWARGS {
    const char* name;
    const char* strArgs;
    int nStatus;
    const char* strErrPart;
};

class GraphCliViews : public GraphCli, public testing::WithParamInterface<stVIEWARGS> {};

TEST_P(GraphCliViews, ViewsAndNamesAreChecked) {
    const auto& c = GetParam();
    stRUN run = Run(std::string("--select 11 --period day --date 2024-05-01 ") + c.strArgs);
    EXPECT_EQ(run.nStatus, c.nStatus) << run.strErr;
    EXPECT_NE(run.strErr.find(c.strErrPart), std::string::npos) << run.strErr;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphCliViews,
    testing::Values(
        stVIEWARGS{"quarterView", "--interval 15 --view 3-9 --image /tmp/../tmp/lumetra-graphcli-v.png", 0, ""},
        stVIEWARGS{"halfHourView", "--interval 30 --view 6-18 --image /tmp/lumetra-graphcli-v.png", 0, ""},
        stVIEWARGS{"notOfferedHourly", "--view 0-6 --image /tmp/lumetra-graphcli-v.png", 2, "--view"},
        stVIEWARGS{"notOfferedHalfHour", "--interval 30 --view 0-6 --image /tmp/lumetra-graphcli-v.png", 2, "--view"},
        stVIEWARGS{"unknownView", "--interval 15 --view 1-2 --image /tmp/lumetra-graphcli-v.png", 2, "--view"},
        stVIEWARGS{"viewWithoutImage", "--interval 15 --view 0-6", 2, "--view"},
        stVIEWARGS{"badExtension", "--image /tmp/lumetra-graphcli-v.gif", 2, "--image"},
        stVIEWARGS{"missingFolder", "--image /nonexistent-folder/x.png", 1,
                   "cannot write /nonexistent-folder/x.png: No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// The picture goes where the name leads: through a link onto a device whose errors are reported.
TEST_F(GraphCli, ImageThroughALinkOntoAFullDeviceSaysWhy) {
    const std::string strLink = Path("full.png");
    std::filesystem::create_symlink("/dev/full", strLink);
    stRUN run = Run("--select 11 --period day --date 2024-05-01 --image " + strLink);
    EXPECT_EQ(run.nStatus, 1);
    EXPECT_EQ(run.strErr, "lumetra-cli: cannot write " + strLink + ": No space left on device\n");
    EXPECT_TRUE(std::filesystem::is_symlink(strLink));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    std::filesystem::remove(strLink);
}

}  // namespace
