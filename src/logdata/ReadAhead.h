#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "logdata/Kinds.h"
#include "logdata/LogFile.h"

namespace logdata {

// Reads and parses the log files of a load on worker threads, ahead of the thread that adds them
// up. The reader asks for the files in its own order and gets each file's readings exactly as it
// would have parsed them itself, so everything it adds up, and in which order, stays the same; the
// workers only save it the waiting for the disk and the parsing. While it waits for a worker the
// reader calls its idle function (progress and Cancel) about every 20 ms.
//
// The workers stay a bounded number of files ahead of the reader, and files needed only for days
// the reader has passed are dropped, so the memory a load holds does not grow with its length.
class CReadAhead {
public:
    // One log file to parse, as CLogFile::ParseFile takes it, with the logger folder entry the
    // reader asks for it by and the last day (YYYYMMDD) the reader may ask for it.
    struct stJOB {
        std::string strPath;
        DevModel eModel = DevModel::None;
        int nUnit = -1;
        DataKind eDataKind = DataKind::Power;
        std::uint16_t wLoadMask = 0;
        int nEntry = -1;
        std::int64_t nLastDay = 0;
    };

    // nThreads threads parse, the reader's among them: nThreads - 1 workers are started (none for 1
    // or less, and fewer when the system refuses more).
    explicit CReadAhead(int nThreads);
    ~CReadAhead();
    CReadAhead(const CReadAhead&) = delete;
    CReadAhead& operator=(const CReadAhead&) = delete;

    // Whether there are workers at all (without them every file is parsed by the reader).
    bool HasWorkers() const { return !m_arrThread.empty(); }
    // The files of the next read in the order the reader will want them; what was queued before
    // and is not done is dropped.
    void Queue(std::vector<stJOB> arrJob);
    // The parsed file of job.nEntry: from a worker (waited for while a worker is at it), or parsed
    // here when no worker has started it or it was never queued. nDay (YYYYMMDD) is the day the
    // reader is at. False, with nothing parsed, when the idle function answered false.
    bool Take(const stJOB& job, std::int64_t nDay, const std::function<bool()>& fnIdle, CLogFile::stPARSEDFILE& parsed);

    // Runs fnPart(nFrom, nTo) over [0, nCount) in pieces of at most nPiece, on the workers and the
    // calling thread at once, and returns when every piece is done. Pieces run in no set order and
    // must not throw; they come before the parsing of queued files. The calling thread calls fnIdle
    // (may be empty: progress and Cancel) about every 20 ms meanwhile; once it answers false no
    // further piece is handed out, and the call returns false when the pieces begun are done.
    bool ForEachPiece(std::size_t nCount, std::size_t nPiece,
                      const std::function<void(std::size_t, std::size_t)>& fnPart,
                      const std::function<bool()>& fnIdle = {});
    // The same on the calling thread alone.
    static bool ForEachPieceHere(std::size_t nCount, std::size_t nPiece,
                                 const std::function<void(std::size_t, std::size_t)>& fnPart,
                                 const std::function<bool()>& fnIdle = {});

    // The number of threads a load uses when it is not told: the processor's threads, at most 4.
    static int DefaultThreads();

private:
    enum class State : std::uint8_t { Queued, Running, Done, Gone };
    struct stSLOT {
        stJOB job;
        State eState = State::Queued;
        CLogFile::stPARSEDFILE parsed;
        std::exception_ptr error;
    };

    // Work shared out by ForEachPiece.
    struct stSHARE {
        const std::function<void(std::size_t, std::size_t)>* pfnPart = nullptr;
        std::size_t nCount = 0;
        std::size_t nPiece = 1;
        std::size_t nNext = 0;  // the first item no thread has taken
        int nRunning = 0;       // pieces being run
    };

    void Work();
    // Runs the next piece of the shared work (the lock held on entry and on return); false when
    // none is left to take.
    bool RunPiece(std::unique_lock<std::mutex>& lock);
    bool NextJob(std::size_t& nIndex);
    void RunJob(std::unique_lock<std::mutex>& lock, std::size_t nIndex);
    void Forget();
    static void Parse(const stJOB& job, CLogFile::stPARSEDFILE& parsed);

    std::mutex m_mutex;
    std::condition_variable m_cvWork;  // workers wait for jobs
    std::condition_variable m_cvDone;  // the reader waits for a file
    std::vector<stSLOT> m_arrSlot;     // the queue, in the reader's order
    std::unordered_map<int, std::size_t> m_mapEntry;
    std::size_t m_nNext = 0;   // the first slot no worker has looked at
    std::size_t m_nLow = 0;    // slots before it are gone
    std::size_t m_nTaken = 0;  // one past the furthest slot the reader has taken
    std::int64_t m_nDay = 0;   // the day the reader is at
    unsigned m_nGeneration = 0;
    int m_nIdleWorkers = 0;
    bool m_bReaderWaits = false;
    bool m_bStop = false;
    stSHARE* m_pShare = nullptr;
    std::condition_variable m_cvShare;  // the caller of ForEachPiece waits for the last piece
    std::vector<std::thread> m_arrThread;
};

}  // namespace logdata
