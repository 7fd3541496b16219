#include "runtime/DisplayBringUp.h"
#include "framework/core/Clipboard.h"
#include <csignal>
#include <unistd.h>

namespace {

// Says the fault and returns: the handler is reset as it runs, so the faulting instruction, run
// again, ends the runtime the way it would have ended.
void SayFault(int) {
    static const char kLine[] =
        "TernvaleRT: The display could not be brought up (memory may have run out); the "
        "request is left where it was\n";
    const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
    (void)written;
}

// The handler's own stack: a fault may be the stack overflowing (the toolkit's logging recurses
// when memory runs out while it formats a message).
alignas(16) char gFaultStack[64 * 1024];

// The fault handlers for as long as the object lives, the ones before restored afterwards.
class FaultSaid {
  public:
    FaultSaid() {
        stack_t own{};
        own.ss_sp = gFaultStack;
        own.ss_size = sizeof gFaultStack;
        sigaltstack(&own, &stack_);
        struct sigaction said {};
        said.sa_handler = SayFault;
        said.sa_flags = SA_RESETHAND | SA_ONSTACK;
        sigemptyset(&said.sa_mask);
        sigaction(SIGSEGV, &said, &segv_);
        sigaction(SIGBUS, &said, &bus_);
    }
    ~FaultSaid() {
        sigaction(SIGSEGV, &segv_, nullptr);
        sigaction(SIGBUS, &bus_, nullptr);
        sigaltstack(&stack_, nullptr);
    }
    FaultSaid(const FaultSaid&) = delete;
    FaultSaid& operator=(const FaultSaid&) = delete;

  private:
    struct sigaction segv_ {};
    struct sigaction bus_ {};
    stack_t stack_{};
};

} // namespace

bool BringDisplayUp() {
    FaultSaid said;
    return fw::Clipboard::ReadyToPlace();
}
