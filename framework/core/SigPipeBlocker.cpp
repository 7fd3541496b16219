// A thread's SIGPIPE held back for the length of a write (see SigPipeBlocker.h).
#include "framework/core/SigPipeBlocker.h"

#include <cerrno>
#include <ctime>
#include <pthread.h>

namespace fw {
namespace {
thread_local int tAlive = 0; // blockers alive on this thread
} // namespace

SigPipeBlocker::SigPipeBlocker() : nested_(tAlive++ > 0) {
    if (nested_) return;
    sigemptyset(&pipeSet_);
    sigaddset(&pipeSet_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet_, &old_);
    wasPending_ = IsPending();
}

SigPipeBlocker::~SigPipeBlocker() {
    --tAlive;
    if (nested_) return;
    if (!wasPending_ && IsPending()) {
        const timespec zero{};
        while (sigtimedwait(&pipeSet_, nullptr, &zero) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

bool SigPipeBlocker::IsPending() const {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

} // namespace fw
