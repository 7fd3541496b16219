#pragma once
// The runtime's life, in one place: the four timers that decide when it rescans its
// carriers and when it quits, and the state they steer: whether it keeps serving after an
// answer, whether it is finishing, whether a carrier scan is running, whether closing the
// control window quits, and poll mode. The start-up, the carriers and the channel keywords
// change it; it knows the carrier scan only as the action that the start-up hands it.
// Main thread only, no locks.
#include "framework/core/Text.h"
#include "framework/core/Timer.h"

#include <functional>

class RuntimeLife {
  public:
    // Made with its timers running: the finished timer off, the rescan timer repeating,
    // the no-activity timer counting down and the scanner timer off.
    RuntimeLife();
    RuntimeLife(const RuntimeLife&) = delete;
    RuntimeLife& operator=(const RuntimeLife&) = delete;

    // The process's one life, made (with its timers running) on first use.
    static RuntimeLife& Shared();

    // Quits the runtime 100 ms after an answer that ends the run, or, when it fires while a
    // scan runs, 100 ms after that scan.
    fw::Timer& FinishedTimer() { return finishedTimer_; }
    // Every 200 ms: one carrier scan while keep-running is set; otherwise it stops itself.
    fw::Timer& AppleEventTimer() { return appleEventTimer_; }
    // Quits the runtime when no request came for two minutes.
    fw::Timer& NoActivityTimer() { return noActivityTimer_; }
    // Every second once "RUNUNTILQUIT" started it: one carrier scan.
    fw::Timer& ClipOrControlScannerTimer() { return scannerTimer_; }

    // Back to the state of a fresh start: no keep-running, no poll mode, not finishing.
    void Reset();

    // Keep serving after an answer: set by "RUNUNTILQUIT", cleared by "QUIT".
    bool KeepRunning() const { return keepRunning_; }
    void SetKeepRunning(bool keep) { keepRunning_ = keep; }
    // "RUNUNTILQUIT": keep serving, and rescan the carriers every second from now on.
    void ServeUntilQuit();

    // Closing the control window quits the runtime only while this is true (set at the
    // end of start-up; "WINDOWHIDE" clears it while it hides the window).
    bool ClosingQuits() const { return closingQuits_; }
    void SetClosingQuits(bool quits) { closingQuits_ = quits; }
    // The control window was closed: quits while closing quits.
    void ControlWindowClosed();

    // A request arrived: the no-activity timer stops.
    void RequestArrived();
    // An answer ends the run: finishing, and the finished timer starts.
    void FinishAfterAnswer();
    // An answer that ends the run started the finished timer.
    bool Finishing() const { return finishing_; }

    // Poll mode, and the poll file's path, set together by a "POLLFORCOMMAND:" control file.
    bool Polling() const { return polling_; }
    const fw::Text& PollPath() const { return pollPath_; }
    void StartPolling(const fw::Text& path);

    // Scans start only once start-up handed over the scan, and never inside another scan
    // (the clipboard and some handlers wait in a nested event loop, where timers fire).
    void AllowScans(std::function<void()> scan) { scan_ = std::move(scan); }
    bool ScanInProgress() const { return scanning_; }
    // One scan of every carrier but the command line; returns at once while scans are
    // not allowed yet or another scan runs.
    void ScanCarriers();

  private:
    void FinishedTimer_Action(fw::Timer& timer);
    void AppleEventTimer_Action(fw::Timer& timer);
    void NoActivityTimer_Action(fw::Timer& timer);
    void ClipOrControlScannerTimer_Action(fw::Timer& timer);
    void SetUp(fw::Timer& timer, int period, fw::Timer::Mode mode, void (RuntimeLife::*action)(fw::Timer&));

    fw::Timer finishedTimer_;
    fw::Timer appleEventTimer_;
    fw::Timer noActivityTimer_;
    fw::Timer scannerTimer_;
    std::function<void()> scan_;
    bool keepRunning_ = false;
    bool closingQuits_ = false;
    bool finishing_ = false;
    bool polling_ = false;
    fw::Text pollPath_;
    bool scanning_ = false;
    bool quitAfterScan_ = false;
};

namespace Security {
// Brings the runtime to the front after an answer started the finished timer. Nothing to
// do on this desktop: the runtime shows no window while it answers.
inline void MyProcessToTop() {}
} // namespace Security
