#include "support/FullDisk.h"

namespace testsupport {

// Lowers the soft file-size limit and ignores SIGXFSZ; the destructor restores both in reverse
// order.
CFullDisk::CFullDisk(rlim_t nBytes) {
    m_oldHandler = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit lim = m_old;
    lim.rlim_cur = nBytes;
    // Only the soft limit changes and the hard limit stays as it was; if nBytes exceeds the hard
    // limit, setrlimit fails and the old limit stays in force.
    setrlimit(RLIMIT_FSIZE, &lim);
}

CFullDisk::~CFullDisk() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    signal(SIGXFSZ, m_oldHandler);
}

}  // namespace testsupport
