// One application object and one settings folder for every dialog test of this binary.
#include "../../app/AppTestSupport.h"

namespace {
[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new apptest::CQtEnvironment);
}  // namespace
