// Reads the X11 clipboard (the CLIPBOARD selection) over a connection of its own: the entry table
// the framework's core loads, the connection, and what one read asks of the clipboard's ownership.
// The rest of the reader, one unit a file:
// - Transfer: the transfer of one text, whole or in pieces (its state picture is in Transfer.h);
// - ServerKeptSlices: a transfer's pieces kept on the display server until it ends;
// - Drain: the rest of a transfer given up, dropped unread so that its owner is freed;
// - Property: our window and its property, waited for, peeked at and read in slices;
// - DisplayHooks: the display library's events and errors on this connection, taken over.
// A text the caller's look stopped is not asked for again for a few seconds while the clipboard's
// ownership is the same (the display server reports every change of it) and the look stops at the
// same first bytes; a content given up past the bound of its read is not asked for again while the
// ownership is the same, by a read bounded as tightly (StoppedBefore).
#include "framework/core/ClipboardReader.h"
#include "framework/x11clip/Connection.h"
#include "framework/x11clip/DisplayHooks.h"
#include "framework/x11clip/Drain.h"
#include "framework/x11clip/Property.h"
#include "framework/x11clip/ServerKeptSlices.h"
#include "framework/x11clip/Transfer.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace fw::x11clip {
namespace {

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
    HookOwnershipReports(c, c.ownershipEvent);
    XFixesSelectSelectionInput(c.display, DefaultRootWindow(c.display), c.clipboard,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    c.stamp = XInternAtom(c.display, "FW_CLIPBOARD_STAMP", False);
    ListenForPieces(c, true);
    XChangeProperty(c.display, c.window, c.stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XSync(c.display, False);
    ListenForPieces(c, false);
}

Connection* Open() {
    static Connection c;
    static bool tried = false;
    if (tried) return c.display ? &c : nullptr;
    tried = true;
    c.display = XOpenDisplay(nullptr);
    if (!c.display) return nullptr;
    HookConnection(c);
    NewWindow(c);
    c.clipboard = XInternAtom(c.display, "CLIPBOARD", False);
    c.property = XInternAtom(c.display, "FW_CLIPBOARD_READ", False);
    c.incr = XInternAtom(c.display, "INCR", False);
    c.targets = XInternAtom(c.display, "TARGETS", False);
    WatchOwnership(c);
    MakeSlots(c);
    return &c;
}

// How long a text stopped at its first bytes is not asked for again while its ownership is the
// same: an owner that changes its content without taking the clipboard anew is asked again after
// that, so that a request it then offers is answered late but not missed.
constexpr int64_t kCutKeptMs = 10000;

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
    8, Available, Targets, Read, Release, ConnectionFd, DrainArrived, HandOverDrain, Ownership, ReadOwnership,
};
// clang-format on

} // namespace
} // namespace fw::x11clip

extern "C" __attribute__((visibility("default"))) const FwClipboardReaderTable* fw_x11clip_entry() {
    return &fw::x11clip::kTable;
}
