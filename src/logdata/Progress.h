#pragma once
#include <functional>
#include <utility>

namespace logdata {

// Progress of a long read. Called with the number of steps to advance the progress bar (0 only
// lets the caller handle pending window messages, so that a Cancel button can act); returns false
// when the user cancelled, after which the read stops at its next check and its results are not
// to be shown.
using ProgressFn = std::function<bool(int nSteps)>;

// Steps a progress callback and remembers a cancel: once cancelled, every later step answers
// false without calling back again.
class CProgressStepper {
public:
    CProgressStepper() = default;
    explicit CProgressStepper(ProgressFn progress) : m_progress(std::move(progress)) {}

    // A new callback and no cancel.
    void Reset(ProgressFn progress) {
        m_progress = std::move(progress);
        m_bCancelled = false;
    }
    // Advances by nSteps; false when the work is to stop.
    bool Step(int nSteps) {
        if (m_bCancelled) return false;
        if (m_progress && !m_progress(nSteps)) m_bCancelled = true;
        return !m_bCancelled;
    }
    bool Cancelled() const { return m_bCancelled; }
    void Cancel() { m_bCancelled = true; }

private:
    ProgressFn m_progress;
    bool m_bCancelled = false;
};

}  // namespace logdata
