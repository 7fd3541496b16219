// Reads the X11 clipboard (the CLIPBOARD selection) over a connection of its own: ask the
// owner to convert the selection into a property of a small unmapped window, wait for the
// answer (at most a second), and read the property, incrementally when it is large.
//
// A read can be bounded: a property's length is asked before its content, an incremental
// transfer is not started when the size it announces is over the bound, and a piece that
// would take what is held past the bound is refused before it is read, counted in the bytes
// it takes here (a 32-bit item is held as a long), whatever its format. A read takes at most
// a second as a whole, all its pieces included. A transfer that was given up, or an answer
// that came too late, may still write to the window it was meant for; so the window is then
// replaced by a new one, and the late writes land nowhere.
#include "framework/core/ClipboardReader.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <time.h>
#include <vector>
// Last: Xlib's internal header (for the hook on its reading of events) defines min and max.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

// How long one read may take, from the request to the last piece of its answer.
constexpr int kWaitMs = 1000;
// An incremental read earns one millisecond beyond kWaitMs for every this many bytes it has
// received (one second for every MiB), so that a large text sent at a fair pace is
// read whole on a busy machine. Pieces of a few bytes, dripped or flooded, earn next to
// nothing, and the byte limit bounds the whole read all the same.
constexpr size_t kBytesPerExtraMs = (size_t(1) << 20) / 1000;

struct Connection {
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0, property = 0, incr = 0, targets = 0;
    bool announced = false; // a new value of the property came since the flag was cleared
};

Connection* gConnection = nullptr;
Bool (*gConvertEvent)(Display*, XEvent*, xEvent*) = nullptr;

// Takes every PropertyNotify event as Xlib reads it, before it is queued: a new value of our
// property raises the flag, and no such event is ever kept. An owner that replaces its piece
// without waiting sends them by the million; kept, they would grow Xlib's queue without
// bound, and a wait that took them one by one would never see its deadline.
Bool TakePropertyEvent(Display* display, XEvent* event, xEvent* wire) {
    if (!gConvertEvent(display, event, wire)) return False;
    const XPropertyEvent& property = event->xproperty;
    if (gConnection && property.window == gConnection->window && property.atom == gConnection->property &&
        property.state == PropertyNewValue)
        gConnection->announced = true;
    return False;
}

int64_t NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Makes the window that receives the answers, in place of the one before (if any).
void NewWindow(Connection& c) {
    if (c.window) XDestroyWindow(c.display, c.window);
    c.window = XCreateSimpleWindow(c.display, DefaultRootWindow(c.display), -10, -10, 1, 1, 0, 0, 0);
    c.announced = false;
    XSelectInput(c.display, c.window, PropertyChangeMask);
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
    NewWindow(c);
    c.clipboard = XInternAtom(c.display, "CLIPBOARD", False);
    c.property = XInternAtom(c.display, "FW_CLIPBOARD_READ", False);
    c.incr = XInternAtom(c.display, "INCR", False);
    c.targets = XInternAtom(c.display, "TARGETS", False);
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

// Waits until a new value of our property is announced, until the deadline.
bool WaitForNewValue(Connection& c, int64_t deadline) {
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

// Peek, with the window's events turned off while the answer is on its way: an owner that
// replaces its piece without waiting makes no events meanwhile, so that what comes before
// the answer, and lands in Xlib's queue, is what came before the wait ended. They are turned
// on again before the piece is taken (and the next one asked for), so that the next piece's
// announcement is not missed.
bool PeekQuietly(Connection& c, PropertyInfo& info) {
    XSelectInput(c.display, c.window, NoEventMask);
    const bool peeked = Peek(c, info);
    XSelectInput(c.display, c.window, PropertyChangeMask);
    return peeked;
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

// Reads the property whole and deletes it; the content is appended to bytes (32-bit items
// as the client's longs, as Xlib gives them).
bool Take(Connection& c, const PropertyInfo& info, std::string& bytes) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const long units = long((info.bytes + 3) / 4);
    if (XGetWindowProperty(c.display, c.window, c.property, 0, units, True, AnyPropertyType, &type, &format,
                           &items, &after, &data) != Success)
        return false;
    const size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
    if (data) {
        bytes.append(reinterpret_cast<const char*>(data), items * unit);
        XFree(data);
    }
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

// The pieces of an incremental transfer, each announced by a new value of the property and
// asked for by deleting it, until an empty one ends it. The pieces' format becomes the
// content's.
int ReadIncrementally(Connection& c, size_t maxBytes, int64_t deadline, PropertyInfo& info,
                      std::string& bytes) {
    if (AnnouncedSize(c) > maxBytes) {
        NewWindow(c); // never started: the owner is left with a property nobody deletes
        return FW_CLIP_TOO_LARGE;
    }
    c.announced = false;
    XDeleteProperty(c.display, c.window, c.property);
    XFlush(c.display);
    bytes.clear();
    while (true) {
        PropertyInfo piece;
        const int64_t earned = static_cast<int64_t>(bytes.size() / kBytesPerExtraMs);
        if (!WaitForNewValue(c, deadline + earned) || !PeekQuietly(c, piece)) {
            NewWindow(c);
            bytes.clear();
            return FW_CLIP_OWNER_STALLED;
        }
        // A value announced and already taken: no piece (an empty one, which ends the
        // transfer, is a property of no length).
        if (piece.type == None) continue;
        if (OverBound(piece, bytes.size(), maxBytes)) {
            NewWindow(c);
            bytes.clear();
            return FW_CLIP_OWNER_STALLED;
        }
        const size_t before = bytes.size();
        if (!Take(c, piece, bytes)) return FW_CLIP_NONE;
        if (piece.bytes) info.format = piece.format;
        XFlush(c.display);
        if (bytes.size() == before) return FW_CLIP_READ;
    }
}

// Converts the selection to the target and reads the answer when it holds at most maxBytes.
int Convert(Connection& c, Atom target, size_t maxBytes, PropertyInfo& info, std::string& bytes) {
    if (XGetSelectionOwner(c.display, c.clipboard) == None) return FW_CLIP_NONE;
    XDeleteProperty(c.display, c.window, c.property);
    XConvertSelection(c.display, c.clipboard, target, c.property, c.window, CurrentTime);
    XFlush(c.display);
    XEvent event;
    const int64_t deadline = NowMs() + kWaitMs;
    if (!WaitFor(c, SelectionNotify, event, deadline)) {
        NewWindow(c); // a late answer goes to the window given up
        return FW_CLIP_OWNER_STALLED;
    }
    if (event.xselection.property == None || !Peek(c, info)) return FW_CLIP_NONE;
    if (info.type == c.incr) return ReadIncrementally(c, maxBytes, deadline, info, bytes);
    if (OverBound(info, 0, maxBytes)) {
        XDeleteProperty(c.display, c.window, c.property);
        return FW_CLIP_TOO_LARGE;
    }
    bytes.clear();
    return Take(c, info, bytes) ? FW_CLIP_READ : FW_CLIP_NONE;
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

int Targets(char** names, size_t* length) {
    *names = nullptr;
    *length = 0;
    Connection* c = Open();
    if (!c) return FW_CLIP_NONE;
    PropertyInfo info;
    std::string bytes;
    std::string out;
    const int status = Convert(*c, c->targets, kMaxTargetBytes, info, bytes);
    if (status != FW_CLIP_READ) return status;
    if (info.format == 32) AtomNames(*c, bytes, out);
    *names = Copy(out);
    *length = out.size();
    return *names ? FW_CLIP_READ : FW_CLIP_NONE;
}

int Read(const char* target, size_t maxBytes, char** data, size_t* length) {
    Connection* c = Open();
    if (!c) return FW_CLIP_NONE;
    PropertyInfo info;
    std::string bytes;
    const int status = Convert(*c, XInternAtom(c->display, target, False), maxBytes, info, bytes);
    if (status != FW_CLIP_READ) return status;
    if (info.format != 8) return FW_CLIP_NONE;
    *data = Copy(bytes);
    *length = bytes.size();
    return *data ? FW_CLIP_READ : FW_CLIP_NONE;
}

void Release(char* block) {
    std::free(block);
}

const FwClipboardReaderTable kTable = {2, Available, Targets, Read, Release};

} // namespace

extern "C" __attribute__((visibility("default"))) const FwClipboardReaderTable* fw_x11clip_entry() {
    return &kTable;
}
