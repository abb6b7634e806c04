#pragma once
#include <string>
#include <string_view>

namespace platform {

// Where the program's own files (the splash bitmap, the language modules) are looked up, as a
// folder relative to the program's folder when they are not next to the program: an installed
// program lives in PREFIX/bin and its files in PREFIX/share/lumetra.
inline constexpr const char* kInstalledResourceDir = "../share/lumetra";

// The path of one of the program's own files. LUMETRA_RESOURCE_DIR, when set and not empty, is
// the one folder looked in. Otherwise the file is taken next to the program (strProgramDir) when it
// is there, else from kInstalledResourceDir relative to it when it is there; when it is in neither,
// the path next to the program is returned, so that opening it fails as for any missing file.
std::string FindResourceFile(std::string_view strName, std::string_view strProgramDir);

}  // namespace platform
