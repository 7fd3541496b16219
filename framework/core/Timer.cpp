/*
 * Runs Action on the main loop every period_ milliseconds while enabled and not Off. Restart
 * removes the current source before adding a new one, so a timer holds at most one source_. OnFire
 * turns a Single timer Off before its action runs and keeps the source only if the action left
 * source_ as it was.
 */
#include "framework/core/Timer.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Guard.h"
#include "framework/core/LoopSources.h"
#include <glib.h>

namespace fw {

Timer::Timer() = default;

Timer::~Timer() {
    Stop();
}

void Timer::Stop() {
    if (source_) loopsources::Remove(source_);
    source_ = 0;
}

void Timer::Restart() {
    Stop();
    if (!enabled_ || mode_ == Mode::Off) return;
    source_ = loopsources::AddTimeout(
        G_PRIORITY_DEFAULT, period_, [](gpointer self) -> gboolean { return OnFire(self); }, this, nullptr);
}

void Timer::SetPeriod(int milliseconds) {
    period_ = milliseconds;
    if (source_) Restart();
}

void Timer::SetMode(Mode mode) {
    mode_ = mode;
    Restart();
}

void Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Restart();
}

void Timer::Reset() {
    Restart();
}

int Timer::OnFire(void* data) {
    auto* self = static_cast<Timer*>(data);
    // Kept to tell afterwards whether the action stopped, restarted or replaced the timer.
    const unsigned firing = self->source_;
    if (QuitRequested()) {
        self->source_ = 0;
        return G_SOURCE_REMOVE;
    }
    // Keep the timer alive while its action runs, when it is shared.
    std::shared_ptr<Control> keep = self->weak_from_this().lock();
    if (self->mode_ == Mode::Single) {
        self->source_ = 0;
        self->mode_ = Mode::Off;
    }
    Guarded([self] {
        if (self->Action) self->Action(*self);
    });
    // Stay scheduled only when the action did not stop, restart or replace this source.
    if (self->source_ != firing || self->source_ == 0) return G_SOURCE_REMOVE;
    return G_SOURCE_CONTINUE;
}

} // namespace fw
