#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The text of a settings file (REGEDIT4) as the settings store reads and writes it. The writer writes
// nothing the reader would take differently: every key and value it holds reads back the same.

inline constexpr std::size_t kRegMaxFileBytes = std::size_t{1024} * 1024;
inline constexpr std::size_t kRegMaxValueBytes = std::size_t{64} * 1024;
inline constexpr std::size_t kRegMaxKeyBytes = 1024;  // of the path below its root

inline constexpr const char* kRegUserRoot = "HKEY_CURRENT_USER";
inline constexpr const char* kRegMachineRoot = "HKEY_LOCAL_MACHINE";

struct stRegValue {
    std::string strName;  // empty for the default value ("@")
    bool bDword = false;
    std::string strText;
    uint32_t dwValue = 0;
};

struct stRegKey {
    std::string strPath;  // with the root name: "HKEY_CURRENT_USER\Software\..."
    std::vector<stRegValue> values;
};

struct stRegFile {
    bool bReadable = false;    // the file exists and could be opened
    bool bUnreadable = false;  // it holds text, but neither the header nor any key could be read from it
    bool bLost = false;        // it holds lines a rewrite would not give back (junk, other value types, a cut end)
    std::vector<stRegKey> keys;
};

// A key path with backslashes, without empty elements; nothing for text that cannot be one (control
// characters). No length rule here: see KeyPathFits.
std::optional<std::string> NormaliseKeyPath(std::string_view strKey);

// The one length rule of keys, for the reader and the writer alike: the path below its root (the whole
// path for one outside both roots) is at most kRegMaxKeyBytes.
bool KeyPathFits(std::string_view strFullPath);

// Parses the text of a settings file (bCut: it was cut at the size limit, the last line is not whole).
// Keeps whatever it can read; repeated keys merge, a repeated value name keeps its last value.
stRegFile ParseRegistryText(std::string_view data, bool bCut);

// The text of the keys and values, as the store writes it.
std::string RegistryText(const stRegFile& file);

}  // namespace platform
