#pragma once
#include <string>

namespace testsupport {

// A fresh folder below the system's temporary folder for one test, removed with the object.
// Folders a test made read-only or unreadable get their rights back first, so nothing is left.
class CTempDir {
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::string& Path() const { return m_strPath; }
    // The path of a name inside the folder ("a/b" for deeper ones).
    std::string operator/(const std::string& strName) const { return m_strPath + "/" + strName; }

private:
    std::string m_strPath;
};

}  // namespace testsupport
