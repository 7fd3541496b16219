#include "framework/core/EventLoop.h"
#include "framework/gtk/GtkBackend.h"
#include <memory>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace fw::gtkb {
namespace {

GtkClipboard* Board() {
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

// What the program serves while it owns the clipboard.
struct Served {
    // The text's targets share one copy of it.
    std::vector<std::pair<std::string, std::shared_ptr<const std::string>>> byTarget;
};

const char* kTextTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "TEXT", "STRING", "text/plain"};

// The content this program serves while it owns the clipboard; null otherwise. Its own text
// is read back from here, exactly as it was put: the toolkit's text request turns CR and
// CR LF into LF.
const Served* gOwned = nullptr;

void OnSelectionGet(GtkWidget*, GtkSelectionData* sel, guint info, guint, gpointer) {
    if (!gOwned || info >= gOwned->byTarget.size()) return;
    const std::string& bytes = *gOwned->byTarget[info].second;
    gtk_selection_data_set(sel, gtk_selection_data_get_target(sel), 8,
                           reinterpret_cast<const guchar*>(bytes.data()), static_cast<gint>(bytes.size()));
}

bool WidgetOwns();

// Another owner took the clipboard (another program, or a text field of this one copying through
// the toolkit): what was served is forgotten, unless the hidden widget took it back since (a late
// report). The toolkit's own handler runs after this one.
gboolean OnSelectionClear(GtkWidget*, GdkEventSelection* event, gpointer) {
    if (event->selection == GDK_SELECTION_CLIPBOARD && !WidgetOwns()) {
        delete gOwned;
        gOwned = nullptr;
    }
    return FALSE;
}

// The hidden widget that owns the clipboard for this program and answers other programs' requests
// (large content in pieces, and the list of targets, as the toolkit does for any widget).
GtkWidget* OwnerWidget() {
    static GtkWidget* widget = [] {
        GtkWidget* w = gtk_invisible_new();
        gtk_widget_realize(w);
        g_signal_connect(w, "selection-get", G_CALLBACK(OnSelectionGet), nullptr);
        g_signal_connect(w, "selection-clear-event", G_CALLBACK(OnSelectionClear), nullptr);
        return w;
    }();
    return widget;
}

// The display server's time now, for a take given none: a selection's owner answers for the time
// it took the selection at.
guint32 ServerTime() {
    GdkWindow* window = gtk_widget_get_window(OwnerWidget());
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_WINDOW(window)) return gdk_x11_get_server_time(window);
#endif
    return GDK_CURRENT_TIME;
}

// Clipboard reads ask the owner and wait in the framework's loop, at most kWaitMs: an owner
// that never answers (a program that hung or quit) cannot hang the reader.
constexpr int kWaitMs = 1000;
// The hand-over to a clipboard manager at the end gives up when the manager has asked for
// nothing this long, and in any case after kHandOverLimitMs: a large content is fetched in
// many pieces, each asked for in turn.
constexpr int kHandOverIdleMs = 3000;
constexpr int kHandOverLimitMs = 15000;

template <class Result> struct Pending {
    bool done = false;
    bool abandoned = false;
    Result result{};
};

template <class Result, class Start> Result WaitFor(Start start) {
    auto* pending = new Pending<Result>;
    start(pending);
    const gint64 deadline = g_get_monotonic_time() + gint64(kWaitMs) * 1000;
    guint tick = g_timeout_add(
        50, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    RunLoopUntil([&] { return pending->done || g_get_monotonic_time() > deadline; });
    g_source_remove(tick);
    Result out = pending->result;
    if (pending->done)
        delete pending;
    else
        pending->abandoned = true; // the late answer frees it
    return out;
}

template <class Result> bool Finish(gpointer data, Result value) {
    auto* pending = static_cast<Pending<Result>*>(data);
    if (pending->abandoned) {
        delete pending;
        return false;
    }
    pending->result = std::move(value);
    pending->done = true;
    return true;
}

// Handles the selection events waiting for the display and puts every other event back, in
// order, for the main loop to dispatch later. True when a clipboard manager's answer to a
// hand-over was among them; served tells whether any selection event was handled.
bool ServeSelectionEvents(GdkDisplay* display, bool* served = nullptr) {
    const GdkAtom manager = gdk_atom_intern_static_string("CLIPBOARD_MANAGER");
    bool stored = false;
    std::vector<GdkEvent*> kept;
    while (GdkEvent* event = gdk_display_get_event(display)) {
        if (event->type == GDK_SELECTION_NOTIFY && event->selection.selection == manager) {
            stored = true;
            gdk_event_free(event);
            continue;
        }
        switch (event->type) {
        case GDK_SELECTION_REQUEST:
        case GDK_SELECTION_CLEAR:
        case GDK_SELECTION_NOTIFY:
        case GDK_PROPERTY_NOTIFY:
            gtk_main_do_event(event);
            gdk_event_free(event);
            if (served) *served = true;
            break;
        default:
            kept.push_back(event);
        }
    }
    for (GdkEvent* event : kept) {
        gdk_display_put_event(display, event);
        gdk_event_free(event);
    }
    return stored;
}

// The window of this program that owns the clipboard; null when another program (whose window
// GDK may know as a foreign one) or nobody owns it.
GdkWindow* OwningWindow() {
    GdkDisplay* display = gdk_display_get_default();
    GdkWindow* owner =
        display ? gdk_selection_owner_get_for_display(display, GDK_SELECTION_CLIPBOARD) : nullptr;
    return owner && gdk_window_get_window_type(owner) != GDK_WINDOW_FOREIGN ? owner : nullptr;
}

// True while the hidden widget that serves gOwned owns the clipboard: a copy made through the
// toolkit by a text field of this program is owned by another window of it.
bool WidgetOwns() {
    GdkWindow* owner = OwningWindow();
    return owner && owner == gtk_widget_get_window(OwnerWidget());
}

// The content this program serves, while it still owns the clipboard.
const Served* Owned() {
    return gOwned && WidgetOwns() ? gOwned : nullptr;
}

} // namespace

bool OwnsClipboard() {
    return OwningWindow() != nullptr;
}

std::vector<std::string> ClipboardTargets() {
    using R = std::vector<std::string>;
    if (const Served* own = Owned()) {
        R names;
        for (const auto& entry : own->byTarget)
            names.push_back(entry.first);
        return names;
    }
    return WaitFor<R>([](Pending<R>* p) {
        gtk_clipboard_request_targets(
            Board(),
            [](GtkClipboard*, GdkAtom* atoms, gint n, gpointer data) {
                R names;
                for (gint i = 0; atoms && i < n; ++i) {
                    gchar* name = gdk_atom_name(atoms[i]);
                    names.emplace_back(name);
                    g_free(name);
                }
                Finish<R>(data, std::move(names));
            },
            p);
    });
}

std::optional<std::string> ClipboardData(const std::string& target) {
    using R = std::optional<std::string>;
    if (const Served* own = Owned()) {
        for (const auto& [name, bytes] : own->byTarget)
            if (name == target) return *bytes;
        return std::nullopt;
    }
    return WaitFor<R>([&](Pending<R>* p) {
        gtk_clipboard_request_contents(
            Board(), gdk_atom_intern(target.c_str(), FALSE),
            [](GtkClipboard*, GtkSelectionData* sel, gpointer data) {
                R out;
                gint len = sel ? gtk_selection_data_get_length(sel) : -1;
                if (len >= 0)
                    out = std::string(reinterpret_cast<const char*>(gtk_selection_data_get_data(sel)), len);
                Finish<R>(data, std::move(out));
            },
            p);
    });
}

std::optional<std::string> ClipboardText() {
    using R = std::optional<std::string>;
    if (const Served* own = Owned()) {
        for (const auto& [target, bytes] : own->byTarget)
            if (target == kTextTargets[0]) return *bytes;
        return std::nullopt;
    }
    return WaitFor<R>([](Pending<R>* p) {
        gtk_clipboard_request_text(
            Board(),
            [](GtkClipboard*, const gchar* text, gpointer data) {
                Finish<R>(data, text ? R(std::string(text)) : R());
            },
            p);
    });
}

bool SetClipboard(DisplayBackend::ClipContent content) {
    auto served = std::make_unique<Served>();
    // Content with nothing in it is placed as an empty text, which leaves nothing else on the
    // clipboard: under the same time as any other, so it does not replace a newer copy either.
    if (content.text || content.targets.empty()) {
        auto text = std::make_shared<const std::string>(std::move(content.text).value_or(std::string()));
        for (const char* t : kTextTargets)
            served->byTarget.emplace_back(t, text);
    }
    for (auto& [target, bytes] : content.targets)
        served->byTarget.emplace_back(target, std::make_shared<const std::string>(std::move(bytes)));
    std::vector<GtkTargetEntry> entries;
    for (size_t i = 0; i < served->byTarget.size(); ++i)
        entries.push_back(GtkTargetEntry{const_cast<gchar*>(served->byTarget[i].first.c_str()), 0, guint(i)});
    GtkWidget* owner = OwnerWidget();
    // The time comes last, after every copy above. The display server refuses a take whose time is
    // earlier than the clipboard's last change, and the toolkit looks at the owner afterwards: a
    // copy made since the time given stays.
    const std::optional<unsigned long> time = content.takeTime ? content.takeTime() : 0UL;
    if (!time) return false;
    if (!gtk_selection_owner_set_for_display(gtk_widget_get_display(owner), owner, GDK_SELECTION_CLIPBOARD,
                                             *time ? guint32(*time) : ServerTime()))
        return false;
    gtk_selection_clear_targets(owner, GDK_SELECTION_CLIPBOARD);
    gtk_selection_add_targets(owner, GDK_SELECTION_CLIPBOARD, entries.data(), guint(entries.size()));
    delete gOwned;
    gOwned = served.release();
    return true;
}

void PrepareClipboard() {
    Board();
    OwnerWidget();
}

void ClearClipboard() {
    // Owning the clipboard with an empty text leaves nothing else on it.
    SetClipboard(DisplayBackend::ClipContent{});
}

void ServeClipboardRequests() {
    if (GdkDisplay* display = gdk_display_get_default()) ServeSelectionEvents(display);
}

// Asks a running clipboard manager to keep what this program owns on the clipboard (an empty
// clipboard included, so that it stays empty), and serves
// its requests for the content until it answers (see kHandOverIdleMs). Only selection events
// are handled meanwhile, so no timer or window event of the ending program runs, and a manager
// that never answers cannot hold the exit.
void StoreClipboard() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !gdk_display_supports_clipboard_persistence(display)) return;
    GdkWindow* owner = OwningWindow();
    if (!owner) return;
    gdk_display_store_clipboard(display, owner, gtk_get_current_event_time(), nullptr, 0);
    const gint64 limit = g_get_monotonic_time() + gint64(kHandOverLimitMs) * 1000;
    gint64 idleUntil = g_get_monotonic_time() + gint64(kHandOverIdleMs) * 1000;
    while (true) {
        bool served = false;
        if (ServeSelectionEvents(display, &served)) return;
        const gint64 now = g_get_monotonic_time();
        if (served) idleUntil = now + gint64(kHandOverIdleMs) * 1000;
        if (now >= idleUntil || now >= limit) return;
        if (!served) g_usleep(5000);
    }
}

} // namespace fw::gtkb
