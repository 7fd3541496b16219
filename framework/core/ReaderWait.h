#pragma once
// How long a write into a FIFO or a character device may be held by its reader: the time spent
// waiting for a reader to come and for room in the stream counts against one bound.
#include <chrono>

namespace fw {

struct ReaderWait {
    enum class Per {
        // All the waits of one write together: however its reader trickles, the write is
        // given up once it has waited `bound` in all. A write on a window's thread keeps this
        // rule, so the window is never held longer.
        Write,
        // Each wait on its own: a reader that keeps taking bytes keeps the write going, and
        // one that takes nothing for `bound` ends it. For a program's replies, whose slow but
        // real reader (a pager, a rate-limited consumer) is not to be cut.
        Stall
    };
    // A window's thread waits at most 4 s in all, short of the 5 s after which a desktop
    // commonly calls a window not responding.
    static constexpr std::chrono::milliseconds kWindow{4000};
    // A reply waits up to 10 s for each stall.
    static constexpr std::chrono::milliseconds kReplyStall{10000};

    std::chrono::milliseconds bound = kWindow;
    Per per = Per::Write;

    static constexpr ReaderWait ForReplies() { return {kReplyStall, Per::Stall}; }
};

} // namespace fw
