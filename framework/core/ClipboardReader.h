#pragma once
// The C entry table of the light clipboard reader (libfwx11clip.so, entry function
// "fw_x11clip_entry"). It reads the clipboard over a plain X11 connection, so a program that
// only looks at the clipboard never pays for starting the desktop toolkit.
#include <stddef.h>

extern "C" {
// What a read found.
enum {
    FW_CLIP_NONE = 0,      // nobody owns the clipboard, or it has nothing for the target
    FW_CLIP_READ = 1,      // read whole
    FW_CLIP_TOO_LARGE = 2, // larger than the limit: not read, and the owner was not left waiting
    // The owner did not answer in time, or a transfer larger than the limit was given up
    // midway (an owner may then wait for good): ask it nothing more in the same look.
    FW_CLIP_OWNER_STALLED = 3,
    // The caller's look at the first bytes stopped the read: nothing is returned. An owner
    // that sends in pieces is left to drain (see drain): ask it nothing more in the same look.
    FW_CLIP_CUT = 4,
    // Offered, but as 16- or 32-bit items, which no byte content is kept as: not returned.
    FW_CLIP_NOT_BYTES = 5,
};

// Looks at the first bytes of a content as they arrive (each time more came, until it says
// stop or the content is whole): 1 to read on, 0 to stop.
typedef int (*FwClipboardHeadCheck)(const char* head, size_t length, void* context);

struct FwClipboardReaderTable {
    int version; // 5
    // 1 when the reader could connect to the display.
    int (*available)(void);
    // The clipboard's targets, as a malloc'ed block of NUL-terminated names; an FW_CLIP_
    // status. wait_ms bounds the whole read (negative: a second).
    int (*targets)(long wait_ms, char** names, size_t* length);
    // The content for a target, malloc'ed, read only when it holds at most max_bytes and
    // never held larger while it arrives; an FW_CLIP_ status. wait_ms bounds the whole read
    // (negative: a second, plus a millisecond for every KiB received). check, when given, looks
    // at the first bytes and may stop the read there.
    int (*read)(const char* target, size_t max_bytes, long wait_ms, FwClipboardHeadCheck check, void* context,
                char** data, size_t* length);
    void (*release)(char* block);
    // The display connection's descriptor (-1 when none), and what to call when it is
    // readable: a transfer given up after its first bytes (FW_CLIP_CUT) is drained there,
    // its pieces dropped unread, so that its owner is freed; the next read ends the drain.
    int (*connection_fd)(void);
    void (*drain)(void);
    // Drains the transfer being drained (if any) to its end, or until wait_ms after it was
    // given up, or until its pieces pass the bytes left to the read that gave it up; then gives
    // it up. Called before the program ends, so that its owner is not left waiting for a reader
    // that is gone.
    void (*finish_drain)(long wait_ms);
    // The clipboard's owner now (an X11 window), 0 when nobody owns it.
    unsigned long (*owner)(void);
};
typedef const FwClipboardReaderTable* (*FwClipboardReaderEntry)(void);
}
