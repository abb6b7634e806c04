#include "support/ProgramFolders.h"

#include <filesystem>

namespace testsupport {

namespace {
std::string MadeFolder(const std::string& strPath) {
    std::filesystem::create_directories(strPath);
    return strPath;
}
}  // namespace

CProgramFolders::CProgramFolders()
    : m_store(MadeFolder(m_tmp / "reg") + "/user.reg", m_tmp / "reg/system.reg"),
      m_resEnv("LUMETRA_RESOURCE_DIR", MadeFolder(m_tmp / "res")),
      m_cwd(m_tmp / "start") {}

}  // namespace testsupport
