// Timers on the main loop: single shots, repeats, and restarts on a mode change.
#include "framework/core/Timer.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Ticks.h"
#include <gtest/gtest.h>

#include <functional>

namespace {

void RunFor(int milliseconds) {
    const int64_t end = fw::Microseconds() + int64_t(milliseconds) * 1000;
    bool done = false;
    fw::RunLater(milliseconds, [&] { done = true; });
    fw::RunLoopUntil([&] { return done || fw::Microseconds() > end + 2000000; });
}

// Runs the loop until the condition holds, at most a minute (a loaded machine may be slow).
bool RunUntil(const std::function<bool()>& condition) {
    const int64_t end = fw::Microseconds() + 60 * 1000000LL;
    fw::Timer tick; // wakes the loop to look again
    tick.SetPeriod(5);
    tick.SetMode(fw::Timer::Mode::Multiple);
    fw::RunLoopUntil([&] { return condition() || fw::Microseconds() > end; });
    return condition();
}

TEST(Timer, SingleShotFiresOnce) {
    fw::Timer t;
    int fired = 0;
    t.Action = [&](fw::Timer&) { ++fired; };
    t.SetPeriod(20);
    t.SetMode(fw::Timer::Mode::Single);
    ASSERT_TRUE(RunUntil([&] { return fired > 0; }));
    RunFor(100);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(t.RunMode(), fw::Timer::Mode::Off);
}

TEST(Timer, MultipleRepeatsUntilSwitchedOff) {
    fw::Timer t;
    int fired = 0;
    t.Action = [&](fw::Timer& self) {
        if (++fired == 3) self.SetMode(fw::Timer::Mode::Off);
    };
    t.SetPeriod(10);
    t.SetMode(fw::Timer::Mode::Multiple);
    ASSERT_TRUE(RunUntil([&] { return fired >= 3; }));
    RunFor(100);
    EXPECT_EQ(fired, 3);
}

TEST(Timer, ModeChangeRestartsTheCountdown) {
    // The restart must come before the first countdown ends; a loaded machine may let the loop
    // sleep past it, and then the attempt is made again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        fw::Timer t;
        int64_t firedAt = 0;
        t.Action = [&](fw::Timer&) { firedAt = fw::Microseconds(); };
        t.SetPeriod(120);
        t.SetMode(fw::Timer::Mode::Single);
        const int64_t start = fw::Microseconds();
        RunFor(80);
        if (firedAt != 0) continue;
        const int64_t restart = fw::Microseconds();
        t.SetMode(fw::Timer::Mode::Single); // same mode: the countdown starts again
        ASSERT_TRUE(RunUntil([&] { return firedAt != 0; }));
        EXPECT_GE(firedAt - restart, 110000)
            << "fired " << (firedAt - start) / 1000 << " ms after the first start";
        return;
    }
    FAIL() << "the loop never ran the restart before the first countdown ended";
}

TEST(Timer, ActionThatRestartsItselfKeepsRunning) {
    fw::Timer t;
    int fired = 0;
    t.Action = [&](fw::Timer& self) {
        if (++fired < 3) self.SetMode(fw::Timer::Mode::Single);
    };
    t.SetPeriod(10);
    t.SetMode(fw::Timer::Mode::Single);
    ASSERT_TRUE(RunUntil([&] { return fired >= 3; }));
    RunFor(100);
    EXPECT_EQ(fired, 3);
}

TEST(Timer, DisabledTimerDoesNotFire) {
    fw::Timer t;
    int fired = 0;
    t.Action = [&](fw::Timer&) { ++fired; };
    t.SetPeriod(10);
    t.SetMode(fw::Timer::Mode::Multiple);
    t.SetEnabled(false);
    RunFor(60);
    EXPECT_EQ(fired, 0);
}

} // namespace
