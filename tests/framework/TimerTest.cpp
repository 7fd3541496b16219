// Timers on the main loop: single shots, repeats, and restarts on a mode change.
#include "framework/core/EventLoop.h"
#include "framework/core/Ticks.h"
#include "framework/core/Timer.h"
#include <gtest/gtest.h>

namespace {

void RunFor(int milliseconds) {
    const int64_t end = fw::Microseconds() + int64_t(milliseconds) * 1000;
    bool done = false;
    fw::RunLater(milliseconds, [&] { done = true; });
    fw::RunLoopUntil([&] { return done || fw::Microseconds() > end + 2000000; });
}

TEST(Timer, SingleShotFiresOnce) {
    fw::Timer t;
    int fired = 0;
    t.Action = [&](fw::Timer&) { ++fired; };
    t.SetPeriod(20);
    t.SetMode(fw::Timer::Mode::Single);
    RunFor(150);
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
    RunFor(200);
    EXPECT_EQ(fired, 3);
}

TEST(Timer, ModeChangeRestartsTheCountdown) {
    fw::Timer t;
    int64_t firedAt = 0;
    t.Action = [&](fw::Timer&) { firedAt = fw::Microseconds(); };
    t.SetPeriod(120);
    t.SetMode(fw::Timer::Mode::Single);
    const int64_t start = fw::Microseconds();
    RunFor(80);
    const int64_t restart = fw::Microseconds();
    t.SetMode(fw::Timer::Mode::Single); // same mode: the countdown starts again
    RunFor(250);
    ASSERT_NE(firedAt, 0);
    EXPECT_GE(firedAt - restart, 110000)
        << "fired " << (firedAt - start) / 1000 << " ms after the first start";
}

TEST(Timer, ActionThatRestartsItselfKeepsRunning) {
    fw::Timer t;
    int fired = 0;
    t.Action = [&](fw::Timer& self) {
        if (++fired < 3) self.SetMode(fw::Timer::Mode::Single);
    };
    t.SetPeriod(10);
    t.SetMode(fw::Timer::Mode::Single);
    RunFor(200);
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
