// Reads the X11 clipboard (the CLIPBOARD selection) over a connection of its own: ask the
// owner to convert the selection into a property of a small unmapped window, wait for the
// answer (at most a second), and read the property, incrementally when it is large.
//
// A read can be bounded: a property's length is asked before its content, an incremental
// transfer is not started when the size it announces is over the bound, and a piece that
// would take what is held past the bound is refused before it is read, counted in the bytes
// it takes here (a 32-bit item is held as a long), whatever its format; pieces after the first
// bytes the caller looks at stay on the display server until the transfer ends (Park), so that a
// transfer found past its bound was not received. A read ends at the
// deadline its caller gives (or, given none, a second after it started, plus a millisecond for
// every KiB received), all its pieces included. A caller may also look at the first bytes and
// stop the read there. Whatever gives a transfer in pieces up once it started (the caller's look,
// the bound, the pace, memory running out), the rest of it is drained, its pieces asked for and
// dropped unread (none is held, so no byte bound applies; a time bound does), so that an owner
// serving one reader at a time is freed. The drain goes on between reads (Drain) and at the
// start of the next read; while it lasts, a read from the same owner leaves that owner alone
// (it is busy with us). A program that ends hands the drain to a child process of its own
// (HandOverDrain). A transfer that was given up, or an answer that came too late, may still
// write to the window it was meant for; so the window is then replaced by a new one, and the
// late writes land nowhere. A text that the caller's look stopped is not asked for again for a
// few seconds while the clipboard's ownership is the same (the display server reports every
// change of it), when the caller's look stops at the same first bytes: an owner taking the
// clipboard anew is asked at once, and a long text is not sent in full again for every read; an
// owner that changes its content without taking the clipboard anew is asked again after them. A
// content given up past the bound of its read is not asked for again while the ownership is the
// same, by a read bounded as tightly: a huge text is read up to the bound once, not at every scan.
#include "framework/core/ClipboardReader.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>
#include <vector>
// Last: Xlib's internal header defines min and max. It is included for the type of the wire
// event (xEvent) that the hook set with XESetWireToEvent receives; see TakePropertyEvent.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/Xfixes.h>
#undef min
#undef max

namespace {

// How long the owner may take to answer a request, and, for a read given no deadline of its
// own, how long the whole read may take.
constexpr int kWaitMs = 1000;
// A read given no deadline earns one millisecond beyond kWaitMs for every this many bytes it
// has received (one second for every MiB): pieces of a few bytes, dripped or flooded, earn next
// to nothing, and the byte limit bounds the whole read all the same. A read given a deadline
// earns less (FwClipboardEarnedMs).
constexpr size_t kBytesPerExtraMs = (size_t(1) << 20) / 1000;
// The most of a content's first bytes that the caller's look is shown: once it has seen as many
// and reads on, the rest of a transfer in pieces is kept on the display server until it ends.
constexpr size_t kLookedAtMost = 64 * 1024;
// The largest bound for which an incremental read makes room for all of it at the start.
constexpr size_t kReserveAtMost = size_t(64) << 20;
// The bytes of a whole property looked at before the rest is read, when the caller looks at
// the first bytes.
constexpr long kHeadUnits = 64 / 4;

struct Connection {
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0, property = 0, incr = 0, targets = 0;
    bool announced = false;          // a new value of the property came since the flag was cleared
    int64_t readStarted = 0;         // when the read under way asked the owner
    Window readOwner = None;         // the clipboard's owner when the read under way asked it
    unsigned long readOwnership = 0; // the ownership (see ownerships) it asked it under
    // A transfer given up after its first bytes, whose remaining pieces are asked for and
    // dropped unread between reads (Drain), so that an owner that serves one reader at a time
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
    // stays until the transfer ends (read then) or is given up (deleted then). parkFailed: the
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

Connection* gConnection = nullptr;
Bool (*gConvertEvent)(Display*, XEvent*, xEvent*) = nullptr;
Bool (*gConvertOwnershipEvent)(Display*, XEvent*, xEvent*) = nullptr;
Bool (*gConvertValueError)(Display*, XErrorEvent*, xError*) = nullptr;
Bool (*gConvertMatchError)(Display*, XErrorEvent*, xError*) = nullptr;

// A property is read in slices, and its owner (or any client) may replace it between two with a
// shorter one: the display server then refuses the next slice (BadValue, its start past the end),
// which Xlib's error handler would take as fatal and end the program with. On this reader's own
// connection that refusal is the read's failure alone (XGetWindowProperty returns no Success),
// never reported; any other error goes on as before. The hook (XESetWireToError) is per display
// and per error code, as Xlib calls it for every error it reads before its error handler.
Bool TakeReadError(Display* display, XErrorEvent* error, xError* wire) {
    if (error->request_code == X_GetProperty) return False;
    return gConvertValueError ? gConvertValueError(display, error, wire) : True;
}

// A rotation that keeps a piece on the display server (see Park) is refused (BadMatch) when our
// property is gone, deleted by another client. On this reader's own connection that refusal marks
// the transfer's kept pieces as not its own (parkFailed), never reported; any other error goes on
// as before.
Bool TakeParkError(Display* display, XErrorEvent* error, xError* wire) {
    if (error->request_code == X_RotateProperties) {
        if (gConnection && error->serial >= gConnection->parkedSince) gConnection->parkFailed = true;
        return False;
    }
    return gConvertMatchError ? gConvertMatchError(display, error, wire) : True;
}

// Takes every PropertyNotify event as Xlib reads it, before it is queued: a new value of our
// property raises the flag, and no such event is ever kept.
//
// This relies on Xlib's internals beyond its documented calls: XESetWireToEvent replaces the
// function that turns a wire event of one type into an XEvent, and Xlib calls it from
// _XEnq as it reads events off the connection; an XEvent it returns False for is dropped
// instead of queued. The previous converter (Xlib's own) is still called first, so that the
// event's fields are filled in. The hook is per display and per event type, so it touches only
// this reader's own connection. An owner that replaces its piece
// without waiting sends them by the million; kept, they would grow Xlib's queue without
// bound, and a wait that took them one by one would never see its deadline.
Bool TakePropertyEvent(Display* display, XEvent* event, xEvent* wire) {
    if (!gConvertEvent(display, event, wire)) return False;
    const XPropertyEvent& property = event->xproperty;
    if (gConnection && property.window == gConnection->window && property.atom == gConnection->property &&
        property.state == PropertyNewValue)
        gConnection->announced = true;
    if (gConnection && property.window == gConnection->window && property.atom == gConnection->stamp)
        gConnection->ownershipTime = property.time;
    return False;
}

// Counts every report of a change of the clipboard's ownership as Xlib reads it (the same hook
// as TakePropertyEvent), and keeps the server's time of the last change; none is queued.
Bool TakeOwnershipEvent(Display* display, XEvent* event, xEvent* wire) {
    if (!gConnection) return False;
    ++gConnection->ownerships;
    if (gConvertOwnershipEvent && gConvertOwnershipEvent(display, event, wire))
        gConnection->ownershipTime =
            reinterpret_cast<XFixesSelectionNotifyEvent*>(event)->selection_timestamp;
    return False;
}

int64_t NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Makes the window that receives the answers, in place of the one before (if any). Its
// property changes are reported only while a piece of an incremental transfer is awaited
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

// Asks the display server to report every change of the clipboard's ownership, a new owner or
// the same owner taking it anew included; without the extension that reports it, nothing is.
// The time of the ownership found then is a server time taken after the request (a zero-length
// append to a property of our window is stamped with it): no owner took the clipboard later
// without a report.
void WatchOwnership(Connection& c) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XFixesQueryExtension(c.display, &eventBase, &errorBase) ||
        !XFixesQueryVersion(c.display, &major, &minor))
        return;
    c.ownershipEvent = eventBase + XFixesSelectionNotify;
    gConvertOwnershipEvent = XESetWireToEvent(c.display, c.ownershipEvent, TakeOwnershipEvent);
    XFixesSelectSelectionInput(c.display, DefaultRootWindow(c.display), c.clipboard,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    c.stamp = XInternAtom(c.display, "FW_CLIPBOARD_STAMP", False);
    ListenForPieces(c, true);
    XChangeProperty(c.display, c.window, c.stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XSync(c.display, False);
    ListenForPieces(c, false);
}

// How many pieces a transfer keeps on the display server at once (see Park): an owner sending
// more (small ones) has those kept read in, and then keeps on.
constexpr size_t kParkSlots = 64;

// Names the slots that keep a transfer's pieces on the display server (see Park), and makes room
// for their records: once, at connection, so that a transfer under way asks the display library
// for no reply it did not ask for before (memory running out there would end the connection). A
// connection without them reads every piece as it comes.
void MakeSlots(Connection& c) {
    std::vector<std::string> names;
    std::vector<char*> pointers;
    for (size_t i = 0; i < kParkSlots; ++i)
        names.push_back("FW_CLIPBOARD_PIECE_" + std::to_string(i));
    for (std::string& name : names)
        pointers.push_back(name.data());
    std::vector<Atom> atoms(kParkSlots, None);
    if (!XInternAtoms(c.display, pointers.data(), int(kParkSlots), False, atoms.data())) return;
    c.parked.reserve(kParkSlots); // no allocation once a piece is moved: it is always recorded
    c.slots = std::move(atoms);
}

Connection* Open() {
    static Connection c;
    static bool tried = false;
    if (tried) return c.display ? &c : nullptr;
    tried = true;
    c.display = XOpenDisplay(nullptr);
    if (!c.display) return nullptr;
    gConnection = &c;
    gConvertEvent = XESetWireToEvent(c.display, PropertyNotify, TakePropertyEvent);
    gConvertValueError = XESetWireToError(c.display, BadValue, TakeReadError);
    gConvertMatchError = XESetWireToError(c.display, BadMatch, TakeParkError);
    NewWindow(c);
    c.clipboard = XInternAtom(c.display, "CLIPBOARD", False);
    c.property = XInternAtom(c.display, "FW_CLIPBOARD_READ", False);
    c.incr = XInternAtom(c.display, "INCR", False);
    c.targets = XInternAtom(c.display, "TARGETS", False);
    WatchOwnership(c);
    MakeSlots(c);
    return &c;
}

// Waits for an event of the given type on our window, until the deadline, which is looked at
// on every event.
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

// Waits until a new value of our property is announced, until the deadline; the property's
// changes are reported meanwhile, and no longer once it returns.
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

struct PropertyInfo {
    Atom type = None;
    int format = 0;
    unsigned long bytes = 0; // on the server
};

// The property's type, format and length, without its content.
bool Peek(Connection& c, PropertyInfo& info) {
    unsigned long items = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(c.display, c.window, c.property, 0, 0, False, AnyPropertyType, &info.type,
                           &info.format, &items, &info.bytes, &data) != Success)
        return false;
    if (data) XFree(data);
    return true;
}

// The piece announced on our window: its type, format and length, as Peek gives them (type None:
// no piece yet). An announced piece may be gone already, taken by an ask sent after its
// announcement (a transfer given up is asked for its next piece at once): the owner then writes
// the next one in answer to that ask, at any moment, maybe while property changes are not
// reported. So where no piece is there, changes are reported from then on and the property is
// looked at again: a piece written before is found, one written after is announced.
bool PeekPiece(Connection& c, PropertyInfo& piece) {
    if (!Peek(c, piece)) return false;
    if (piece.type != None) return true;
    ListenForPieces(c, true);
    if (!Peek(c, piece)) return false;
    if (piece.type != None) ListenForPieces(c, false);
    return true;
}

// The bytes that a property's items take once read: Xlib gives 32-bit items as the
// client's longs and 16-bit items as its shorts.
unsigned long HeldBytes(const PropertyInfo& info) {
    if (info.format == 32) return info.bytes / 4 * sizeof(long);
    if (info.format == 16) return info.bytes / 2 * sizeof(short);
    return info.bytes;
}

// True when the property, read, would take what is held past the bound. (held never passes
// maxBytes, so the subtraction cannot wrap.)
bool OverBound(const PropertyInfo& info, size_t held, size_t maxBytes) {
    return held > maxBytes || HeldBytes(info) > maxBytes - held;
}

// The most of a property asked for in one reply, in 32-bit units (64 KiB): Xlib and its transport
// each hold a reply whole, so a larger one would have them allocate as much at once, where memory
// running out cannot be caught (the library ends the connection, and the process with it), and a
// block of a new mapping for every reply, each of its pages faulted in anew. Slices this small are
// served from the same memory every time; the content's own room is the reader's.
constexpr long kSliceUnits = 64 * 1024 / 4;

// Reads the property whole, in slices of kSliceUnits at most, and deletes it when asked, once
// its last slice is read; the content is appended to bytes (32-bit items as the client's longs,
// as Xlib gives them). No more than the length that info found is read, in the format it found: a
// property that grew since, changed its format, or was cut short before a slice's start (the
// display server refuses that slice; see TakeReadError), is no content of one piece (false), and
// a slice in another format is not kept, so what is held stays within what info counted. Xlib
// failing to hold a slice (BadAlloc) is memory running out, as a failed allocation here is.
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

// The size an incremental transfer announces (a lower bound of its length), 0 when none.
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

// False when the caller's look at the first bytes of the property stops the read there. Only
// those bytes are asked for, however long the property is.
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

// Asks the owner for the next piece of an incremental transfer by deleting the property,
// with the property's changes reported from before the deletion, so that no piece written
// after it goes unannounced.
void AskNextPiece(Connection& c) {
    ListenForPieces(c, true);
    XDeleteProperty(c.display, c.window, c.property);
    XFlush(c.display);
}


// The bytes the kept pieces take once read (see HeldBytes).
size_t ParkedBytes(const Connection& c) {
    size_t held = 0;
    for (const Connection::Parked& p : c.parked) {
        PropertyInfo info;
        info.format = p.format;
        info.bytes = p.bytes;
        held += HeldBytes(info);
    }
    return held;
}

// Deletes the pieces kept on the display server (one-way requests, no round trip).
void DropParked(Connection& c) {
    for (const Connection::Parked& p : c.parked)
        XDeleteProperty(c.display, c.window, p.slot);
    c.parked.clear();
}

// Reads the kept pieces in their order, appended to bytes, and deletes them. False when one is not
// what was kept (the server refused a rotation, or another client changed a slot): the transfer's
// content is then not known. Memory running out throws, as in Take.
bool Unpark(Connection& c, std::string& bytes) {
    size_t i = 0;
    for (; i < c.parked.size(); ++i) {
        const Connection::Parked& p = c.parked[i];
        PropertyInfo info;
        info.type = p.type;
        info.format = p.format;
        info.bytes = p.bytes;
        const size_t before = bytes.size();
        if (!Take(c, p.slot, info, bytes, true) || bytes.size() - before != HeldBytes(info)) break;
    }
    // The slots read whole were deleted as they were read; one found changed (left where it is by
    // Take when it grew) is deleted with those after it.
    const bool whole = i == c.parked.size();
    c.parked.erase(c.parked.begin(), c.parked.begin() + long(i));
    if (!whole || c.parkFailed) {
        DropParked(c);
        return false;
    }
    return true;
}

// Keeps the announced piece on the display server instead of reading it: a rotation moves its
// value from our property to an empty slot of our window (the server moves it; no byte comes
// here), and deleting our property then asks for the next, as reading it would. A transfer far
// past its bound is found so without receiving it (xclip announces no size: 16 MiB would
// otherwise come here first, only to be dropped), and one within it is read once it has ended.
// When every slot holds a piece, those are read in first. False when they cannot be (Unpark).
bool Park(Connection& c, const PropertyInfo& piece, std::string& bytes) {
    if (c.parked.size() == c.slots.size() && !Unpark(c, bytes)) return false;
    const Atom slot = c.slots[c.parked.size()];
    XChangeProperty(c.display, c.window, slot, XA_STRING, 8, PropModeReplace, nullptr, 0);
    Atom pair[2] = {c.property, slot};
    XRotateWindowProperties(c.display, c.window, pair, 2, 1);
    c.parked.push_back({slot, piece.type, piece.format, piece.bytes});
    return true;
}

// The most of a text's first bytes kept to answer the next read of it while its ownership is the
// same.
constexpr size_t kCutHeadAtMost = 64 * 1024;

// How long a text stopped at its first bytes is not asked for again while its ownership is the
// same: an owner that changes its content without taking the clipboard anew is asked again after
// that, so that a request it then offers is answered late but not missed.
constexpr int64_t kCutKeptMs = 10000;

// How long a given-up transfer is drained at most: an owner sending without end is left then.
// Dropping a piece costs a round trip and no copy, so 100 MB from xclip drain in about a second.
constexpr int kDrainMs = 10000;

// Leaves the rest of the transfer to Drain: its pieces are asked for and dropped unread, however
// many there are, until its time runs out. Every transfer in pieces given up after it started
// ends here, whatever the reason (its first bytes, its length, its pace, memory running out): an
// owner that serves one reader at a time (xclip) would otherwise wait for this reader for good,
// and answer nobody else.
int StartDraining(Connection& c) {
    DropParked(c);
    c.draining = true;
    c.drainStarted = NowMs();
    c.drainUntil = c.drainStarted + kDrainMs;
    c.drainOwner = c.readOwner;
    c.drainOwnership = c.readOwnership;
    AskNextPiece(c);
    return FW_CLIP_CUT;
}

// The transfer being drained is given up for good (the owner may then wait for good).
void StopDraining(Connection& c) {
    if (!c.draining) return;
    c.draining = false;
    NewWindow(c);
}

// Drops the announced piece of the transfer being drained, unread, and asks for the next;
// an empty piece ends the drain, and so does its time running out.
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
        StopDraining(c);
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

// Drains the transfer being drained until it ends or the deadline (or its own time runs out).
void DrainUntil(Connection& c, int64_t deadline) {
    while (c.draining && WaitForNewValue(c, std::min(deadline, c.drainUntil))) {
        c.announced = true; // taken by the wait; the piece is there
        DrainPiece(c);
    }
}

// Drains the transfer being drained until it ends or the deadline; then gives it up.
void FinishDraining(Connection& c, int64_t deadline) {
    DrainUntil(c, deadline);
    StopDraining(c);
}

// The room the display library is left for its replies (a slice and the small ones) once the
// reader has made its own: where it finds none it ends the connection, and the process with it,
// leaving an owner that serves one reader at a time waiting for good. So memory that runs out
// after the reader's room is made is found here, where it is caught (std::bad_alloc) and the
// transfer drained: the room is taken and given back at once.
constexpr size_t kRoomForReplies = 512 * 1024;

void LeaveRoomForReplies() {
    void* room = std::malloc(kRoomForReplies);
    if (!room) throw std::bad_alloc();
    std::free(room);
}

// Asks the system to back the room of a large content with its large pages where it has them: a
// content received into fresh memory costs a page fault for every 4 KiB otherwise, which on a
// virtual machine costs more than receiving the bytes (a 16 MiB text, 4,096 faults). Advice only:
// the memory is touched as before, its address space is the same, and nothing changes where the
// advice is not taken.
void AdviseLargePages(const char* at, size_t bytes) {
    constexpr size_t kLargePage = size_t(2) << 20;
    if (bytes < kLargePage) return;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(at) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(at) + bytes;
    madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

// The pieces of an incremental transfer, each announced by a new value of the property and
// asked for by deleting it, until an empty one ends it. The pieces' format becomes the
// content's.
int ReadIncrementally(Connection& c, const Bounds& bounds, PropertyInfo& info, std::string& bytes) {
    if (AnnouncedSize(c) > bounds.maxBytes) {
        NewWindow(c); // never started: the owner is left with a property nobody deletes
        return FW_CLIP_TOO_LARGE;
    }
    c.announced = false;
    c.parkFailed = false;
    c.parkedSince = NextRequest(c.display);
    AskNextPiece(c);
    bytes.clear();
    // Room for the whole bound at once, which takes memory only as it is written: growing by
    // doubling would hold the old and the new copy together, half again the bound.
    if (bounds.maxBytes <= kReserveAtMost) {
        bytes.reserve(bounds.maxBytes);
        AdviseLargePages(bytes.data(), bytes.capacity());
    }
    LeaveRoomForReplies();
    while (true) {
        PropertyInfo piece;
        const size_t held = bytes.size() + ParkedBytes(c); // received, here or kept on the server
        const int64_t deadline =
            bounds.deadline ? bounds.deadline + FwClipboardEarnedMs(held)
                            : c.readStarted + kWaitMs + static_cast<int64_t>(held / kBytesPerExtraMs);
        if (!WaitForNewValue(c, deadline) || !PeekPiece(c, piece)) {
            bytes.clear();
            StartDraining(c); // its next piece did not come in time
            return FW_CLIP_OWNER_STALLED;
        }
        // A value announced and already taken: no piece (an empty one, which ends the
        // transfer, is a property of no length).
        if (piece.type == None) continue;
        // Content past the bound is not read on: its length is judged, and the rest of its
        // transfer drained.
        if (OverBound(piece, held, bounds.maxBytes)) {
            bytes.clear();
            c.overBound = true;
            StartDraining(c);
            return FW_CLIP_OWNER_STALLED;
        }
        // The end: the pieces kept on the server are read in, after what came here.
        if (piece.bytes == 0 && !c.parked.empty()) {
            XDeleteProperty(c.display, c.window, c.property);
            try {
                if (!Unpark(c, bytes)) {
                    bytes.clear();
                    XFlush(
                        c.display); // the end asked for and the kept pieces deleted now, not at the next call
                    return FW_CLIP_NONE;
                }
            } catch (const std::bad_alloc&) {
                // the transfer is over: nothing is left to drain
                std::string().swap(bytes);
                DropParked(c);
                XFlush(c.display);
                return FW_CLIP_NO_MEMORY;
            }
            XFlush(c.display);
            return FW_CLIP_READ;
        }
        // The first piece of a text that is no request is not taken whole.
        if (bytes.empty() && c.parked.empty() && !HeadWanted(c, bounds, piece)) return StartDraining(c);
        // Once the caller's look has seen what it may, the pieces stay on the server until the end.
        if (piece.bytes != 0 && !c.slots.empty() && (!bounds.check || bytes.size() >= kLookedAtMost)) {
            if (!Park(c, piece, bytes)) {
                bytes.clear();
                StartDraining(c);
                return FW_CLIP_OWNER_STALLED;
            }
            info.format = piece.format;
            AskNextPiece(c);
            continue;
        }
        const size_t before = bytes.size();
        if (!Take(c, c.property, piece, bytes, false)) {
            bytes.clear();
            StartDraining(c);
            return FW_CLIP_OWNER_STALLED;
        }
        if (piece.bytes) info.format = piece.format;
        if (bytes.size() == before) {
            XDeleteProperty(c.display, c.window, c.property);
            XFlush(c.display);
            return FW_CLIP_READ;
        }
        if (!bounds.Wanted(bytes)) {
            if (bytes.size() <= kCutHeadAtMost) c.cutHead = bytes;
            bytes.clear();
            return StartDraining(c);
        }
        AskNextPiece(c);
    }
}

// Reads a whole property, looking at its first bytes first when the caller does.
int ReadWhole(Connection& c, const Bounds& bounds, PropertyInfo& info, std::string& bytes) {
    bytes.clear();
    if (!HeadWanted(c, bounds, info)) {
        XDeleteProperty(c.display, c.window, c.property);
        return FW_CLIP_CUT;
    }
    return Take(c, c.property, info, bytes, true) ? FW_CLIP_READ : FW_CLIP_NONE;
}

// Asks the owner to convert the selection to the target, and reads the answer when it holds at
// most maxBytes.
int Ask(Connection& c, Atom target, const Bounds& bounds, PropertyInfo& info, std::string& bytes) {
    XDeleteProperty(c.display, c.window, c.property);
    XConvertSelection(c.display, c.clipboard, target, c.property, c.window, CurrentTime);
    XFlush(c.display);
    XEvent event;
    c.readStarted = NowMs();
    const int64_t answerBy =
        bounds.deadline ? std::min(bounds.deadline, c.readStarted + kWaitMs) : c.readStarted + kWaitMs;
    if (!WaitFor(c, SelectionNotify, event, answerBy)) {
        NewWindow(c); // a late answer goes to the window given up
        return FW_CLIP_OWNER_STALLED;
    }
    if (event.xselection.property == None || !Peek(c, info)) return FW_CLIP_NONE;
    const bool incremental = info.type == c.incr;
    if (!incremental && OverBound(info, 0, bounds.maxBytes)) {
        XDeleteProperty(c.display, c.window, c.property);
        return FW_CLIP_TOO_LARGE;
    }
    try {
        return incremental ? ReadIncrementally(c, bounds, info, bytes) : ReadWhole(c, bounds, info, bytes);
    } catch (const std::bad_alloc&) {
        // Memory ran out while the content came: what came is dropped, and the rest of a transfer
        // in pieces is drained, so that an owner serving one reader at a time is freed.
        std::string().swap(bytes);
        if (incremental)
            StartDraining(c);
        else
            XDeleteProperty(c.display, c.window, c.property);
        return FW_CLIP_NO_MEMORY;
    }
}

// The status of a read of this target that the last cut answers without asking the owner, or
// FW_CLIP_READ when the owner is to be asked (the round trip that asked for the owner took in every
// report before it). A text the caller's look stopped under the same ownership a short while ago
// (kCutKeptMs) reads as stopped again when the look stops at the same first bytes. Content found
// past a bound under the same ownership is past any bound as small: its length is judged once in
// an ownership, so that an owner keeping a huge text is not read up to the bound and drained at
// every scan.
int StoppedBefore(const Connection& c, Atom target, const Bounds& bounds) {
    const Connection::Cut& cut = c.cut;
    if (!c.ownershipEvent || !cut.valid || cut.target != target || cut.owner != c.readOwner ||
        cut.ownership != c.ownerships)
        return FW_CLIP_READ;
    if (cut.pastBound) return bounds.maxBytes <= cut.pastBound ? FW_CLIP_TOO_LARGE : FW_CLIP_READ;
    return bounds.check && NowMs() - cut.askedAt < kCutKeptMs && !bounds.Wanted(cut.head) ? FW_CLIP_CUT
                                                                                          : FW_CLIP_READ;
}

// Before any report of a change came, the only time known of the clipboard's ownership is one
// taken when the connection was made, later than the owner's take: a copy made since, stamped
// with a time between the two (a toolkit stamps a copy with its key press), would not make the
// display server refuse a take with it. So the owner found then, when it lists TIMESTAMP among
// its targets, is asked once for the time it took the clipboard with (an owner that does not
// list it may answer any target with its content, as xclip does). A time that is none (0), or
// later than the time taken at connection, cannot be the take's: the time taken at connection
// stays.
void OwnerTime(Connection& c, const Bounds& bounds, const std::string& names) {
    if (!c.ownershipEvent || c.ownerships != 0 || c.ownerTimeAsked) return;
    bool listed = false;
    for (size_t i = 0; i < names.size() && !listed; i += std::strlen(names.c_str() + i) + 1)
        listed = std::strcmp(names.c_str() + i, "TIMESTAMP") == 0;
    if (!listed) return;
    c.ownerTimeAsked = true;
    PropertyInfo info;
    std::string bytes;
    Bounds asked;
    asked.maxBytes = sizeof(long);
    asked.deadline = bounds.deadline;
    const int status = Ask(c, XInternAtom(c.display, "TIMESTAMP", False), asked, info, bytes);
    if (status != FW_CLIP_READ || info.format != 32 || bytes.size() != sizeof(long) || c.ownerships != 0)
        return;
    long value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    const auto owners = static_cast<uint32_t>(value), connected = static_cast<uint32_t>(c.ownershipTime);
    // Server times are 32-bit milliseconds that wrap: compared by their difference.
    if (owners != 0 && static_cast<int32_t>(connected - owners) >= 0) c.ownershipTime = owners;
}

// Converts the selection to the target and reads the answer when it holds at most maxBytes.
int Convert(Connection& c, Atom target, const Bounds& bounds, PropertyInfo& info, std::string& bytes) {
    // An owner that serves one reader at a time answers once the drain is over; the drain
    // takes half the read's time at most. An owner whose transfer is still being drained then
    // is left alone: asked, it would answer nothing, and giving its transfer up would leave it
    // waiting for good. The drain of an owner that lost the clipboard, or took it anew (it
    // offers something new, and serves more than one reader), is given up.
    if (c.draining) {
        const int64_t now = NowMs();
        DrainUntil(c, now + ((bounds.deadline ? bounds.deadline : now + kWaitMs) - now) / 2);
    }
    c.readOwner = XGetSelectionOwner(c.display, c.clipboard);
    // Reports that come while the owner is asked (the same window taking the clipboard anew, with
    // something new) make the ownership another one than the answer's.
    c.readOwnership = c.ownerships;
    if (c.draining && c.readOwner == c.drainOwner && c.ownerships == c.drainOwnership &&
        NowMs() < c.drainUntil)
        return FW_CLIP_OWNER_STALLED;
    StopDraining(c);
    if (c.readOwner == None) return FW_CLIP_NONE;
    if (const int before = StoppedBefore(c, target, bounds); before != FW_CLIP_READ) return before;
    c.cutHead.clear();
    c.overBound = false;
    const int64_t askedAt = NowMs();
    const int status = Ask(c, target, bounds, info, bytes);
    if (status == FW_CLIP_CUT && !c.cutHead.empty())
        c.cut = {true, target, c.readOwner, c.readOwnership, std::move(c.cutHead), askedAt, 0};
    if (c.overBound)
        c.cut = {true, target, c.readOwner, c.readOwnership, std::string(), askedAt, bounds.maxBytes};
    return status;
}

// The deadline of a read given waitMs (negative: none of its own).
int64_t DeadlineIn(long waitMs) {
    return waitMs < 0 ? 0 : NowMs() + std::max<long>(waitMs, 1);
}

char* Copy(const std::string& s) {
    char* block = static_cast<char*>(std::malloc(s.size() + 1));
    if (!block) return nullptr;
    std::memcpy(block, s.data(), s.size());
    block[s.size()] = '\0';
    return block;
}

int Available() {
    return Open() ? 1 : 0;
}

int IgnoreAtomError(Display*, XErrorEvent*) {
    return 0;
}

// The names of the atoms that an owner listed, NUL-terminated one after the other. An owner
// may list numbers that are no atoms: their names are left out, and the failure is caught
// here (Xlib's default would end the program), for this request alone.
void AtomNames(Connection& c, const std::string& atoms, std::string& out) {
    std::vector<Atom> list(atoms.size() / sizeof(long));
    for (size_t i = 0; i < list.size(); ++i) {
        long value = 0;
        std::memcpy(&value, atoms.data() + i * sizeof(long), sizeof value);
        list[i] = Atom(value);
    }
    if (list.empty()) return;
    std::vector<char*> names(list.size(), nullptr);
    XSync(c.display, False);
    auto* previous = XSetErrorHandler(IgnoreAtomError);
    XGetAtomNames(c.display, list.data(), int(list.size()), names.data());
    XSync(c.display, False);
    XSetErrorHandler(previous);
    for (char* name : names) {
        if (!name) continue;
        out += name;
        out += '\0';
        XFree(name);
    }
}

// A list of targets names a few dozen; a longer answer is not read.
constexpr size_t kMaxTargetBytes = 1024 * 4;

int Targets(long waitMs, char** names, size_t* length) {
    *names = nullptr;
    *length = 0;
    Connection* c = Open();
    if (!c) return FW_CLIP_NONE;
    PropertyInfo info;
    std::string bytes;
    std::string out;
    Bounds bounds;
    bounds.maxBytes = kMaxTargetBytes;
    bounds.deadline = DeadlineIn(waitMs);
    const int status = Convert(*c, c->targets, bounds, info, bytes);
    if (status != FW_CLIP_READ) return status;
    if (info.format == 32) AtomNames(*c, bytes, out);
    OwnerTime(*c, bounds, out);
    *names = Copy(out);
    *length = out.size();
    return *names ? FW_CLIP_READ : FW_CLIP_NO_MEMORY;
}

int Read(const char* target, size_t maxBytes, long waitMs, FwClipboardHeadCheck check, void* context,
         char** data, size_t* length) {
    *data = nullptr;
    *length = 0;
    Connection* c = Open();
    if (!c) return FW_CLIP_NONE;
    PropertyInfo info;
    std::string bytes;
    Bounds bounds;
    bounds.maxBytes = maxBytes;
    bounds.deadline = DeadlineIn(waitMs);
    bounds.check = check;
    bounds.context = context;
    const int status = Convert(*c, XInternAtom(c->display, target, False), bounds, info, bytes);
    if (status != FW_CLIP_READ) return status;
    if (info.format != 8) return FW_CLIP_NOT_BYTES;
    *data = Copy(bytes);
    *length = bytes.size();
    return *data ? FW_CLIP_READ : FW_CLIP_NO_MEMORY;
}

void Release(char* block) {
    std::free(block);
}

int ConnectionFd() {
    return gConnection && gConnection->display ? ConnectionNumber(gConnection->display) : -1;
}

// Takes what arrived on the connection; a piece of the transfer being drained is dropped
// unread and the next asked for, until an empty piece ends it.
void Drain() {
    Connection* c = gConnection;
    if (!c || !c->display) return;
    XEvent event;
    while (XPending(c->display))
        XNextEvent(c->display, &event); // not ours: no PropertyNotify is ever queued
    if (c->draining && c->announced) DrainPiece(*c);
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

// Before the program ends: a transfer still being drained is handed to a child process, and this
// process forgets the connection, which the child now owns. It closes its own copy of the
// descriptor and sends nothing more (closing the display would send a request on it). When no
// child can be made, the transfer is drained here, until waitMs after it was given up at most.
void HandOverDrain(long waitMs) {
    Connection* c = gConnection;
    if (!c || !c->display || !c->draining) return;
    Drain(); // a transfer that has just ended needs no child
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

// What tells one ownership of the clipboard from another: the count of the display server's
// reports of its changes (the same window taking the clipboard anew included), or, where it
// reports none, the owning window.
unsigned long Token(const Connection& c, unsigned long ownerships, Window owner) {
    return c.ownershipEvent ? ownerships : static_cast<unsigned long>(owner);
}

// The clipboard's ownership now: a round trip to the display server takes in every report of a
// change sent before it, so two equal values mean that nobody took the clipboard in between. The
// round trip may take in the announcement of a piece being drained, which the event loop then
// never sees on the connection: that piece is dropped here. *time is the server's time of the
// ownership's start (0 where the server reports no changes).
unsigned long Ownership(unsigned long* owner, unsigned long* time) {
    *owner = 0;
    *time = CurrentTime;
    Connection* c = Open();
    if (!c) return 0;
    const Window now = XGetSelectionOwner(c->display, c->clipboard);
    if (c->draining && c->announced) DrainPiece(*c);
    *owner = static_cast<unsigned long>(now);
    if (c->ownershipEvent) *time = c->ownershipTime;
    return Token(*c, c->ownerships, now);
}

// The ownership under which the last read asked the owner.
unsigned long ReadOwnership() {
    const Connection* c = gConnection;
    return c && c->display ? Token(*c, c->readOwnership, c->readOwner) : 0;
}

// clang-format off
const FwClipboardReaderTable kTable = {
    8, Available, Targets, Read, Release, ConnectionFd, Drain, HandOverDrain, Ownership, ReadOwnership,
};
// clang-format on

} // namespace

extern "C" __attribute__((visibility("default"))) const FwClipboardReaderTable* fw_x11clip_entry() {
    return &kTable;
}
