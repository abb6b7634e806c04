/*
 * Saves the current working directory, then creates and enters the given folder; the destructor
 * goes back to the saved one and ignores any error.
 */
#include "support/ScopedCwd.h"

namespace testsupport {

CScopedCwd::CScopedCwd(const std::filesystem::path& path) : m_old(std::filesystem::current_path()) {
    std::filesystem::create_directories(path);
    std::filesystem::current_path(path);
}

CScopedCwd::~CScopedCwd() {
    std::error_code ec;
    std::filesystem::current_path(m_old, ec);
}

}  // namespace testsupport
