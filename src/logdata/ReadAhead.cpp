#include "logdata/ReadAhead.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace logdata {
namespace {

// How many files the workers may be ahead of the reader: enough to keep them busy, little memory.
constexpr std::size_t kAhead = 64;
// Idle workers are woken when this much room has opened, not for every file the reader takes.
constexpr std::size_t kRefill = kAhead / 2;
// How often the reader calls its idle function while it waits.
constexpr std::chrono::milliseconds kIdleEvery{20};

// Calls an idle function (may be empty) when asked and kIdleEvery has passed since it was last
// called; true to go on.
class CIdleCalls {
public:
    explicit CIdleCalls(const std::function<bool()>& fnIdle) : m_fnIdle(fnIdle) {}
    bool operator()() {
        if (!m_fnIdle || std::chrono::steady_clock::now() - m_tLast < kIdleEvery) return true;
        const bool bGoOn = m_fnIdle();
        m_tLast = std::chrono::steady_clock::now();
        return bGoOn;
    }

private:
    const std::function<bool()>& m_fnIdle;
    std::chrono::steady_clock::time_point m_tLast = std::chrono::steady_clock::now();
};

}  // namespace

CReadAhead::CReadAhead(int nThreads) {
    for (int i = 1; i < nThreads; ++i) {
        try {
            m_arrThread.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            break;  // the threads there are do the work
        }
    }
}

CReadAhead::~CReadAhead() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_cvWork.notify_all();
    for (std::thread& t : m_arrThread) t.join();
}

int CReadAhead::DefaultThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(n, 1u, 4u));
}

void CReadAhead::Parse(const stJOB& job, CLogFile::stPARSEDFILE& parsed) {
    parsed = CLogFile::ParseFile(job.strPath, job.eModel, job.nUnit, job.eDataKind, job.wLoadMask);
}

void CReadAhead::Queue(std::vector<stJOB> arrJob) {
    if (m_arrThread.empty()) return;  // the reader parses every file itself
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nGeneration;
        m_arrSlot.clear();
        m_arrSlot.resize(arrJob.size());
        m_mapEntry.clear();
        m_mapEntry.reserve(arrJob.size());
        for (std::size_t i = 0; i < arrJob.size(); ++i) {
            m_mapEntry.emplace(arrJob[i].nEntry, i);
            m_arrSlot[i].job = std::move(arrJob[i]);
        }
        m_nNext = m_nLow = m_nTaken = 0;
        m_nDay = 0;
    }
    m_cvWork.notify_all();
}

// The next slot a parsing thread may take, marked as running; false when there is none yet.
bool CReadAhead::NextJob(std::size_t& nIndex) {
    while (m_nNext < m_arrSlot.size()) {
        stSLOT& slot = m_arrSlot[m_nNext];
        if (slot.eState != State::Queued) {
            ++m_nNext;
            continue;
        }
        if (slot.job.nLastDay < m_nDay) {  // the reader has passed the days it was wanted for
            slot.eState = State::Gone;
            ++m_nNext;
            continue;
        }
        if (m_nNext >= m_nTaken + kAhead) return false;
        slot.eState = State::Running;
        nIndex = m_nNext++;
        return true;
    }
    return false;
}

// Parses slot nIndex without the lock and keeps the result unless the queue has moved on.
void CReadAhead::RunJob(std::unique_lock<std::mutex>& lock, std::size_t nIndex) {
    const unsigned nGeneration = m_nGeneration;
    const stJOB job = m_arrSlot[nIndex].job;  // a copy: the queue may be replaced meanwhile
    lock.unlock();
    CLogFile::stPARSEDFILE parsed;
    std::exception_ptr error;
    try {
        Parse(job, parsed);
    } catch (...) {
        error = std::current_exception();  // handed to the reader with the file
    }
    lock.lock();
    if (nGeneration != m_nGeneration) return;
    stSLOT& slot = m_arrSlot[nIndex];
    if (slot.eState != State::Running) return;
    if (job.nLastDay < m_nDay) {
        slot.eState = State::Gone;
        return;
    }
    slot.parsed = std::move(parsed);
    slot.error = error;
    slot.eState = State::Done;
    if (m_bReaderWaits) m_cvDone.notify_one();
}

bool CReadAhead::RunPiece(std::unique_lock<std::mutex>& lock) {
    stSHARE* share = m_pShare;
    if (share == nullptr || share->nNext >= share->nCount) return false;
    const std::size_t nFrom = share->nNext;
    const std::size_t nTo = std::min(share->nCount, nFrom + share->nPiece);
    share->nNext = nTo;
    ++share->nRunning;
    lock.unlock();
    (*share->pfnPart)(nFrom, nTo);
    lock.lock();
    if (--share->nRunning == 0 && share->nNext >= share->nCount) m_cvShare.notify_all();
    return true;
}

bool CReadAhead::ForEachPieceHere(std::size_t nCount, std::size_t nPiece,
                                  const std::function<void(std::size_t, std::size_t)>& fnPart,
                                  const std::function<bool()>& fnIdle) {
    nPiece = std::max<std::size_t>(nPiece, 1);
    CIdleCalls goOn(fnIdle);
    for (std::size_t nFrom = 0; nFrom < nCount; nFrom += nPiece) {
        if (!goOn()) return false;
        fnPart(nFrom, std::min(nCount, nFrom + nPiece));
    }
    return true;
}

bool CReadAhead::ForEachPiece(std::size_t nCount, std::size_t nPiece,
                              const std::function<void(std::size_t, std::size_t)>& fnPart,
                              const std::function<bool()>& fnIdle) {
    nPiece = std::max<std::size_t>(nPiece, 1);
    if (m_arrThread.empty() || nCount <= nPiece) return ForEachPieceHere(nCount, nPiece, fnPart, fnIdle);
    CIdleCalls goOn(fnIdle);
    stSHARE share;
    share.pfnPart = &fnPart;
    share.nCount = nCount;
    share.nPiece = nPiece;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_pShare = &share;
    if (m_nIdleWorkers > 0) m_cvWork.notify_all();
    bool bGoOn = true;
    const auto idle = [&] {
        lock.unlock();
        bGoOn = goOn();
        lock.lock();
        if (!bGoOn) share.nNext = share.nCount;  // nothing more is handed out
    };
    while (bGoOn && RunPiece(lock)) idle();
    // The pieces the workers have begun use share: they end before it does.
    while (share.nRunning > 0) {
        m_cvShare.wait_for(lock, kIdleEvery, [&] { return share.nRunning == 0; });
        if (bGoOn && share.nRunning > 0) idle();
    }
    m_pShare = nullptr;
    return bGoOn;
}

void CReadAhead::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_bStop) {
        if (RunPiece(lock)) continue;
        std::size_t nIndex = 0;
        if (NextJob(nIndex)) {
            RunJob(lock, nIndex);
            continue;
        }
        ++m_nIdleWorkers;
        m_cvWork.wait(lock);
        --m_nIdleWorkers;
    }
}

// Drops what the reader can no longer ask for: files needed only for days before nDay.
void CReadAhead::Forget() {
    while (m_nLow < m_arrSlot.size()) {
        stSLOT& slot = m_arrSlot[m_nLow];
        if (slot.job.nLastDay >= m_nDay) break;
        if (slot.eState == State::Queued || slot.eState == State::Done) {
            slot.eState = State::Gone;
            slot.parsed = CLogFile::stPARSEDFILE();
            slot.error = nullptr;
        }
        ++m_nLow;
    }
}

bool CReadAhead::Take(const stJOB& job, std::int64_t nDay, const std::function<bool()>& fnIdle,
                      CLogFile::stPARSEDFILE& parsed) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto it = m_arrThread.empty() ? m_mapEntry.end() : m_mapEntry.find(job.nEntry);
    if (it == m_mapEntry.end() || m_arrSlot[it->second].job.strPath != job.strPath) {  // not queued
        lock.unlock();
        Parse(job, parsed);
        return true;
    }
    if (nDay > m_nDay) {
        m_nDay = nDay;
        Forget();
    }
    const std::size_t nIndex = it->second;
    if (nIndex + 1 > m_nTaken) {
        m_nTaken = nIndex + 1;
        if (m_nIdleWorkers > 0 && m_nNext < m_arrSlot.size() && m_nNext + kRefill <= m_nTaken + kAhead)
            m_cvWork.notify_all();
    }
    auto tIdle = std::chrono::steady_clock::now();
    for (;;) {
        stSLOT& slot = m_arrSlot[nIndex];
        if (slot.eState == State::Done) {
            parsed = std::move(slot.parsed);
            const std::exception_ptr error = slot.error;
            slot.parsed = CLogFile::stPARSEDFILE();
            slot.error = nullptr;
            slot.eState = State::Gone;
            lock.unlock();
            if (error) std::rethrow_exception(error);
            return true;
        }
        if (slot.eState != State::Running) {  // no worker has it: parse it here
            slot.eState = State::Gone;
            lock.unlock();
            Parse(job, parsed);
            return true;
        }
        // A worker is at it: meanwhile help with the files after it, or wait.
        std::size_t nOther = 0;
        if (NextJob(nOther)) {
            RunJob(lock, nOther);
        } else {
            m_bReaderWaits = true;
            m_cvDone.wait_for(lock, kIdleEvery);
            m_bReaderWaits = false;
        }
        if (std::chrono::steady_clock::now() - tIdle >= kIdleEvery) {
            lock.unlock();
            const bool bGoOn = !fnIdle || fnIdle();
            lock.lock();
            if (!bGoOn) return false;
            tIdle = std::chrono::steady_clock::now();
        }
    }
}

}  // namespace logdata
