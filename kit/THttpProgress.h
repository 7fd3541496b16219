#pragma once
// The wait window of a blocking request. It is never put on screen: its modal show runs
// the event loop without a native window (no display is needed) until the request's
// answer or error has been handled, or until its one-second timer finds the timeout
// passed.
#include "framework/core/Timer.h"
#include "framework/core/Window.h"
#include "kit/TZuHttp.h"

#include <cstdint>
#include <memory>

class THttpProgress : public fw::Window {
  public:
    static std::shared_ptr<THttpProgress> Create();

    int64_t fSecond = 0;  // ticks since the wait began
    int64_t fTimeout = 0; // the caller's timeout in seconds
    std::shared_ptr<TZuHttp> fZuHttp;

    void Layout() override;
    void CreateControls() override;
    void CreateControls0();
    fw::Timer& SecondTimer() { return *secondTimer_; }
    virtual void SecondTimer_Action(fw::Timer& timer);

    // The modal show: runs the event loop until the request is done or the timer ended
    // the wait; the window is then hidden and its timer off.
    void ShowModalUnseen();

  private:
    bool RequestDone() const { return !fZuHttp || fZuHttp->fDone; }
    // The timeout, counted in ticks and on the clock (a busy event loop stretches ticks).
    bool TimedOut() const;
    void EndWait();

    fw::Timer* secondTimer_ = nullptr; // owned by the window
    bool waiting_ = false;
    int64_t startedMicroseconds_ = 0;
};
