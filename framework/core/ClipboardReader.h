#pragma once
// The C entry table of the light clipboard reader (libfwx11clip.so, entry function
// "fw_x11clip_entry"). It reads the clipboard over a plain X11 connection, so a program that
// only looks at the clipboard never pays for starting the desktop toolkit.
#include <stddef.h>

extern "C" {
// What a read found.
enum {
    FW_CLIP_NONE = 0, // nobody owns the clipboard, or it has nothing for the target
    FW_CLIP_READ = 1, // read whole
    // Larger than the limit: not read, and the owner was not left waiting (or found past a limit as
    // small under the same ownership before, and not asked again).
    FW_CLIP_TOO_LARGE = 2,
    // The owner did not answer in time, or a transfer larger than the limit, or too slow, was given
    // up midway (its transfer is left to drain, as with FW_CLIP_CUT): ask it nothing more in the
    // same look.
    FW_CLIP_OWNER_STALLED = 3,
    // The caller's look at the first bytes stopped the read: nothing is returned. An owner
    // that sends in pieces is left to drain (see drain): ask it nothing more in the same look.
    FW_CLIP_CUT = 4,
    // Offered, but as 16- or 32-bit items, which no byte content is kept as: not returned.
    FW_CLIP_NOT_BYTES = 5,
    // Memory ran out while the content was read: nothing is returned, and an owner sending in
    // pieces is left to drain.
    FW_CLIP_NO_MEMORY = 6,
};

// Looks at the first bytes of a content as they arrive (each time more came, until it says
// stop, the content is whole, or it has seen 64 KiB): 1 to read on, 0 to stop.
typedef int (*FwClipboardHeadCheck)(const char* head, size_t length, void* context);

struct FwClipboardReaderTable {
    int version; // 8
    // 1 when the reader could connect to the display.
    int (*available)(void);
    // The clipboard's targets, as a malloc'ed block of NUL-terminated names; an FW_CLIP_
    // status. wait_ms bounds the whole read (negative: a second).
    int (*targets)(long wait_ms, char** names, size_t* length);
    // The content for a target, malloc'ed, read only when it holds at most max_bytes and
    // never held larger while it arrives; an FW_CLIP_ status. wait_ms bounds the whole read, plus
    // what it earns by the bytes it receives (FwClipboardEarnedMs); negative: a second, plus a
    // millisecond for every KiB received. check, when given, looks
    // at the first bytes and may stop the read there. A target that check stopped is not asked
    // for again for a few seconds while the clipboard's ownership is the same (when the display
    // server reports its changes) and check stops at the same first bytes: FW_CLIP_CUT without
    // asking. A target given up past max_bytes is not asked for again while the ownership is the
    // same, by a read whose max_bytes is no larger: FW_CLIP_TOO_LARGE without asking.
    int (*read)(const char* target, size_t max_bytes, long wait_ms, FwClipboardHeadCheck check, void* context,
                char** data, size_t* length);
    void (*release)(char* block);
    // The display connection's descriptor (-1 when none), and what to call when it is
    // readable: a transfer in pieces given up after it started, whatever the status said, is
    // drained there, its pieces dropped unread, so that its owner is freed. Until the drain ends (or its time
    // runs out), a read from the same owner leaves it alone (FW_CLIP_OWNER_STALLED).
    int (*connection_fd)(void);
    void (*drain)(void);
    // Called before the program ends, so that the owner of a transfer being drained (if any) is
    // not left waiting for a reader that is gone: a child process takes the connection over and
    // drains the transfer to its end (or until its time runs out), while the caller ends at once.
    // The reader then has no connection (connection_fd gives -1; stop watching the descriptor).
    // When no child can be made, the transfer is drained here, until wait_ms after it was given
    // up at most.
    void (*hand_over_drain)(long wait_ms);
    // The clipboard's ownership now: equal values mean that nobody took the clipboard in between,
    // the same window taking it anew included (as far as the display server reports it; where it
    // reports nothing, the value is the owning window). *owner is the owning window, 0 for none.
    // *time is the display server's time of the ownership's start, its last change (0 where the
    // server reports no changes): a program taking the clipboard with that time is refused by the
    // server when anybody took it later. Before the first report, it is the time the owner says
    // it took the clipboard with (asked once, when the first list of targets names TIMESTAMP),
    // where that can be its take's; else a server time taken at connection, later than the
    // owner's take.
    unsigned long (*ownership)(unsigned long* owner, unsigned long* time);
    // The ownership (as above) under which the last targets or read call asked the owner.
    unsigned long (*read_ownership)(void);
};
typedef const FwClipboardReaderTable* (*FwClipboardReaderEntry)(void);

// The time a read given a deadline earns beyond it by the bytes it received: a quarter second for
// every MiB (a millisecond for every 4 KiB). Time is counted in the progress of the transfer, not
// only by the clock: content sent steadily is read whole on a busy machine too, while an owner
// that drips or floods small pieces earns next to nothing, and the byte limit bounds what any
// owner earns (16 MiB earn 4 s). A caller that holds several reads to one budget adds the same.
inline long FwClipboardEarnedMs(size_t bytes) {
    return long(bytes / 4096);
}
}
