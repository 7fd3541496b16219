// The main loop's sources before GLib is loaded: they wait with their due times, go to the
// loop when it first runs, in the order they were added, and GLib is loaded no earlier.
#include "framework/core/LoopSources.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Ticks.h"
#include "framework/core/Timer.h"
#include "tests/support/ChildProcess.h"
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

bool GLibLoaded() {
    void* glib = dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (glib) dlclose(glib);
    return glib != nullptr;
}

// Before any test ran: linking the core does not load GLib.
const bool gLoadedAtStart = GLibLoaded();

TEST(LoopSources, WaitForTheLoopAndKeepTheirOrderAndDueTimes) {
    EXPECT_FALSE(gLoadedAtStart) << "GLib was loaded when the process started";
    if (GLibLoaded()) GTEST_SKIP() << "an earlier test in this process has loaded GLib";
    std::vector<std::string> ran;
    auto token = std::make_shared<int>(0);
    const int64_t added = fw::Microseconds();
    fw::RunLater(30, [&ran, token] { ran.push_back("timeout 30"); });
    fw::RunSoon([&] { ran.push_back("idle 1"); });
    fw::RunLater(0, [&] { ran.push_back("timeout 0"); });
    fw::RunSoon([&] { ran.push_back("idle 2"); });
    fw::Timer removed; // switched off while it waits: never fires
    removed.Action = [&](fw::Timer&) { ran.push_back("removed"); };
    removed.SetPeriod(0);
    removed.SetMode(fw::Timer::Mode::Single);
    removed.SetMode(fw::Timer::Mode::Off);
    int repeats = 0; // a repeating timer goes on repeating after the move
    fw::Timer repeating;
    repeating.Action = [&](fw::Timer& self) {
        if (++repeats == 3) self.SetMode(fw::Timer::Mode::Off);
    };
    repeating.SetPeriod(1000);
    repeating.SetMode(fw::Timer::Mode::Multiple);
    repeating.SetPeriod(5);
    EXPECT_FALSE(GLibLoaded()) << "adding sources loads nothing";
    // Once both timeouts are due, the loop's first run takes them before the idle tasks, as it
    // would had the loop been there when they were added.
    while (fw::Microseconds() < added + 31 * 1000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int64_t end = fw::Microseconds() + 60 * 1000000LL;
    fw::RunLoopUntil([&] { return (ran.size() >= 4 && repeats >= 3) || fw::Microseconds() > end; });
    EXPECT_TRUE(GLibLoaded());
    EXPECT_EQ(ran, (std::vector<std::string>{"timeout 30", "timeout 0", "idle 1", "idle 2"}));
    EXPECT_EQ(repeats, 3);
    EXPECT_EQ(token.use_count(), 1) << "a source that ran is released";
}

TEST(LoopSources, ATimerRestartedOftenBeforeTheLoopFiresOnce) {
    fw::Timer t;
    int fired = 0;
    t.Action = [&](fw::Timer&) { ++fired; };
    t.SetPeriod(0);
    t.SetMode(fw::Timer::Mode::Single);
    for (int i = 0; i < 200000; ++i)
        t.Reset();
    bool after = false;
    fw::RunLater(20, [&] { after = true; });
    fw::RunLoopUntil([&] { return after; });
    EXPECT_EQ(fired, 1);
}

// Another thread removes sources while they run on the loop and end by themselves: each is
// released once, and a removal that comes as its source ends does nothing, not even complain
// (GLib's messages go to the pipe the test reads).
TEST(LoopSources, RemovalFromAnotherThreadAsTheSourceEnds) {
    const testsupport::ChildResult child = testsupport::RunInChild([](int fd) {
        dup2(fd, STDERR_FILENO);
        constexpr int kSources = 20000;
        std::atomic<int> released{0};
        std::mutex mutex;
        std::vector<unsigned> toRemove;
        fw::RunLoopUntil([] { return true; }); // GLib loaded: the sources go straight to the loop
        std::thread remover([&] {
            for (int removed = 0; removed < kSources;) {
                std::vector<unsigned> batch;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    batch.swap(toRemove);
                }
                for (unsigned id : batch)
                    fw::loopsources::Remove(id);
                removed += int(batch.size());
                if (batch.empty()) std::this_thread::yield();
            }
        });
        for (int i = 0; i < kSources; ++i) {
            const unsigned id = fw::loopsources::AddIdle(
                0, [](void*) { return 0; }, &released,
                [](void* count) { ++*static_cast<std::atomic<int>*>(count); });
            std::lock_guard<std::mutex> lock(mutex);
            toRemove.push_back(id);
        }
        // The last release may come from the remover while the loop has nothing left to run:
        // a task of lower priority keeps the loop turning until every source is released.
        fw::loopsources::AddIdle(
            300, [](void* count) { return int(*static_cast<std::atomic<int>*>(count) < kSources); },
            &released, nullptr);
        fw::RunLoopUntil([&] { return released == kSources; });
        remover.join();
        const std::string said = "released " + std::to_string(released) + "\n";
        (void)!write(fd, said.data(), said.size());
        return 0;
    });
    EXPECT_TRUE(child.Succeeded()) << child.output;
    EXPECT_EQ(child.output, "released 20000\n");
}

} // namespace
