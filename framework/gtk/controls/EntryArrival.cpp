// An entry's arrival as a screen reader hears it. The toolkit's entry selects its text when
// the keyboard brings the focus to it (the gtk-entry-select-on-focus setting), but only after
// the focus has moved: the selection and caret events then come between the focus events of
// the field's arrival, and a screen reader says the selected text instead of the field's name.
// Here the selection is made first and the focus given without selecting again, so the field
// arrives with its text already selected and the focus is the last thing a reader hears of.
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

} // namespace

void FocusEntry(GtkWidget* entry, bool selectAll) {
    // As the toolkit's own grab: a disabled entry takes no focus.
    if (!gtk_widget_is_sensitive(entry)) return;
    if (selectAll) gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1);
    gtk_entry_grab_focus_without_selecting(GTK_ENTRY(entry));
}

void FocusEntryAsTheToolkit(GtkWidget* entry) {
    FocusEntry(entry, SelectsOnFocus(entry));
}

void SelectBeforeArrival(GtkWidget* entry) {
    g_signal_connect(entry, "focus", G_CALLBACK(OnFocusMove), nullptr);
}

} // namespace fw::gtkb
