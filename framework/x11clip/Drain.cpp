#include "framework/x11clip/Drain.h"
#include "framework/x11clip/Property.h"
#include "framework/x11clip/ServerKeptSlices.h"
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace fw::x11clip {

namespace {

// How long a given-up transfer is drained at most: an owner sending without end is left then.
// Dropping a piece costs a round trip and no copy, so 100 MB from xclip drain in about a second.
constexpr int kDrainMs = 10000;

// Drains the transfer being drained until it ends or the deadline; then gives it up.
void FinishDraining(Connection& c, int64_t deadline) {
    DrainUntil(c, deadline);
    StopDraining(c);
}

int EndChild(Display*) {
    _exit(0);
}

int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// Points standard input, output and error at /dev/null and closes every other descriptor but
// keep, so that a caller reading the program's output to its end is not held by a child.
void DetachFromCaller(int keep) {
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd)
        if (fd != keep && null >= 0) dup2(null, fd);
    const unsigned first = 3, last = ~0U, kept = unsigned(keep);
    const bool closed = kept < first ? close_range(first, last, 0) == 0
                                     : (kept == first || close_range(first, kept - 1, 0) == 0) &&
                                           close_range(kept + 1, last, 0) == 0;
    if (closed) return;
    const long most = std::min<long>(sysconf(_SC_OPEN_MAX), 1L << 20);
    for (long fd = first; fd < most; ++fd)
        if (fd != keep) close(int(fd));
}

// Forks a child that takes the connection over and drains the transfer to its end, or until
// its time runs out, then ends with _exit: no destructor or exit handler of the program runs in
// it. After the fork only this thread exists in the child, and it makes Xlib calls on this
// connection alone, which no other thread of the program uses: the display's lock (held across
// the fork when Xlib's thread support is on) is free in both processes. False when no child
// could be made.
bool DrainInChild(Connection& c) {
    XFlush(c.display);
    XLockDisplay(c.display);
    const pid_t pid = fork();
    XUnlockDisplay(c.display);
    if (pid != 0) return pid > 0;
    DetachFromCaller(ConnectionNumber(c.display));
    XSetIOErrorHandler(EndChild);
    XSetErrorHandler(IgnoreError);
    DrainUntil(c, c.drainUntil);
    XFlush(c.display);
    _exit(0);
}

} // namespace

// Every transfer in pieces given up after it started ends here, whatever the reason (its first
// bytes, its length, its pace, memory running out): an owner that serves one reader at a time
// (xclip) would otherwise wait for this reader for good, and answer nobody else. Its pieces are
// asked for and dropped unread, however many there are, until its time runs out.
int StartDraining(Connection& c, bool nextAsked) {
    DropParked(c);
    c.draining = true;
    c.drainStarted = NowMs();
    c.drainUntil = c.drainStarted + kDrainMs;
    c.drainOwner = c.readOwner;
    c.drainOwnership = c.readOwnership;
    if (!nextAsked) AskNextPiece(c);
    XFlush(c.display);
    return FW_CLIP_CUT;
}

void StopDraining(Connection& c) {
    if (!c.draining) return;
    c.draining = false;
    NewWindow(c);
}

void DrainPiece(Connection& c) {
    c.announced = false;
    if (NowMs() > c.drainUntil) {
        StopDraining(c);
        XFlush(c.display);
        return;
    }
    ListenForPieces(c, false);
    PropertyInfo piece;
    if (!PeekPiece(c, piece)) {
        // Not looked at: the display library found no memory for the reply. The piece is asked
        // past all the same, as dropping the drain would leave the owner waiting for good; an end
        // asked past unseen leaves the drain to its time.
        AskNextPiece(c);
    } else if (piece.type == None) {
        // announced and already gone: the next is awaited, its changes reported
    } else if (piece.bytes == 0) {
        XDeleteProperty(c.display, c.window, c.property); // the end
        c.draining = false;
    } else {
        AskNextPiece(c);
    }
    XFlush(c.display);
}

void DrainUntil(Connection& c, int64_t deadline) {
    while (c.draining && WaitForNewValue(c, std::min(deadline, c.drainUntil))) {
        c.announced = true; // taken by the wait; the piece is there
        DrainPiece(c);
    }
}

void DrainArrived() {
    Connection* c = gConnection;
    if (!c || !c->display) return;
    XEvent event;
    while (XPending(c->display))
        XNextEvent(c->display, &event); // not ours: no PropertyNotify is ever queued
    if (c->draining && c->announced) DrainPiece(*c);
}

// The child takes the connection over, and this process forgets it: it closes its own copy of the
// descriptor and sends nothing more (closing the display would send a request on it).
void HandOverDrain(long waitMs) {
    Connection* c = gConnection;
    if (!c || !c->display || !c->draining) return;
    DrainArrived(); // a transfer that has just ended needs no child
    if (!c->draining) return;
    if (!DrainInChild(*c)) {
        FinishDraining(*c, std::min(c->drainUntil, c->drainStarted + std::max<long>(waitMs, 0)));
        XFlush(c->display);
        return;
    }
    close(ConnectionNumber(c->display));
    c->display = nullptr;
    c->draining = false;
    gConnection = nullptr;
}

} // namespace fw::x11clip
