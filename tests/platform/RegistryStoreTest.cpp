/*
 * Tests a REGEDIT4-style text store that keeps the current-user root and the local-machine root in
 * two separate files. Each change reads the file, edits it and replaces it while holding a lock
 * that other processes also respect. The tests cover round trips, case-insensitive keys and names,
 * size limits, damaged or hostile files, file-system failures and two writers at once.
 * ParseRegistryText and RegistryText, the reader and writer beneath the store, are checked to
 * agree: text written from a parsed file parses back to the same keys and rewrites to the same
 * bytes.
 */
#include "platform/RegistryStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using platform::CRegistryStore;
using platform::RegRoot;
using testsupport::CTempDir;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Key paths are given without a root. The store takes the root from the RegRoot argument and
// writes the root's full name into the section header.
const std::string kSettings = "Software\\Corvane Control\\Lumetra\\Settings";
const std::string kProgram = "Software\\Corvane Control\\Lumetra";

class RegistryStoreTest : public ::testing::Test {
protected:
    CTempDir m_dir;
    // Both files live in the temporary folder, and neither exists until a write to its root.
    CRegistryStore m_store{m_dir / "user.reg", m_dir / "system.reg"};
};

// Values of every awkward shape survive a write and a fresh read.
struct RoundTripCase {
    const char* name;
    std::string strValue;
};

// Runs each row of the value table against the fixture's pair of files.
class RegistryRoundTrip : public RegistryStoreTest, public ::testing::WithParamInterface<RoundTripCase> {};

// The value written after the awkward one shows, on reread, that the awkward value neither ran
// into the next line nor swallowed it.
TEST_P(RegistryRoundTrip, StringSurvivesWriteAndRead) {
    const auto& c = GetParam();
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kSettings, c.name, c.strValue));
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kSettings, "After", "x"));
    // A second store built on the same files has to parse what the first one wrote.
    CRegistryStore reread(m_dir / "user.reg", m_dir / "system.reg");
    EXPECT_EQ(reread.GetString(RegRoot::CurrentUser, kSettings, c.name), c.strValue);
    EXPECT_EQ(reread.GetString(RegRoot::CurrentUser, kSettings, "After"), "x");
}

// The values hold what REGEDIT4 text must escape or could misread: quotes, backslashes including a
// lone trailing one, line breaks, text that looks like a section, a leading semicolon, a NUL,
// non-ASCII bytes and blanks at the ends. The empty name is the key's default value. Tests are
// named by index because names with spaces and quotes are not valid test names.
INSTANTIATE_TEST_SUITE_P(
    Values, RegistryRoundTrip,
    ::testing::Values(RoundTripCase{"Plain", "0.41"}, RoundTripCase{"Empty", ""}, RoundTripCase{"Quotes", "say \"hi\""},
                      RoundTripCase{"Backslash", "C:\\Data\\Log\\"}, RoundTripCase{"Trailing backslash", "\\"},
                      RoundTripCase{"Newlines", "a\nb\r\nc"}, RoundTripCase{"Brackets", "[HKEY_LOCAL_MACHINE\\x]"},
                      RoundTripCase{"Semicolon", "; not a comment"}, RoundTripCase{"Nul", std::string("a\0b", 3)},
                      RoundTripCase{"Japanese", "\xE5\x86\x86"},  // yen sign (en)
                      RoundTripCase{"Spaces", "  padded  "}, RoundTripCase{"Name \"with\" quotes", "v"},
                      RoundTripCase{"", "default value"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The expected bytes fix the format. It is a header line, a blank line, then a section in brackets
// with the full root name. Each value is a quoted name, then a quoted string or an eight-digit hex
// dword. A blank line closes each section.
TEST_F(RegistryStoreTest, WritesRegedit4Text) {
    ASSERT_TRUE(m_store.SetString(RegRoot::LocalMachine, kProgram, "Language", "English"));
    ASSERT_TRUE(m_store.SetDword(RegRoot::LocalMachine, kProgram, "LangMax", 3));
    // 0xA0B0C0D0 must appear as 'a0b0c0d0': lower-case hex with all eight digits.
    ASSERT_TRUE(m_store.SetDword(RegRoot::CurrentUser, kSettings, "InitialStart", 0xA0B0C0D0));
    EXPECT_EQ(ReadFile(m_dir / "system.reg"),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Corvane Control\\Lumetra]\n"
              "\"Language\"=\"English\"\n\"LangMax\"=dword:00000003\n\n");
    EXPECT_EQ(ReadFile(m_dir / "user.reg"),
              "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Corvane Control\\Lumetra\\Settings]\n"
              "\"InitialStart\"=dword:a0b0c0d0\n\n");
}

TEST_F(RegistryStoreTest, DwordsAndTypesAndCase) {
    ASSERT_TRUE(m_store.SetDword(RegRoot::CurrentUser, kSettings, "CO2Param", 45));
    ASSERT_TRUE(m_store.SetDword(RegRoot::CurrentUser, kSettings, "Max", 0xFFFFFFFFu));
    // Key paths and value names are found regardless of case.
    EXPECT_EQ(m_store.GetDword(RegRoot::CurrentUser, kSettings, "co2param"), 45u);
    EXPECT_EQ(m_store.GetDword(RegRoot::CurrentUser, "software\\CORVANE control\\lumetra\\settings", "MAX"),
              0xFFFFFFFFu);
    // The other type reads as missing.
    EXPECT_EQ(m_store.GetString(RegRoot::CurrentUser, kSettings, "CO2Param"), std::nullopt);
    // Replacing a value by the other type, through a differently spelled name, keeps one value.
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kSettings, "co2PARAM", "0.45"));
    // Once the string has replaced the dword, the dword reads as missing, so one name holds a
    // single value of a single type.
    EXPECT_EQ(m_store.GetDword(RegRoot::CurrentUser, kSettings, "CO2Param"), std::nullopt);
    EXPECT_EQ(m_store.GetString(RegRoot::CurrentUser, kSettings, "CO2Param"), "0.45");
    // The value keeps its first spelling, 'CO2Param', rather than the spelling used by the later
    // write.
    EXPECT_EQ(ReadFile(m_dir / "user.reg").find("co2PARAM"), std::string::npos);
    // The roots are separate files.
    EXPECT_EQ(m_store.GetString(RegRoot::LocalMachine, kSettings, "CO2Param"), std::nullopt);
    // Reading the other root neither finds the value nor creates that root's file.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "system.reg"));
}

TEST_F(RegistryStoreTest, KeysCreateExistAndDeleteAsTrees) {
    EXPECT_FALSE(m_store.KeyExists(RegRoot::LocalMachine, kProgram));
    ASSERT_TRUE(m_store.CreateKey(RegRoot::LocalMachine, kProgram));
    EXPECT_TRUE(m_store.KeyExists(RegRoot::LocalMachine, kProgram));
    // A key's parent counts as existing, and parents are compared by whole path components
    // regardless of case.
    EXPECT_TRUE(m_store.KeyExists(RegRoot::LocalMachine, "SOFTWARE\\corvane control"));  // a parent
    // A prefix that stops inside a component is not a parent.
    EXPECT_FALSE(m_store.KeyExists(RegRoot::LocalMachine, "Software\\Corvane"));         // not a parent
    EXPECT_FALSE(m_store.KeyExists(RegRoot::CurrentUser, kProgram));

    const std::string ws = kProgram + "\\Workspace";
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, ws, "A", "1"));
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, ws + "\\Sub\\Deeper", "B", "2"));
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kProgram + "\\WorkspaceOther", "C", "3"));
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kSettings, "D", "4"));
    // DeleteTree removes the named key and every key below it, matched regardless of case. It
    // leaves a sibling whose name merely begins with the same text, such as 'WorkspaceOther'.
    EXPECT_TRUE(m_store.DeleteTree(RegRoot::CurrentUser, "software\\corvane control\\lumetra\\WORKSPACE"));
    EXPECT_FALSE(m_store.KeyExists(RegRoot::CurrentUser, ws));
    EXPECT_FALSE(m_store.KeyExists(RegRoot::CurrentUser, ws + "\\Sub\\Deeper"));
    EXPECT_EQ(m_store.GetString(RegRoot::CurrentUser, kProgram + "\\WorkspaceOther", "C"), "3");
    EXPECT_EQ(m_store.GetString(RegRoot::CurrentUser, kSettings, "D"), "4");
    // DeleteTree returns false when nothing was deleted.
    EXPECT_FALSE(m_store.DeleteTree(RegRoot::CurrentUser, ws));  // nothing left to delete
    // An empty path is refused rather than clearing the whole root.
    EXPECT_FALSE(m_store.DeleteTree(RegRoot::CurrentUser, ""));  // never the whole root
    EXPECT_TRUE(m_store.KeyExists(RegRoot::CurrentUser, kSettings));
}

TEST_F(RegistryStoreTest, MissingFolderIsCreatedOnWrite) {
    // Both files sit in folders that do not exist yet. A read just finds nothing, and the first
    // write creates the folder.
    CRegistryStore store(m_dir / "a/b/user.reg", m_dir / "a/c/system.reg");
    EXPECT_EQ(store.GetString(RegRoot::CurrentUser, kSettings, "X"), std::nullopt);
    ASSERT_TRUE(store.SetString(RegRoot::CurrentUser, kSettings, "X", "y"));
    EXPECT_EQ(store.GetString(RegRoot::CurrentUser, kSettings, "X"), "y");
}

// Writes are refused for an empty key, a key containing a line break, a 2000-byte key and a
// 100000-byte value. None of these refusals creates the file.
TEST_F(RegistryStoreTest, RejectsKeysAndValuesItCannotStore) {
    EXPECT_FALSE(m_store.CreateKey(RegRoot::CurrentUser, ""));
    EXPECT_FALSE(m_store.SetString(RegRoot::CurrentUser, "Bad\nKey", "X", "y"));
    EXPECT_FALSE(m_store.SetString(RegRoot::CurrentUser, std::string(2000, 'k'), "X", "y"));
    EXPECT_FALSE(m_store.SetString(RegRoot::CurrentUser, kSettings, "X", std::string(100000, 'v')));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "user.reg"));
}

TEST_F(RegistryStoreTest, NoTemporaryFilesAreLeft) {
    // Each of the five writes replaces the file, yet only user.reg remains, so no write leaves a
    // temporary file behind.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(m_store.SetDword(RegRoot::CurrentUser, kSettings, "N", i));
    EXPECT_EQ(testsupport::FolderNames(m_dir.Path()), std::vector<std::string>{"user.reg"});
}

TEST_F(RegistryStoreTest, ReadOnlyFolderReadsButNeverWrites) {
    ASSERT_TRUE(m_store.SetString(RegRoot::LocalMachine, kProgram, "Language", "Japanese"));
    const std::string before = ReadFile(m_dir / "system.reg");
    // In a read-only folder no new file can be created, so every change must fail while reads keep
    // working.
    chmod(m_dir.Path().c_str(), 0555);
    // Root ignores permission bits, and then the test cannot show anything.
    if (!testsupport::PermissionsApply(m_dir.Path())) GTEST_SKIP() << "running with rights that ignore permissions";
    EXPECT_TRUE(m_store.KeyExists(RegRoot::LocalMachine, kProgram));
    EXPECT_EQ(m_store.GetString(RegRoot::LocalMachine, kProgram, "Language"), "Japanese");
    EXPECT_FALSE(m_store.SetString(RegRoot::LocalMachine, kProgram, "Language", "English"));
    // A change to the other root fails too, even though that root has no file yet.
    EXPECT_FALSE(m_store.CreateKey(RegRoot::CurrentUser, kSettings));
    EXPECT_FALSE(m_store.DeleteTree(RegRoot::LocalMachine, kProgram));
    // The refused writes leave the machine file's bytes untouched.
    EXPECT_EQ(ReadFile(m_dir / "system.reg"), before);
    EXPECT_EQ(m_store.GetString(RegRoot::LocalMachine, kProgram, "Language"), "Japanese");
}

TEST_F(RegistryStoreTest, ReadOnlyFileIsNotReplaced) {
    ASSERT_TRUE(m_store.SetString(RegRoot::LocalMachine, kProgram, "Language", "Japanese"));
    // The folder stays writable, so a rename over the read-only file would be possible; the store
    // must still refuse and keep 'Japanese'.
    chmod((m_dir / "system.reg").c_str(), 0444);
    if (!testsupport::PermissionsApply(m_dir / "system.reg"))
        GTEST_SKIP() << "running with rights that ignore permissions";
    EXPECT_FALSE(m_store.SetString(RegRoot::LocalMachine, kProgram, "Language", "English"));
    EXPECT_EQ(m_store.GetString(RegRoot::LocalMachine, kProgram, "Language"), "Japanese");
}

TEST_F(RegistryStoreTest, UnreadableFileIsNeverOverwritten) {
    WriteFile(m_dir / "user.reg", "REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\n\"A\"=\"1\"\n");
    // The file becomes write-only. The store cannot read it, so it sees no key and must refuse a
    // write that would replace the file with one lacking value 'A'.
    chmod((m_dir / "user.reg").c_str(), 0200);
    if (access((m_dir / "user.reg").c_str(), R_OK) == 0) GTEST_SKIP() << "running with rights that ignore permissions";
    EXPECT_FALSE(m_store.KeyExists(RegRoot::CurrentUser, "K"));
    EXPECT_FALSE(m_store.SetString(RegRoot::CurrentUser, "K", "B", "2"));
    chmod((m_dir / "user.reg").c_str(), 0600);
    // Once the file is readable again, the original value is still there.
    EXPECT_EQ(m_store.GetString(RegRoot::CurrentUser, "K", "A"), "1");
}

// The store path is a symlink to a file in another folder. The write must change the target and
// leave the link itself in place.
TEST_F(RegistryStoreTest, SymbolicLinkToStoreIsKept) {
    std::filesystem::create_directory(m_dir / "real");
    WriteFile(m_dir / "real/user.reg", "REGEDIT4\n");
    std::filesystem::create_symlink(m_dir / "real/user.reg", m_dir / "user.reg");
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kSettings, "X", "1"));
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "user.reg"));
    EXPECT_NE(ReadFile(m_dir / "real/user.reg").find("\"X\"=\"1\""), std::string::npos);
}

// Instance() takes its folder from the environment variable only when ReloadInstance runs, so the
// reload must follow setenv.
TEST(RegistryStoreInstanceTest, FollowsLumetraRegistryDir) {
    CTempDir dir;
    const char* old = std::getenv("LUMETRA_REGISTRY_DIR");
    std::string strOld = old ? old : "";
    setenv("LUMETRA_REGISTRY_DIR", dir.Path().c_str(), 1);
    CRegistryStore::ReloadInstance();
    CRegistryStore& store = CRegistryStore::Instance();
    EXPECT_EQ(store.FileOf(RegRoot::CurrentUser), dir / "user.reg");
    EXPECT_EQ(store.FileOf(RegRoot::LocalMachine), dir / "system.reg");
    ASSERT_TRUE(store.SetDword(RegRoot::LocalMachine, kProgram, "LangMax", 3));
    EXPECT_TRUE(std::filesystem::exists(dir / "system.reg"));
    // Instance() keeps returning the same object.
    EXPECT_EQ(&store, &CRegistryStore::Instance());
    // The old value, or its absence, is restored and the instance reloaded, so later tests see the
    // original folder.
    if (old)
        setenv("LUMETRA_REGISTRY_DIR", strOld.c_str(), 1);
    else
        unsetenv("LUMETRA_REGISTRY_DIR");
    CRegistryStore::ReloadInstance();
}

// ---- damaged files -------------------------------------------------------------------------------------

struct DamagedCase {
    const char* what;
    std::string strFile;
    // nullptr means Language must read as missing.
    const char* pszExpectLanguage;  // nullptr: missing
    // nullopt means LangMax must read as missing.
    std::optional<uint32_t> expectLangMax;
};

// The file header followed by the section of the program key in the machine root.
std::string Header() {
    return "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Corvane Control\\Lumetra]\n";
}

// Pseudo-random bytes from a linear congruential step with a fixed seed, so every call with the
// same n returns the same bytes. A later test relies on Junk(100) being equal to itself.
std::string Junk(size_t n) {
    std::string s(n, '\0');
    unsigned x = 12345;
    for (auto& c : s) {
        x = x * 1103515245u + 12345u;
        // Takes bits above the lowest ones, which repeat with short periods in this kind of
        // generator.
        c = static_cast<char>(x >> 16);
    }
    return s;
}

// n one-line sections '[K0]', '[K1]', and so on, each with no root and no values.
std::string ManySections(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "[K" + std::to_string(i) + "]\n";
    return s;
}

class RegistryDamaged : public RegistryStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

// Reads from a damaged file return whatever survives the parse. A following write must succeed,
// and a fresh store must read back those same values plus the new one.
TEST_P(RegistryDamaged, KeepsWhatItCanParseAndStaysWritable) {
    const auto& c = GetParam();
    WriteFile(m_dir / "system.reg", c.strFile);
    auto lang = m_store.GetString(RegRoot::LocalMachine, kProgram, "Language");
    if (c.pszExpectLanguage)
        EXPECT_EQ(lang, std::string(c.pszExpectLanguage)) << c.what;
    else
        EXPECT_EQ(lang, std::nullopt) << c.what;
    EXPECT_EQ(m_store.GetDword(RegRoot::LocalMachine, kProgram, "LangMax"), c.expectLangMax) << c.what;
    // A write after damage gives a clean file holding what was readable plus the new value.
    ASSERT_TRUE(m_store.SetString(RegRoot::LocalMachine, kProgram, "OSLanguage", "English")) << c.what;
    CRegistryStore reread(m_dir / "user.reg", m_dir / "system.reg");
    EXPECT_EQ(reread.GetString(RegRoot::LocalMachine, kProgram, "OSLanguage"), "English") << c.what;
    EXPECT_EQ(reread.GetString(RegRoot::LocalMachine, kProgram, "Language"), lang) << c.what;
    EXPECT_EQ(reread.GetDword(RegRoot::LocalMachine, kProgram, "LangMax"), c.expectLangMax) << c.what;
}

// A line with a NUL is dropped on its own, as is a string cut before its closing quote, a value
// with trailing text, a wrong type, or a dword that is empty, not hex or longer than eight digits.
// A section line without its closing bracket leaves the values after it under no key. A BOM, a
// missing header, HKLM, CR LF, blanks and 'DWORD' are accepted (0000000A reads as 10). Repeated
// sections and names merge regardless of case, and the last value wins. Oversized values, and
// oversized keys with their values, are skipped. Deletion sections and ';' lines are not taken.
// 200000 sections push the real key beyond the reader's entry bound.
INSTANTIATE_TEST_SUITE_P(
    Files, RegistryDamaged,
    ::testing::Values(
        DamagedCase{"empty", "", nullptr, std::nullopt}, DamagedCase{"binary junk", Junk(5000), nullptr, std::nullopt},
        DamagedCase{"junk around good lines",
                    Junk(300) + "\n" + Header() + "\"Language\"=\"Chinese\"\n" + Junk(200) + "\n\"LangMax\"=dword:2\n",
                    "Chinese", 2u},
        DamagedCase{"NUL bytes in a line",
                    Header() + std::string("\"Language\"=\"Jap\0anese\"\n", 23) + "\"LangMax\"=dword:00000003\n",
                    nullptr, 3u},
        DamagedCase{"cut in a string", Header() + "\"LangMax\"=dword:00000003\n\"Language\"=\"Engl", nullptr, 3u},
        DamagedCase{"cut in a name", Header() + "\"Language\"=\"English\"\n\"LangM", "English", std::nullopt},
        DamagedCase{"cut in a section", Header() + "\"Language\"=\"English\"\n[HKEY_LOCAL_MACH", "English",
                    std::nullopt},
        DamagedCase{"values after a broken section are not taken",
                    Header() + "\"Language\"=\"English\"\n[HKEY_LOCAL_MACHINE\\Software\n\"LangMax\"=dword:5\n",
                    "English", std::nullopt},
        DamagedCase{"no header, CRLF, BOM, indentation",
                    "\xEF\xBB\xBF[HKLM\\software\\corvane control\\lumetra]\r\n  \"Language\" = \"English\"\r\n"
                    "\t\"LangMax\"=DWORD:0000000A\r\n",
                    "English", 10u},
        DamagedCase{"wrong types", Header() + "\"Language\"=dword:00000001\n\"LangMax\"=\"3\"\n", nullptr,
                    std::nullopt},
        DamagedCase{"other value types and continuation lines",
                    Header() + "\"Bin\"=hex:01,02,\\\n  03,04\n\"Language\"=\"English\"\n\"E\"=hex(2):41,00\n",
                    "English", std::nullopt},
        DamagedCase{"bad dwords", Header() + "\"LangMax\"=dword:123456789\n\"LangMax\"=dword:\n\"LangMax\"=dword:zz\n",
                    nullptr, std::nullopt},
        DamagedCase{"trailing junk after a value", Header() + "\"Language\"=\"English\" junk\n\"LangMax\"=dword:1 x\n",
                    nullptr, std::nullopt},
        DamagedCase{"duplicate keys and values merge, last wins",
                    Header() +
                        "\"Language\"=\"Japanese\"\n[HKEY_LOCAL_MACHINE\\Software\\Corvane Control\\LUMETRA]\n"
                        "\"language\"=\"Chinese\"\n\"LangMax\"=dword:1\n" +
                        Header() + "\"LANGMAX\"=dword:2\n",
                    "Chinese", 2u},
        DamagedCase{"huge value is skipped",
                    Header() + "\"Language\"=\"" + std::string(200000, 'x') + "\"\n\"LangMax\"=dword:3\n", nullptr, 3u},
        DamagedCase{"huge key is skipped",
                    "[HKEY_LOCAL_MACHINE\\" + std::string(5000, 'k') + "]\n\"Language\"=\"English\"\n" + Header() +
                        "\"LangMax\"=dword:3\n",
                    nullptr, 3u},
        DamagedCase{"line of megabytes without newline",
                    Header() + "\"LangMax\"=dword:3\n" + std::string(3 * 1024 * 1024, '"'), nullptr, 3u},
        DamagedCase{"deletion entries and comments",
                    "[-HKEY_LOCAL_MACHINE\\Software\\Corvane Control\\Lumetra]\n\"Language\"=\"Japanese\"\n" +
                        Header() + "; \"Language\"=\"Chinese\"\n\"LangMax\"=dword:3\n",
                    nullptr, 3u},
        DamagedCase{"a line of brackets", std::string(400000, '[') + "\n" + Header() + "\"LangMax\"=dword:3\n", nullptr,
                    3u},
        // Entries beyond the bound of the reader are left out, so a file of tiny lines stays small in memory.
        DamagedCase{"too many sections", ManySections(200000) + Header() + "\"LangMax\"=dword:3\n", nullptr,
                    std::nullopt}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A file nothing can be read from, or one with lines a rewrite would drop, is kept as "<file>.damaged"
// before the first write replaces it; a file the rewrite gives back whole (comments and blank lines aside),
// or an empty one, is rewritten without a copy.
TEST_F(RegistryStoreTest, UnreadableFileIsKeptBesideTheNewOne) {
    // The copy lies beside the store, under the store's name plus '.damaged'.
    const std::string strUser = m_dir / "user.reg", strCopy = m_dir / "user.reg.damaged";
    // bCopied is true when the file yields nothing, or when a rewrite would drop one of its lines.
    // Examples are 'LangMax=3' without quotes, a hex value, a value before any key, a deletion
    // section and a line with a NUL. Blank lines, comments, CR LF and either header do not count
    // as lost.
    struct {
        const char* what;
        std::string strFile;
        bool bCopied;
    } const cases[] = {
        {"binary junk", Junk(5000), true},
        {"text of another program", "[settings]\nwidth=3\n", true},  // a key, but its line is dropped
        {"text without header or key", "CO2Param=0.5\nCurrParam1 = 11\n", true},
        {"junk above the size limit", std::string(CRegistryStore::kMaxFileBytes + 10, 'x'), true},
        {"a good store cut by the size limit",
         Header() + "\"Path\"=\"" + std::string(CRegistryStore::kMaxFileBytes, 'p') + "\"\n", true},
        {"cut after a key", Header() + "\"Lang", true},
        {"a junk line among good values", Header() + "\"Language\"=\"Japanese\"\nLangMax=3\n", true},
        {"a value of another type", Header() + "\"Data\"=hex:01,02\n\"Language\"=\"Japanese\"\n", true},
        {"a value before any key", "REGEDIT4\n\"Language\"=\"Japanese\"\n" + Header(), true},
        {"a deletion entry", "REGEDIT4\n[-HKEY_CURRENT_USER\\Software\\Other]\n" + Header(), true},
        {"a line with a NUL byte", Header() + std::string("\"Lang\0\"=\"x\"\n", 12), true},
        {"empty", "", false},
        {"only blank lines", "\n  \r\n\t\n", false},
        {"header only", "REGEDIT4\n", false},
        {"header of the newer format", "Windows Registry Editor Version 5.00\r\n", false},
        {"a good store with comments", "; written by hand\n" + Header() + "\"Language\"=\"Japanese\"\n; end\n", false},
        {"a good store with CR LF and blanks", "REGEDIT4\r\n\r\n" + Header() + "  \"LangMax\"=dword:3\r\n", false},
    };
    for (const auto& c : cases) {
        // Removing the copy each round lets the exists check show whether this round's write made
        // one.
        std::filesystem::remove(strCopy);
        WriteFile(strUser, c.strFile);
        ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kSettings, "CO2Param", "0.41")) << c.what;
        EXPECT_EQ(m_store.GetString(RegRoot::CurrentUser, kSettings, "CO2Param"), "0.41") << c.what;
        EXPECT_EQ(std::filesystem::exists(strCopy), c.bCopied) << c.what;
        if (c.bCopied) {
            // The copy holds the damaged file byte for byte, including junk beyond the size limit.
            EXPECT_TRUE(ReadFile(strCopy) == c.strFile) << c.what << ": the whole file, as it was";
        }
    }
    // A later damage replaces the older copy; the store itself is written once the copy is there.
    WriteFile(strUser, "first damage");
    // A write into a damaged store copies it first. The second damage therefore overwrites the
    // first copy before the store itself is rewritten.
    ASSERT_TRUE(m_store.SetDword(RegRoot::CurrentUser, kSettings, "InitialStart", 2));
    WriteFile(strUser, "second damage");
    ASSERT_TRUE(m_store.SetDword(RegRoot::CurrentUser, kSettings, "InitialStart", 2));
    EXPECT_EQ(ReadFile(strCopy), "second damage");
    // The previous write left a readable store, so this write leaves the copy alone.
    ASSERT_TRUE(m_store.SetDword(RegRoot::CurrentUser, kSettings, "InitialStart", 1));
    EXPECT_EQ(ReadFile(strCopy), "second damage") << "a readable store makes no copy";
    // The machine-wide file the same way.
    WriteFile(m_dir / "system.reg", Junk(100));
    // CreateKey counts as a write, and Junk(100) gives the same bytes on both calls, so the copy
    // can be compared.
    ASSERT_TRUE(m_store.CreateKey(RegRoot::LocalMachine, kProgram));
    EXPECT_EQ(ReadFile(m_dir / "system.reg.damaged"), Junk(100));
}

// Randomly damaged copies of a good store: whatever was readable before a write is still there after it,
// and a store written by the program reads back to the very same file (writer and reader agree).
TEST_F(RegistryStoreTest, MutatedStoresSurviveRewrites) {
    // A good store with both roots: several strings, a dword, and a path whose backslash and
    // quotes are escaped.
    const std::string good = Header() +
                             "\"Language\"=\"Japanese\"\n\"OSLanguage\"=\"English\"\n\"Lang1\"=\"Japanese\"\n"
                             "\"LangMax\"=dword:00000003\n\"Path\"=\"C:\\\\Data \\\"x\\\"\"\n\n"
                             "[HKEY_CURRENT_USER\\Software\\Corvane Control\\Lumetra\\Settings]\n"
                             "\"CO2Param\"=\"0.41\"\n\"InitialStart\"=dword:00000002\n";
    // Mutation bytes: the characters that mean something in this format, a NUL (hence the explicit
    // length of 17) and two non-ASCII bytes.
    const std::string alphabet = std::string("\"\\[]=@:;\n\r\t\0 aZ0f", 17) + "\xE9\xFF";
    // A fixed seed for a xorshift32 generator, so all 120 rounds mutate the file the same way in
    // every run.
    uint32_t x = 2463534242u;
    auto next = [&x]() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    for (int nRound = 0; nRound < 120; ++nRound) {
        std::string file = good;
        // One to six edits per round.
        int nEdits = 1 + static_cast<int>(next() % 6);
        // The empty check guards the modulo below, because a cut can leave an empty file.
        for (int e = 0; e < nEdits && !file.empty(); ++e) {
            size_t at = next() % file.size();
            // The edits replace a byte, insert a byte, erase 1 to 20 bytes, cut the file at 'at',
            // or repeat up to 59 bytes in place.
            switch (next() % 5) {
                case 0:
                    file[at] = alphabet[next() % alphabet.size()];
                    break;
                case 1:
                    file.insert(at, 1, alphabet[next() % alphabet.size()]);
                    break;
                case 2:
                    file.erase(at, 1 + next() % 20);
                    break;
                case 3:
                    file.resize(at);
                    break;
                default:
                    file.insert(at, file.substr(at, next() % 60));
                    break;
            }
        }
        WriteFile(m_dir / "system.reg", file);
        // The values readable before the write, which must survive it.
        auto lang = m_store.GetString(RegRoot::LocalMachine, kProgram, "Language");
        auto path = m_store.GetString(RegRoot::LocalMachine, kProgram, "Path");
        auto langMax = m_store.GetDword(RegRoot::LocalMachine, kProgram, "LangMax");
        // This write rewrites the mutated file. A fresh store must then read the same three values
        // plus the probe.
        ASSERT_TRUE(m_store.SetDword(RegRoot::LocalMachine, kProgram, "Probe", nRound)) << nRound;
        const std::string written = ReadFile(m_dir / "system.reg");
        CRegistryStore reread(m_dir / "user.reg", m_dir / "system.reg");
        EXPECT_EQ(reread.GetString(RegRoot::LocalMachine, kProgram, "Language"), lang) << nRound;
        EXPECT_EQ(reread.GetString(RegRoot::LocalMachine, kProgram, "Path"), path) << nRound;
        EXPECT_EQ(reread.GetDword(RegRoot::LocalMachine, kProgram, "LangMax"), langMax) << nRound;
        EXPECT_EQ(reread.GetDword(RegRoot::LocalMachine, kProgram, "Probe"), static_cast<uint32_t>(nRound));
        // Writing the same probe again through the fresh store must produce identical bytes, so
        // the writer's text reads and rewrites to itself.
        ASSERT_TRUE(reread.SetDword(RegRoot::LocalMachine, kProgram, "Probe", nRound)) << nRound;
        EXPECT_EQ(ReadFile(m_dir / "system.reg"), written) << nRound;
    }
}

// Past kMaxFileBytes the reader stops: the value at the top is read, the one after the filler is
// not.
TEST_F(RegistryStoreTest, FileAboveTheLimitKeepsItsBeginning) {
    std::string file = Header() + "\"Language\"=\"English\"\n";
    std::string filler = "\"Filler\"=\"" + std::string(1000, 'f') + "\"\n";
    while (file.size() < CRegistryStore::kMaxFileBytes + 10000) file += filler;
    file += "\"LangMax\"=dword:3\n";
    WriteFile(m_dir / "system.reg", file);
    EXPECT_EQ(m_store.GetString(RegRoot::LocalMachine, kProgram, "Language"), "English");
    EXPECT_EQ(m_store.GetDword(RegRoot::LocalMachine, kProgram, "LangMax"), std::nullopt);
}

TEST_F(RegistryStoreTest, StoreNeverGrowsBeyondWhatItCanRead) {
    // Values 100 bytes under kMaxValueBytes, so each one is accepted on its own, and the file size
    // is what stops the writes.
    const std::string big(CRegistryStore::kMaxValueBytes - 100, 'v');
    int nWritten = 0;
    for (int i = 0; i < 40; ++i) {
        if (!m_store.SetString(RegRoot::CurrentUser, kSettings, "Big" + std::to_string(i), big)) break;
        ++nWritten;
    }
    // At least one write must succeed and a refusal must come before 40, leaving the file within
    // kMaxFileBytes and every accepted value readable.
    EXPECT_GT(nWritten, 0);
    EXPECT_LT(nWritten, 40);
    EXPECT_LE(std::filesystem::file_size(m_dir / "user.reg"), CRegistryStore::kMaxFileBytes);
    for (int i = 0; i < nWritten; ++i)
        EXPECT_EQ(m_store.GetString(RegRoot::CurrentUser, kSettings, "Big" + std::to_string(i)), big) << i;
    // Small values still fit.
    EXPECT_TRUE(m_store.SetDword(RegRoot::CurrentUser, kSettings, "Small", 1));
}

TEST_F(RegistryStoreTest, FullDiskKeepsTheOldStore) {
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kSettings, "CO2Param", "0.41"));
    const std::string before = ReadFile(m_dir / "user.reg");
    // SIGXFSZ is ignored, so a write over the file-size limit returns an error instead of killing
    // the test process.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit lim = old;
    // 200 bytes is below what the store needs once the 1000-byte value is added, so the new file
    // cannot be written whole.
    lim.rlim_cur = 200;  // writes beyond 200 bytes fail as on a full disk
    setrlimit(RLIMIT_FSIZE, &lim);
    bool bWritten = m_store.SetString(RegRoot::CurrentUser, kSettings, "CurrentPath", std::string(1000, 'p'));
    // The limits are restored before any expectation, so a failed check cannot leave them set.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(bWritten);
    EXPECT_EQ(ReadFile(m_dir / "user.reg"), before);
    // The folder holds only the old file, so the partly written new one was removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), std::filesystem::directory_iterator()),
              1);
}

TEST_F(RegistryStoreTest, NamedPipeInPlaceOfTheFileNeverBlocks) {
    // A FIFO in place of the machine file. Reads report nothing and the write fails, and the test
    // reaching its end shows that no open blocked waiting for a writer.
    ASSERT_EQ(mkfifo((m_dir / "system.reg").c_str(), 0600), 0);
    EXPECT_FALSE(m_store.KeyExists(RegRoot::LocalMachine, kProgram));
    EXPECT_EQ(m_store.GetString(RegRoot::LocalMachine, kProgram, "Language"), std::nullopt);
    EXPECT_FALSE(m_store.SetString(RegRoot::LocalMachine, kProgram, "Language", "English"));
}

TEST_F(RegistryStoreTest, FolderInPlaceOfTheFileFailsQuietly) {
    // A folder named like the store. Reads find nothing, the write fails, and the folder is
    // neither removed nor replaced.
    std::filesystem::create_directory(m_dir / "user.reg");
    EXPECT_FALSE(m_store.KeyExists(RegRoot::CurrentUser, kSettings));
    EXPECT_EQ(m_store.GetString(RegRoot::CurrentUser, kSettings, "X"), std::nullopt);
    EXPECT_FALSE(m_store.SetString(RegRoot::CurrentUser, kSettings, "X", "1"));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "user.reg"));
}

// ---- programs sharing the store ----------------------------------------------------------------------

// Two programs started together each write their values while the other writes its own: every value of
// both is there afterwards. Without a lock between the programs about half of them were lost in each
// round (each write reads the file, changes it and renames a new one over it).
TEST_F(RegistryStoreTest, TwoProgramsWritingAtOnceLoseNothing) {
    // Four rounds, each with its own file, in which two child processes each write 50 distinct
    // values.
    constexpr int kRounds = 4, kValues = 50;
    for (int nRound = 0; nRound < kRounds; ++nRound) {
        const std::string strUser = m_dir / ("round" + std::to_string(nRound) + ".reg");
        pid_t pids[2];
        for (int p = 0; p < 2; ++p) {
            // The children are separate processes, so only a lock between processes stops one
            // child's read, change and rename from dropping the other's values.
            pids[p] = fork();
            ASSERT_GE(pids[p], 0);
            if (pids[p] == 0) {
                CRegistryStore store(strUser, m_dir / "system.reg");
                bool bOk = true;
                for (int i = 0; i < kValues; ++i)
                    bOk = store.SetDword(RegRoot::CurrentUser, kSettings,
                                         "P" + std::to_string(p) + "_" + std::to_string(i), static_cast<uint32_t>(i)) &&
                          bOk;
                // _exit ends the child without running the atexit handlers and static destructors
                // inherited from the test process.
                _exit(bOk ? 0 : 1);
            }
        }
        for (pid_t pid : pids) {
            int nStatus = -1;
            ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
            // Exit status 1 means at least one of that child's writes returned false.
            EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << "a write reported failure";
        }
        CRegistryStore reread(strUser, m_dir / "system.reg");
        int nKept = 0;
        for (int p = 0; p < 2; ++p)
            for (int i = 0; i < kValues; ++i)
                nKept += reread.GetDword(RegRoot::CurrentUser, kSettings,
                                         "P" + std::to_string(p) + "_" + std::to_string(i)) == static_cast<uint32_t>(i);
        // Each value read back must equal its index: all 100 must be present.
        EXPECT_EQ(nKept, 2 * kValues) << "round " << nRound;
    }
}

// A program that holds the store's lock and does not let go: a change gives up after a few seconds,
// silently and with the file as it was, and works again once the lock is free.
TEST_F(RegistryStoreTest, LockHeldElsewhereFailsQuietlyInsteadOfHanging) {
    ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, kSettings, "Lang2", "English"));
    const std::string before = ReadFile(m_dir / "user.reg");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();  // another program: a lock of this process's own would not count
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The child takes an exclusive flock on the folder that holds the store, the lock the
        // store's writes are expected to wait for.
        const int fd = open(m_dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(ready[1], "x", 1) != 1) _exit(1);
        // pause keeps the lock until the parent kills this process.
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);  // the other program holds the lock now
    close(ready[0]);
    close(ready[1]);
    // The write is expected to give up after a bounded wait rather than hang.
    const bool bFailed = !m_store.SetString(RegRoot::CurrentUser, kSettings, "X", "1");
    const std::string during = ReadFile(m_dir / "user.reg");
    // Killing the holder releases its flock.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(bFailed);
    EXPECT_EQ(during, before);
    EXPECT_EQ(m_store.GetString(RegRoot::CurrentUser, kSettings, "Lang2"), "English");
    // With the lock free, writes work again and the earlier value is still kept.
    EXPECT_TRUE(m_store.SetString(RegRoot::CurrentUser, kSettings, "Lang3", "Chinese"));
    EXPECT_EQ(m_store.GetString(RegRoot::CurrentUser, kSettings, "Lang2"), "English");
    EXPECT_NE(ReadFile(m_dir / "user.reg"), before);
}

// ---- writer and reader agree -------------------------------------------------------------------------

// What the writer writes, the reader reads back the same: file texts whose keys and values survive a
// rewrite unchanged, with nothing marked as lost (so no ".damaged" copy of the store's own rewrite).
struct TextCase {
    const char* what;
    std::string strText;
};

class RegistryTextRoundTrip : public ::testing::TestWithParam<TextCase> {};

// Compares two parsed files key by key and value by value, in order, including both the dword and
// the text field of every value.
void ExpectSameKeys(const platform::stRegFile& a, const platform::stRegFile& b) {
    ASSERT_EQ(a.keys.size(), b.keys.size());
    for (size_t k = 0; k < a.keys.size(); ++k) {
        EXPECT_EQ(a.keys[k].strPath, b.keys[k].strPath);
        ASSERT_EQ(a.keys[k].values.size(), b.keys[k].values.size()) << a.keys[k].strPath;
        for (size_t v = 0; v < a.keys[k].values.size(); ++v) {
            const auto &x = a.keys[k].values[v], &y = b.keys[k].values[v];
            EXPECT_EQ(x.strName, y.strName);
            EXPECT_EQ(x.bDword, y.bDword);
            EXPECT_EQ(x.strText, y.strText);
            EXPECT_EQ(x.dwValue, y.dwValue);
        }
    }
}

TEST_P(RegistryTextRoundTrip, RewriteReadsBackTheSame) {
    const auto& c = GetParam();
    const platform::stRegFile first = platform::ParseRegistryText(c.strText, false);
    // An empty parse would make the round trip prove nothing.
    ASSERT_FALSE(first.keys.empty()) << c.what;
    const std::string strWritten = platform::RegistryText(first);
    const platform::stRegFile second = platform::ParseRegistryText(strWritten, false);
    // bLost false means the parser dropped nothing from the writer's own text; bUnreadable false
    // means that text parsed at all.
    EXPECT_FALSE(second.bLost) << c.what << "\n" << strWritten;
    EXPECT_FALSE(second.bUnreadable) << c.what;
    ExpectSameKeys(first, second);
    // Writing the second parse must reproduce the first written text exactly.
    EXPECT_EQ(platform::RegistryText(second), strWritten) << c.what;
}

// A key path exactly kMaxKeyBytes long.
const std::string kMaxKey(CRegistryStore::kMaxKeyBytes, 'k');

// Each text puts into a key or name something the format treats specially: a '-' that starts a
// deletion entry, ']' inside a key, escapes, blanks at the ends, ';' and '@'. Each must come back
// unchanged after a write.
INSTANTIATE_TEST_SUITE_P(Texts, RegistryTextRoundTrip,
                         ::testing::Values(
                             // A key named "-" outside both roots was written as "[-]", a deletion entry to the reader.
                             TextCase{"key named -", "REGEDIT4\n[\\-]\n\"Lang2\"=\"English\"\n"},
                             TextCase{"key starting with -", "[\\-x\\y]\n@=\"v\"\n"},
                             TextCase{"root key named -", "[HKEY_CURRENT_USER\\-]\n\"A\"=dword:1\n"},
                             // The longest key below its root: the reader counted the root name and dropped it.
                             TextCase{"longest key", "[HKEY_CURRENT_USER\\" + kMaxKey + "]\n\"A\"=\"1\"\n"},
                             TextCase{"longest key, short root", "[HKLM\\" + kMaxKey + "]\n\"A\"=\"1\"\n"},
                             TextCase{"longest key outside the roots", "[" + kMaxKey + "]\n\"A\"=\"1\"\n"},
                             TextCase{"brackets in a key", "[HKCU\\a]b]\n\"]\"=\"[\"\n"},
                             TextCase{"escapes in names and values",
                                      "[HKCU\\k]\n\"q\\\"\\\\n\\r\\0\"=\"\\\\\\\"\\n\"\n\"\\x\"=\"\\y\"\n"},
                             TextCase{"blanks at the ends", "[HKCU\\ a \\ b ]\n\" n \"=\" v \"\n"},
                             TextCase{"semicolons and at signs", "[HKCU\\;x]\n\"@\"=\";\"\n@=\"\"\n"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The store keeps a key as long as its rule allows and reads it back; one byte more is refused on
// writing (it never reported success for a key it could not read back).
TEST_F(RegistryStoreTest, KeyLengthRuleIsTheSameForWriterAndReader) {
    // Each of these lengths must be written, read back by a fresh store and found by KeyExists.
    for (size_t nBytes : {size_t(1006), size_t(1007), CRegistryStore::kMaxKeyBytes}) {
        const std::string strKey(nBytes, 'k');
        ASSERT_TRUE(m_store.SetString(RegRoot::CurrentUser, strKey, "V", std::to_string(nBytes))) << nBytes;
        CRegistryStore reread(m_dir / "user.reg", m_dir / "system.reg");
        EXPECT_EQ(reread.GetString(RegRoot::CurrentUser, strKey, "V"), std::to_string(nBytes)) << nBytes;
        EXPECT_TRUE(reread.KeyExists(RegRoot::CurrentUser, strKey)) << nBytes;
    }
    // One byte over kMaxKeyBytes is refused.
    EXPECT_FALSE(m_store.SetString(RegRoot::CurrentUser, std::string(CRegistryStore::kMaxKeyBytes + 1, 'k'), "V", "x"));
    // No '.damaged' copy appeared, so no write found the store's own earlier text unreadable.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "user.reg.damaged"));
}

// A store with a key named "-" keeps its values through the program's writes, without a damaged copy.
TEST_F(RegistryStoreTest, KeyNamedDashSurvivesRewrites) {
    // A key '-' under no root, written as '[\\-]' so that the reader does not take it for a
    // deletion entry.
    const std::string strFile = "REGEDIT4\n\n[\\-]\n\"Lang2\"=\"English\"\n";
    WriteFile(m_dir / "user.reg", strFile);
    // Two writes, so the second one reads back a file the store wrote itself.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(m_store.SetDword(RegRoot::CurrentUser, kSettings, "N", i));
    const platform::stRegFile file = platform::ParseRegistryText(ReadFile(m_dir / "user.reg"), false);
    EXPECT_FALSE(file.bLost);
    // Two keys: '-' first, as it was in the file, then the settings key the writes added.
    ASSERT_EQ(file.keys.size(), 2u);
    EXPECT_EQ(file.keys[0].strPath, "-");
    ASSERT_EQ(file.keys[0].values.size(), 1u);
    EXPECT_EQ(file.keys[0].values[0].strText, "English");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "user.reg.damaged"));
}

}  // namespace
