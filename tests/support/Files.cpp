/*
 * File helpers for tests that report no errors to the caller: writing first creates the parent
 * folders, reading gives empty text on failure, listing gives sorted names or none, and
 * PermissionsApply probes write access with access().
 */
#include "support/Files.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

void WriteFile(const std::string& strPath, const std::string& strData) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(strPath).parent_path();
    // A failure to create the folders is kept in ec and ignored; if the open then fails, nothing
    // is written.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out << strData;
}

std::string ReadFile(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderNames(const std::string& strFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    // Listing stops at the first error and keeps the names gathered up to that point.
    for (auto it = std::filesystem::directory_iterator(strFolder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool PermissionsApply(const std::string& strReadOnlyFolder) {
    // access() checks rights with the real user id; root is granted W_OK even on a read-only
    // folder, so the result is false for root.
    return access(strReadOnlyFolder.c_str(), W_OK) != 0;
}

}  // namespace testsupport
