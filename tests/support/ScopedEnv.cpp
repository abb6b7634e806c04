/*
 * Records whether the variable existed, and its value, before changing it, so that the destructor
 * puts back that value or removes the variable again if there was none.
 */
#include "support/ScopedEnv.h"

#include <stdlib.h>

namespace testsupport {

CScopedEnv::CScopedEnv(const char* pszName, const std::string& strValue, bool bSet) : m_strName(pszName) {
    if (const char* pszOld = getenv(pszName)) {
        m_bHadOld = true;
        m_strOld = pszOld;
    }
    if (bSet)
        setenv(pszName, strValue.c_str(), 1);
    else
        unsetenv(pszName);
}

CScopedEnv::~CScopedEnv() {
    if (m_bHadOld)
        setenv(m_strName.c_str(), m_strOld.c_str(), 1);
    else
        unsetenv(m_strName.c_str());
}

}  // namespace testsupport
