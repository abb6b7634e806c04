#pragma once
#include <filesystem>

namespace testsupport {

// Makes a folder (if needed) the working directory for the life of the object.
class CScopedCwd {
public:
    explicit CScopedCwd(const std::filesystem::path& path);
    ~CScopedCwd();
    CScopedCwd(const CScopedCwd&) = delete;
    CScopedCwd& operator=(const CScopedCwd&) = delete;

private:
    std::filesystem::path m_old;
};

}  // namespace testsupport
