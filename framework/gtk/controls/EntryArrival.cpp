// An entry's arrival as a screen reader hears it. The toolkit's entry selects its text when
// the keyboard brings the focus to it (the gtk-entry-select-on-focus setting). A screen reader
// takes the first event it hears of a field (a caret or selection event as well as a focus
// event) as the field's arrival, and drops a focus event that another of the same field
// follows; the toolkit announces a focus twice, at once and again when it is idle. A selection
// made before the second announcement makes the reader say the selected text where the field's
// name belongs. Here the entry takes the focus unselected, and the selection of its text stays
// pending until the main loop is idle after both announcements. Whatever happens to the entry
// meanwhile settles it: a key that changes the text selects first (so it replaces the text, as
// typing after Tab does), anything else that moves the caret, the selection or the text drops it.
#include "framework/gtk/controls/ControlAdapter.h"

namespace fw::gtkb {
namespace {

constexpr const char* kPending = "fw-arrival-pending";

// A selection due on an entry: the idle that makes it, or, while the entry's window is not
// active, the wait for the window to become active again.
struct Pending {
    GtkWidget* entry;
    guint idle = 0;
    GtkWidget* top = nullptr;
    gulong activeHandler = 0;
};

void Release(gpointer data) {
    auto* p = static_cast<Pending*>(data);
    if (p->idle) g_source_remove(p->idle);
    if (p->activeHandler) g_signal_handler_disconnect(p->top, p->activeHandler);
    delete p;
}

Pending* PendingOf(GtkWidget* entry) {
    return static_cast<Pending*>(g_object_get_data(G_OBJECT(entry), kPending));
}

void Drop(GtkWidget* entry) {
    if (PendingOf(entry)) g_object_set_data(G_OBJECT(entry), kPending, nullptr);
}

void SelectNow(GtkWidget* entry) {
    Drop(entry);
    gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1);
}

gboolean SelectWhenIdle(gpointer data);

void OnWindowActive(GObject* top, GParamSpec*, gpointer data) {
    auto* p = static_cast<Pending*>(data);
    if (!gtk_window_is_active(GTK_WINDOW(top)) || p->idle) return;
    p->idle = g_idle_add_full(G_PRIORITY_LOW, SelectWhenIdle, p, nullptr);
}

// The entry still holds its window's focus while another window has the keyboard: the window
// announces it again when it becomes active, and the selection follows that.
void WaitForActiveWindow(Pending& p) {
    if (p.activeHandler) return;
    p.top = gtk_widget_get_toplevel(p.entry);
    p.activeHandler = g_signal_connect(p.top, "notify::is-active", G_CALLBACK(OnWindowActive), &p);
}

gboolean SelectWhenIdle(gpointer data) {
    auto* p = static_cast<Pending*>(data);
    p->idle = 0;
    if (gtk_widget_has_focus(p->entry))
        SelectNow(p->entry);
    else if (gtk_widget_is_focus(p->entry))
        WaitForActiveWindow(*p);
    else
        Drop(p->entry);
    return G_SOURCE_REMOVE;
}

// Queued at a priority below the toolkit's own idle announcement of the focus.
void SelectOnceAnnounced(GtkWidget* entry) {
    auto* p = new Pending{entry};
    g_object_set_data_full(G_OBJECT(entry), kPending, p, Release);
    p->idle = g_idle_add_full(G_PRIORITY_LOW, SelectWhenIdle, p, nullptr);
}

// Keys that put text in, take it out or paste over it (without Control or Alt a key with a
// character types it).
bool ChangesText(const GdkEventKey& e) {
    const guint k = e.keyval;
    if (k == GDK_KEY_BackSpace || k == GDK_KEY_Delete || k == GDK_KEY_KP_Delete) return true;
    if ((e.state & GDK_SHIFT_MASK) && (k == GDK_KEY_Insert || k == GDK_KEY_KP_Insert)) return true;
    if (e.state & GDK_CONTROL_MASK) return k == GDK_KEY_v || k == GDK_KEY_x;
    return !(e.state & GDK_MOD1_MASK) && gdk_keyval_to_unicode(k) >= 0x20;
}

gboolean OnKeyPress(GtkWidget* entry, GdkEventKey* event, gpointer) {
    if (PendingOf(entry) && ChangesText(*event)) SelectNow(entry);
    return FALSE;
}

gboolean OnButtonPressed(GtkWidget* entry, GdkEventButton*, gpointer) {
    Drop(entry);
    return FALSE;
}

void OnMoveCursor(GtkWidget* entry, GtkMovementStep, int, gboolean, gpointer) {
    Drop(entry);
}

void OnChanged(GtkWidget* entry, gpointer) {
    Drop(entry);
}

// As the toolkit's own keyboard grab: a read-only entry is never selected on arrival, an
// editable one as the select-on-focus setting asks.
bool SelectsOnFocus(GtkWidget* entry) {
    if (!gtk_editable_get_editable(GTK_EDITABLE(entry))) return false;
    gboolean select = FALSE;
    g_object_get(gtk_widget_get_settings(entry), "gtk-entry-select-on-focus", &select, nullptr);
    return select;
}

// The keyboard moving the focus asks each widget on its way whether it takes it; an entry
// that does takes it as the toolkit would (a focusable entry that is not the window's focus
// yet), selected as the setting asks.
gboolean OnFocusMove(GtkWidget* entry, GtkDirectionType, gpointer) {
    if (!gtk_widget_get_can_focus(entry) || gtk_widget_is_focus(entry)) return FALSE;
    FocusEntryAsTheToolkit(entry);
    return TRUE;
}

} // namespace

void DropPendingSelection(GtkWidget* entry) {
    Drop(entry);
}

void FocusEntry(GtkWidget* entry, bool selectAll) {
    // As the toolkit's own grab: a disabled entry takes no focus.
    if (!gtk_widget_is_sensitive(entry)) return;
    Drop(entry);
    gtk_entry_grab_focus_without_selecting(GTK_ENTRY(entry));
    if (!selectAll || !gtk_widget_is_focus(entry)) return;
    // In a window that is not active the focus is announced only when the window becomes
    // active, after the selection made now.
    if (gtk_widget_has_focus(entry))
        SelectOnceAnnounced(entry);
    else
        gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1);
}

void FocusEntryAsTheToolkit(GtkWidget* entry) {
    FocusEntry(entry, SelectsOnFocus(entry));
}

void SelectAfterArrival(GtkWidget* entry) {
    g_signal_connect(entry, "focus", G_CALLBACK(OnFocusMove), nullptr);
    g_signal_connect(entry, "key-press-event", G_CALLBACK(OnKeyPress), nullptr);
    g_signal_connect(entry, "button-press-event", G_CALLBACK(OnButtonPressed), nullptr);
    g_signal_connect(entry, "move-cursor", G_CALLBACK(OnMoveCursor), nullptr);
    g_signal_connect(entry, "changed", G_CALLBACK(OnChanged), nullptr);
}

} // namespace fw::gtkb
