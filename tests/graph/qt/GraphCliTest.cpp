// lumetra-cli graph --image as automation runs it: the real program on a generated data folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string BinDir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

std::string ReadAll(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct stRUN {
    int nStatus;
    std::string strOut;
    std::string strErr;
};

// A data folder of two days of sample meters, made once for all cases.
class GraphCli : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "lumetra-graphcli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        s_strDir = tmpl;
        const std::string cmd =
            BinDir() + "/lumetra-sample --out " + s_strDir + "/Log --days 2 --end 2024-05-02 --seed 3";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(s_strDir, ec);
    }

    stRUN Run(const std::string& strArgs) {
        const std::string strOut = s_strDir + "/out.txt", strErr = s_strDir + "/err.txt";
        const std::string cmd = BinDir() + "/lumetra-cli graph --data " + s_strDir +
                                "/Log --now \"2024-05-03 12:00:00\" " + strArgs + " >" + strOut + " 2>" + strErr;
        int rc = std::system(cmd.c_str());
        return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadAll(strOut), ReadAll(strErr)};
    }
    std::string Path(const std::string& strName) { return s_strDir + "/" + strName; }

    static std::string s_strDir;
};

std::string GraphCli::s_strDir;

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
    const std::string bmp = ReadAll(Path("month.BMP"));
    ASSERT_GT(bmp.size(), 30u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24u);
    EXPECT_FALSE(ReadAll(Path("m.json")).empty());  // other outputs still written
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
    EXPECT_NE(ReadAll(Path("compare.json")).find("\"pattern\":2"), std::string::npos);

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
