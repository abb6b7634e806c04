/*
 * Chooses the path of one of the program's own files by checking, in a fixed order, an environment
 * override, the program's folder and the installed share folder.
 */
#include "platform/ResourceFiles.h"

#include <cstdlib>
#include <filesystem>

#include "platform/PathUtil.h"

namespace platform {

std::string FindResourceFile(std::string_view strName, std::string_view strProgramDir) {
    if (const char* pszDir = std::getenv("LUMETRA_RESOURCE_DIR"); pszDir && *pszDir) return JoinPath(pszDir, strName);
    std::string strBeside = JoinPath(strProgramDir, strName);
    std::error_code ec;
    if (std::filesystem::exists(strBeside, ec)) return strBeside;
    if (!strProgramDir.empty()) {
        const std::filesystem::path installed =
            (std::filesystem::path(strProgramDir) / kInstalledResourceDir / strName).lexically_normal();
        if (std::filesystem::exists(installed, ec)) return installed.string();
    }
    return strBeside;
}

}  // namespace platform
