// An entry's arrival as a screen reader hears it. The toolkit's entry selects its text when
// the keyboard brings the focus to it (the gtk-entry-select-on-focus setting). A screen reader
// takes the first event it hears of a field (a caret or selection event as well as a focus
// event) as the field's arrival, and drops a focus event that another of the same field
// follows; the toolkit announces a focus twice, at once and again when it is idle. A selection
// made before the second announcement makes the reader say the selected text where the field's
// name belongs. Here the entry takes the focus unselected, and its text is selected once the
// main loop is idle after the entry got the focus, so both announcements come first.
#include "framework/gtk/controls/ControlAdapter.h"

namespace fw::gtkb {
namespace {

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

// The entry as it arrived: its caret, selection and length, so that a selection due later is
// made only on the entry as it was (keys typed or a caret moved meanwhile are the user's).
struct Arrival {
    GtkWidget* entry;
    int caret, start, end;
    guint16 length;
};

Arrival Take(GtkWidget* entry) {
    Arrival a{entry, gtk_editable_get_position(GTK_EDITABLE(entry)), 0, 0,
              gtk_entry_get_text_length(GTK_ENTRY(entry))};
    gtk_editable_get_selection_bounds(GTK_EDITABLE(entry), &a.start, &a.end);
    return a;
}

gboolean SelectIfUntouched(gpointer data) {
    const Arrival& then = *static_cast<Arrival*>(data);
    const Arrival now = Take(then.entry);
    if (gtk_widget_has_focus(then.entry) && now.caret == then.caret && now.start == then.start &&
        now.end == then.end && now.length == then.length)
        gtk_editable_select_region(GTK_EDITABLE(then.entry), 0, -1);
    return G_SOURCE_REMOVE;
}

void Release(gpointer data) {
    auto* arrival = static_cast<Arrival*>(data);
    g_object_unref(arrival->entry);
    delete arrival;
}

// Selects the entry's text after the toolkit's idle announcement of its focus (queued at the
// default idle priority, so the lower one runs after it), unless the focus has moved on or the
// user has typed or moved the caret since.
void SelectOnceAnnounced(GtkWidget* entry) {
    auto* arrival = new Arrival(Take(entry));
    g_object_ref(entry);
    g_idle_add_full(G_PRIORITY_LOW, SelectIfUntouched, arrival, Release);
}

} // namespace

void FocusEntry(GtkWidget* entry, bool selectAll) {
    // As the toolkit's own grab: a disabled entry takes no focus.
    if (!gtk_widget_is_sensitive(entry)) return;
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
}

} // namespace fw::gtkb
