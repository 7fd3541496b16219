// Manager selections over a display connection of their own: the selection is held by a small
// unmapped window, and goes when the program ends (the display server drops a closed
// connection's selections), so that another program waiting for the job takes it then. The
// connection is apart from the clipboard reader's, whose descriptor a process draining a
// transfer keeps after the program ended: the job is not held by that process.
#include "framework/core/ManagerSelectionEntry.h"
#include "framework/x11clip/X11ManagerHooks.h"
#include "framework/x11clip/X11WindowName.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <fcntl.h>
#include <poll.h>

namespace {

struct Holder {
    Display* display = nullptr;
    Window window = 0;
    Atom stamp = 0, manager = 0;
    x11manager::Reports reports;
};

Holder gHolder;
bool gTried = false;

// A new window to hold the selection by, in the place of one another client destroyed.
void NewWindow(Holder& h) {
    h.window = XCreateSimpleWindow(h.display, DefaultRootWindow(h.display), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(h.display, h.window, PropertyChangeMask);
    h.reports.window = h.window;
}

// The connection, made at the first call (null when there is no display).
Holder* Open() {
    Holder& h = gHolder;
    if (gTried) return h.display ? &h : nullptr;
    gTried = true;
    h.display = XOpenDisplay(nullptr);
    if (!h.display) return nullptr;
    // A program the holder starts does not keep the connection, and the job with it, open.
    fcntl(ConnectionNumber(h.display), F_SETFD, FD_CLOEXEC);
    h.stamp = XInternAtom(h.display, "FW_MANAGER_STAMP", False);
    h.manager = XInternAtom(h.display, "MANAGER", False);
    h.reports.stamp = h.stamp;
    x11manager::Install(h.display, h.reports);
    NewWindow(h);
    return &h;
}

// Reads the connection in until the report of our stamp came (or the window's refusal), each
// event dropped as it is read, for at most kStampWait; then, as a last resort, a round trip. A
// round trip would bring the report in as well, but its wait keeps every event read before its
// reply, and a client sending events at our window can make millions of them.
void ReadUntilStamped(Holder& h) {
    constexpr auto kStampWait = std::chrono::seconds(1);
    const auto end = std::chrono::steady_clock::now() + kStampWait;
    for (;;) {
        XEventsQueued(h.display, QueuedAfterReading);
        if (h.reports.stamped != CurrentTime || h.reports.refused) return;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd ready{ConnectionNumber(h.display), POLLIN, 0};
        poll(&ready, 1, int(left.count()) + 1);
    }
    XSync(h.display, False);
}

// The display server's time now: a zero-length append to a property of our window is stamped
// with it, and its report is read in (CurrentTime: none came, the window being gone). All the
// server sent before it has been read by then, so the next round trip holds little.
Time ServerTime(Holder& h) {
    h.reports.stamped = CurrentTime;
    h.reports.refused = false;
    XChangeProperty(h.display, h.window, h.stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XFlush(h.display);
    ReadUntilStamped(h);
    return h.reports.stamped;
}

// The server's time, on a new window when another client destroyed ours.
Time ServerTimeOnLiveWindow(Holder& h) {
    const Time time = ServerTime(h);
    if (time != CurrentTime) return time;
    NewWindow(h);
    return ServerTime(h);
}

// Tells the clients that watch the root window that the selection has a new holder, as a manager
// selection's holder does.
void Announce(Holder& h, Atom selection, Time time) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = DefaultRootWindow(h.display);
    message.xclient.message_type = h.manager;
    message.xclient.format = 32;
    message.xclient.data.l[0] = long(time);
    message.xclient.data.l[1] = long(selection);
    message.xclient.data.l[2] = long(h.window);
    XSendEvent(h.display, DefaultRootWindow(h.display), False, StructureNotifyMask, &message);
}

int Hold(const char* name, const char* title) {
    Holder* h = Open();
    if (!h) return FW_MANAGER_NO_DISPLAY;
    // What the server sent since the last call is read in first, a block at a time, each event
    // dropped as it is read: a round trip would read it all in before its reply, and hold it.
    ServerTime(*h);
    const Atom selection = XInternAtom(h->display, name, False);
    const Window holder = XGetSelectionOwner(h->display, selection);
    if (holder == h->window) return FW_MANAGER_HELD;
    if (holder != None) return FW_MANAGER_ELSEWHERE;
    const Time time = ServerTimeOnLiveWindow(*h);
    if (time == CurrentTime) return FW_MANAGER_LOST;
    XStoreName(h->display, h->window, title);
    // The look and the take under one grab of the server: two programs that both found nobody
    // holding it would otherwise both take it, the later replacing the earlier after it had begun.
    // The grab lasts one round trip and ends with this connection at the latest.
    XGrabServer(h->display);
    const bool nobody = XGetSelectionOwner(h->display, selection) == None;
    if (nobody) XSetSelectionOwner(h->display, selection, h->window, time);
    XUngrabServer(h->display);
    // A program that took it after the time was read, with a later time, keeps it: the server tells.
    if (!nobody || XGetSelectionOwner(h->display, selection) != h->window) return FW_MANAGER_ELSEWHERE;
    Announce(*h, selection, time);
    XFlush(h->display);
    return FW_MANAGER_HELD;
}

void Release(const char* name) {
    if (!gHolder.display) return; // never asked for: never held
    Holder* h = &gHolder;
    const Atom selection = XInternAtom(h->display, name, False);
    if (XGetSelectionOwner(h->display, selection) == h->window)
        XSetSelectionOwner(h->display, selection, None, ServerTime(*h));
    XSync(h->display, False);
}

unsigned long HolderOf(const char* name, char* title, int size) {
    title[0] = 0;
    Holder* h = Open();
    if (!h) return 0;
    const Window holder = XGetSelectionOwner(h->display, XInternAtom(h->display, name, False));
    if (holder != None) x11manager::ReadWindowName(h->display, holder, title, size);
    return holder;
}

const FwManagerSelectionTable kTable = {2, Hold, Release, HolderOf};

} // namespace

extern "C" __attribute__((visibility("default"))) const FwManagerSelectionTable* fw_x11clip_manager_entry() {
    return &kTable;
}
