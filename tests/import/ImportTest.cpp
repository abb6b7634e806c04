// The card import through its question interface: the model decision table, the copy rules, the
// import list, the second run, Escape, the clearing that keeps what has no identical copy, and the
// detection of the origin folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include "ImportFixture.h"
#include "import/CardImport.h"
#include "import/CopyFolder.h"
#include "import/ImportList.h"
#include "import/MessageText.h"

namespace {

using namespace importtest;
using cardimport::stIMPORTSETTINGS;

// ---- model decision -------------------------------------------------------------------------------

struct stMODELCASE {
    // The test name, and what the test checks the decision against.
    const char* pszName;
    // The model codes are cast to logdata::DevModel. The case names pair 0 with no log files, 1
    // with LX30-A, 2 with LX50-A and 255 with both; the card value comes from the card folder and
    // the data value from the data folder. The language value selects the message wording: 1 in
    // most cases, 0 in the Japanese case and 2 in the Chinese one.
    int nCard, nData, nLanguage;
    int nDevice;  // answer of the device dialog, -1 when it must not open
    int nExpected;
    const char* pszKind;  // what is shown ("" nothing)
    const char* pszText;
};

// No state of its own: each case arrives through GetParam.
class ModelDecisionTest : public ::testing::TestWithParam<stMODELCASE> {};

// Scripts at most two exchanges, the device answer and one shown message, then checks both the
// returned model and how many things were shown. An extra question therefore fails twice: as
// "unexpected" inside the answerer and in the count. A scripted question that was never asked
// fails when the answerer is destroyed.
TEST_P(ModelDecisionTest, CopiesAsTheTableSays) {
    const stMODELCASE& c = GetParam();
    CScriptedImportUi ui;
    // The device dialog receives the folder name "MTR0004", and its scripted answer becomes the
    // model. In Both_NoData_ChosenLx50, for example, the answer 2 yields model 2, and the answer 0
    // in Both_NoData_Cancelled yields 0, so nothing is copied.
    if (c.nDevice >= 0) ui.Expect("device", "MTR0004", c.nDevice);
    // A kind of "" means the case expects no warning or information at all.
    if (*c.pszKind) ui.Expect(c.pszKind, c.pszText);
    // The folder name and the data path are passed separately because the messages quote them in
    // different places: the name in the "[ MTR0004 ]" header, the path in the "Missed copying"
    // warning.
    EXPECT_EQ(cardimport::DecideModel(ui, static_cast<logdata::DevModel>(c.nCard),
                                      static_cast<logdata::DevModel>(c.nData), "MTR0004", "/data/MTR0004", c.nLanguage),
              static_cast<logdata::DevModel>(c.nExpected));
    // Each bool counts as 0 or 1. Both_Lx30Data, for example, has no device dialog and one info,
    // so exactly 0 + 1 = 1 item may be shown.
    EXPECT_EQ(ui.m_vecShown.size(), size_t(c.nDevice >= 0) + size_t(*c.pszKind != 0));
}

// When card and data models differ, nothing is copied and a warning names the model already in the
// data folder. With both models on the card and data already present, the data model is taken
// without asking. The lambda turns pszName into the test name, so each name must be unique and
// made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ModelDecisionTest,
    ::testing::Values(stMODELCASE{"NoCardFiles_NoData", 0, 0, 1, -1, 0, "", ""},
                      stMODELCASE{"NoCardFiles_Lx30Data", 0, 1, 1, -1, 0, "", ""},
                      stMODELCASE{"NoCardFiles_Lx50Data", 0, 2, 1, -1, 0, "", ""},
                      stMODELCASE{"Lx30_NoData", 1, 0, 1, -1, 1, "", ""},
                      stMODELCASE{"Lx50_NoData", 2, 0, 1, -1, 2, "", ""},
                      stMODELCASE{"Both_NoData_ChosenLx30", 255, 0, 1, 1, 1, "", ""},
                      stMODELCASE{"Both_NoData_ChosenLx50", 255, 0, 1, 2, 2, "", ""},
                      stMODELCASE{"Both_NoData_Cancelled", 255, 0, 1, 0, 0, "", ""},
                      stMODELCASE{"Lx30_Lx30Data", 1, 1, 1, -1, 1, "", ""},
                      stMODELCASE{"Lx50_Lx50Data", 2, 2, 1, -1, 2, "", ""},
                      stMODELCASE{"Lx50_Lx30Data", 2, 1, 1, -1, 0, "warning",
                                  "Missed copying due to existing LX30-A data in \n/data/MTR0004."},
                      stMODELCASE{"Lx30_Lx50Data", 1, 2, 1, -1, 0, "warning",
                                  "Missed copying due to existing LX50-A data in \n/data/MTR0004."},
                      stMODELCASE{"Both_Lx30Data", 255, 1, 1, -1, 1, "info",
                                  "[ MTR0004 ]\n\nCopied LX30-A data despite \nboth LX30-A and LX50-A data stored."},
                      stMODELCASE{"Both_Lx50Data", 255, 2, 1, -1, 2, "info",
                                  "[ MTR0004 ]\n\nCopied LX50-A data despite \nboth LX30-A and LX50-A data stored."},
                      // Japanese and Chinese texts take the arguments the other way round.
                      stMODELCASE{"Lx30_Lx50Data_Japanese", 1, 2, 0, -1, 0, "warning",
                                  "Missed copying due to existing /data/MTR0004 data in \nLX50-A."},
                      stMODELCASE{"Both_Lx50Data_Chinese", 255, 2, 2, -1, 2, "info",
                                  "[ MTR0004 ]\n\nCopied LX30-A data despite \nboth LX50-A and LX50-A data stored."}),
    [](const auto& info) { return std::string(info.param.pszName); });

// ---- import list ----------------------------------------------------------------------------------

TEST(ImportListTest, NumbersStandInLinesByTens) {
    // Each case pairs an ascending list of logger numbers with the expected text.
    const struct {
        std::vector<int> numbers;
        const char* pszText;
    } cases[] = {
        {{}, ""},
        {{1}, "    01"},
        {{1, 2, 15, 27}, "    01,02,\n    15,\n    27"},
        {{9, 10, 19, 20, 99}, "    09,\n    10,19,\n    20,\n    99"},
    };
    // Traced on {9,10,19,20,99}: numbers print as two digits, each line begins with four spaces,
    // and a new line starts whenever the tens digit changes, giving 09 / 10,19 / 20 / 99. Every
    // number except the last is followed by a comma. An empty list gives an empty string.
    for (const auto& c : cases) EXPECT_EQ(cardimport::FormatImportList(c.numbers), c.pszText);
}

// Only %s is filled, in order from the list. %% becomes %, %d passes through untouched, a %s with
// no argument left becomes empty, and a lone trailing % stays as it is.
TEST(MessageTextTest, FillsOnlyStringPlaces) {
    EXPECT_EQ(cardimport::FormatText("%s exists. %d %%", {"MTR0001"}), "MTR0001 exists. %d %");
    EXPECT_EQ(cardimport::FormatText("%s and %s", {"a"}), "a and ");
    EXPECT_EQ(cardimport::FormatText("100%", {}), "100%");
}

// ---- the whole flow -------------------------------------------------------------------------------

class ImportFlowTest : public ::testing::Test {
protected:
    // Card files live under card/Log/<logger folder>, the folder the import reads from.
    std::string Card(const std::string& s) const { return m_tmp / ("card/Log/" + s); }
    std::string Data(const std::string& s) const { return m_tmp / ("data/" + s); }
    // The data folder, the overwrite flag and a third value that is 1 in every test of this file.
    stIMPORTSETTINGS Settings(bool bOverwrite = false) const { return {m_tmp / "data", bOverwrite, 1}; }
    // Starts directly at the origin folder, so detection's insert-card and start questions never
    // appear in these scripts.
    cardimport::stIMPORTRESULT Run(CScriptedImportUi& ui, bool bOverwrite = false) {
        return cardimport::ImportFromOrigin(ui, m_tmp / "card/Log", Settings(bOverwrite));
    }
    // Each test gets its own temporary root holding both the card and the data folder.
    CTempDir m_tmp;
};

TEST_F(ImportFlowTest, FirstRunCopiesByModelSecondRunCopiesNothing) {
    WriteFile(Card("MTR0001/" + Lx30("240101")), "a1");
    WriteFile(Card("MTR0001/" + Lx30("240102")), "a2");
    WriteFile(Card("MTR0001/syunji(CURRENT).csv"), "cur");
    // The only file without the log name pattern. It must not be copied.
    WriteFile(Card("MTR0001/notes.txt"), "not a log");
    WriteFile(Card("MTR0003/" + Lx30("240101")), "c1");      // LX30-A on the card,
    WriteFile(Data("MTR0003/" + Lx50(0, "231201")), "old");  // LX50-A in the data folder
    WriteFile(Card("MTR0004/" + Lx30("240101")), "d1");      // both models: the device dialog
    WriteFile(Card("MTR0004/" + Lx50(0, "240101")), "d2");
    // MTR0011 and MTR0015 hold LX50-A files of different units. All of them are copied.
    WriteFile(Card("MTR0011/" + Lx50(0, "240101")), "k0");  // new files in unit 0 only
    WriteFile(Card("MTR0015/" + Lx50(2, "240101")), "m2");
    WriteFile(Card("MTR0015/" + Lx50(7, "240101")), "m7");

    CScriptedImportUi ui;
    // The script order follows the folders: the warning for MTR0003's model mismatch, then
    // MTR0004's device dialog answered 0, then the clear question answered no. MTR0003 and MTR0004
    // copy nothing, so only 01, 11 and 15 appear in the list, with 11 and 15 sharing a tens line.
    ui.Expect("warning", "Missed copying due to existing LX50-A data in \n" + Data("MTR0003") + ".")
        .Expect("device", "MTR0004", 0)
        .Expect("clear",
                "Importing files completed.\n    01,\n    11,15\nDo you want to clear the origin import folder?", 0);
    cardimport::stIMPORTRESULT r = Run(ui);
    EXPECT_EQ(r.eOutcome, cardimport::ImportOutcome::Copied);
    EXPECT_EQ(r.arrImported, (std::vector<int>{1, 11, 15}));
    // 6 files = MTR0001's two dated files plus syunji(CURRENT).csv, MTR0011's one file, and
    // MTR0015's units 2 and 7.
    EXPECT_EQ(r.nFilesCopied, 6);
    EXPECT_EQ(ReadFile(Data("MTR0001/" + Lx30("240102"))), "a2");
    EXPECT_EQ(ReadFile(Data("MTR0001/syunji(CURRENT).csv")), "cur");
    EXPECT_FALSE(Exists(Data("MTR0001/notes.txt")));
    EXPECT_FALSE(Exists(Data("MTR0003/" + Lx30("240101"))));
    // Cancelling the device dialog leaves no MTR0004 folder behind, not even an empty one.
    EXPECT_FALSE(Exists(Data("MTR0004")));
    EXPECT_EQ(ReadFile(Data("MTR0011/" + Lx50(0, "240101"))), "k0");
    EXPECT_EQ(ReadFile(Data("MTR0015/" + Lx50(7, "240101"))), "m7");
    EXPECT_EQ(ui.m_vecCaptions, std::vector<std::string>{"Copying ..."});
    // The clearing test expects twice this count, one run of steps for copying and one for
    // deleting.
    EXPECT_EQ(ui.m_nSteps, 99);
    // The progress text is the destination path, and the first file copied is MTR0001's earliest
    // by name.
    EXPECT_EQ(ui.m_vecTexts.front(), Data("MTR0001/" + Lx30("240101")));

    // The unchanged card again: nothing is copied and the question says so.
    CScriptedImportUi again;
    // The repeated MTR0003 warning is matched by kind only. With nothing imported, the clear
    // question switches to the "Already imported." wording.
    again.Expect("warning", "")
        .Expect("device", "MTR0004", 0)
        .Expect("clear", "Already imported.\nDo you want to clear the original imports folder?", 0);
    cardimport::stIMPORTRESULT r2 = Run(again);
    EXPECT_EQ(r2.eOutcome, cardimport::ImportOutcome::Copied);
    EXPECT_EQ(r2.nFilesCopied, 0);
    EXPECT_TRUE(r2.arrImported.empty());
}

// The data folder already holds MTR0002. Of its existing names, only the last dated match, 240102,
// is recopied because the card copy grew. 240101 and syunji(CURRENT).csv keep their data-folder
// content even though the card differs, and 240103 is new.
TEST_F(ImportFlowTest, OnlyTheLastMatchingNameIsRefreshedWhenItHasGrown) {
    WriteFile(Data("MTR0002/" + Lx30("240101")), "old first");
    WriteFile(Data("MTR0002/" + Lx30("240102")), "short");
    WriteFile(Data("MTR0002/syunji(CURRENT).csv"), "c");
    WriteFile(Card("MTR0002/" + Lx30("240101")), "changed first, longer");
    WriteFile(Card("MTR0002/" + Lx30("240102")), "short, now grown");
    WriteFile(Card("MTR0002/" + Lx30("240103")), "new");
    WriteFile(Card("MTR0002/syunji(CURRENT).csv"), "current, grown");
    // Unit 1 of an LX50-A: its last file is smaller on the card, so it stays.
    WriteFile(Data("MTR0012/" + Lx50(1, "240105")), "longer in the data folder");
    // Smaller on the card than in the data folder, so it is not recopied. Unit 0's last file grew
    // and is copied, which makes 3 files: 240102, 240103 and unit 0.
    WriteFile(Card("MTR0012/" + Lx50(1, "240105")), "short");
    WriteFile(Data("MTR0012/" + Lx50(0, "240105")), "u0");
    WriteFile(Card("MTR0012/" + Lx50(0, "240105")), "u0 grown");

    CScriptedImportUi ui;
    // 02 and 12 have different tens digits, so they land on separate lines.
    ui.Expect("clear", "Importing files completed.\n    02,\n    12\nDo you want to clear the origin import folder?",
              0);
    cardimport::stIMPORTRESULT r = Run(ui);
    EXPECT_EQ(r.nFilesCopied, 3);
    EXPECT_EQ(ReadFile(Data("MTR0002/" + Lx30("240101"))), "old first");
    EXPECT_EQ(ReadFile(Data("MTR0002/" + Lx30("240102"))), "short, now grown");
    EXPECT_EQ(ReadFile(Data("MTR0002/" + Lx30("240103"))), "new");
    EXPECT_EQ(ReadFile(Data("MTR0002/syunji(CURRENT).csv")), "c");
    EXPECT_EQ(ReadFile(Data("MTR0012/" + Lx50(1, "240105"))), "longer in the data folder");
    EXPECT_EQ(ReadFile(Data("MTR0012/" + Lx50(0, "240105"))), "u0 grown");
}

// 240102 is already identical in the data folder, and 240103 and unit 3 become identical once
// copied, so exactly these three are deleted. 240101 has no identical copy and is kept.
TEST_F(ImportFlowTest, ClearingDeletesOnlyFilesWithAnIdenticalCopy) {
    WriteFile(Data("MTR0002/" + Lx30("240101")), "different in the data folder");
    WriteFile(Data("MTR0002/" + Lx30("240102")), "x");
    WriteFile(Card("MTR0002/" + Lx30("240101")), "on the card");  // not the filter file: stays different
    WriteFile(Card("MTR0002/" + Lx30("240102")), "x");
    WriteFile(Card("MTR0002/" + Lx30("240103")), "new");
    WriteFile(Card("MTR0002/syunji(CURRENT).csv"), "still written");
    WriteFile(Card("MTR0013/" + Lx50(3, "240101")), "u3");
    auto cardBefore = Snapshot(m_tmp / "card/Log");
    auto dataBefore = Snapshot(m_tmp / "data");

    CScriptedImportUi ui;
    // Clear and the confirmation both take the default answer 1 (yes). The info then reports the
    // single kept file.
    ui.Expect("clear", "")
        .Expect("sure", "Are you sure you want to clear files in the origin import folder?")
        .Expect("info",
                "Clear completed.\n"
                "Files kept in the origin import folder (no identical copy in the data folder): 1");
    cardimport::stIMPORTRESULT r = Run(ui);
    EXPECT_TRUE(r.bCleared);
    EXPECT_FALSE(r.bClearFailed);
    EXPECT_EQ(r.nDeleted, 3);
    EXPECT_EQ(r.nKept, 1);
    EXPECT_EQ(ReadFile(Card("MTR0002/" + Lx30("240101"))), "on the card");
    EXPECT_FALSE(Exists(Card("MTR0002/" + Lx30("240102"))));
    EXPECT_FALSE(Exists(Card("MTR0002/" + Lx30("240103"))));
    EXPECT_TRUE(Exists(Card("MTR0002/syunji(CURRENT).csv")));  // undated files stay
    EXPECT_FALSE(Exists(Card("MTR0013/" + Lx50(3, "240101"))));
    EXPECT_TRUE(Exists(Card("MTR0013")));  // folders stay
    // Clearing opens a second progress window after copying.
    EXPECT_EQ(ui.m_vecCaptions, (std::vector<std::string>{"Copying ...", "Deleting ..."}));
    EXPECT_EQ(ui.m_nSteps, 99 + 99);
    // Even after deletion, every card file must survive somewhere with the same bytes.
    ExpectNothingLost(cardBefore, dataBefore, m_tmp / "card/Log", m_tmp / "data");
}

// Escape is simulated by making Pump return false once the progress reaches MTR0002. The logger
// being copied at that moment still finishes: both of MTR0002's files arrive and MTR0003 is not
// started.
TEST_F(ImportFlowTest, EscapeStopsAfterTheCurrentLoggerAndStillOffersToClear) {
    WriteFile(Card("MTR0001/" + Lx30("240101")), "a");
    WriteFile(Card("MTR0002/" + Lx30("240101")), "b1");
    WriteFile(Card("MTR0002/" + Lx30("240102")), "b2");
    WriteFile(Card("MTR0003/" + Lx30("240101")), "c");
    // An earlier import left MTR0003 in the data folder: its card file must not go without a copy.
    WriteFile(Data("MTR0003/" + Lx30("231231")), "earlier");
    auto cardBefore = Snapshot(m_tmp / "card/Log");
    auto dataBefore = Snapshot(m_tmp / "data");

    CScriptedImportUi ui;
    // The lambda captures ui by reference, so setting m_bContinue changes what the next Pump
    // returns.
    ui.m_fnOnText = [&](const std::string& s) {
        if (s == Data("MTR0002/" + Lx30("240101"))) ui.m_bContinue = false;  // Escape while MTR0002 copies
    };
    // The clear question is still offered after a stop, and the list shows only the loggers done.
    // MTR0001's file and MTR0002's two files are deleted (3 in all); MTR0003's card file has no
    // identical copy and is kept, which makes the 1.
    ui.Expect("clear", "Importing files completed.\n    01,02\nDo you want to clear the origin import folder?", 1)
        .Expect("sure", "", 1)
        .Expect("info",
                "Clear completed.\n"
                "Files kept in the origin import folder (no identical copy in the data folder): 1");
    cardimport::stIMPORTRESULT r = Run(ui);
    EXPECT_EQ(r.eOutcome, cardimport::ImportOutcome::Copied);
    EXPECT_TRUE(r.bStopped);
    EXPECT_EQ(ReadFile(Data("MTR0002/" + Lx30("240102"))), "b2");  // the current logger is finished
    EXPECT_FALSE(Exists(Data("MTR0003/" + Lx30("240101"))));
    EXPECT_EQ(ReadFile(Card("MTR0003/" + Lx30("240101"))), "c");
    EXPECT_EQ(r.nDeleted, 3);
    ExpectNothingLost(cardBefore, dataBefore, m_tmp / "card/Log", m_tmp / "data");
}

// With overwrite on, MTR0002 already exists in the data folder and is asked about. New MTR0001 is
// not. Answering yes imports both.
TEST_F(ImportFlowTest, OverwriteQuestionIsAskedForExistingLoggerFoldersOnly) {
    WriteFile(Card("MTR0001/" + Lx30("240101")), "a");
    WriteFile(Card("MTR0002/" + Lx30("240101")), "b");
    WriteFile(Data("MTR0002/" + Lx30("231231")), "earlier");
    CScriptedImportUi ui;
    ui.Expect("overwrite", "MTR0002 exists. Do you want to  write over?", 1).Expect("clear", "", 0);
    cardimport::stIMPORTRESULT r = Run(ui, true);
    EXPECT_EQ(r.arrImported, (std::vector<int>{1, 2}));
}

// Comparison happens after the path is resolved. A trailing slash, a symbolic link or "./" and
// ".." segments must all be seen as the same folder, refused before any progress window opens.
TEST_F(ImportFlowTest, OriginEqualToTheDataFolderIsRefusedWhateverItsSpelling) {
    WriteFile(m_tmp / "same/MTR0001/" + Lx30("240101"), "a");
    // ASSERT stops the test if the link cannot be made, since the link spelling would otherwise
    // test nothing.
    ASSERT_EQ(::symlink((m_tmp / "same").c_str(), (m_tmp / "link").c_str()), 0);
    for (const std::string& strData : {m_tmp / "same", m_tmp / "same/", m_tmp / "link", m_tmp / "same/./MTR0001/.."}) {
        CScriptedImportUi ui;
        ui.Expect("warning", "Origin import folder and selected import folder are the same.");
        cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, m_tmp / "same", {strData, false, 1});
        EXPECT_EQ(r.eOutcome, cardimport::ImportOutcome::NotStarted) << strData;
        EXPECT_TRUE(ui.m_vecCaptions.empty()) << strData;
    }
}

// A data folder several levels deep that does not exist yet is created on import. A path below a
// regular file cannot be created, which ends in a warning and Failed.
TEST_F(ImportFlowTest, MissingDataFolderIsCreatedOrReported) {
    WriteFile(Card("MTR0001/" + Lx30("240101")), "a");
    {
        CScriptedImportUi ui;
        ui.Expect("clear", "", 0);
        cardimport::stIMPORTRESULT r =
            cardimport::ImportFromOrigin(ui, m_tmp / "card/Log", {m_tmp / "new/a/b", false, 1});
        EXPECT_EQ(r.eOutcome, cardimport::ImportOutcome::Copied);
        EXPECT_EQ(ReadFile(m_tmp / "new/a/b/MTR0001/" + Lx30("240101")), "a");
    }
    WriteFile(m_tmp / "file", "x");
    CScriptedImportUi ui;
    ui.Expect("warning", "Failed to create the file.\n" + m_tmp / "file/sub");
    cardimport::stIMPORTRESULT r = cardimport::ImportFromOrigin(ui, m_tmp / "card/Log", {m_tmp / "file/sub", false, 1});
    EXPECT_EQ(r.eOutcome, cardimport::ImportOutcome::Failed);
}

// Wildcards match, and the comparison ignores case, so the upper-case 240103 is last and is
// returned with its own spelling, as a bare name without folder. No match and an empty pattern
// both give "".
TEST(GetLastMatchingFileTest, AlphabeticallyLastWithoutRegardToCase) {
    CTempDir tmp;
    WriteFile(tmp / "syunji(240102_0_TRG).csv", "");
    WriteFile(tmp / "SYUNJI(240103_0_TRG).CSV", "");
    WriteFile(tmp / "syunji(240101_0_TRG).csv", "");
    EXPECT_EQ(cardimport::GetLastMatchingFile(tmp / "syunji(*_*_*).csv"), "SYUNJI(240103_0_TRG).CSV");
    EXPECT_EQ(cardimport::GetLastMatchingFile(tmp / "syunji_u0(*).csv"), "");
    EXPECT_EQ(cardimport::GetLastMatchingFile(""), "");
}

// ---- detection ------------------------------------------------------------------------------------

class DetectionTest : public ::testing::Test {
protected:
    // The spec lists "path=kind" entries separated by ';'. Table("") lists no drives.
    platform::CVolumeTable Table(const std::string& strSpec) { return platform::CVolumeTable::FromOverride(strSpec); }
    CTempDir m_tmp;
};

// With 4 as the second argument, the later removable drive f wins over e. With 8, the fixed drive
// z is returned. An empty folder name gives "".
TEST_F(DetectionTest, TheLaterOfTwoRemovableDrivesWinsAndAFixedOneIsNeverSearched) {
    fs::create_directories(m_tmp / "e/Log");
    fs::create_directories(m_tmp / "f/Log");
    fs::create_directories(m_tmp / "z/Log");
    auto table = Table(m_tmp / "e=removable;" + m_tmp / "f=removable;" + m_tmp / "z=fixed");
    EXPECT_EQ(cardimport::FindDriveWithFolder("Log", 4, table), m_tmp / "f");
    EXPECT_EQ(cardimport::FindDriveWithFolder("Log", 8, table), m_tmp / "z");
    EXPECT_EQ(cardimport::FindDriveWithFolder("", 4, table), "");

    // Detection proposes f/Log in the start question, and answering yes returns it with bGo set.
    CScriptedImportUi ui;
    ui.Expect("start",
              "Detected the origin import folder.\n\n" + m_tmp / "f/Log" + "\n\nDo you want to start importing files?",
              1);
    std::string strOrigin;
    cardimport::stORIGIN origin = cardimport::DetectOriginFolder(ui, table, strOrigin);
    EXPECT_TRUE(origin.bGo);
    EXPECT_EQ(origin.strFolder, m_tmp / "f/Log");
}

// A fixed drive alone is not proposed, so the user is asked to insert the card and then pick by
// hand. The folder dialog starts at the previous origin "/earlier", and the choice replaces
// strOrigin.
TEST_F(DetectionTest, LogOnAFixedDriveIsReachedOnlyByHand) {
    fs::create_directories(m_tmp / "z/Log/MTR0001");
    auto table = Table(m_tmp / "z=fixed");
    CScriptedImportUi ui;
    ui.Expect("insert", "Insert SD card.", 1).Expect("folder", "", 1, m_tmp / "z/Log");
    std::string strOrigin = "/earlier";
    cardimport::stORIGIN origin = cardimport::DetectOriginFolder(ui, table, strOrigin);
    EXPECT_TRUE(origin.bGo);
    EXPECT_EQ(origin.strFolder, m_tmp / "z/Log");
    EXPECT_EQ(strOrigin, m_tmp / "z/Log");
    EXPECT_EQ(ui.m_vecFolderStart, std::vector<std::string>{"/earlier"});
}

// The first MTR match in "pick" is a plain file, so detection asks to retry even though the folder
// MTR0001 follows. The second dialog starts at "pick".
TEST_F(DetectionTest, FirstLoggerMatchThatIsAFileAsksToRetry) {
    WriteFile(m_tmp / "pick/MTR0000.txt", "a file first");
    fs::create_directories(m_tmp / "pick/MTR0001");
    fs::create_directories(m_tmp / "good/MTR0005");
    CScriptedImportUi ui;
    ui.Expect("insert", "", 1)
        .Expect("folder", "", 1, m_tmp / "pick")
        .Expect("retry",
                "Couldn't detect the origin import folder.\nSelect an upper folder of where folder [MTR00xx] exists.",
                1)
        .Expect("folder", "", 1, m_tmp / "good");
    std::string strOrigin;
    cardimport::stORIGIN origin = cardimport::DetectOriginFolder(ui, Table(""), strOrigin);
    EXPECT_TRUE(origin.bGo);
    EXPECT_EQ(origin.strFolder, m_tmp / "good");
    // The dialog starts again at the folder just chosen.
    EXPECT_EQ(ui.m_vecFolderStart, (std::vector<std::string>{"", m_tmp / "pick"}));
}

// Cancelling at any point of detection, and refusing the start question, must return NotStarted
// without opening progress.
TEST_F(DetectionTest, CancelEndsSilently) {
    struct {
        const char* pszName;
        std::function<void(CScriptedImportUi&)> script;
    } cases[] = {
        {"insert card", [](CScriptedImportUi& ui) { ui.Expect("insert", "", 0); }},
        {"folder dialog", [](CScriptedImportUi& ui) { ui.Expect("insert", "", 1).Expect("folder", "", 0); }},
        {"retry",
         [&](CScriptedImportUi& ui) {
             // Captures by reference to reach m_tmp. This case runs before any folder is created,
             // so the chosen root holds no MTR folder and the retry question follows.
             ui.Expect("insert", "", 1).Expect("folder", "", 1, m_tmp.Path()).Expect("retry", "", 0);
         }},
        {"start question", nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CScriptedImportUi ui;
        // Stays empty except in the start-question case, which needs a removable drive with a Log
        // folder.
        platform::CVolumeTable table = Table("");
        if (c.script) {
            c.script(ui);
        } else {
            fs::create_directories(m_tmp / "card/Log");
            table = Table(m_tmp / "card=removable");
            ui.Expect("start", "", 0);
        }
        std::string strOrigin;
        // Runs the whole chain, detection then import, with the same settings shape as the flow
        // tests.
        cardimport::stIMPORTRESULT r = cardimport::ImportCards(ui, table, strOrigin, {m_tmp / "data", false, 1});
        EXPECT_EQ(r.eOutcome, cardimport::ImportOutcome::NotStarted);
        EXPECT_TRUE(ui.m_vecCaptions.empty());
    }
}

}  // namespace
