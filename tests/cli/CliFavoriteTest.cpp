// lumetra-cli graph --favorite NAME without --select: the numbers of a registered favorite, read
// from the favorites files of the start folder as the condition dialog reads them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/LogWriter.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;
using stRUN = testsupport::stRUNRESULT;

// A line of favorite_data.csv: slot, registered flag, quoted name, 100 selection words.
std::string FavoriteLine(int nSlot, const std::string& strName, const std::map<int, int>& select) {
    std::string s = std::to_string(nSlot) + (strName.empty() ? ",0,\"\"" : ",1,\"" + strName + "\"");
    for (int n = 0; n < 100; ++n) {
        auto it = select.find(n);
        s += "," + std::to_string(it == select.end() ? 0 : it->second);
    }
    return s + "\r\n";
}

// The Shift JIS bytes of "事務所" (office).
const std::string kOfficeCp932 = "\x8E\x96\x96\xB1\x8F\x8A";
const std::string kOfficeUtf8 = "事務所";

class CliFavorite : public testing::Test {
protected:
    // Numbers 1 (LX30-A) and 2 (LX50-A) on 2024-05-02; in the start folder slot 1 "Office" (number
    // 1) registered in English, slot 2 "事務所" (number 2, all circuits) registered in Japanese
    // (its line in Shift JIS), slot 3 free.
    void SetUp() override {
        testsupport::WriteTwoDayFolder(m_tmp / "Log");
        std::filesystem::create_directory(m_tmp / "start");
        testsupport::WriteFile(m_tmp / "start/favorite_data.csv", FavoriteLine(1, "Office", {{1, 1}}) +
                                                                      FavoriteLine(2, kOfficeCp932, {{2, 65535}}) +
                                                                      FavoriteLine(3, "", {}));
        testsupport::WriteFile(m_tmp / "start/favorite_locale.csv", "1\r\n0\r\n1\r\n");
    }
    // lumetra-cli graph on the folder at 2024-06-01, in the temporary folder, with the arguments.
    stRUN Run(std::vector<std::string> args) {
        std::vector<std::string> argv = {testsupport::ProgramPath("lumetra-cli"),
                                         "graph",
                                         "--data",
                                         m_tmp / "Log",
                                         "--period",
                                         "day",
                                         "--date",
                                         "2024-05-02",
                                         "--now",
                                         "2024-06-01 00:00:00"};
        argv.insert(argv.end(), args.begin(), args.end());
        testsupport::stRUNOPTIONS options;
        options.strCwd = m_tmp.Path();
        return testsupport::RunCommand(argv, options);
    }
    std::string Start() const { return m_tmp / "start"; }
    testsupport::CTempDir m_tmp;
};

}  // namespace

TEST_F(CliFavorite, TheFavoritesNumbersAsIfSelectedOneByOne) {
    const stRUN bySelect = Run({"--select", "2:0xFFFF", "--json", "-"});
    ASSERT_EQ(bySelect.nStatus, 0) << bySelect.strErr;
    const stRUN byName = Run({"--favorite", kOfficeUtf8, "--favorites-dir", Start(), "--json", "-"});
    ASSERT_EQ(byName.nStatus, 0) << byName.strErr;
    Json a = Json::parse(bySelect.strOut)["conditions"][0];
    Json b = Json::parse(byName.strOut)["conditions"][0];
    // the same numbers, under the favorite's name
    EXPECT_EQ(b["header"]["label"], "Favorites");
    EXPECT_EQ(b["header"]["title"], kOfficeUtf8);
    EXPECT_EQ(b["header"]["tooltip"], "02");
    a.erase("header");
    b.erase("header");
    EXPECT_EQ(a, b);
}

TEST_F(CliFavorite, TheStartFolderIsTheCurrentFolderAndTheCsvNamesTheFavorite) {
    std::filesystem::copy_file(Start() + "/favorite_data.csv", m_tmp / "favorite_data.csv");
    const stRUN run = Run({"--favorite", "Office", "--csv", "-"});
    ASSERT_EQ(run.nStatus, 0) << run.strErr;
    EXPECT_NE(run.strOut.find("\n00:00,1.25\n"), std::string::npos) << run.strOut;
    EXPECT_NE(run.strOut.find("\nnumbers,01\nfavorite,Office\n"), std::string::npos) << run.strOut;
}

TEST_F(CliFavorite, WithSelectTheNameOnlyNamesTheNumbers) {
    const stRUN run = Run({"--select", "1", "--favorite", "事務所", "--favorites-dir", Start(), "--json", "-"});
    ASSERT_EQ(run.nStatus, 0) << run.strErr;
    const Json header = Json::parse(run.strOut)["conditions"][0]["header"];
    EXPECT_EQ(header["title"], kOfficeUtf8);
    EXPECT_EQ(header["tooltip"], "01");
}

struct stFAVORITECASE {
    const char* name;
    std::vector<std::string> args;
    int nStatus;
    std::string strErrPart;  // empty: standard error stays empty
};

class CliFavoriteCases : public CliFavorite, public testing::WithParamInterface<stFAVORITECASE> {};

TEST_P(CliFavoriteCases, NamesAndTheirAnswers) {
    std::vector<std::string> args = GetParam().args;
    for (std::string& arg : args)
        if (arg == "START") arg = Start();
    const stRUN run = Run(args);
    EXPECT_EQ(run.nStatus, GetParam().nStatus) << run.strErr;
    if (GetParam().strErrPart.empty()) {
        EXPECT_EQ(run.strErr, "");
    } else {
        EXPECT_NE(run.strErr.find(GetParam().strErrPart), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strOut, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliFavoriteCases,
    testing::Values(
        stFAVORITECASE{"found", {"--favorite", "Office", "--favorites-dir", "START"}, 0, ""},
        // names compare exactly, and a free slot's default name is no favorite
        stFAVORITECASE{"otherCase",
                       {"--favorite", "office", "--favorites-dir", "START"},
                       2,
                       "no registered favorite is named 'office' (registered: Office, 事務所)"},
        stFAVORITECASE{"freeSlot", {"--favorite", "Favorite3", "--favorites-dir", "START"}, 2, "'Favorite3'"},
        // a name typed in a Shift JIS terminal is read in the code page of the language
        stFAVORITECASE{
            "shiftJisName", {"--favorite", kOfficeCp932, "--lang", "jpn", "--favorites-dir", "START"}, 0, ""},
        stFAVORITECASE{"shiftJisNameInEnglish",
                       {"--favorite", kOfficeCp932, "--favorites-dir", "START"},
                       2,
                       "--favorite: bad value '\\x8E\\x96\\x96\\xB1\\x8F\\x8A' (at most 10 characters of UTF-8 text"},
        stFAVORITECASE{"noFavoritesFile", {"--favorite", "Office"}, 2, "(none is registered in "},
        stFAVORITECASE{"emptyName", {"--favorite", "", "--favorites-dir", "START"}, 2, "--select is required"},
        stFAVORITECASE{"neither", {"--json", "-"}, 2, "--select is required"},
        stFAVORITECASE{"tooLong",
                       {"--favorite", "abcdefghijk", "--favorites-dir", "START"},
                       2,
                       "--favorite: bad value 'abcdefghijk'"},
        stFAVORITECASE{"controlCharacter",
                       {"--favorite", "a\x1b[2Jb", "--favorites-dir", "START"},
                       2,
                       "--favorite: bad value 'a\\x1B[2Jb'"},
        stFAVORITECASE{"missingStartFolder",
                       {"--favorite", "Office", "--favorites-dir", "/nonexistent-lumetra"},
                       2,
                       "none is registered in /nonexistent-lumetra/favorite_data.csv"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliFavorite, FavoritesThatCannotBeReadAreAFailure) {
    // a named pipe in place of the file is refused, never waited on
    const std::string strPipe = m_tmp / "pipe";
    std::filesystem::create_directory(strPipe);
    ASSERT_EQ(mkfifo((strPipe + "/favorite_data.csv").c_str(), 0600), 0);
    const stRUN run = Run({"--favorite", "Office", "--favorites-dir", strPipe});
    EXPECT_EQ(run.nStatus, 1);
    EXPECT_EQ(run.strErr, "lumetra-cli: cannot read the favorites " + strPipe + "/favorite_data.csv\n");
}
