#pragma once
// While alive, a write on this thread into a pipe or FIFO whose reader has gone fails with
// EPIPE instead of ending the process; a SIGPIPE raised meanwhile is taken back. One made while
// another is alive on the same thread costs nothing: the outer one holds the signal back and
// takes it back at its end (a thread that writes piece after piece holds one for all of them).
// Internal to the framework core.
#include <signal.h>

namespace fw {

class SigPipeBlocker {
  public:
    SigPipeBlocker();
    ~SigPipeBlocker();
    SigPipeBlocker(const SigPipeBlocker&) = delete;
    SigPipeBlocker& operator=(const SigPipeBlocker&) = delete;

  private:
    bool IsPending() const;
    sigset_t pipeSet_{}, old_{};
    bool wasPending_ = false;
    bool nested_ = false; // another is alive on this thread
};

} // namespace fw
