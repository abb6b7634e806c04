// The splash bitmap: which files make a splash, and how the splash ends the start-up's wait.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>

#include "BmpFixture.h"
#include "app/LumetraApp.h"
#include "app/SplashWnd.h"
#include "platform/RegistryStore.h"
#include "platform/ResourceModule.h"
#include "support/Files.h"
#include "support/ProgramFolders.h"
#include "support/TempDir.h"
#include "support/qt/QtEnvironment.h"

namespace {

using apptest::MakeBmp;
using apptest::stBMPSPEC;

// The gtest environment is registered during static initialisation, so it is set up before any
// test in this binary runs. The splash tests below create widgets and run the Qt event loop, so
// they depend on it being ready first.
[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);

// One decoding case holds the raw file bytes and whether DecodeBitmap must accept them. For
// accepted cases it also holds the image size expected; rejected cases leave both sizes at 0.
struct stBITMAPCASE {
    const char* pszName;
    std::string strData;
    bool bUsable;
    int nWidth = 0;
    int nHeight = 0;
};

class SplashBitmapTest : public ::testing::TestWithParam<stBITMAPCASE> {};

// The presence of a result is checked with ASSERT, so a case that decodes when it should not stops
// here. The size checks then run only for the cases that are meant to decode.
TEST_P(SplashBitmapTest, AcceptsOnlyWholeBitmaps) {
    const stBITMAPCASE& c = GetParam();
    std::optional<QImage> image = CSplashWnd::DecodeBitmap(c.strData);
    ASSERT_EQ(image.has_value(), c.bUsable);
    if (image) {
        EXPECT_EQ(image->width(), c.nWidth);
        EXPECT_EQ(image->height(), c.nHeight);
    }
}

// nColours is the colour count written into the header and nEntries is how many table entries are
// actually written. For example, (8, 0, 256) is a full 8-bit table, while (8, 200, 16) claims 200
// colours but stores 16. All other fields keep the stBMPSPEC defaults.
stBMPSPEC BmpOf(int nWidth, int nHeight, int nBits, uint32_t nColours, uint32_t nEntries) {
    stBMPSPEC bmp;
    bmp.nWidth = nWidth;
    bmp.nHeight = nHeight;
    bmp.nBits = nBits;
    bmp.nColours = nColours;
    bmp.nTableEntries = nEntries;
    return bmp;
}

// This builds a well-formed 4×3 8-bit image and replaces only its two leading signature bytes, so
// the signature alone decides whether it is rejected.
std::string WithSignature(const char* pszSignature) {
    stBMPSPEC bmp = BmpOf(4, 3, 8, 0, 256);
    bmp.pszSignature = pszSignature;
    return MakeBmp(bmp);
}

// The string is shortened to at most nBytes. A string already shorter comes back unchanged, so
// cutting never pads.
std::string Cut(std::string s, size_t nBytes) {
    s.resize(std::min(s.size(), nBytes));
    return s;
}

// This builds a 24-bit image without a colour table and changes only the header-size field. The
// cases use 108, which must still decode, and 12 and 4000000, which must be rejected.
std::string WithHeaderSize(uint32_t nSize) {
    stBMPSPEC bmp = BmpOf(4, 3, 24, 0, 0);
    bmp.nHeaderSize = nSize;
    return MakeBmp(bmp);
}

// The cut cases use the standard 14-byte file header and 40-byte info header. 14+40+100 = 154
// bytes keeps both headers but only 100 bytes of the 256-entry table. 14+40+20 leaves 20 pixel
// bytes, far fewer than 64×64 at 24 bits needs. A negative height (TopDown) still yields a height
// of 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplashBitmapTest,
    ::
        testing::
            Values(stBITMAPCASE{"EightBitFullTable", MakeBmp(BmpOf(4, 3, 8, 0, 256)), true, 4, 3},
                   stBITMAPCASE{"EightBitCountedTable", MakeBmp(BmpOf(5, 2, 8, 16, 16)), true, 5, 2},
                   stBITMAPCASE{"FourBit", MakeBmp(BmpOf(7, 3, 4, 0, 16)), true, 7, 3},
                   stBITMAPCASE{"OneBit", MakeBmp(BmpOf(9, 2, 1, 0, 2)), true, 9, 2},
                   stBITMAPCASE{"TrueColourWithoutTable", MakeBmp(BmpOf(3, 3, 24, 0, 0)), true, 3, 3},
                   stBITMAPCASE{"TopDown", MakeBmp(BmpOf(4, -3, 24, 0, 0)), true, 4, 3},
                   stBITMAPCASE{"LargerHeader", WithHeaderSize(108), true, 4, 3}, stBITMAPCASE{"Empty", "", false},
                   stBITMAPCASE{"OtherSignature", WithSignature("BX"), false},
                   stBITMAPCASE{"PngSignature", WithSignature("\x89P"), false},
                   stBITMAPCASE{"CutInTheHeader", Cut(MakeBmp(BmpOf(4, 3, 8, 0, 256)), 30), false},
                   // The colour table a palette is built from must be in the file.
                   stBITMAPCASE{"CutInTheColourTable", Cut(MakeBmp(BmpOf(4, 3, 8, 0, 256)), 14 + 40 + 100), false},
                   stBITMAPCASE{"TableLongerThanAllowed", MakeBmp(BmpOf(4, 3, 8, 300, 300)), false},
                   stBITMAPCASE{"CountBeyondTheFile", MakeBmp(BmpOf(4, 3, 8, 200, 16)), false},
                   stBITMAPCASE{"CutInThePixels", Cut(MakeBmp(BmpOf(64, 64, 24, 0, 0)), 14 + 40 + 20), false},
                   stBITMAPCASE{"ZeroWidth", MakeBmp(BmpOf(0, 3, 24, 0, 0)), false},
                   stBITMAPCASE{"ZeroHeight", MakeBmp(BmpOf(3, 0, 24, 0, 0)), false},
                   stBITMAPCASE{
                       "HeaderClaimsHugeSize",
                       [] {
                           // The test starts from a well-formed 4×3 image, so only the overwritten
                           // size bytes can cause the rejection.
                           std::string s = MakeBmp(BmpOf(4, 3, 24, 0, 0));
                           s[18] = s[19] = s[20] = '\x7f';  // width 0x007f7f7f..
                           return s;
                       }(),
                       false},
                   stBITMAPCASE{"HeaderSizeBeyondTheFile", WithHeaderSize(4000000), false},
                   stBITMAPCASE{"HeaderTooSmall", WithHeaderSize(12), false}),
    [](const auto& info) { return std::string(info.param.pszName); });

// A failed load must leave no current splash behind. Otherwise later calls to ShowSplashScreen
// would be refused as if a splash were still up.
TEST(SplashFileTest, MissingFileGivesNoSplash) {
    testsupport::CTempDir tmp;
    bool bContinue = true;
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(tmp / "Splash.Opn", &bContinue));
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_FALSE(CSplashWnd::ReadBitmapFile(tmp.Path()));  // a folder is no bitmap
}

// The splash ends the wait by its timer or by a key; the window is then gone.
TEST(SplashFileTest, TimerOrKeyEndsTheSplash) {
    testsupport::CTempDir tmp;
    testsupport::WriteFile(tmp / "Splash.Opn", MakeBmp(BmpOf(40, 20, 8, 0, 256)));
    // The same file is shown twice. The first round uses a 300 ms timeout and is ended by the
    // timer. The second uses 60000 ms, so within the 10 s wait only the key press can end it.
    for (bool bByKey : {false, true}) {
        bool bContinue = true;
        ASSERT_TRUE(CSplashWnd::ShowSplashScreen(tmp / "Splash.Opn", &bContinue, bByKey ? 60000 : 300));
        CSplashWnd* pSplash = CSplashWnd::Current();
        ASSERT_NE(pSplash, nullptr);
        EXPECT_EQ(pSplash->size(), QSize(40, 20));
        EXPECT_TRUE(pSplash->isVisible());
        // The flag stays set while the splash is up; ending the splash clears it, which is what
        // the start-up wait watches.
        EXPECT_EQ(bContinue, 1);
        // A second splash is not made while one exists.
        bool bOther = true;
        // This call is refused because Current() still holds the first splash.
        EXPECT_FALSE(CSplashWnd::ShowSplashScreen(tmp / "Splash.Opn", &bOther));
        if (bByKey) QTest::keyClick(pSplash, Qt::Key_Space);
        // The loop waits in 50 ms slices for up to 10 s. The timer and the key event are only
        // handled while events are processed, and the cleared flag ends the loop early.
        QElapsedTimer timer;
        timer.start();
        while (bContinue && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(bContinue, 0);
        EXPECT_FALSE(pSplash->isVisible());
        // Ending the splash hides it but leaves Current() set. DestroySplash is what resets it to
        // null, and the next round's ShowSplashScreen would be refused without it.
        CSplashWnd::DestroySplash();
        EXPECT_EQ(CSplashWnd::Current(), nullptr);
    }
}

// QTest delivers the right-button click directly, so the flag is already cleared without running
// the event loop. The 60000 ms timeout keeps the timer out of the test.
TEST(SplashFileTest, MouseEndsTheSplash) {
    testsupport::CTempDir tmp;
    testsupport::WriteFile(tmp / "Splash.Opn", MakeBmp(BmpOf(10, 10, 24, 0, 0)));
    bool bContinue = true;
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(tmp / "Splash.Opn", &bContinue, 60000));
    QTest::mouseClick(CSplashWnd::Current(), Qt::RightButton);
    EXPECT_EQ(bContinue, 0);
    // The splash is destroyed so the tests that follow start with no current splash.
    CSplashWnd::DestroySplash();
}

// The whole start-up with and without a usable splash file.
struct stSTARTSPLASHCASE {
    const char* pszName;
    bool bShowSplash;
    std::string strFile;  // empty: no file
    // This is the m_bContinue expected after StartUp. It is 0 whenever a splash was asked for,
    // even if the file was missing or corrupt, and 1 when no splash was asked for.
    int nContinueAfter;
};

class StartUpSplashTest : public ::testing::TestWithParam<stSTARTSPLASHCASE> {};

TEST_P(StartUpSplashTest, StartUpGoesOn) {
    const stSTARTSPLASHCASE& c = GetParam();
    testsupport::CProgramFolders folders;
    // LUMETRA_RESOURCE_DIR is where the program takes its files from, the splash bitmap included.
    if (!c.strFile.empty()) testsupport::WriteFile(folders.ResourceDir() + "/Splash.Opn", c.strFile);
    CLumetraApp app(&folders.m_store);
    // The program folder points into the test's temporary folder, so StartUp reads and writes
    // nothing outside it.
    app.m_strProgramDir = folders.m_tmp / "prog";
    app.m_cmdInfo.bShowSplash = c.bShowSplash;
    // A 30 ms timeout keeps the splash wait inside StartUp short.
    app.m_nSplashTimeoutMs = 30;
    app.StartUp();
    EXPECT_EQ(app.m_bContinue, c.nContinueAfter);
    // StartUp must remove the splash itself before it returns.
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    // The value 2 shows that the settings pass finished whether or not a splash was shown.
    EXPECT_EQ(app.m_nInitialStart, 2);
    // StartUp selects a process-wide resource module, and this resets it so the next case starts
    // without it.
    platform::SetCurrentResources(nullptr);
}

// "Corrupt" starts with the accepted signature but cannot be decoded, so no splash appears.
// Start-up must still finish and clear the flag, just as when the file is missing.
INSTANTIATE_TEST_SUITE_P(Cases, StartUpSplashTest,
                         ::testing::Values(stSTARTSPLASHCASE{"Shown", true, MakeBmp(BmpOf(8, 8, 8, 0, 256)), 0},
                                           stSTARTSPLASHCASE{"Missing", true, "", 0},
                                           stSTARTSPLASHCASE{"Corrupt", true, "BM\x01\x02junk", 0},
                                           // --nosplash: no splash and no wait; the flag keeps its start value.
                                           stSTARTSPLASHCASE{"NotAsked", false, MakeBmp(BmpOf(8, 8, 8, 0, 256)), 1}),
                         [](const auto& info) { return std::string(info.param.pszName); });

}  // namespace
