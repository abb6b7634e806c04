#pragma once
#include <string>

namespace testsupport {

// Sets (or, with bSet false, removes) an environment variable for the life of the object, then
// puts back what was there.
class CScopedEnv {
public:
    CScopedEnv(const char* pszName, const std::string& strValue, bool bSet = true);
    ~CScopedEnv();
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_strName;
    std::string m_strOld;
    bool m_bHadOld = false;
};

}  // namespace testsupport
