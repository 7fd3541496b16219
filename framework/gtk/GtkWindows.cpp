#include "framework/core/Guard.h"
#include "framework/core/Keyboard.h"
#include "framework/gtk/GtkBackend.h"
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace fw::gtkb {
namespace {

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<NativeWindow*>(data)->owner->NativeCloseRequested();
    return TRUE; // the framework destroys the window itself once it is closed
}

gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure*, gpointer data) {
    auto* nw = static_cast<NativeWindow*>(data);
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
    nw->owner->NativeMoved(x, y);
    return FALSE;
}

// True when the window's focus is on a push button control (not a check or radio button, nor
// the button inside a popup menu, where Return presses the default button as in a field).
bool FocusedPushButton(GtkWidget* window) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    NativeControl* nc = focus ? OwnerOf(focus) : nullptr;
    return nc && nc->inner == focus && GTK_IS_BUTTON(focus) && !GTK_IS_CHECK_BUTTON(focus);
}

// A key goes first to the control that has the focus (its KeyDown sees Tab, the arrows,
// Return and Enter before focus navigation does; true keeps the key), then Return presses
// the default button and Escape the cancel button, anywhere in the window except in a
// control that takes Return itself (a multi-line text area types a line break) and on a
// focused push button, which Return presses itself.
// The key last pressed and not released yet: pressed again, it is the keyboard's repeat.
guint16 gHeldKey = 0;

gboolean OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer) {
    if (event->hardware_keycode == gHeldKey) gHeldKey = 0;
    return FALSE;
}

gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer data) {
    auto* nw = static_cast<NativeWindow*>(data);
    SetKeyRepeats(event->hardware_keycode == gHeldKey);
    gHeldKey = event->hardware_keycode;
    // A window whose input is held takes no key: no control, shortcut, mnemonic or default
    // button sees it (only the program's quit shortcut still asks to quit).
    if (nw->owner->InputHeld()) {
        ChooseQuitByShortcut(*nw, *event);
        return TRUE;
    }
    NativeControl* nc = OwnerOf(gtk_window_get_focus(GTK_WINDOW(widget)));
    if (nc) {
        const Text key = KeyText(event->keyval, gdk_keyval_to_unicode(event->keyval));
        if (!key.IsEmpty()) {
            std::shared_ptr<Control> keep = nc->owner->weak_from_this().lock();
            bool claimed = false;
            Guarded([&] { claimed = nc->owner->Event_KeyDown(key); });
            if (claimed) return TRUE;
        }
    }
    const bool ret = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter;
    const bool esc = event->keyval == GDK_KEY_Escape;
    if (!ret && !esc) return FALSE;
    if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return FALSE;
    // Asked again: a KeyDown handler may have moved the focus or removed the control.
    if (ret && (nc = OwnerOf(gtk_window_get_focus(GTK_WINDOW(widget)))) && nc->owner->KeepsReturn())
        return FALSE;
    // Return presses the focused push button, the one its ring marks as the default.
    if (ret && FocusedPushButton(widget)) return FALSE;
    bool pressed = false;
    Guarded([&] { pressed = nw->owner->PressDefaultButton(esc); });
    return pressed;
}

gboolean OnContentPress(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* nw = static_cast<NativeWindow*>(data);
    if (event->type != GDK_BUTTON_PRESS || nw->owner->InputHeld()) return FALSE;
    bool claimed = false;
    Guarded([&] { claimed = nw->owner->Event_MouseDown(int(event->x), int(event->y)); });
    return claimed;
}

// With FW_BENCH_FIRST_FRAME set, the moment of a window's first frame goes to standard
// error (CLOCK_MONOTONIC microseconds), for the start-up benchmark.
gboolean OnFirstDraw(GtkWidget* widget, cairo_t*, gpointer) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::fprintf(stderr, "first-frame %lld\n",
                 static_cast<long long>(ts.tv_sec) * 1000000LL + ts.tv_nsec / 1000);
    std::fflush(stderr);
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(OnFirstDraw), nullptr);
    return FALSE;
}

// The top-level window that had the keyboard focus last (cleared when it goes).
GtkWidget* gLastFocused = nullptr;

// The window active again gives the focus back to the control that had it, where the window
// has none. The framework's own ways of leaving a window without it are all mended earlier: a
// control that lost it (disabled or hidden) takes it back when it is enabled or shown, and a
// window shown again gives it back on its show, before any activation. This keeps the rule
// for a window activated while its focus is empty for any other reason.
gboolean OnFocusIn(GtkWidget* widget, GdkEvent*, gpointer data) {
    if (FocusRunningDialog()) return FALSE;
    gLastFocused = widget;
    Guarded([data] { RestoreFocus(*static_cast<NativeWindow*>(data)->owner); });
    return FALSE;
}

void OnWindowDestroyed(GtkWidget* widget, gpointer) {
    if (gLastFocused == widget) gLastFocused = nullptr;
}

// The focus moved: the control that lost it and the one that got it hear of it.
void OnSetFocus(GtkWindow*, GtkWidget* focus, gpointer data) {
    auto* nw = static_cast<NativeWindow*>(data);
    RefreshMenuSensitivity(*nw);
    NativeControl* now = OwnerOf(focus);
    RememberFocus(*nw, now);
    // A copy: a LostFocus handler may add controls to the window.
    const std::vector<std::shared_ptr<Control>> controls = nw->owner->Controls();
    for (const auto& c : controls) {
        RectControl* rc = c->AsRect();
        if (!rc || !rc->HasFocus() || (now && now->owner == rc)) continue;
        Guarded([rc] { rc->NativeFocusChanged(false); });
    }
    if (now) {
        std::shared_ptr<Control> keep = now->owner->weak_from_this().lock();
        Guarded([now] { now->owner->NativeFocusChanged(true); });
    }
}

// A control never takes more room than its design gives it: the layout gives each control
// at least its natural minimum, so one whose caption or theme padding asks for more is
// given back exactly its width and height, and its drawing is clipped to them.
void OnContentAllocated(GtkWidget*, GdkRectangle*, gpointer data) {
    auto* nw = static_cast<NativeWindow*>(data);
    for (const auto& c : nw->owner->Controls()) {
        RectControl* rc = c->AsRect();
        NativeControl* nc = rc ? NC(*rc) : nullptr;
        if (!nc || !gtk_widget_get_visible(nc->outer)) continue;
        GtkAllocation now;
        gtk_widget_get_allocation(nc->outer, &now);
        if (now.width <= rc->Width() && now.height <= rc->Height()) continue;
        GtkAllocation fitted{now.x, now.y, std::min(now.width, rc->Width()),
                             std::min(now.height, rc->Height())};
        gtk_widget_size_allocate(nc->outer, &fitted);
    }
}

// A window shows a menu bar only when it names one.
MenuBarPtr MenuBarOf(Window& w) {
    return w.GetMenuBar();
}

void ApplyGeometry(Window& w, NativeWindow& nw) {
    GtkWindow* win = GTK_WINDOW(nw.window);
    gtk_window_set_resizable(win, w.Resizable);
    if (w.Resizable) {
        gtk_widget_set_size_request(nw.content, std::max(1, w.MinWidth), std::max(1, w.MinHeight));
        int menuHeight = 0;
        if (nw.menubar && gtk_widget_get_visible(nw.menubar))
            gtk_widget_get_preferred_height(nw.menubar, nullptr, &menuHeight);
        gtk_window_resize(win, w.Width(), w.Height() + menuHeight);
    } else {
        gtk_widget_set_size_request(nw.content, w.Width(), w.Height());
    }
    if (w.HasPosition()) gtk_window_move(win, w.Left(), w.Top());
}

// The frame's buttons and the actions the window manager offers (the Motif hints that
// window managers read): moving always; closing, minimising, maximising and resizing as the
// window allows them. Needs the native window, so it runs again once that exists.
void ApplyFrameHints(Window& w, NativeWindow& nw) {
    GdkWindow* gw = gtk_widget_get_window(nw.window);
    if (!gw) return;
    const bool maximize = w.MaximizeBox && w.Resizable;
    int functions = GDK_FUNC_MOVE;
    int decorations = GDK_DECOR_BORDER | GDK_DECOR_TITLE;
    if (w.CloseBox) functions |= GDK_FUNC_CLOSE;
    if (w.MinimizeBox) functions |= GDK_FUNC_MINIMIZE, decorations |= GDK_DECOR_MINIMIZE | GDK_DECOR_MENU;
    if (maximize) functions |= GDK_FUNC_MAXIMIZE, decorations |= GDK_DECOR_MAXIMIZE | GDK_DECOR_MENU;
    if (w.Resizable) functions |= GDK_FUNC_RESIZE, decorations |= GDK_DECOR_RESIZEH;
    if (w.WindowKind != Window::Kind::Plain) gdk_window_set_decorations(gw, GdkWMDecoration(decorations));
    gdk_window_set_functions(gw, GdkWMFunction(functions));
}

void OnRealize(GtkWidget*, gpointer data) {
    auto* nw = static_cast<NativeWindow*>(data);
    ApplyFrameHints(*nw->owner, *nw);
}

AtkRole AtkRoleOf(Window::Role role) {
    switch (role) {
    case Window::Role::Dialog:
        return ATK_ROLE_DIALOG;
    case Window::Role::Alert:
        return ATK_ROLE_ALERT;
    default:
        return ATK_ROLE_FRAME;
    }
}

void ApplyFlags(Window& w, NativeWindow& nw) {
    GtkWindow* win = GTK_WINDOW(nw.window);
    gtk_window_set_deletable(win, w.CloseBox);
    const bool modal = IsModal(w);
    gtk_window_set_modal(win, modal);
    gtk_window_set_type_hint(win, modal ? GDK_WINDOW_TYPE_HINT_DIALOG : GDK_WINDOW_TYPE_HINT_NORMAL);
    if (w.WindowKind == Window::Kind::Plain) gtk_window_set_decorated(win, FALSE);
    if (AtkObject* acc = gtk_widget_get_accessible(nw.window))
        atk_object_set_role(acc, AtkRoleOf(w.AccessibleRole));
    ApplyGeometry(w, nw);
    ApplyFrameHints(w, nw);
}

// A modal window belongs to the window that opened it, so that a window manager keeps it
// above that window.
void AttachToOpener(Window& w, NativeWindow& nw) {
    if (!IsModal(w)) return;
    gtk_window_set_transient_for(GTK_WINDOW(nw.window), OpenerWindow(nw.window));
}

void ShowNative(Window& w, NativeWindow& nw) {
    AttachToOpener(w, nw);
    const std::shared_ptr<Control> hadFocus = nw.lastFocus.lock();
    gtk_widget_show(nw.window);
    FocusOnOpen(w, hadFocus);
}

} // namespace

bool IsModal(const Window& w) {
    return w.WindowKind == Window::Kind::MovableModal || w.WindowKind == Window::Kind::Modal;
}

void RealizeWindow(Window& w) {
    if (w.native) return;
    auto* nw = new NativeWindow;
    nw->owner = &w;
    w.native = nw;
    nw->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_ref_sink(nw->window);
    gtk_window_set_title(GTK_WINDOW(nw->window), w.Title().ToUTF8().c_str());
    nw->accel = gtk_accel_group_new();
    gtk_window_add_accel_group(GTK_WINDOW(nw->window), nw->accel);
    nw->box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(nw->window), nw->box);
    if (auto bar = MenuBarOf(w)) BuildMenuBar(*nw, bar);
    nw->content = gtk_layout_new(nullptr, nullptr);
    gtk_widget_set_name(nw->content, "content");
    if (AtkObject* acc = gtk_widget_get_accessible(nw->content)) atk_object_set_accessible_id(acc, "content");
    gtk_box_pack_start(GTK_BOX(nw->box), nw->content, TRUE, TRUE, 0);
    gtk_widget_add_events(nw->content, GDK_BUTTON_PRESS_MASK);
    g_signal_connect(nw->content, "button-press-event", G_CALLBACK(OnContentPress), nw);
    g_signal_connect_after(nw->content, "size-allocate", G_CALLBACK(OnContentAllocated), nw);
    for (const auto& c : w.Controls())
        if (auto* rc = c->AsRect()) AddControl(w, *rc);
    ApplyTabOrder(w);
    NameByLabels(w);
    ApplyFlags(w, *nw);
    g_signal_connect(nw->window, "delete-event", G_CALLBACK(OnDelete), nw);
    g_signal_connect(nw->window, "configure-event", G_CALLBACK(OnConfigure), nw);
    g_signal_connect(nw->window, "key-press-event", G_CALLBACK(OnKeyPress), nw);
    g_signal_connect(nw->window, "key-release-event", G_CALLBACK(OnKeyRelease), nullptr);
    g_signal_connect(nw->window, "set-focus", G_CALLBACK(OnSetFocus), nw);
    g_signal_connect(nw->window, "realize", G_CALLBACK(OnRealize), nw);
    g_signal_connect(nw->window, "focus-in-event", G_CALLBACK(OnFocusIn), nw);
    g_signal_connect(nw->window, "destroy", G_CALLBACK(OnWindowDestroyed), nullptr);
    if (g_getenv("FW_BENCH_FIRST_FRAME"))
        g_signal_connect_after(nw->window, "draw", G_CALLBACK(OnFirstDraw), nullptr);
    gtk_widget_show_all(nw->box);
    for (const auto& c : w.Controls())
        if (auto* rc = c->AsRect())
            if (!rc->Visible() && rc->native) gtk_widget_hide(NC(*rc)->outer);
    RefreshMenuSensitivity(*nw);
    gtk_widget_set_sensitive(nw->box, !w.InputHeld());
    if (w.Visible()) {
        ShowNative(w, *nw);
        ApplyCursor(nw->window);
    }
    for (const auto& c : w.Controls())
        if (auto* rc = c->AsRect(); rc && rc->focusPending && rc->native) {
            rc->focusPending = false;
            UpdateControl(*rc, RectControl::Prop::Focus);
        }
}

GtkWindow* OpenerWindow(GtkWidget* except) {
    GList* tops = gtk_window_list_toplevels();
    GtkWidget* active = nullptr;
    GtkWidget* shown = nullptr;
    bool lastFocusedShown = false;
    for (GList* l = tops; l; l = l->next) {
        GtkWidget* top = GTK_WIDGET(l->data);
        if (top == except || !gtk_widget_get_visible(top) ||
            gtk_window_get_window_type(GTK_WINDOW(top)) != GTK_WINDOW_TOPLEVEL)
            continue;
        if (gtk_window_is_active(GTK_WINDOW(top))) active = top;
        if (top == gLastFocused) lastFocusedShown = true;
        if (!shown) shown = top;
    }
    g_list_free(tops);
    GtkWidget* opener = active ? active : lastFocusedShown ? gLastFocused : shown;
    return opener ? GTK_WINDOW(opener) : nullptr;
}

void UpdateWindow(Window& w, Window::Prop p) {
    NativeWindow* nw = NW(w);
    if (!nw) return;
    switch (p) {
    case Window::Prop::Title:
        gtk_window_set_title(GTK_WINDOW(nw->window), w.Title().ToUTF8().c_str());
        break;
    case Window::Prop::Geometry:
        ApplyGeometry(w, *nw);
        break;
    case Window::Prop::Visible:
        if (w.Visible()) {
            ShowNative(w, *nw);
            if (w.HasPosition()) gtk_window_move(GTK_WINDOW(nw->window), w.Left(), w.Top());
        } else {
            gtk_widget_hide(nw->window);
        }
        break;
    case Window::Prop::Flags:
        ApplyFlags(w, *nw);
        break;
    case Window::Prop::Input:
        // Everything inside the frame, the menu bar and every control, takes input or none;
        // taking it again, the control that had the focus has it back.
        gtk_widget_set_sensitive(nw->box, !w.InputHeld());
        if (!w.InputHeld()) RestoreFocus(w);
        break;
    case Window::Prop::MenuBar:
        if (nw->menubar) {
            gtk_widget_destroy(nw->menubar);
            nw->menubar = nullptr;
        }
        if (auto bar = MenuBarOf(w)) {
            BuildMenuBar(*nw, bar);
            gtk_widget_show_all(nw->menubar);
        }
        break;
    }
}

void DestroyWindow(Window& w) {
    NativeWindow* nw = NW(w);
    if (!nw) return;
    for (const auto& c : w.Controls())
        if (auto* rc = c->AsRect()) DestroyControl(*rc);
    g_signal_handlers_disconnect_by_data(nw->window, nw);
    g_signal_handlers_disconnect_by_data(nw->content, nw);
    gtk_widget_destroy(nw->window);
    g_object_unref(nw->window);
    g_object_unref(nw->accel);
    w.native = nullptr;
    delete nw;
}

std::vector<RectControl*> TabOrder(Window& w) {
    std::vector<RectControl*> order;
    for (const auto& c : w.Controls())
        if (auto* rc = c->AsRect(); rc && rc->native && rc->TabStop && rc->AcceptsFocus())
            order.push_back(rc);
    std::stable_sort(order.begin(), order.end(),
                     [](RectControl* a, RectControl* b) { return a->TabIndex < b->TabIndex; });
    return order;
}

void ApplyTabOrder(Window& w) {
    NativeWindow* nw = NW(w);
    if (!nw) return;
    GList* chain = nullptr;
    for (auto* rc : TabOrder(w))
        chain = g_list_append(chain, NC(*rc)->outer);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_focus_chain(GTK_CONTAINER(nw->content), chain);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_list_free(chain);
}

} // namespace fw::gtkb
