#include "platform/RegistryStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/FileOps.h"
#include "platform/PathUtil.h"
#include "platform/RegistryText.h"
#include "platform/TextHelpers.h"

namespace platform {

namespace {

const char* RootName(RegRoot root) {
    return root == RegRoot::CurrentUser ? kRegUserRoot : kRegMachineRoot;
}

// The key with its root; nothing for a key the store cannot hold (control characters, too long by the
// one length rule the reader applies too).
std::optional<std::string> FullKey(RegRoot root, const std::string& strKey) {
    auto rel = NormaliseKeyPath(strKey);
    if (!rel) return std::nullopt;
    std::string full = RootName(root);
    if (!rel->empty()) full += '\\' + *rel;
    if (!KeyPathFits(full)) return std::nullopt;
    return full;
}

// Holds the settings folder's lock from the reading of a file to the renaming of its new version, so
// that two programs changing the store one after the other both keep what the other wrote. The lock is
// taken on the folder itself (flock), which every process can open, even one that may only read it,
// and which leaves no file behind. A lock that does not come within kLockWait leaves the change
// undone, as a store that cannot be written does: the settings are silent, never a hang.
class CStoreLock {
public:
    explicit CStoreLock(const std::string& strFile) {
        const std::string strFolder = FolderOf(strFile);
        if (!strFolder.empty()) CreateFolders(strFolder);  // a first write makes the folder anyway
        m_fd = ::open(strFolder.empty() ? "." : strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0) {
            m_bHeld = true;  // no folder to lock: the write itself will fail
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + kLockWait;
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_bHeld = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                m_bHeld = true;  // a file system without locks: as before, unlocked
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~CStoreLock() {
        if (m_fd >= 0) ::close(m_fd);  // releases the lock
    }
    CStoreLock(const CStoreLock&) = delete;
    CStoreLock& operator=(const CStoreLock&) = delete;

    bool Held() const { return m_bHeld; }

private:
    static constexpr std::chrono::seconds kLockWait{3};
    int m_fd = -1;
    bool m_bHeld = false;
};

stRegFile LoadFile(const std::string& strPath) {
    bool bCut = false;
    auto data = ReadFileBounded(strPath, CRegistryStore::kMaxFileBytes, &bCut);
    if (!data) return stRegFile{};
    return ParseRegistryText(*data, bCut);
}

// Writes the store unless it would grow beyond what the reader takes in. Keys without values (left by a
// damaged file of many sections) are dropped first when the text is too long.
bool WriteStore(const std::string& strFile, stRegFile& file, std::string_view strKeep) {
    std::string text = RegistryText(file);
    if (text.size() > CRegistryStore::kMaxFileBytes) {
        std::erase_if(file.keys,
                      [&](const stRegKey& key) { return key.values.empty() && !EqualNoCase(key.strPath, strKeep); });
        text = RegistryText(file);
        if (text.size() > CRegistryStore::kMaxFileBytes) return false;
    }
    // A store that is a symbolic link keeps the link: the file it points to is replaced.
    return static_cast<bool>(WriteFileAtomic(strFile, text, true, WriteTarget::RegularFile));
}

// Reads the file for a change; nothing when an existing file cannot be read (it must not be overwritten).
std::optional<stRegFile> LoadForChange(const std::string& strPath) {
    if (strPath.empty()) return std::nullopt;
    stRegFile file = LoadFile(strPath);
    if (!file.bReadable) {
        std::error_code ec;
        auto status = std::filesystem::symlink_status(strPath, ec);
        if (status.type() != std::filesystem::file_type::not_found) return std::nullopt;
    }
    if (file.bUnreadable || file.bLost) {
        // Nothing could be read from it, or lines the rewrite would drop: a copy stays beside the new file
        // (replacing an older copy), so that what the user had is never destroyed without one; without the
        // copy nothing is written.
        if (!CopyFileAtomic(strPath, strPath + ".damaged", false)) return std::nullopt;
        file.bUnreadable = file.bLost = false;
    }
    return file;
}

stRegKey* FindKey(stRegFile& file, std::string_view strFull) {
    for (auto& key : file.keys)
        if (EqualNoCase(key.strPath, strFull)) return &key;
    return nullptr;
}

stRegKey& FindOrAddKey(stRegFile& file, const std::string& strFull) {
    if (stRegKey* key = FindKey(file, strFull)) return *key;
    file.keys.push_back(stRegKey{strFull, {}});
    return file.keys.back();
}

const stRegValue* FindValue(const stRegKey& key, std::string_view strName) {
    for (const auto& v : key.values)
        if (EqualNoCase(v.strName, strName)) return &v;
    return nullptr;
}

bool SetValue(const std::string& strFile, RegRoot root, const std::string& strKey, stRegValue value) {
    auto full = FullKey(root, strKey);
    if (!full || full->size() <= std::string(RootName(root)).size()) return false;
    if (value.strName.size() > CRegistryStore::kMaxValueBytes || value.strText.size() > CRegistryStore::kMaxValueBytes)
        return false;
    CStoreLock storeLock(strFile);
    if (!storeLock.Held()) return false;
    auto file = LoadForChange(strFile);
    if (!file) return false;
    stRegKey& key = FindOrAddKey(*file, *full);
    auto it = std::find_if(key.values.begin(), key.values.end(),
                           [&](const auto& v) { return EqualNoCase(v.strName, value.strName); });
    if (it == key.values.end()) {
        key.values.push_back(std::move(value));
    } else {
        value.strName = it->strName;  // keep the spelling already in the file
        *it = std::move(value);
    }
    return WriteStore(strFile, *file, *full);
}

// A value as the file holds it (string or dword); nothing when the file, key or value is missing.
std::optional<stRegValue> ReadValue(const std::string& strFile, RegRoot root, const std::string& strKey,
                                    const std::string& strName) {
    auto full = FullKey(root, strKey);
    if (!full) return std::nullopt;
    stRegFile file = LoadFile(strFile);
    const stRegKey* key = FindKey(file, *full);
    if (!key) return std::nullopt;
    const stRegValue* v = FindValue(*key, strName);
    if (!v) return std::nullopt;
    return *v;
}

std::string DefaultUserFile() {
    const char* dir = std::getenv("LUMETRA_REGISTRY_DIR");
    if (dir && *dir) return JoinPath(dir, "user.reg");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return JoinPath(JoinPath(xdg, "lumetra"), "user.reg");
    std::string strHome;
    if (const char* home = std::getenv("HOME"); home && *home) {
        strHome = home;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        strHome = pw->pw_dir;
    }
    if (strHome.empty()) return std::string();
    return JoinPath(JoinPath(strHome, ".config/lumetra"), "user.reg");
}

std::string DefaultSystemFile() {
    const char* dir = std::getenv("LUMETRA_REGISTRY_DIR");
    if (dir && *dir) return JoinPath(dir, "system.reg");
    return "/etc/xdg/lumetra/system.reg";
}

}  // namespace

CRegistryStore::CRegistryStore(std::string strUserFile, std::string strSystemFile)
    : m_strUserFile(std::move(strUserFile)), m_strSystemFile(std::move(strSystemFile)) {}

CRegistryStore& CRegistryStore::Instance() {
    static CRegistryStore store(DefaultUserFile(), DefaultSystemFile());
    return store;
}

void CRegistryStore::ReloadInstance() {
    Instance().SetFiles(DefaultUserFile(), DefaultSystemFile());
}

void CRegistryStore::SetFiles(std::string strUserFile, std::string strSystemFile) {
    std::lock_guard lock(m_mutex);
    m_strUserFile = std::move(strUserFile);
    m_strSystemFile = std::move(strSystemFile);
}

std::string CRegistryStore::FileOf(RegRoot root) const {
    std::lock_guard lock(m_mutex);
    return FileFor(root);
}

const std::string& CRegistryStore::FileFor(RegRoot root) const {
    return root == RegRoot::CurrentUser ? m_strUserFile : m_strSystemFile;
}

bool CRegistryStore::KeyExists(RegRoot root, const std::string& strKey) const {
    std::lock_guard lock(m_mutex);
    auto full = FullKey(root, strKey);
    if (!full) return false;
    stRegFile file = LoadFile(FileFor(root));
    if (!file.bReadable) return false;
    if (*full == RootName(root)) return true;
    std::string prefix = *full + '\\';
    for (const auto& key : file.keys)
        if (EqualNoCase(key.strPath, *full) || StartsWithNoCase(key.strPath, prefix)) return true;
    return false;
}

bool CRegistryStore::CreateKey(RegRoot root, const std::string& strKey) {
    std::lock_guard lock(m_mutex);
    const std::string& strFile = FileFor(root);
    auto full = FullKey(root, strKey);
    if (!full || *full == RootName(root)) return false;
    CStoreLock storeLock(strFile);
    if (!storeLock.Held()) return false;
    auto file = LoadForChange(strFile);
    if (!file) return false;
    FindOrAddKey(*file, *full);
    return WriteStore(strFile, *file, *full);
}

std::optional<std::string> CRegistryStore::GetString(RegRoot root, const std::string& strKey,
                                                     const std::string& strName) const {
    std::lock_guard lock(m_mutex);
    auto value = ReadValue(FileFor(root), root, strKey, strName);
    if (!value || value->bDword) return std::nullopt;
    return std::move(value->strText);
}

std::optional<uint32_t> CRegistryStore::GetDword(RegRoot root, const std::string& strKey,
                                                 const std::string& strName) const {
    std::lock_guard lock(m_mutex);
    auto value = ReadValue(FileFor(root), root, strKey, strName);
    if (!value || !value->bDword) return std::nullopt;
    return value->dwValue;
}

bool CRegistryStore::SetString(RegRoot root, const std::string& strKey, const std::string& strName,
                               const std::string& strValue) {
    std::lock_guard lock(m_mutex);
    stRegValue v;
    v.strName = strName;
    v.strText = strValue;
    return SetValue(FileFor(root), root, strKey, std::move(v));
}

bool CRegistryStore::SetDword(RegRoot root, const std::string& strKey, const std::string& strName, uint32_t dwValue) {
    std::lock_guard lock(m_mutex);
    stRegValue v;
    v.strName = strName;
    v.bDword = true;
    v.dwValue = dwValue;
    return SetValue(FileFor(root), root, strKey, std::move(v));
}

bool CRegistryStore::DeleteTree(RegRoot root, const std::string& strKey) {
    std::lock_guard lock(m_mutex);
    const std::string& strFile = FileFor(root);
    auto full = FullKey(root, strKey);
    if (!full || *full == RootName(root)) return false;  // the whole root is never deleted
    CStoreLock storeLock(strFile);
    if (!storeLock.Held()) return false;
    auto file = LoadForChange(strFile);
    if (!file) return false;
    std::string prefix = *full + '\\';
    size_t nBefore = file->keys.size();
    std::erase_if(file->keys, [&](const stRegKey& key) {
        return EqualNoCase(key.strPath, *full) || StartsWithNoCase(key.strPath, prefix);
    });
    if (file->keys.size() == nBefore) return false;
    return WriteStore(strFile, *file, std::string_view());
}

}  // namespace platform
