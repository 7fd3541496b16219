// Cooperative threads on the main loop: one idle source runs waiting threads, highest
// priority first, and the yield point runs them at once without touching the main loop.
#include "framework/core/Thread.h"

#include "framework/core/Guard.h"

#include "framework/core/LoopSources.h"
#include <glib.h>

#include <stdexcept>
#include <vector>

namespace fw {

struct ThreadScheduler {
    static std::vector<std::shared_ptr<Thread>>& Pending() {
        static std::vector<std::shared_ptr<Thread>> pending; // in start order
        return pending;
    }
    static unsigned& IdleSource() {
        static unsigned source = 0;
        return source;
    }

    // Takes the waiting thread of highest priority (the earliest started among equals).
    static std::shared_ptr<Thread> TakeNext() {
        auto& pending = Pending();
        if (pending.empty()) return nullptr;
        auto best = pending.begin();
        for (auto it = pending.begin(); it != pending.end(); ++it)
            if ((*it)->Priority > (*best)->Priority) best = it;
        std::shared_ptr<Thread> next = std::move(*best);
        pending.erase(best);
        return next;
    }

    static bool RunNext() {
        std::shared_ptr<Thread> next = TakeNext();
        if (!next) return false;
        next->Execute();
        return true;
    }

    // One thread per idle dispatch, so that the loop's other events interleave.
    static gboolean OnIdle(gpointer) {
        RunNext();
        if (!Pending().empty()) return G_SOURCE_CONTINUE;
        IdleSource() = 0;
        return G_SOURCE_REMOVE;
    }

    static void Schedule(std::shared_ptr<Thread> thread) {
        Pending().push_back(std::move(thread));
        if (!IdleSource())
            IdleSource() = loopsources::AddIdle(G_PRIORITY_DEFAULT_IDLE, OnIdle, nullptr, nullptr);
    }
};

Thread::~Thread() = default;

void Thread::Start() {
    if (state_ == State::Running) return;
    std::shared_ptr<Thread> self = weak_from_this().lock();
    if (!self) throw std::logic_error("Thread::Start: the thread must be owned by a shared_ptr");
    state_ = State::Running;
    ThreadScheduler::Schedule(std::move(self));
}

void Thread::Execute() {
    Guarded([this] { Run(); });
    state_ = State::Finished;
}

void YieldToNextThread() {
    while (ThreadScheduler::RunNext()) {
    }
}

} // namespace fw
