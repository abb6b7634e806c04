/*
 * Switches LC_NUMERIC to a German locale, first by trying the installed names, else by compiling
 * one with localedef into the temporary folder and pointing LOCPATH at it. The destructor restores
 * the old locale name and either the old LOCPATH or none.
 */
#include "support/GermanNumbers.h"

#include <stdlib.h>

#include <clocale>
#include <cstdio>

namespace testsupport {

namespace {

// Whether printf now writes a decimal comma.
bool PrintsComma() {
    char sz[16] = "";
    std::snprintf(sz, sizeof sz, "%.2f", 3.7);
    // With the C locale 3.7 prints as "3.70"; only a decimal comma gives "3,70".
    return std::string(sz) == "3,70";
}

}  // namespace

CGermanNumbers::CGermanNumbers() {
    // The returned name is copied at once, because a later setlocale call may overwrite the buffer
    // it points to.
    m_strOldLocale = std::setlocale(LC_NUMERIC, nullptr);
    if (const char* pszOld = getenv("LOCPATH")) {
        m_bHadLocPath = true;
        m_strOldLocPath = pszOld;
    }
    for (const char* pszName : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        // A name is accepted only when printf then really writes a comma.
        if (std::setlocale(LC_NUMERIC, pszName) && PrintsComma()) {
            m_bActive = true;
            return;
        }
    }
    if (m_dir.Path().empty()) return;
    const std::string strCmd = "localedef -c -i de_DE -f UTF-8 '" + (m_dir / "de_DE.UTF-8") + "' >/dev/null 2>&1";
    // Only a failure to start the shell returns here; a failing localedef shows up in the
    // setlocale and PrintsComma check below.
    if (std::system(strCmd.c_str()) == -1) return;
    // LOCPATH is set before the setlocale call so that the C library searches the temporary
    // folder.
    setenv("LOCPATH", m_dir.Path().c_str(), 1);
    m_bActive = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && PrintsComma();
}

CGermanNumbers::~CGermanNumbers() {
    std::setlocale(LC_NUMERIC, m_strOldLocale.c_str());
    if (m_bHadLocPath)
        setenv("LOCPATH", m_strOldLocPath.c_str(), 1);
    else
        unsetenv("LOCPATH");
}

}  // namespace testsupport
