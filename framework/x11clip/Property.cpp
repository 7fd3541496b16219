#include "framework/x11clip/Property.h"
#include <algorithm>
#include <new>
#include <poll.h>
#include <time.h>

namespace fw::x11clip {

namespace {

// The bytes of a whole property looked at before the rest is read, when the caller looks at
// the first bytes.
constexpr long kHeadUnits = 64 / 4;

// The most of a property asked for in one reply, in 32-bit units (64 KiB): Xlib and its transport
// each hold a reply whole, so a larger one would have them allocate as much at once, where memory
// running out cannot be caught (the library ends the connection, and the process with it), and a
// block of a new mapping for every reply, each of its pages faulted in anew. Slices this small are
// served from the same memory every time; the content's own room is the reader's.
constexpr long kSliceUnits = 64 * 1024 / 4;

} // namespace

int64_t NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Its property changes are reported only while a piece of an incremental transfer is awaited
// (ListenForPieces): every round trip to the display server is made with them off. Events
// that arrive while a reply is awaited are held in the connection's queue until the reply
// comes, and an owner that replaces its piece in a tight loop would fill it with millions.
void NewWindow(Connection& c) {
    if (c.window) XDestroyWindow(c.display, c.window);
    c.window = XCreateSimpleWindow(c.display, DefaultRootWindow(c.display), -10, -10, 1, 1, 0, 0, 0);
    c.announced = false;
    c.parked.clear(); // they went with the window
}

void ListenForPieces(Connection& c, bool on) {
    XSelectInput(c.display, c.window, on ? PropertyChangeMask : NoEventMask);
}

bool WaitFor(Connection& c, int type, XEvent& event, int64_t deadline) {
    while (true) {
        while (XPending(c.display)) {
            XNextEvent(c.display, &event);
            if (NowMs() >= deadline) return false;
            if (event.type == type && event.xany.window == c.window) return true;
        }
        const int64_t left = deadline - NowMs();
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(c.display), POLLIN, 0};
        poll(&p, 1, int(left));
    }
}

bool WaitForNewValue(Connection& c, int64_t deadline) {
    ListenForPieces(c, true);
    while (!c.announced) {
        const int64_t left = deadline - NowMs();
        if (left <= 0) return false;
        XEvent event;
        while (!c.announced && XPending(c.display))
            XNextEvent(c.display, &event); // not ours: no PropertyNotify is ever queued
        if (c.announced) break;
        pollfd p{ConnectionNumber(c.display), POLLIN, 0};
        poll(&p, 1, int(std::max<int64_t>(1, left)));
    }
    ListenForPieces(c, false);
    c.announced = false;
    return NowMs() < deadline;
}

bool Peek(Connection& c, PropertyInfo& info) {
    return Peek(c, c.property, info);
}

bool Peek(Connection& c, Atom property, PropertyInfo& info) {
    unsigned long items = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(c.display, c.window, property, 0, 0, False, AnyPropertyType, &info.type,
                           &info.format, &items, &info.bytes, &data) != Success)
        return false;
    if (data) XFree(data);
    return true;
}

// An announced piece may be gone already, taken by an ask sent after its announcement (a transfer
// given up is asked for its next piece at once): the owner then writes the next one in answer to
// that ask, at any moment, maybe while property changes are not reported. So where no piece is
// there, changes are reported from then on and the property is looked at again: a piece written
// before is found, one written after is announced.
bool PeekPiece(Connection& c, PropertyInfo& piece) {
    if (!Peek(c, piece)) return false;
    if (piece.type != None) return true;
    ListenForPieces(c, true);
    if (!Peek(c, piece)) return false;
    if (piece.type != None) ListenForPieces(c, false);
    return true;
}

unsigned long HeldBytes(const PropertyInfo& info) {
    if (info.format == 32) return info.bytes / 4 * sizeof(long);
    if (info.format == 16) return info.bytes / 2 * sizeof(short);
    return info.bytes;
}

// (held never passes maxBytes, so the subtraction cannot wrap.)
bool OverBound(const PropertyInfo& info, size_t held, size_t maxBytes) {
    return held > maxBytes || HeldBytes(info) > maxBytes - held;
}

// The content is appended to bytes in slices of kSliceUnits at most (32-bit items as the client's
// longs, as Xlib gives them), and the property deleted once its last slice is read. No more than
// the length that info found is read, in the format it found: a property that grew since, changed
// its format, or was cut short before a slice's start (the display server refuses that slice; see
// DisplayHooks.cpp), is no content of one piece (false), and a slice in another format is not kept,
// so what is held stays within what info counted. Xlib failing to hold a slice (BadAlloc) is memory
// running out, as a failed allocation here is.
bool Take(Connection& c, Atom property, const PropertyInfo& info, std::string& bytes, bool remove) {
    const long units = long((info.bytes + 3) / 4);
    long offset = 0;
    while (true) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const long length = std::min(kSliceUnits, std::max<long>(units - offset, 0));
        const int got = XGetWindowProperty(c.display, c.window, property, offset, length, False,
                                           AnyPropertyType, &type, &format, &items, &after, &data);
        if (got == BadAlloc) throw std::bad_alloc();
        if (got != Success) return false;
        if (format != info.format) {
            if (data) XFree(data);
            return false;
        }
        const size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
        if (data) {
            try {
                bytes.append(reinterpret_cast<const char*>(data), items * unit);
            } catch (...) {
                XFree(data);
                throw;
            }
            XFree(data);
        }
        offset += length;
        if (after == 0) break;
        if (offset >= units) return false; // longer than it was when its length was asked
    }
    if (remove) XDeleteProperty(c.display, c.window, property);
    return true;
}

unsigned long AnnouncedSize(Connection& c) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long size = 0;
    if (XGetWindowProperty(c.display, c.window, c.property, 0, 1, False, AnyPropertyType, &type, &format,
                           &items, &after, &data) == Success &&
        data && format == 32 && items >= 1)
        size = static_cast<unsigned long>(reinterpret_cast<const long*>(data)[0]);
    if (data) XFree(data);
    return size;
}

bool HeadWanted(Connection& c, const Bounds& bounds, const PropertyInfo& info) {
    if (!bounds.check || info.format != 8 || info.bytes <= size_t(kHeadUnits) * 4) return true;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(c.display, c.window, c.property, 0, kHeadUnits, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) != Success)
        return true;
    std::string head;
    if (data) {
        head.assign(reinterpret_cast<const char*>(data), format == 8 ? items : 0);
        XFree(data);
    }
    if (bounds.Wanted(head)) return true;
    c.cutHead = std::move(head);
    return false;
}

void AskNextPiece(Connection& c) {
    ListenForPieces(c, true);
    XDeleteProperty(c.display, c.window, c.property);
    XFlush(c.display);
}

} // namespace fw::x11clip
