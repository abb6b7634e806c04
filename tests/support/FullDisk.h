#pragma once
#include <signal.h>
#include <sys/resource.h>

namespace testsupport {

// Makes writes of this process fail as on a full disk for the life of the object: a file may grow
// to nBytes, a write beyond fails with EFBIG (the signal it would raise is ignored meanwhile).
class CFullDisk {
public:
    explicit CFullDisk(rlim_t nBytes);
    ~CFullDisk();
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

private:
    rlimit m_old{};
    sighandler_t m_oldHandler = SIG_DFL;
};

}  // namespace testsupport
