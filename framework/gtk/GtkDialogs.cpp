#include "framework/core/EventLoop.h"
#include "framework/gtk/GtkBackend.h"
#include <gdk/gdkx.h>

#include <cstring>
#include <string>

namespace fw::gtkb {
namespace {

// The dialog running now (the innermost one), which keeps the program's keyboard focus.
GtkWidget* gRunning = nullptr;

// Brings the dialog to the front with the focus, once it is on screen (a window not yet
// viewable cannot take the focus).
gboolean PresentOnMap(GtkWidget* dialog, GdkEvent*, gpointer) {
    gtk_window_present(GTK_WINDOW(dialog));
    return FALSE;
}

void OnResponse(GtkDialog*, gint response, gpointer data) {
    *static_cast<gint*>(data) = response;
}

// A dialog's own delete handler answers the run (GTK_RESPONSE_DELETE_EVENT) and then lets
// the window be destroyed. Escape and the window manager's close both arrive as a delete
// event, so that would destroy the dialog under its caller, who destroys it once the run has
// ended: the event stops here, and the dialog stays for its caller.
gboolean KeepForCaller(GtkWidget*, GdkEvent*, gpointer) {
    return TRUE;
}

// A dialog that has answered is hidden at once and destroyed once the events already queued
// for it (key releases, the accessibility bridge's notices of the hide) have been handled,
// so none of them reaches a widget or accessible object that is already gone.
void DestroyWhenIdle(GtkWidget* dialog) {
    gtk_widget_hide(dialog);
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer widget) -> gboolean {
            gtk_widget_destroy(GTK_WIDGET(widget));
            return G_SOURCE_REMOVE;
        },
        dialog, nullptr);
}

// The folder a chooser opens in: the start path's nearest existing folder (the path itself,
// or the folder above it), else the home folder. A chooser given no folder opens on its list
// of recent files, where Ctrl+L focuses a location entry that is not realized: every key
// typed into it then fails (a toolkit CRITICAL each) and Enter chooses nothing.
std::string StartFolder(const FolderItemPtr& initial) {
    if (initial) {
        gchar* folder = g_strdup(initial->NativePath().ToUTF8().c_str());
        while (folder[0] != '\0' && !g_file_test(folder, G_FILE_TEST_IS_DIR)) {
            gchar* parent = g_path_get_dirname(folder);
            const bool same = std::strcmp(parent, folder) == 0;
            g_free(folder);
            folder = same ? g_strdup("") : parent;
        }
        std::string found = folder;
        g_free(folder);
        if (!found.empty()) return found;
    }
    return g_get_home_dir();
}

FolderItemPtr ChooseWith(GtkFileChooserAction action, const Text& title, const Text& actionCaption,
                         const FolderItemPtr& initial, const Text& patterns) {
    // Without a title of the caller's the chooser has the toolkit's own.
    const std::string heading = !title.IsEmpty()                         ? title.ToUTF8()
                                : action == GTK_FILE_CHOOSER_ACTION_OPEN ? "Select a File"
                                                                         : "Select a Folder";
    std::string caption = actionCaption.IsEmpty()
                              ? (action == GTK_FILE_CHOOSER_ACTION_OPEN ? "Open" : "Select")
                              : actionCaption.ToUTF8();
    GtkWidget* dialog =
        gtk_file_chooser_dialog_new(heading.c_str(), OpenerWindow(), action, "Cancel", GTK_RESPONSE_CANCEL,
                                    caption.c_str(), GTK_RESPONSE_ACCEPT, nullptr);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), StartFolder(initial).c_str());
    if (!patterns.IsEmpty()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        for (const Text& p : patterns.Split(";"))
            if (!p.Trim().IsEmpty()) gtk_file_filter_add_pattern(filter, p.Trim().ToUTF8().c_str());
        gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(dialog), filter);
    }
    FolderItemPtr result;
    if (RunDialog(dialog) == GTK_RESPONSE_ACCEPT) {
        if (gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
            result = FolderItem::FromPath(Text(std::string(path)));
            g_free(path);
        }
    }
    DestroyWhenIdle(dialog);
    return result;
}

} // namespace

int RunDialog(GtkWidget* dialog) {
    gint response = GTK_RESPONSE_NONE;
    const gulong answered = g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &response);
    const gulong deleted = g_signal_connect(dialog, "delete-event", G_CALLBACK(KeepForCaller), nullptr);
    const gulong mapped = g_signal_connect(dialog, "map-event", G_CALLBACK(PresentOnMap), nullptr);
    GtkWidget* outer = gRunning;
    gRunning = dialog;
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_widget_show_all(dialog);
    RunLoopUntil([&] { return response != GTK_RESPONSE_NONE; });
    gRunning = outer;
    g_signal_handler_disconnect(dialog, answered);
    g_signal_handler_disconnect(dialog, deleted);
    g_signal_handler_disconnect(dialog, mapped);
    return response;
}

bool FocusRunningDialog() {
    if (!gRunning || !gtk_widget_get_mapped(gRunning)) return false;
    gtk_window_present(GTK_WINDOW(gRunning));
    return true;
}

void ShowMessage(const Text& message) {
    GtkWidget* dialog = gtk_message_dialog_new(OpenerWindow(), GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER,
                                               GTK_BUTTONS_OK, "%s", message.ToUTF8().c_str());
    RunDialog(dialog);
    DestroyWhenIdle(dialog);
}

FolderItemPtr SelectFolder(const FolderDialogOptions& o) {
    return ChooseWith(GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, o.title, o.actionCaption, o.initialFolder,
                      Text());
}

FolderItemPtr OpenFile(const OpenFileDialogOptions& o) {
    return ChooseWith(GTK_FILE_CHOOSER_ACTION_OPEN, o.title, o.actionCaption, o.initialFolder,
                      o.filterPatterns);
}

bool KeyIsDown(unsigned keysym) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return false;
    GdkKeymap* keymap = gdk_keymap_get_for_display(display);
    guint state = gdk_keymap_get_modifier_state(keymap);
    switch (keysym) {
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
        return state & GDK_SHIFT_MASK;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
        return state & GDK_CONTROL_MASK;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
        return state & GDK_MOD1_MASK;
    case GDK_KEY_Super_L:
    case GDK_KEY_Super_R:
        return state & (GDK_SUPER_MASK | GDK_MOD4_MASK);
    default:
        break;
    }
    if (!GDK_IS_X11_DISPLAY(display)) return false;
    ::Display* xd = gdk_x11_display_get_xdisplay(display);
    char keys[32] = {};
    XQueryKeymap(xd, keys);
    KeyCode code = XKeysymToKeycode(xd, keysym);
    return code != 0 && (keys[code / 8] & (1 << (code % 8)));
}

bool MouseButtonDown() {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    GdkWindow* root = display ? gdk_screen_get_root_window(gdk_display_get_default_screen(display)) : nullptr;
    if (!pointer || !root) return false;
    GdkModifierType mask = GdkModifierType(0);
    gdk_device_get_state(pointer, root, nullptr, &mask);
    return mask & (GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK);
}

namespace {

Cursor gCursor = Cursor::Default;

const char* CursorName(Cursor c) {
    switch (c) {
    case Cursor::Default:
        return nullptr;
    case Cursor::Wait:
        return "wait";
    case Cursor::IBeam:
        return "text";
    case Cursor::SplitterEastWest:
        return "col-resize";
    case Cursor::SplitterNorthSouth:
        return "row-resize";
    case Cursor::Finger:
        return "pointer";
    default:
        return "default";
    }
}

void PutCursor(GtkWidget* window, GdkCursor* cursor) {
    if (GdkWindow* gw = gtk_widget_get_window(window)) gdk_window_set_cursor(gw, cursor);
}

GdkCursor* MakeCursor(GdkDisplay* display) {
    const char* name = CursorName(gCursor);
    return name ? gdk_cursor_new_from_name(display, name) : nullptr;
}

} // namespace

// The cursor goes on every top-level window; the display is flushed so that it is on screen
// before a blocking call that follows.
void SetCursor(Cursor c) {
    gCursor = c;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
    GdkCursor* cursor = MakeCursor(display);
    GList* tops = gtk_window_list_toplevels();
    for (GList* l = tops; l; l = l->next)
        PutCursor(GTK_WIDGET(l->data), cursor);
    g_list_free(tops);
    if (cursor) g_object_unref(cursor);
    gdk_display_flush(display);
}

void ApplyCursor(GtkWidget* window) {
    if (gCursor == Cursor::Default) return;
    GdkCursor* cursor = MakeCursor(gtk_widget_get_display(window));
    PutCursor(window, cursor);
    if (cursor) g_object_unref(cursor);
}

} // namespace fw::gtkb
