#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/RegistryText.h"

namespace platform {

enum class RegRoot { CurrentUser, LocalMachine };

// Typed settings store over two REGEDIT4 text files (per-user and machine-wide).
// Key paths are relative to the root and use backslashes: "Software\\Corvane Control\\Lumetra\\Settings".
// Files are read on every query (they are small) and written whole, atomically, on every change. A change
// reads the file, changes it and renames the new file over it while it holds the lock of the file's
// folder, so that programs sharing the store never drop each other's values; a lock that does not come
// within a few seconds makes the change fail (silent, as an unwritable store is).
//
// The reader keeps whatever it can parse from a damaged file and never fails: files are read up to
// kMaxFileBytes (the rest is ignored), lines holding NUL bytes, values longer than kMaxValueBytes,
// key paths longer than kMaxKeyBytes and values of types other than string and dword are skipped,
// a repeated key is merged and a repeated value name keeps its last value. A file from which nothing can be
// read at all (text without the REGEDIT4 header and without any key), or one with lines the writer would not
// give back (junk, values of other types, deletion entries, NUL bytes, an end cut by the size limit), is
// copied to "<file>.damaged", replacing an older copy, before the first write replaces it. Comments and
// blank lines are not written back either, but they make no copy.
// Writers return false, and leave the old file as it was, when the file or its folder cannot be written
// or the new file would be longer than the reader takes in.
class CRegistryStore {
public:
    static constexpr size_t kMaxFileBytes = kRegMaxFileBytes;
    static constexpr size_t kMaxValueBytes = kRegMaxValueBytes;
    static constexpr size_t kMaxKeyBytes = kRegMaxKeyBytes;  // of the path below the root

    CRegistryStore(std::string strUserFile, std::string strSystemFile);
    CRegistryStore(const CRegistryStore&) = delete;
    CRegistryStore& operator=(const CRegistryStore&) = delete;

    // The process-wide store at the default places: LUMETRA_REGISTRY_DIR=DIR gives DIR/user.reg and
    // DIR/system.reg; otherwise $XDG_CONFIG_HOME/lumetra/user.reg (default ~/.config) and
    // /etc/xdg/lumetra/system.reg.
    static CRegistryStore& Instance();
    static void ReloadInstance();  // re-reads the environment (tests change LUMETRA_REGISTRY_DIR)

    bool KeyExists(RegRoot root, const std::string& strKey) const;  // "can be opened for reading"
    bool CreateKey(RegRoot root, const std::string& strKey);        // false when the file cannot be written
    std::optional<std::string> GetString(RegRoot root, const std::string& strKey, const std::string& strName) const;
    std::optional<uint32_t> GetDword(RegRoot root, const std::string& strKey, const std::string& strName) const;
    bool SetString(RegRoot root, const std::string& strKey, const std::string& strName, const std::string& strValue);
    bool SetDword(RegRoot root, const std::string& strKey, const std::string& strName, uint32_t dwValue);
    // The key and every key below it; false when there was no such key or the file cannot be written.
    bool DeleteTree(RegRoot root, const std::string& strKey);

    std::string FileOf(RegRoot root) const;

private:
    void SetFiles(std::string strUserFile, std::string strSystemFile);
    const std::string& FileFor(RegRoot root) const;  // with m_mutex held

    mutable std::mutex m_mutex;
    std::string m_strUserFile;
    std::string m_strSystemFile;
};

}  // namespace platform
