#pragma once
#include <string>
#include <vector>

namespace testsupport {

// Writes the bytes as the whole file, making the folders above it.
void WriteFile(const std::string& strPath, const std::string& strData);
// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& strPath);
// The names in a folder, sorted; none when it cannot be listed.
std::vector<std::string> FolderNames(const std::string& strFolder);
// Whether file rights hold for this process (they do not for root): the folder must be read-only.
bool PermissionsApply(const std::string& strReadOnlyFolder);

}  // namespace testsupport
