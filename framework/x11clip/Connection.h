#pragma once
// The light clipboard reader's connection to the display server and what one read carries:
// the state every unit of the reader shares (see Transfer.h for how a transfer moves through it).
#include "framework/core/ClipboardReader.h"
#include <X11/Xlib.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fw::x11clip {

// How long the owner may take to answer a request, and, for a read given no deadline of its
// own, how long the whole read may take.
constexpr int kWaitMs = 1000;

struct Connection {
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0, property = 0, incr = 0, targets = 0;
    bool announced = false;          // a new value of the property came since the flag was cleared
    int64_t readStarted = 0;         // when the read under way asked the owner
    Window readOwner = None;         // the clipboard's owner when the read under way asked it
    unsigned long readOwnership = 0; // the ownership (see ownerships) it asked it under
    // A transfer given up after its first bytes, whose remaining pieces are asked for and
    // dropped unread between reads (Drain.h), so that an owner that serves one reader at a time
    // is freed; its owner is left alone until the drain ends or its time runs out.
    bool draining = false;
    int64_t drainStarted = 0, drainUntil = 0;
    Window drainOwner = None;
    unsigned long drainOwnership = 0; // the ownership (see ownerships) it came under
    // The event by which the display server reports a change of the clipboard's ownership (0:
    // not reported), and how many changes came.
    int ownershipEvent = 0;
    unsigned long ownerships = 0;
    // The display server's time of the clipboard's last change of ownership, as its last report
    // said; before any report, the owner's own time of its take (OwnerTime), or else a time of
    // the server's taken once the reports were asked for (no later than the last change before
    // them).
    Time ownershipTime = CurrentTime;
    bool ownerTimeAsked = false; // the owner found at connection was asked for its time
    Atom stamp = 0;              // the property changed on our window to learn the server's time
    // The first bytes at which the caller's look stopped the read under way.
    std::string cutHead;
    // A text past the bound of the read under way was given up (its length judged).
    bool overBound = false;
    // The pieces of the transfer under way kept on the display server, in their order: each moved
    // by a rotation from our property to one of the slots (properties of our window), where it
    // stays until the transfer ends (read then) or is given up (emptied then). parkFailed: the
    // server refused a rotation (our property gone), so what the slots hold is not the transfer.
    struct Parked {
        Atom slot = None;
        Atom type = None;
        int format = 0;
        unsigned long bytes = 0;
    };
    std::vector<Atom> slots;
    std::vector<Parked> parked;
    bool parkFailed = false;
    unsigned long parkedSince = 0; // the first request of the transfer under way (a refusal of an
                                   // earlier one is not this transfer's)
    // The last text stopped by the caller's look, or given up past the bound of its read: its
    // target, its first bytes (for a stopped text), the ownership it came under, when it was asked
    // for, and the bound it was found past (0: stopped by the look).
    struct Cut {
        bool valid = false;
        Atom target = None;
        Window owner = None;
        unsigned long ownership = 0;
        std::string head;
        int64_t askedAt = 0;
        size_t pastBound = 0;
    } cut;
};

// The reader's one connection, once made (the display library's hooks find it here).
extern Connection* gConnection;

struct PropertyInfo {
    Atom type = None;
    int format = 0;
    unsigned long bytes = 0; // on the server
};

// What bounds one read: its byte limit, its deadline (0: a second, plus what it earns) and the
// caller's look at the first bytes (none: read whole).
struct Bounds {
    size_t maxBytes = 0;
    int64_t deadline = 0;
    FwClipboardHeadCheck check = nullptr;
    void* context = nullptr;

    // True when the bytes so far are to be read on.
    bool Wanted(const std::string& bytes) const {
        return !check || bytes.empty() || check(bytes.data(), bytes.size(), context) != 0;
    }
};

// The monotonic clock, in milliseconds.
int64_t NowMs();

} // namespace fw::x11clip
