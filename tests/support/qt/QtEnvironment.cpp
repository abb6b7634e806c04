/*
 * Gives the test binary a fresh settings folder once, points LUMETRA_REGISTRY_DIR at it and
 * reloads the registry store before the application object is made; TearDown removes the folder.
 */
#include "support/qt/QtEnvironment.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/RegistryStore.h"
#include "support/qt/TestApp.h"

namespace testsupport {

void CQtEnvironment::SetUp() {
    if (m_strRegistryDir.empty()) {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "lumetra-reg-XXXXXX").string();
        // If mkdtemp fails, the variable and the store stay as they were.
        if (char* pszDir = mkdtemp(strTemplate.data())) {
            m_strRegistryDir = pszDir;
            setenv("LUMETRA_REGISTRY_DIR", pszDir, 1);
            platform::CRegistryStore::ReloadInstance();
        }
    }
    TestApp();
}

void CQtEnvironment::TearDown() {
    if (m_strRegistryDir.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(m_strRegistryDir, ec);
    m_strRegistryDir.clear();
}

}  // namespace testsupport
