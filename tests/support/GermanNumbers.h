#pragma once
#include <string>

#include "support/TempDir.h"

namespace testsupport {

// Puts the process's LC_NUMERIC on German (decimal comma, point between thousands), as a German
// desktop gives it to the program, for the life of the object. It takes the installed
// de_DE.UTF-8, or builds it with localedef from the system's locale sources into a temporary
// folder (LOCPATH). Active() says whether it worked: printf then writes 3.7 as "3,70"; a test
// skips with a message when it did not.
class CGermanNumbers {
public:
    CGermanNumbers();
    ~CGermanNumbers();
    CGermanNumbers(const CGermanNumbers&) = delete;
    CGermanNumbers& operator=(const CGermanNumbers&) = delete;

    bool Active() const { return m_bActive; }

private:
    CTempDir m_dir;
    std::string m_strOldLocale;
    std::string m_strOldLocPath;
    bool m_bHadLocPath = false;
    bool m_bActive = false;
};

}  // namespace testsupport
