#pragma once
// Timers on the main loop. Setting the mode (or the period while running) restarts the
// countdown from zero.
#include "framework/core/Control.h"
#include <functional>

namespace fw {

class Timer : public Control {
  public:
    enum class Mode { Off, Single, Multiple };
    // Design-time settings; the timer runs from the moment its mode is set.
    struct Design {
        int period = 1000;
        Mode mode = Mode::Off;
    };
    void ApplyDesign(const Design& d) {
        SetPeriod(d.period);
        SetMode(d.mode);
    }
    Timer();
    ~Timer() override;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Period() const { return period_; }
    void SetPeriod(int milliseconds);
    Mode RunMode() const { return mode_; }
    void SetMode(Mode mode);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    void Reset(); // restarts the countdown

    std::function<void(Timer&)> Action;

  private:
    void Restart();
    void Stop();
    static int OnFire(void* self);
    int period_ = 1000;
    Mode mode_ = Mode::Single;
    bool enabled_ = true;
    unsigned source_ = 0;
};

} // namespace fw
