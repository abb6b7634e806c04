/*
 * Lays out one program start's folders below a temporary folder and checks the settings files a
 * first start writes. The constructor relies on member order: m_tmp exists first, then MadeFolder
 * creates reg/ before m_store takes both file paths and creates res/ before LUMETRA_RESOURCE_DIR
 * names it, and m_cwd takes start/. HasFirstStartSettings reads each file and looks for each
 * expected line.
 */
#include "support/ProgramFolders.h"

#include <filesystem>
#include <vector>

#include "support/Files.h"

namespace testsupport {

namespace {
std::string MadeFolder(const std::string& strPath) {
    // The overload without an error code throws on failure, so a folder that cannot be made stops
    // the constructor.
    std::filesystem::create_directories(strPath);
    return strPath;
}
}  // namespace

CProgramFolders::CProgramFolders()
    : m_store(MadeFolder(m_tmp / "reg") + "/user.reg", m_tmp / "reg/system.reg"),
      m_resEnv("LUMETRA_RESOURCE_DIR", MadeFolder(m_tmp / "res")),
      m_cwd(m_tmp / "start") {}

::testing::AssertionResult HasFirstStartSettings(const std::string& strSystemFile, const std::string& strUserFile) {
    struct stFILE {
        std::string strPath;
        std::vector<std::string> lines;
    } const files[] = {
        {strSystemFile,
         {"[HKEY_LOCAL_MACHINE\\Software\\Corvane Control\\Lumetra]", "\"Language\"=\"English\"",
          "\"OSLanguage\"=\"English\"", "\"Lang1\"=\"Japanese\"", "\"Lang2\"=\"English\"", "\"Lang3\"=\"Chinese\"",
          "\"LangMax\"=dword:00000003"}},
        {strUserFile,
         {"[HKEY_CURRENT_USER\\Software\\Corvane Control\\Lumetra\\Settings]", "\"InitialStart\"=dword:00000002",
          "\"CO2Param\"=\"0.41\"", "\"CurrParam1\"=\"11.00\"", "\"CurrParam2\"=\"11.00\"", "\"CurrParam3\"=\"11.00\""}},
    };
    for (const stFILE& file : files) {
        const std::string strText = ReadFile(file.strPath);
        for (const std::string& strLine : file.lines) {
            // A plain substring search: lines may come in any order among other lines, and a line
            // also matches inside a longer one. The first missing line fails with the whole file
            // text.
            if (strText.find(strLine) == std::string::npos)
                return ::testing::AssertionFailure() << file.strPath << " lacks " << strLine << ":\n" << strText;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
