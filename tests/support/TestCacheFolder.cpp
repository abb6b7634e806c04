// Every test program keeps the summary caches of the loads it makes, and of the programs it starts,
// in the build tree, never in the user's home: when ctest runs it and when it is run by hand.
#include <cstdlib>

namespace {

const bool g_bTestCacheFolder = ::setenv("XDG_CACHE_HOME", LUMETRA_TEST_CACHE_DIR, 1) == 0;

}  // namespace
