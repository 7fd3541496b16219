// Reads the X11 clipboard (the CLIPBOARD selection) over a connection of its own: ask the
// owner to convert the selection into a property of a small unmapped window, wait for the
// answer (at most a few seconds), and read the property, incrementally when it is large.
#include "framework/core/ClipboardReader.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <time.h>

namespace {

constexpr int kWaitMs = 3000;

struct Connection {
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0, property = 0, incr = 0, targets = 0;
};

int64_t NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

Connection* Open() {
    static Connection c;
    static bool tried = false;
    if (tried) return c.display ? &c : nullptr;
    tried = true;
    c.display = XOpenDisplay(nullptr);
    if (!c.display) return nullptr;
    c.window = XCreateSimpleWindow(c.display, DefaultRootWindow(c.display), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(c.display, c.window, PropertyChangeMask);
    c.clipboard = XInternAtom(c.display, "CLIPBOARD", False);
    c.property = XInternAtom(c.display, "FW_CLIPBOARD_READ", False);
    c.incr = XInternAtom(c.display, "INCR", False);
    c.targets = XInternAtom(c.display, "TARGETS", False);
    return &c;
}

// Waits for an event of the given type on our window, until the deadline.
bool WaitFor(Connection& c, int type, XEvent& event, int64_t deadline) {
    while (true) {
        while (XPending(c.display)) {
            XNextEvent(c.display, &event);
            if (event.type == type && event.xany.window == c.window) {
                if (type != PropertyNotify ||
                    (event.xproperty.atom == c.property && event.xproperty.state == PropertyNewValue))
                    return true;
            }
        }
        const int64_t left = deadline - NowMs();
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(c.display), POLLIN, 0};
        poll(&p, 1, int(left));
    }
}

bool ReadProperty(Connection& c, Atom& type, int& format, std::string& bytes) {
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(c.display, c.window, c.property, 0, 0x7fffffff, True, AnyPropertyType, &type,
                           &format, &items, &after, &data) != Success)
        return false;
    const size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
    bytes.assign(
        reinterpret_cast<const char*>(data ? data : reinterpret_cast<unsigned char*>(const_cast<char*>(""))),
        items * unit);
    if (data) XFree(data);
    return true;
}

// Converts the selection to the target; false when nobody owns it or it cannot be converted.
bool Convert(Connection& c, Atom target, Atom& type, int& format, std::string& bytes) {
    if (XGetSelectionOwner(c.display, c.clipboard) == None) return false;
    XDeleteProperty(c.display, c.window, c.property);
    XConvertSelection(c.display, c.clipboard, target, c.property, c.window, CurrentTime);
    XFlush(c.display);
    XEvent event;
    const int64_t deadline = NowMs() + kWaitMs;
    if (!WaitFor(c, SelectionNotify, event, deadline)) return false;
    if (event.xselection.property == None) return false;
    if (!ReadProperty(c, type, format, bytes)) return false;
    if (type != c.incr) return true;
    // Large content arrives in pieces, each announced by a new value of the property.
    std::string whole;
    while (true) {
        if (!WaitFor(c, PropertyNotify, event, NowMs() + kWaitMs)) return false;
        std::string piece;
        if (!ReadProperty(c, type, format, piece)) return false;
        if (piece.empty()) break;
        whole += piece;
    }
    bytes = std::move(whole);
    return true;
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

int Targets(char** names, size_t* length) {
    Connection* c = Open();
    if (!c) return -1;
    Atom type = 0;
    int format = 0;
    std::string bytes;
    std::string out;
    if (Convert(*c, c->targets, type, format, bytes) && format == 32) {
        const auto* atoms = reinterpret_cast<const long*>(bytes.data());
        for (size_t i = 0; i < bytes.size() / sizeof(long); ++i) {
            char* name = XGetAtomName(c->display, Atom(atoms[i]));
            if (!name) continue;
            out += name;
            out += '\0';
            XFree(name);
        }
    }
    *names = Copy(out);
    *length = out.size();
    return *names ? 0 : -1;
}

int Read(const char* target, char** data, size_t* length) {
    Connection* c = Open();
    if (!c) return 0;
    Atom type = 0;
    int format = 0;
    std::string bytes;
    if (!Convert(*c, XInternAtom(c->display, target, False), type, format, bytes) || format != 8) return 0;
    *data = Copy(bytes);
    *length = bytes.size();
    return *data ? 1 : 0;
}

void Release(char* block) {
    std::free(block);
}

const FwClipboardReaderTable kTable = {1, Available, Targets, Read, Release};

} // namespace

extern "C" __attribute__((visibility("default"))) const FwClipboardReaderTable* fw_x11clip_entry() {
    return &kTable;
}
