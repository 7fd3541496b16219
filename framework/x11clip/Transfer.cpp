#include "framework/x11clip/Transfer.h"
#include "framework/x11clip/Drain.h"
#include "framework/x11clip/Property.h"
#include "framework/x11clip/ServerKeptSlices.h"
#include <algorithm>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace fw::x11clip {

namespace {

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
// The most of a text's first bytes kept to answer the next read of it while its ownership is the
// same.
constexpr size_t kCutHeadAtMost = 64 * 1024;
// A piece handled, and the transfer goes on.
constexpr int kReadOn = -1;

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

// Makes room for the whole bound at once, which takes memory only as it is written (growing by
// doubling would hold the old and the new copy together, half again the bound), and then asks for
// the first piece of a transfer whose size was judged: memory running out here leaves a transfer
// not yet asked, which the drain then asks once.
void BeginPieces(Connection& c, const Bounds& bounds, std::string& bytes) {
    c.announced = false;
    c.parkFailed = false;
    bytes.clear();
    if (bounds.maxBytes <= kReserveAtMost) {
        bytes.reserve(bounds.maxBytes);
        AdviseLargePages(bytes.data(), bytes.capacity());
    }
    LeaveRoomForReplies();
    c.parkedSince = NextRequest(c.display);
    AskNextPiece(c);
}

// When the next piece must have come, by what the transfer received (here or kept on the server).
int64_t PieceDeadline(const Connection& c, const Bounds& bounds, size_t held) {
    return bounds.deadline ? bounds.deadline + FwClipboardEarnedMs(held)
                           : c.readStarted + kWaitMs + static_cast<int64_t>(held / kBytesPerExtraMs);
}

// Drops what came and leaves the rest of the transfer to the drain (its next piece asked for
// already, or not); status.
int GiveUp(Connection& c, std::string& bytes, int status, bool nextAsked = false) {
    bytes.clear();
    StartDraining(c, nextAsked);
    return status;
}

// The end of a transfer with pieces kept on the server: those are read in, after what came here.
int EndWithParked(Connection& c, std::string& bytes) {
    ListenForPieces(c, false);
    XDeleteProperty(c.display, c.window, c.property);
    try {
        if (!Unpark(c, bytes)) {
            bytes.clear();
            XFlush(c.display); // the end asked for and the kept pieces deleted now, not at the next call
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

// Receives the piece, appended to bytes: an empty one ends the transfer; first bytes that the
// caller's look stops give the rest up.
int ReceivePiece(Connection& c, const Bounds& bounds, const PropertyInfo& piece, PropertyInfo& info,
                 std::string& bytes) {
    const size_t before = bytes.size();
    if (!Take(c, c.property, piece, bytes, false)) return GiveUp(c, bytes, FW_CLIP_OWNER_STALLED);
    if (piece.bytes) info.format = piece.format;
    if (bytes.size() == before) {
        XDeleteProperty(c.display, c.window, c.property);
        XFlush(c.display);
        return FW_CLIP_READ;
    }
    if (!bounds.Wanted(bytes)) {
        if (bytes.size() <= kCutHeadAtMost) c.cutHead = bytes;
        return GiveUp(c, bytes, FW_CLIP_CUT);
    }
    AskNextPiece(c);
    return kReadOn;
}

// One announced piece received, of which held bytes came before (here or kept on the server):
// kReadOn, or the transfer's status.
int TakePiece(Connection& c, const Bounds& bounds, const PropertyInfo& piece, size_t held, PropertyInfo& info,
              std::string& bytes) {
    // Content past the bound is not read on: its length is judged, and the rest drained.
    if (OverBound(piece, held, bounds.maxBytes)) {
        c.overBound = true;
        return GiveUp(c, bytes, FW_CLIP_OWNER_STALLED);
    }
    // The first piece of a text that is no request is not taken whole.
    if (bytes.empty() && !HeadWanted(c, bounds, piece)) return StartDraining(c);
    return ReceivePiece(c, bounds, piece, info, bytes);
}

// The announced piece, looked at before it is received (none there: announced and already gone,
// and the next is awaited).
int NextPiece(Connection& c, const Bounds& bounds, size_t held, PropertyInfo& info, std::string& bytes) {
    PropertyInfo piece;
    if (!PeekPiece(c, piece)) return GiveUp(c, bytes, FW_CLIP_OWNER_STALLED);
    if (piece.type == None) return kReadOn;
    return TakePiece(c, bounds, piece, held, info, bytes);
}

// True when the next piece is kept on the display server: once the caller's look has seen what it
// may (at once when it looks at nothing).
bool Keeping(const Connection& c, const Bounds& bounds, const std::string& bytes) {
    return !c.slots.empty() && (!bounds.check || bytes.size() >= kLookedAtMost);
}

// The announced piece kept on the display server before it is looked at: the next is asked for at
// once, and this one looked at in its slot while the owner writes the next, so that no round trip
// of ours lies between two pieces. held bytes came before it. A piece announced and already gone
// (an owner replacing its pieces unasked, or another client deleting it) was not moved: nothing is
// kept, and the next is awaited, as where a piece is looked at before it is received.
int KeepPiece(Connection& c, const Bounds& bounds, size_t held, PropertyInfo& info, std::string& bytes) {
    const Atom slot = Park(c, bytes);
    if (slot == None) return GiveUp(c, bytes, FW_CLIP_OWNER_STALLED);
    AskNextPiece(c);
    PropertyInfo piece;
    // A look that fails (the display library found no memory for its reply) gives the transfer
    // up midway, as where a piece is looked at before it is received: never read as no content.
    if (!Peek(c, slot, piece)) return GiveUp(c, bytes, FW_CLIP_OWNER_STALLED, true);
    if (c.parkFailed) { // the look is a round trip: a refused move is known by now
        Unparked(c);
        return kReadOn;
    }
    Parked(c, piece);
    if (OverBound(piece, held, bounds.maxBytes)) {
        c.overBound = true;
        return GiveUp(c, bytes, FW_CLIP_OWNER_STALLED, true);
    }
    if (piece.bytes == 0) return EndWithParked(c, bytes);
    info.format = piece.format;
    return kReadOn;
}

// The pieces of an incremental transfer, each announced by a new value of the property and
// asked for by deleting it, until an empty one ends it. The pieces' format becomes the
// content's.
int ReadIncrementally(Connection& c, const Bounds& bounds, PropertyInfo& info, std::string& bytes) {
    // Past the bound by the size it announces: not received, but drained like any transfer given
    // up, so that an owner serving one reader at a time is freed (a window taken away alone
    // leaves it waiting for good); its length is judged once in the ownership.
    if (AnnouncedSize(c) > bounds.maxBytes) {
        c.announced = false;
        c.overBound = true;
        return GiveUp(c, bytes, FW_CLIP_OWNER_STALLED);
    }
    BeginPieces(c, bounds, bytes);
    while (true) {
        const size_t held = bytes.size() + ParkedBytes(c);
        if (!WaitForNewValue(c, PieceDeadline(c, bounds, held)))
            return GiveUp(c, bytes, FW_CLIP_OWNER_STALLED); // its next piece did not come in time
        const int status = Keeping(c, bounds, bytes) ? KeepPiece(c, bounds, held, info, bytes)
                                                     : NextPiece(c, bounds, held, info, bytes);
        if (status != kReadOn) return status;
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

} // namespace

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

} // namespace fw::x11clip
