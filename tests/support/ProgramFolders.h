#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/RegistryStore.h"
#include "support/ScopedCwd.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace testsupport {

// The folders of one start of the program in a test, below a temporary folder of its own: the
// settings files (reg/user.reg, reg/system.reg) behind m_store, the language modules (res/, named
// by LUMETRA_RESOURCE_DIR, empty until the test writes one) and the start folder (start/, the
// working directory meanwhile).
class CProgramFolders {
public:
    CProgramFolders();

    std::string UserFile() const { return m_tmp / "reg/user.reg"; }
    std::string SystemFile() const { return m_tmp / "reg/system.reg"; }
    std::string ResourceDir() const { return m_tmp / "res"; }
    std::string StartDir() const { return m_tmp / "start"; }

    CTempDir m_tmp;
    platform::CRegistryStore m_store;
    CScopedEnv m_resEnv;
    CScopedCwd m_cwd;
};

// Whether the two settings files hold what a first start writes: the machine key with the languages
// (English, and the list Japanese, English, Chinese) and the user's settings with the finished
// conversion, the CO2 rate 0.41 and the price 11.00 of the three currencies.
::testing::AssertionResult HasFirstStartSettings(const std::string& strSystemFile, const std::string& strUserFile);

}  // namespace testsupport
