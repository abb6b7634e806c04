#pragma once
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// For the whole test binary: the application object, and a settings folder of its own
// (LUMETRA_REGISTRY_DIR) so that nothing reaches the real home folder.
//
//   [[maybe_unused]] ::testing::Environment* const g_pQtEnv =
//       ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);
class CQtEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::string m_strRegistryDir;
};

}  // namespace testsupport
