#pragma once
// Cooperative threads: only one framework thread runs framework code at a time. A thread's
// Run executes on the main loop as an idle task; YieldToNextThread() on the main thread
// runs pending thread tasks at once and never dispatches GUI events. Main thread only.
#include <functional>
#include <memory>

namespace fw {

class Thread : public std::enable_shared_from_this<Thread> {
  public:
    enum class State { NotStarted, Running, Finished };
    virtual ~Thread();
    int Priority = 5;  // higher runs first among pending threads
    // Schedules Run (the thread must be owned by a shared_ptr, else std::logic_error).
    // The thread counts as running from here until Run returns; starting a running
    // thread does nothing, a finished one may be started again.
    void Start();
    State GetState() const { return state_; }
    bool IsRunning() const { return state_ == State::Running; }

  protected:
    virtual void Run() = 0;

  private:
    friend struct ThreadScheduler;
    void Execute();
    State state_ = State::NotStarted;
};

// Runs every thread that is waiting to start (highest priority first). Cheap when none is.
void YieldToNextThread();

} // namespace fw
