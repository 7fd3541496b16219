// Cooperative threads: scheduling on the main loop, priority order and the yield point.
#include "framework/core/EventLoop.h"
#include "framework/core/Thread.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Appends its name to the shared log when Run starts, then runs the optional body. The log is held
// by reference, so it must outlive the thread.
class LoggingThread : public fw::Thread {
  public:
    LoggingThread(std::vector<std::string>& log, std::string name, int priority,
                  std::function<void()> body = nullptr)
        : log_(log), name_(std::move(name)), body_(std::move(body)) {
        Priority = priority;
    }

  protected:
    void Run() override {
        log_.push_back(name_);
        if (body_) body_();
    }

  private:
    std::vector<std::string>& log_;
    std::string name_;
    std::function<void()> body_;
};

using Log = std::vector<std::string>;

// Threads are made through make_shared because Start throws for a thread not owned by a
// shared_ptr.
std::shared_ptr<LoggingThread> Make(Log& log, const std::string& name, int priority,
                                    std::function<void()> body = nullptr) {
    return std::make_shared<LoggingThread>(log, name, priority, std::move(body));
}

// Start only queues a thread, and nothing runs until a yield. The yield runs every queued thread,
// higher Priority first, and equal priorities in the order they were started (high before high2).
TEST(ThreadTest, StartOnlySchedulesAndYieldRunsByPriority) {
    Log log;
    auto low = Make(log, "low", 1), high = Make(log, "high", 9), mid = Make(log, "mid", 5),
         high2 = Make(log, "high2", 9);
    for (auto& t : {low, high, mid, high2})
        t->Start();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(low->IsRunning());
    fw::YieldToNextThread();
    EXPECT_EQ(log, (Log{"high", "high2", "mid", "low"}));
    EXPECT_EQ(low->GetState(), fw::Thread::State::Finished);
    // With the queue empty, the yield returns without running anything.
    fw::YieldToNextThread(); // nothing is left to run
    EXPECT_EQ(log.size(), 4u);
}

TEST(ThreadTest, MainLoopRunsStartedThreads) {
    Log log;
    auto a = Make(log, "a", 5), b = Make(log, "b", 100);
    a->Start();
    b->Start();
    // The main loop also runs queued threads in the same priority order, so b at 100 runs before a
    // at 5.
    fw::RunLoopUntil([&] { return log.size() == 2; });
    EXPECT_EQ(log, (Log{"b", "a"}));
    EXPECT_FALSE(a->IsRunning());
}

TEST(ThreadTest, YieldInsideRunRunsThreadsStartedMeanwhile) {
    Log log;
    auto inner = Make(log, "inner", 1);
    // The yield inside outer's body runs inner before outer goes on, so outer logs inner as
    // finished.
    auto outer = Make(log, "outer", 5, [&] {
        inner->Start();
        fw::YieldToNextThread();
        log.push_back(inner->GetState() == fw::Thread::State::Finished ? "inner done" : "inner pending");
    });
    outer->Start();
    fw::YieldToNextThread();
    EXPECT_EQ(log, (Log{"outer", "inner", "inner done"}));
}

TEST(ThreadTest, RunningThreadStartsOnceFinishedOneAgain) {
    Log log;
    auto t = Make(log, "t", 5);
    t->Start();
    // A second Start while the thread is waiting to run queues it only once. After the thread
    // finishes, Start runs it again.
    t->Start();
    fw::YieldToNextThread();
    EXPECT_EQ(log.size(), 1u);
    t->Start();
    fw::YieldToNextThread();
    EXPECT_EQ(log.size(), 2u);
}

TEST(ThreadTest, ThreadNotOwnedBySharedPtrCannotStart) {
    Log log;
    LoggingThread loose(log, "loose", 5);
    EXPECT_THROW(loose.Start(), std::logic_error);
    EXPECT_EQ(loose.GetState(), fw::Thread::State::NotStarted);
}

TEST(ThreadTest, ExceptionInRunFinishesTheThreadAndIsReported) {
    Log log;
    auto t = Make(log, "t", 5, [] { throw std::runtime_error("boom"); });
    t->Start();
    fw::YieldToNextThread();
    EXPECT_EQ(t->GetState(), fw::Thread::State::Finished);
    EXPECT_TRUE(fw::QuitRequested()); // no application handled it
    // The quit request raised by the unhandled exception stays set until it is reset, so resetting
    // it keeps it from reaching later tests.
    fw::ResetQuitRequest();
}

} // namespace
