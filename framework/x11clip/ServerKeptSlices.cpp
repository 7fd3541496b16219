#include "framework/x11clip/ServerKeptSlices.h"
#include "framework/x11clip/Property.h"
#include <X11/Xatom.h>

namespace fw::x11clip {

namespace {

// How many pieces a transfer keeps on the display server at once: an owner sending more (small
// ones) has those kept read in, and then keeps on.
constexpr size_t kParkSlots = 64;

} // namespace

// Once, at connection, so that a transfer under way asks the display library for no reply it did
// not ask for before (memory running out there would end the connection).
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

// A slot is emptied, never deleted: an owner sending pieces takes a deletion of any property of our
// window for the ask of its next piece (xclip does), so deleting kept pieces would have it send
// pieces nobody asked for, and the count of pieces asked and sent would no longer agree (its end
// piece deleted unseen, a drain waiting out its time for it). An empty value frees the piece all
// the same.
void EmptySlot(Connection& c, Atom slot) {
    XChangeProperty(c.display, c.window, slot, XA_STRING, 8, PropModeReplace, nullptr, 0);
}

void DropParked(Connection& c) {
    for (const Connection::Parked& p : c.parked)
        EmptySlot(c, p.slot);
    c.parked.clear();
}

bool Unpark(Connection& c, std::string& bytes) {
    size_t i = 0;
    for (; i < c.parked.size(); ++i) {
        const Connection::Parked& p = c.parked[i];
        PropertyInfo info;
        info.type = p.type;
        info.format = p.format;
        info.bytes = p.bytes;
        const size_t before = bytes.size();
        const bool taken = Take(c, p.slot, info, bytes, false);
        EmptySlot(c, p.slot);
        if (!taken || bytes.size() - before != HeldBytes(info)) break;
    }
    // The slots read whole were emptied as they were read; one found changed is emptied, and those
    // after it with it.
    const bool whole = i == c.parked.size();
    c.parked.erase(c.parked.begin(), c.parked.begin() + long(i));
    if (!whole || c.parkFailed) {
        DropParked(c);
        return false;
    }
    return true;
}

// A rotation moves the piece's value from our property to an empty slot of our window (the server
// moves it; no byte comes here), and deleting our property then asks for the next, as reading it
// would. A transfer far past its bound is found so without receiving it (xclip announces no size:
// 16 MiB would otherwise come here first, only to be dropped), and one within it is read once it
// has ended. A rotation the server refuses (our property gone) leaves the slot empty and marks the
// transfer (parkFailed).
Atom Park(Connection& c, std::string& bytes) {
    if (c.parked.size() == c.slots.size() && !Unpark(c, bytes)) return None;
    const Atom slot = c.slots[c.parked.size()];
    EmptySlot(c, slot);
    Atom pair[2] = {c.property, slot};
    XRotateWindowProperties(c.display, c.window, pair, 2, 1);
    c.parked.push_back({slot, None, 0, 0});
    return slot;
}

void Unparked(Connection& c) {
    c.parked.pop_back();
    c.parkFailed = false;
}

void Parked(Connection& c, const PropertyInfo& piece) {
    Connection::Parked& last = c.parked.back();
    last.type = piece.type;
    last.format = piece.format;
    last.bytes = piece.bytes;
}

} // namespace fw::x11clip
