#pragma once
// The runtime's life state, in one place: whether it keeps serving after an answer,
// whether it is finishing, whether a carrier scan is running, whether closing the control
// window quits, and poll mode. Read and changed by the start-up, the control window's
// timers, the carrier scan and the channel keywords. Main thread only, no locks.
#include "framework/core/Text.h"

class RuntimeLife {
  public:
    // The process's one life state.
    static RuntimeLife& Shared();

    // Back to the state of a fresh start: no keep-running, no poll mode, not finishing.
    void Reset();

    // Keep serving after an answer: set by "RUNUNTILQUIT", cleared by "QUIT".
    bool KeepRunning() const { return keepRunning_; }
    void SetKeepRunning(bool keep) { keepRunning_ = keep; }

    // Closing the control window quits the runtime only while this is true (set at the
    // end of start-up; "WINDOWHIDE" clears it while it hides the window).
    bool ClosingQuits() const { return closingQuits_; }
    void SetClosingQuits(bool quits) { closingQuits_ = quits; }

    // An answer that ends the run started the finished timer.
    bool Finishing() const { return finishing_; }
    void MarkFinishing() { finishing_ = true; }

    // Poll mode, and the poll file's path, set together by a "POLLFORCOMMAND:" control file.
    bool Polling() const { return polling_; }
    const fw::Text& PollPath() const { return pollPath_; }
    void StartPolling(const fw::Text& path);

    // Scans start only after start-up allowed them, and never inside another scan (the
    // clipboard and some handlers wait in a nested event loop, where timers fire).
    void AllowScans() { scansAllowed_ = true; }
    bool ScanInProgress() const { return scanning_; }
    // One scan of every carrier but the command line; returns at once while scans are
    // not allowed yet or another scan runs.
    void ScanCarriers();

  private:
    bool keepRunning_ = false;
    bool closingQuits_ = false;
    bool finishing_ = false;
    bool polling_ = false;
    fw::Text pollPath_;
    bool scansAllowed_ = false;
    bool scanning_ = false;
};

namespace Security {
// Brings the runtime to the front after an answer started the finished timer. Nothing to
// do on this desktop: the runtime shows no window while it answers.
inline void MyProcessToTop() {}
} // namespace Security
