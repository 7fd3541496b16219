#include "framework/core/Application.h"
#include "framework/core/Guard.h"
#include "framework/gtk/GtkBackend.h"

#include <gtk/gtk-a11y.h>

namespace fw::gtkb {
namespace {

const char* kItemKey = "fw-menu-item";

// True when the caption marks a letter with a single "&".
bool HasMark(const std::string& caption) {
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (i + 1 < caption.size() && caption[i + 1] != '&') return true;
        ++i;
    }
    return false;
}

// "&File" becomes "_File"; a literal "_" is doubled; "&&" is a literal "&". A menu of the bar
// whose caption marks no letter ("Edit ") takes its first letter, so that Alt and that
// letter open it as they open the others.
std::string Mnemonic(const Text& caption, bool ofBar) {
    std::string in = caption.ToUTF8(), out;
    if (ofBar && !HasMark(in)) {
        size_t first = 0;
        while (first < in.size() && !g_ascii_isalnum(in[first]))
            ++first;
        if (first < in.size()) in.insert(first, "&");
    }
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '&') {
            if (i + 1 < in.size() && in[i + 1] == '&') {
                out += '&';
                ++i;
            } else {
                out += '_';
            }
        } else if (in[i] == '_') {
            out += "__";
        } else {
            out += in[i];
        }
    }
    return out;
}

// "Ctrl+Q", "Ctrl+Shift+S", "Alt+F4" → key and modifiers.
bool ParseShortcut(const Text& shortcut, guint& key, GdkModifierType& mods) {
    std::string s = shortcut.ToUTF8();
    if (s.empty()) return false;
    mods = GdkModifierType(0);
    size_t start = 0;
    while (true) {
        size_t plus = s.find('+', start);
        if (plus == std::string::npos || plus == s.size() - 1) break;
        std::string part = s.substr(start, plus - start);
        gchar* lower = g_ascii_strdown(part.c_str(), -1);
        std::string p = lower;
        g_free(lower);
        if (p == "ctrl" || p == "control" || p == "cmd")
            mods = GdkModifierType(mods | GDK_CONTROL_MASK);
        else if (p == "shift")
            mods = GdkModifierType(mods | GDK_SHIFT_MASK);
        else if (p == "alt" || p == "option")
            mods = GdkModifierType(mods | GDK_MOD1_MASK);
        start = plus + 1;
    }
    std::string k = s.substr(start);
    if (k.size() == 1) {
        key = gdk_unicode_to_keyval(g_unichar_tolower(static_cast<unsigned char>(k[0])));
    } else {
        key = gdk_keyval_from_name(k.c_str());
    }
    return key != 0 && key != GDK_KEY_VoidSymbol;
}

GtkWidget* FocusedEditable(GtkWidget* window) {
    GtkWidget* focus = window ? gtk_window_get_focus(GTK_WINDOW(window)) : nullptr;
    if (focus && (GTK_IS_EDITABLE(focus) || GTK_IS_TEXT_VIEW(focus))) return focus;
    return nullptr;
}

bool IsEditRole(MenuItem::Standard r) {
    return r != MenuItem::Standard::None && r != MenuItem::Standard::Quit;
}

void PerformEdit(GtkWidget* focus, MenuItem::Standard role) {
    if (!focus) return;
    if (GTK_IS_EDITABLE(focus)) {
        GtkEditable* e = GTK_EDITABLE(focus);
        switch (role) {
        case MenuItem::Standard::Cut:
            gtk_editable_cut_clipboard(e);
            break;
        case MenuItem::Standard::Copy:
            gtk_editable_copy_clipboard(e);
            break;
        case MenuItem::Standard::Paste:
            gtk_editable_paste_clipboard(e);
            break;
        case MenuItem::Standard::Clear:
            gtk_editable_delete_selection(e);
            break;
        case MenuItem::Standard::SelectAll:
            gtk_editable_select_region(e, 0, -1);
            break;
        default:
            break;
        }
    } else if (GTK_IS_TEXT_VIEW(focus)) {
        switch (role) {
        case MenuItem::Standard::Cut:
            g_signal_emit_by_name(focus, "cut-clipboard");
            break;
        case MenuItem::Standard::Copy:
            g_signal_emit_by_name(focus, "copy-clipboard");
            break;
        case MenuItem::Standard::Paste:
            g_signal_emit_by_name(focus, "paste-clipboard");
            break;
        case MenuItem::Standard::Clear: {
            GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(focus));
            gtk_text_buffer_delete_selection(b, TRUE, gtk_text_view_get_editable(GTK_TEXT_VIEW(focus)));
            break;
        }
        case MenuItem::Standard::SelectAll:
            g_signal_emit_by_name(focus, "select-all", TRUE);
            break;
        default:
            break;
        }
    }
}

struct ActivateData {
    NativeWindow* nw;
    std::shared_ptr<MenuItem> item;
};

void OnActivate(GtkMenuItem*, gpointer data) {
    auto* d = static_cast<ActivateData*>(data);
    // A window whose input is held takes no menu item, however it is reached (a click, a
    // shortcut, a screen reader's action on an item of a menu that is not its own widget).
    if (d->nw->owner->InputHeld()) return;
    auto item = d->item;
    GtkWidget* focus = FocusedEditable(d->nw->window);
    Guarded([&] {
        if (item->Action && item->Action(*item)) return;
        auto* app = Application::Current();
        if (app && app->HandleMenu(item->Name)) return;
        if (IsEditRole(item->Role)) {
            PerformEdit(focus, item->Role);
            return;
        }
        item->Choose();
    });
}

void OnMenuShow(GtkWidget*, gpointer data) {
    RefreshMenuSensitivity(*static_cast<NativeWindow*>(data));
}

bool WouldAct(MenuItem& item, GtkWidget* focus);

// A shortcut asks whether its item would act now, so that an item enabled since its menu
// was last shown answers at once.
gboolean OnCanActivateAccel(GtkWidget* widget, guint, gpointer data) {
    auto* d = static_cast<ActivateData*>(data);
    gtk_widget_set_sensitive(widget, WouldAct(*d->item, FocusedEditable(d->nw->window)));
    return FALSE; // the toolkit's own answer follows, with the sensitivity just set
}

GtkWidget* BuildItem(NativeWindow& nw, const MenuItemPtr& item, bool ofBar) {
    if (item->IsSeparator()) {
        GtkWidget* sep = gtk_separator_menu_item_new();
        g_object_set_data(G_OBJECT(sep), kItemKey, item.get());
        return sep;
    }
    GtkWidget* w = gtk_menu_item_new_with_mnemonic(Mnemonic(item->Caption, ofBar).c_str());
    g_object_set_data(G_OBJECT(w), kItemKey, item.get());
    gtk_widget_set_name(w, item->Name.ToUTF8().c_str());
    if (!item->Children().empty()) {
        GtkWidget* menu = gtk_menu_new();
        gtk_menu_set_accel_group(GTK_MENU(menu), nw.accel);
        for (const auto& child : item->Children())
            gtk_menu_shell_append(GTK_MENU_SHELL(menu), BuildItem(nw, child, false));
        g_signal_connect(menu, "show", G_CALLBACK(OnMenuShow), &nw);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(w), menu);
    } else {
        guint key = 0;
        GdkModifierType mods{};
        if (ParseShortcut(item->Shortcut, key, mods))
            gtk_widget_add_accelerator(w, "activate", nw.accel, key, mods, GTK_ACCEL_VISIBLE);
        auto* data = new ActivateData{&nw, item};
        g_signal_connect_data(
            w, "activate", G_CALLBACK(OnActivate), data,
            [](gpointer p, GClosure*) { delete static_cast<ActivateData*>(p); }, GConnectFlags(0));
        g_signal_connect(w, "can-activate-accel", G_CALLBACK(OnCanActivateAccel), data);
    }
    return w;
}

// The toolkit's action on a menu item's accessible object (what a screen reader's "click"
// runs) selects the item in its menu, activates it, and then walks up the accessible objects
// to take the menus down. For a menu never shown, that grabs a menu window that does not exist
// yet and walks on to the root object, which belongs to no widget; and when the item's action
// closes its window, the walk uses the item's freed object. Each prints a toolkit fault. So an
// item without a submenu is activated on the next turn of the loop instead, as a click on it
// would activate it, and the call returns at once (a modal box the item opens then does not
// hold the accessibility bus either). An item with a submenu keeps the toolkit's action.
gboolean (*gToolkitMenuItemAction)(AtkAction*, gint) = nullptr;

gboolean ActivateItemSoon(gpointer item) {
    gtk_widget_activate(GTK_WIDGET(item));
    return G_SOURCE_REMOVE;
}

gboolean MenuItemAction(AtkAction* action, gint i) {
    GtkWidget* item = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
    if (i != 0 || !GTK_IS_MENU_ITEM(item) || gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)))
        return gToolkitMenuItemAction(action, i);
    if (!gtk_widget_is_sensitive(item) || !gtk_widget_get_visible(item)) return FALSE;
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, ActivateItemSoon, g_object_ref(item), g_object_unref);
    return TRUE;
}

// Once, before the first menu item's accessible object is made.
void UseOwnMenuItemAction() {
    if (gToolkitMenuItemAction) return;
    auto* iface = static_cast<AtkActionIface*>(
        g_type_interface_peek(g_type_class_ref(GTK_TYPE_MENU_ITEM_ACCESSIBLE), ATK_TYPE_ACTION));
    if (!iface || !iface->do_action) return;
    gToolkitMenuItemAction = iface->do_action;
    iface->do_action = MenuItemAction;
}

bool WouldAct(MenuItem& item, GtkWidget* focus) {
    if (!item.Children().empty()) return true;
    if (!item.AutoEnable) return item.Enabled;
    if (item.Role == MenuItem::Standard::Quit || item.Action) return true;
    if (auto* app = Application::Current(); app && app->HasMenuHandler(item.Name)) return true;
    if (IsEditRole(item.Role) && item.Role != MenuItem::Standard::Undo) return focus != nullptr;
    return false;
}

void RefreshShell(GtkWidget* shell, GtkWidget* focus) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
    for (GList* l = children; l; l = l->next) {
        auto* w = GTK_WIDGET(l->data);
        auto* item = static_cast<MenuItem*>(g_object_get_data(G_OBJECT(w), kItemKey));
        if (!item) continue;
        gtk_widget_set_visible(w, item->Visible);
        if (!item->IsSeparator()) gtk_widget_set_sensitive(w, WouldAct(*item, focus));
        if (GtkWidget* sub = GTK_IS_MENU_ITEM(w) ? gtk_menu_item_get_submenu(GTK_MENU_ITEM(w)) : nullptr)
            RefreshShell(sub, focus);
    }
    g_list_free(children);
}

// The quit item among the items, when the key is its shortcut.
MenuItemPtr QuitItemFor(const MenuItemPtr& parent, const GdkEventKey& event) {
    for (const MenuItemPtr& item : parent->Children()) {
        if (MenuItemPtr found = QuitItemFor(item, event)) return found;
        guint key = 0;
        GdkModifierType mods{};
        if (item->Role != MenuItem::Standard::Quit || !ParseShortcut(item->Shortcut, key, mods)) continue;
        const guint state = event.state & gtk_accelerator_get_default_mod_mask();
        if (gdk_keyval_to_lower(event.keyval) == key && state == guint(mods)) return item;
    }
    return nullptr;
}

} // namespace

bool ChooseQuitByShortcut(NativeWindow& nw, const GdkEventKey& event) {
    const MenuItemPtr item = nw.bar ? QuitItemFor(nw.bar, event) : nullptr;
    if (!item) return false;
    Guarded([&] { item->Choose(); });
    return true;
}

void BuildMenuBar(NativeWindow& nw, const MenuBarPtr& bar) {
    UseOwnMenuItemAction();
    nw.bar = bar;
    nw.menubar = gtk_menu_bar_new();
    for (const auto& menu : bar->Children())
        gtk_menu_shell_append(GTK_MENU_SHELL(nw.menubar), BuildItem(nw, menu, true));
    gtk_box_pack_start(GTK_BOX(nw.box), nw.menubar, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(nw.box), nw.menubar, 0);
}

void RefreshMenuSensitivity(NativeWindow& nw) {
    if (nw.menubar) RefreshShell(nw.menubar, FocusedEditable(nw.window));
}

} // namespace fw::gtkb
