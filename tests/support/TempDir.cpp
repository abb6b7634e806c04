/*
 * Makes a uniquely named folder with mkdtemp and, on destruction, gives owner rights back to it
 * and to each real subfolder before removing the whole tree.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace testsupport {

namespace fs = std::filesystem;

CTempDir::CTempDir() {
    std::string strTemplate = (fs::temp_directory_path() / "lumetra-test-XXXXXX").string();
    // When mkdtemp fails, the path stays empty and the destructor does nothing.
    if (char* pszDir = mkdtemp(strTemplate.data())) m_strPath = pszDir;
}

CTempDir::~CTempDir() {
    if (m_strPath.empty()) return;
    std::error_code ec;
    // The top folder needs owner rights before its entries can be listed and deleted; every step
    // reports into ec instead of throwing.
    fs::permissions(m_strPath, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(m_strPath, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(m_strPath, ec);
}

}  // namespace testsupport
