#include "support/Files.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

void WriteFile(const std::string& strPath, const std::string& strData) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(strPath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out << strData;
}

std::string ReadFile(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool PermissionsApply(const std::string& strReadOnlyFolder) {
    return access(strReadOnlyFolder.c_str(), W_OK) != 0;
}

}  // namespace testsupport
