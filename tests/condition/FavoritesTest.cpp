// The favorites files byte for byte: the line of a registered slot, CR LF line ends, each line in
// its slot's code page, value fields, damaged files, and writes that never leave half a file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "ConditionFixture.h"
#include "condition/Favorites.h"

namespace {

using condition::FavoriteLangs;
using condition::FavoriteTable;
using testsupport::ReadFile;
using testsupport::WriteFile;

constexpr int kJapanese = 0;
constexpr int kEnglish = 1;
constexpr int kChinese = 2;

std::string Zeros(int nCount) {
    std::string s;
    for (int i = 0; i < nCount; ++i) s += ",0";
    return s;
}

// The line of a free slot k with nothing selected.
std::string FreeLine(int k) {
    return std::to_string(k) + ",0,\"\"" + Zeros(100) + "\r\n";
}

class FavoritesTest : public ::testing::Test {
protected:
    FavoritesTest() { condition::InitFavorites(m_table, m_langs, Dir(), kEnglish); }
    const std::string& Dir() const { return m_tmp.Path(); }
    std::string DataPath() const { return m_tmp / "favorite_data.csv"; }
    std::string LocalePath() const { return m_tmp / "favorite_locale.csv"; }

    testsupport::CTempDir m_tmp;
    FavoriteTable m_table;
    FavoriteLangs m_langs{};
};

TEST_F(FavoritesTest, DefaultsAreFreeSlotsNamedByTheirNumber) {
    for (int k = 1; k <= 10; ++k) {
        const auto& f = m_table[static_cast<size_t>(k - 1)];
        EXPECT_EQ(f.nNo, k);
        EXPECT_EQ(f.bRegistered, 0);
        EXPECT_EQ(f.strName, "Favorite" + std::to_string(k));
        EXPECT_EQ(f.wSelect, condition::SelectWords{});
    }
    EXPECT_EQ(m_langs, (FavoriteLangs{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(FavoritesTest, RegisteredSlotThreeIsWrittenByteForByte) {
    auto& f = m_table[2];
    f.bRegistered = 1;
    f.strName = "Office";
    f.wSelect[1] = 1;        // 01, an LX30-A
    f.wSelect[5] = 0xFFFF;   // 05, an LX50-A with all circuits
    m_langs[2] = kJapanese;  // registered before under Japanese: takes the interface language now
    ASSERT_TRUE(condition::SaveFavorites(m_table, m_langs, 3, kEnglish, Dir()));

    std::string strExpected = FreeLine(1) + FreeLine(2) + "3,1,\"Office\",0,1,0,0,0,65535" + Zeros(94) + "\r\n";
    for (int k = 4; k <= 10; ++k) strExpected += FreeLine(k);
    EXPECT_EQ(ReadFile(DataPath()), strExpected);
    EXPECT_EQ(ReadFile(LocalePath()), "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
    EXPECT_EQ(m_langs[2], kEnglish);

    // Read back into a fresh table.
    FavoriteTable table;
    FavoriteLangs langs{};
    condition::InitFavorites(table, langs, Dir(), kJapanese);
    EXPECT_EQ(langs, (FavoriteLangs{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    ASSERT_TRUE(condition::LoadFavorites(table, langs, Dir()));
    EXPECT_EQ(table[2].bRegistered, 1);
    EXPECT_EQ(table[2].strName, "Office");
    EXPECT_EQ(table[2].wSelect[1], 1);
    EXPECT_EQ(table[2].wSelect[5], 0xFFFF);
    // A free slot's name is not in the file: its field is empty.
    EXPECT_EQ(table[3].bRegistered, 0);
    EXPECT_EQ(table[3].strName, "");
}

TEST_F(FavoritesTest, NamesRoundTripInTheirSlotsCodePages) {
    struct stCASE {
        int nSlot;
        int nLanguage;
        const char* pszName;
        std::string strBytes;  // the name as the file holds it
    };
    const stCASE cases[] = {
        {1, kJapanese, "電力", "\x93\x64\x97\xcd"},
        {2, kChinese, "电力", "\xb5\xe7\xc1\xa6"},
        {3, kEnglish, "Café", "Caf\xe9"},
        {4, kEnglish, "a,b", "a,b"},  // a comma inside the quotes belongs to the name
    };
    for (const stCASE& c : cases) {
        auto& f = m_table[static_cast<size_t>(c.nSlot - 1)];
        f.bRegistered = 1;
        f.strName = c.pszName;
        f.wSelect[7] = 3;
        ASSERT_TRUE(condition::SaveFavorites(m_table, m_langs, c.nSlot, c.nLanguage, Dir()));
    }
    EXPECT_EQ(ReadFile(LocalePath()), "0\r\n2\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
    const std::string strData = ReadFile(DataPath());
    for (const stCASE& c : cases)
        EXPECT_NE(strData.find(std::to_string(c.nSlot) + ",1,\"" + c.strBytes + "\",0,0,0,0,0,0,0,3,"),
                  std::string::npos)
            << c.pszName;

    // The interface is English now: each line is still read in its own slot's code page.
    FavoriteTable table;
    FavoriteLangs langs{};
    condition::InitFavorites(table, langs, Dir(), kEnglish);
    ASSERT_TRUE(condition::LoadFavorites(table, langs, Dir()));
    for (const stCASE& c : cases) {
        EXPECT_EQ(table[static_cast<size_t>(c.nSlot - 1)].strName, c.pszName);
        EXPECT_EQ(table[static_cast<size_t>(c.nSlot - 1)].wSelect[7], 3);
    }
}

TEST(FavoriteValueTest, FieldsAreReadAsTheFileWritesThem) {
    struct stCASE {
        const char* pszField;
        std::uint16_t wExpected;
    };
    const stCASE cases[] = {
        {"0x0033", 0x0033}, {"0xFFFF", 0xFFFF}, {"0xffff", 0xFFFF}, {"0x", 0},
        {"0xZZ", 0},        {"10x5", 0},        {"12a", 0},         {"", 0},
        {"0", 0},           {"65535", 65535},   {"65536", 0},       {"70000", 4464},
        {"-1", 65535},      {"-", 0},           {"--1", 0},         {" 5", 0},
        {"+5", 0},          {"1", 1},           {"00012", 12},      {"99999999999999999999", 65535},
    };
    for (const stCASE& c : cases) EXPECT_EQ(condition::ParseFavoriteValue(c.pszField), c.wExpected) << c.pszField;
}

TEST_F(FavoritesTest, OnlyTheFirstTenLinesAndLanguagesAreTaken) {
    std::string strData;
    for (int k = 1; k <= 12; ++k)
        strData += std::to_string(k) + ",1,\"N" + std::to_string(k) + "\",0," + std::to_string(k) + "\r\n\r\n";
    WriteFile(DataPath(), strData);
    WriteFile(LocalePath(), "1\n0\n\n2\n1\n1\n1\n1\n1\n1\n1\n0\n0\n");
    condition::InitFavorites(m_table, m_langs, Dir(), kEnglish);
    EXPECT_EQ(m_langs, (FavoriteLangs{1, 0, 2, 1, 1, 1, 1, 1, 1, 1}));
    ASSERT_TRUE(condition::LoadFavorites(m_table, m_langs, Dir()));
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(m_table[static_cast<size_t>(k - 1)].strName, "N" + std::to_string(k));
        EXPECT_EQ(m_table[static_cast<size_t>(k - 1)].wSelect[1], k);
    }
}

TEST_F(FavoritesTest, ARowFillsTheSlotOfItsPositionAndShortRowsKeepTheRest) {
    WriteFile(DataPath(), "7,1,\"First\",5\n3,0\n");
    ASSERT_TRUE(condition::LoadFavorites(m_table, m_langs, Dir()));
    EXPECT_EQ(m_table[0].bRegistered, 1);
    EXPECT_EQ(m_table[0].strName, "First");
    EXPECT_EQ(m_table[0].wSelect[0], 5);
    EXPECT_EQ(m_table[0].wSelect[1], 0);
    EXPECT_EQ(m_table[1].bRegistered, 0);
    EXPECT_EQ(m_table[1].strName, "Favorite2");
}

TEST_F(FavoritesTest, DamagedFilesLoadWithoutHarm) {
    // Binary junk.
    std::string strJunk;
    for (int i = 0; i < 4096; ++i) strJunk += static_cast<char>((i * 131 + 7) & 0xFF);
    WriteFile(DataPath(), strJunk);
    EXPECT_TRUE(condition::LoadFavorites(m_table, m_langs, Dir()));
    for (const auto& f : m_table) {
        EXPECT_LE(condition::CountCharacters(f.strName), 10);
        EXPECT_EQ(f.strName.find('"'), std::string::npos);
    }

    // 10,000 fields, a name of 500 characters, bytes that are no CP932.
    condition::InitFavorites(m_table, m_langs, Dir(), kEnglish);
    std::string strLine = "1,1,\"" + std::string(500, 'x') + "\"";
    for (int i = 0; i < 10000; ++i) strLine += ",7";
    WriteFile(DataPath(), strLine +
                              "\r\n2,1,\"A\xff"
                              "B\xff\"\r\n");
    WriteFile(LocalePath(), "1\r\n0\r\n");
    condition::LoadFavoriteLang(m_langs, Dir(), kEnglish);
    ASSERT_TRUE(condition::LoadFavorites(m_table, m_langs, Dir()));
    EXPECT_EQ(m_table[0].strName, std::string(10, 'x'));
    EXPECT_EQ(m_table[0].wSelect[99], 7);
    EXPECT_EQ(m_table[1].strName, "AB");
}

TEST_F(FavoritesTest, AFolderInPlaceLoadsNothingAndCannotBeWritten) {
    std::filesystem::create_directory(DataPath());
    m_table[4].bRegistered = 1;
    ASSERT_TRUE(condition::LoadFavorites(m_table, m_langs, Dir()));
    EXPECT_EQ(m_table[4].bRegistered, 1);  // left as it was
    EXPECT_FALSE(condition::SaveFavorites(m_table, m_langs, 5, kJapanese, Dir()));
    EXPECT_TRUE(std::filesystem::is_directory(DataPath()));
    EXPECT_FALSE(std::filesystem::exists(LocalePath()));
    EXPECT_EQ(m_langs[4], kEnglish);
}

TEST_F(FavoritesTest, AFileThatCannotBeReadIsAFailure) {
    WriteFile(DataPath(), FreeLine(1));
    chmod(DataPath().c_str(), 0);
    if (access(DataPath().c_str(), R_OK) == 0) GTEST_SKIP() << "permissions do not hold for this user";
    EXPECT_FALSE(condition::LoadFavorites(m_table, m_langs, Dir()));
}

TEST_F(FavoritesTest, APipeInPlaceIsAFailureNotAHang) {
    ASSERT_EQ(mkfifo(DataPath().c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(LocalePath().c_str(), 0600), 0);
    condition::LoadFavoriteLang(m_langs, Dir(), kChinese);
    EXPECT_EQ(m_langs[0], kChinese);
    EXPECT_FALSE(condition::LoadFavorites(m_table, m_langs, Dir()));
}

TEST_F(FavoritesTest, AFailedWriteLeavesBothOldFilesWhole) {
    const std::string strOldData = "1,1,\"Old\",1\r\n";
    const std::string strOldLocale = "1\r\n";
    WriteFile(DataPath(), strOldData);
    WriteFile(LocalePath(), strOldLocale);
    m_table[0].bRegistered = 1;
    m_table[0].strName = "New";

    // The folder cannot be written.
    chmod(Dir().c_str(), 0555);
    if (access(Dir().c_str(), W_OK) != 0) {
        EXPECT_FALSE(condition::SaveFavorites(m_table, m_langs, 1, kJapanese, Dir()));
        EXPECT_EQ(ReadFile(DataPath()), strOldData);
        EXPECT_EQ(ReadFile(LocalePath()), strOldLocale);
        EXPECT_EQ(m_langs[0], kEnglish);
    }
    chmod(Dir().c_str(), 0755);

    // The second file cannot follow the first: the first is put back.
    std::filesystem::remove(LocalePath());
    std::filesystem::create_directory(LocalePath());
    EXPECT_FALSE(condition::SaveFavorites(m_table, m_langs, 1, kJapanese, Dir()));
    EXPECT_EQ(ReadFile(DataPath()), strOldData);
    EXPECT_EQ(m_langs[0], kEnglish);

    // Without an old data file, none is left behind.
    std::filesystem::remove(DataPath());
    EXPECT_FALSE(condition::SaveFavorites(m_table, m_langs, 1, kJapanese, Dir()));
    EXPECT_FALSE(std::filesystem::exists(DataPath()));
}

TEST(FavoriteNameTest, TheEditKeepsWhatTheSlotCanStore) {
    struct stCASE {
        const char* pszText;
        int nLanguage;
        bool bCut;
        const char* pszExpected;
    };
    const stCASE cases[] = {
        {"a\"b\"c", kEnglish, true, "abc"},
        {"Home", kEnglish, true, "Home"},
        {"한국", kEnglish, true, ""},   // Korean under English
        {"한국", kJapanese, true, ""},  // no Hangul in code page 932
        {"A😀B", kEnglish, true, "AB"},  // emoji
        {"日本", kEnglish, true, ""},
        {"日本", kJapanese, true, "日本"},
        {"日本", kChinese, true, "日本"},
        {"Café", kJapanese, true, "Caf"},  // no é in code page 932
        {"Café", kEnglish, true, "Café"},
        {"12345678901", kEnglish, true, "1234567890"},
        {"12345678901", kEnglish, false, "12345678901"},
        {"一二三四五六七八九十百", kJapanese, true, "一二三四五六七八九十"},
        {"a\tb\x01", kEnglish, true, "ab"},
    };
    for (const stCASE& c : cases)
        EXPECT_EQ(condition::CleanFavoriteName(c.pszText, c.nLanguage, c.bCut), c.pszExpected) << c.pszText;
    EXPECT_EQ(condition::CountCharacters("日本a"), 3);
}

// A favorite registered while the interface was Japanese keeps its name after a switch to
// Chinese: its line stays in code page 932 and is read back in it, not in the new 936.
TEST_F(FavoritesTest, RegisteredUnderJapaneseReadsBackUnderChinese) {
    condition::InitFavorites(m_table, m_langs, Dir(), kJapanese);
    auto& f = m_table[0];
    f.bRegistered = 1;
    f.strName = "本社ビル";
    f.wSelect[12] = 1;
    ASSERT_TRUE(condition::SaveFavorites(m_table, m_langs, 1, kJapanese, Dir()));
    // 本社ビル in code page 932
    EXPECT_EQ(ReadFile(DataPath()).rfind("1,1,\"\x96\x7b\x8e\xd0\x83\x72\x83\x8b\",", 0), 0u);

    FavoriteTable table;
    FavoriteLangs langs{};
    condition::InitFavorites(table, langs, Dir(), kChinese);
    ASSERT_TRUE(condition::LoadFavorites(table, langs, Dir()));
    EXPECT_EQ(langs[0], kJapanese);
    EXPECT_EQ(table[0].bRegistered, 1);
    EXPECT_EQ(table[0].strName, "本社ビル");
    EXPECT_EQ(table[0].wSelect[12], 1);
    // Registering another slot under Chinese leaves the Japanese line as it was.
    table[1].bRegistered = 1;
    table[1].strName = "电力";
    ASSERT_TRUE(condition::SaveFavorites(table, langs, 2, kChinese, Dir()));
    EXPECT_EQ(ReadFile(LocalePath()).rfind("0\r\n2\r\n", 0), 0u);
    FavoriteTable again;
    condition::InitFavorites(again, langs, Dir(), kChinese);
    ASSERT_TRUE(condition::LoadFavorites(again, langs, Dir()));
    EXPECT_EQ(again[0].strName, "本社ビル");
    EXPECT_EQ(again[1].strName, "电力");
}

// ---- favorites that are not files, damaged favorites ------------------------------------------------

// Runs a save in a child process that an alarm ends after a few seconds, so that a save that would
// wait for ever fails the test instead of hanging it. The save's result, or nullopt when it hung.
std::optional<bool> SaveWithinSeconds(FavoriteTable table, FavoriteLangs langs, const std::string& strDir) {
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(5);
        _exit(condition::SaveFavorites(table, langs, 1, kJapanese, strDir) ? 0 : 1);
    }
    int nStatus = 0;
    if (pid < 0 || waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus)) return std::nullopt;
    return WEXITSTATUS(nStatus) == 0;
}

// A named pipe as either favorites file: the save is refused at once (the dialog's 1107) and never
// opens the pipe for writing, which waited for a reader for ever; the other file stays as it was.
TEST_F(FavoritesTest, APipeInPlaceOfEitherFileIsRefusedNotWaitedOn) {
    m_table[0].bRegistered = 1;
    m_table[0].strName = "Pump";
    for (const bool bDataIsPipe : {true, false}) {
        SCOPED_TRACE(bDataIsPipe ? "favorite_data.csv" : "favorite_locale.csv");
        std::filesystem::remove(DataPath());
        std::filesystem::remove(LocalePath());
        const std::string strPipe = bDataIsPipe ? DataPath() : LocalePath();
        const std::string strOther = bDataIsPipe ? LocalePath() : DataPath();
        ASSERT_EQ(mkfifo(strPipe.c_str(), 0600), 0);
        const std::string strOtherBytes = bDataIsPipe ? "1\r\n" : FreeLine(1);
        WriteFile(strOther, strOtherBytes);
        EXPECT_EQ(SaveWithinSeconds(m_table, m_langs, Dir()), std::optional<bool>(false));
        struct stat st {};
        ASSERT_EQ(lstat(strPipe.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_EQ(ReadFile(strOther), strOtherBytes);
    }
}

// A link to a pipe is no way round it either.
TEST_F(FavoritesTest, ALinkToAPipeIsRefusedToo) {
    ASSERT_EQ(mkfifo((m_tmp / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink((m_tmp / "pipe").c_str(), DataPath().c_str()), 0);
    EXPECT_EQ(SaveWithinSeconds(m_table, m_langs, Dir()), std::optional<bool>(false));
}

// A favorites file that could not be read cleanly is kept, byte for byte, as "<file>.damaged" before
// the registration replaces it; a clean one (as the program writes it, awkward names included) is
// replaced without a copy.
struct DamagedFavoritesCase {
    const char* what;
    std::string strData;    // favorite_data.csv before the registration ("" for none)
    std::string strLocale;  // favorite_locale.csv before the registration ("" for none)
    bool bDataDamaged;
    bool bLocaleDamaged;
};

std::string CleanFile() {
    std::string s;
    for (int k = 1; k <= 10; ++k) s += FreeLine(k);
    return s;
}

const std::string kAllEnglish = "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n";

class DamagedFavorites : public FavoritesTest, public ::testing::WithParamInterface<DamagedFavoritesCase> {};

TEST_P(DamagedFavorites, AreKeptBeforeTheyAreReplaced) {
    const auto& c = GetParam();
    if (!c.strData.empty()) WriteFile(DataPath(), c.strData);
    if (!c.strLocale.empty()) WriteFile(LocalePath(), c.strLocale);
    condition::InitFavorites(m_table, m_langs, Dir(), kEnglish);
    condition::LoadFavorites(m_table, m_langs, Dir());
    m_table[1].bRegistered = 1;
    m_table[1].strName = "Office";
    ASSERT_TRUE(condition::SaveFavorites(m_table, m_langs, 2, kEnglish, Dir())) << c.what;
    EXPECT_EQ(std::filesystem::exists(DataPath() + ".damaged"), c.bDataDamaged) << c.what;
    if (c.bDataDamaged) {
        EXPECT_TRUE(ReadFile(DataPath() + ".damaged") == c.strData) << c.what;
    }
    EXPECT_EQ(std::filesystem::exists(LocalePath() + ".damaged"), c.bLocaleDamaged) << c.what;
    if (c.bLocaleDamaged) {
        EXPECT_TRUE(ReadFile(LocalePath() + ".damaged") == c.strLocale) << c.what;
    }
    // What was written is clean: the next registration makes no (new) copy.
    std::filesystem::remove(DataPath() + ".damaged");
    std::filesystem::remove(LocalePath() + ".damaged");
    condition::InitFavorites(m_table, m_langs, Dir(), kEnglish);
    ASSERT_TRUE(condition::LoadFavorites(m_table, m_langs, Dir()));
    EXPECT_EQ(m_table[1].strName, "Office");
    ASSERT_TRUE(condition::SaveFavorites(m_table, m_langs, 3, kEnglish, Dir()));
    EXPECT_FALSE(std::filesystem::exists(DataPath() + ".damaged")) << c.what;
    EXPECT_FALSE(std::filesystem::exists(LocalePath() + ".damaged")) << c.what;
}

std::string JunkBytes() {
    std::string s;
    for (int i = 0; i < 4096; ++i) s += static_cast<char>((i * 131 + 7) & 0xFF);
    return s;
}

// Slot 1 named 工場 in code page 932 while the language file says English (1252) for it.
std::string JapaneseLineReadAsEnglish() {
    std::string s = "1,1,\"\x8d\x48\x8f\xea\"" + Zeros(100) + "\r\n";
    for (int k = 2; k <= 10; ++k) s += FreeLine(k);
    return s;
}

std::string AwkwardNames() {
    std::string s = "1,1,\"a,b \"" + Zeros(100) + "\r\n";
    s += "2,1,\"\x93\x64\x97\xcd\",0,65535" + Zeros(98) + "\r\n";  // 電力 in 932
    for (int k = 3; k <= 10; ++k) s += FreeLine(k);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFavorites,
    ::testing::Values(DamagedFavoritesCase{"none yet", "", "", false, false},
                      DamagedFavoritesCase{"clean", CleanFile(), kAllEnglish, false, false},
                      DamagedFavoritesCase{"clean, awkward names", AwkwardNames(),
                                           "1\r\n0\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n", false, false},
                      DamagedFavoritesCase{"cut short", CleanFile().substr(0, 700), kAllEnglish, true, false},
                      DamagedFavoritesCase{"NUL bytes", std::string(4096, '\0'), kAllEnglish, true, false},
                      DamagedFavoritesCase{"junk", JunkBytes(), kAllEnglish, true, false},
                      DamagedFavoritesCase{"another code page", JapaneseLineReadAsEnglish(), kAllEnglish, true, false},
                      DamagedFavoritesCase{"language file cut short", CleanFile(), "1\r\n1\r\n1", false, true},
                      DamagedFavoritesCase{"language file of junk", CleanFile(), JunkBytes(), false, true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The copy cannot be made (a folder in its place): the damaged file is not replaced.
TEST_F(FavoritesTest, WithoutTheCopyTheDamagedFileStays) {
    const std::string strDamaged = CleanFile().substr(0, 300);
    WriteFile(DataPath(), strDamaged);
    std::filesystem::create_directory(DataPath() + ".damaged");
    m_table[0].bRegistered = 1;
    EXPECT_FALSE(condition::SaveFavorites(m_table, m_langs, 1, kEnglish, Dir()));
    EXPECT_EQ(ReadFile(DataPath()), strDamaged);
    EXPECT_FALSE(std::filesystem::exists(LocalePath()));
}

}  // namespace
