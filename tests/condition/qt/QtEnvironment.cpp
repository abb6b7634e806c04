// One application object and one settings folder for every dialog test of this binary.
#include "support/qt/QtEnvironment.h"

namespace {
[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);
}  // namespace
