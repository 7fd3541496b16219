// What every control has in common on screen: placing, geometry, visibility, enabled state,
// font and colour, focus and the mouse press. Each control type's own widgets come from its
// adapter in framework/gtk/controls, found by the control's kind.
#include "framework/core/Guard.h"
#include "framework/gtk/ClippingBin.h"
#include "framework/gtk/GtkBackend.h"
#include "framework/gtk/controls/ControlAdapter.h"
#include <cstdio>
#include <map>

namespace fw::gtkb {
namespace {

// Each control's outer widget carries its NativeControl under this key: AddControl sets it,
// OwnerOf looks for it up the parent chain, and DestroyControl clears it before the widget goes.
const char kNativeKey[] = "fw-native-control";

// A function-local static is built on first use, so AdapterRegistration objects created during
// static initialization in other files always find the map ready. A second registration of the
// same kind replaces the first.
std::map<std::string, const ControlAdapter*>& Registry() {
    static std::map<std::string, const ControlAdapter*> adapters;
    return adapters;
}

// The control's style sheet goes on its widget and on every widget inside it (a combo box's
// button and entry, a scrolled window's view).
void AddProvider(GtkWidget* widget, gpointer provider) {
    // Application priority lets the control's own rules win over the theme's.
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), AddProvider, provider);
}

// The provider is created and attached to the widget tree only on the first call; each later call
// only reloads its rules from CssFor. The widgets inside must therefore exist before the first
// call.
void ApplyCss(NativeControl& nc) {
    if (!nc.css) {
        nc.css = gtk_css_provider_new();
        AddProvider(nc.outer, nc.css);
    }
    gtk_css_provider_load_from_data(nc.css, CssFor(*nc.owner).c_str(), -1, nullptr);
}

} // namespace

// Only a single press is passed on: double and triple presses come as other event types and return
// FALSE. keep holds a shared owner for the duration of the call, so a handler that removes the
// control does not free it mid-call. Returning TRUE when the control claims the press stops the
// toolkit's own handling.
gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    RectControl* c = nc->owner;
    if (event->type != GDK_BUTTON_PRESS) return FALSE;
    std::shared_ptr<Control> keep = c->weak_from_this().lock();
    bool claimed = false;
    Guarded([&] { claimed = c->Event_MouseDown(int(event->x), int(event->y)); });
    return claimed;
}

namespace {

// The parent, when there is one, is the window's GtkLayout that AddControl put the widget into;
// before that, only the size request is set.
void PlaceAt(NativeControl& nc) {
    RectControl& c = *nc.owner;
    gtk_widget_set_size_request(nc.outer, c.Width(), c.Height());
    if (GtkWidget* parent = gtk_widget_get_parent(nc.outer))
        gtk_layout_move(GTK_LAYOUT(parent), nc.outer, c.Left(), c.Top());
}

} // namespace

AdapterRegistration::AdapterRegistration(const char* kind, const ControlAdapter& adapter) {
    Registry()[kind] = &adapter;
}

const ControlAdapter* FindAdapter(const char* kind) {
    auto it = Registry().find(kind);
    return it == Registry().end() ? nullptr : it->second;
}

// For example, red 255, green 0, blue 0 and alpha 128 give "rgba(255,0,0,0.502)", since 128 / 255
// rounds to 0.502.
std::string ColorCss(const Color& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "rgba(%d,%d,%d,%.3f)", c.red, c.green, c.blue, c.alpha / 255.0);
    return buf;
}

// Left, and any other value, align to the start.
float XAlign(RectControl::Align a) {
    switch (a) {
    case RectControl::Align::Center:
        return 0.5f;
    case RectControl::Align::Right:
        return 1.0f;
    default:
        return 0.0f;
    }
}

std::string EntryText(GtkWidget* entry) {
    return gtk_entry_get_text(GTK_ENTRY(entry));
}

// For example, a 12.7-point bold control gives "* { font-size: 12px; font-weight: bold; }",
// because the size is cut to a whole number. The adapter adds its declarations inside the braces
// and its FitCss rules after them. Without a native control, only the common rules are built.
std::string CssFor(RectControl& c) {
    std::string css = "* {";
    // "System" and an empty name both leave the theme's font family.
    if (c.TextFont() != Text("System") && !c.TextFont().IsEmpty())
        css += " font-family: \"" + c.TextFont().ToUTF8() + "\";";
    // Layouts are designed at 72 dots an inch, where a point is a pixel.
    if (c.TextSize() > 0) css += " font-size: " + std::to_string(static_cast<int>(c.TextSize())) + "px;";
    if (c.Bold()) css += " font-weight: bold;";
    if (c.Italic()) css += " font-style: italic;";
    if (c.Underline()) css += " text-decoration-line: underline;";
    auto* nc = NC(c);
    if (nc) nc->adapter->Css(c, css);
    css += " }";
    if (nc) css += nc->adapter->FitCss();
    return css;
}

// Any widget nested inside a control finds that control this way; the result is null when no
// ancestor carries the key.
NativeControl* OwnerOf(GtkWidget* widget) {
    for (GtkWidget* w = widget; w; w = gtk_widget_get_parent(w))
        if (auto* nc = static_cast<NativeControl*>(g_object_get_data(G_OBJECT(w), kNativeKey))) return nc;
    return nullptr;
}

// Nothing is done when the control is already shown, when its window has no native side, or when
// no adapter exists for its kind.
void AddControl(Window& w, RectControl& c) {
    if (c.native || !NW(w)) return;
    const ControlAdapter* adapter = FindAdapter(c.Kind());
    if (!adapter) return; // not a control this display shows
    auto* nc = new NativeControl;
    nc->owner = &c;
    nc->adapter = adapter;
    c.native = nc;
    adapter->Create(*nc);
    g_object_set_data(G_OBJECT(nc->outer), kNativeKey, nc);
    if (adapter->CommonMouseDown()) {
        gtk_widget_add_events(nc->outer, GDK_BUTTON_PRESS_MASK);
        g_signal_connect(nc->outer, "button-press-event", G_CALLBACK(OnButtonPress), nc);
    }
    DescribeControl(nc->inner, c);
    gtk_widget_set_size_request(nc->outer, c.Width(), c.Height());
    gtk_layout_put(GTK_LAYOUT(NW(w)->content), nc->outer, c.Left(), c.Top());
    // While updating is set, ChangeNotTaken treats the changes these first pushes set off as the
    // framework's own, so none is reported back as the user's.
    nc->updating = true;
    for (auto p : {RectControl::Prop::Rows, RectControl::Prop::Value, RectControl::Prop::Content,
                   RectControl::Prop::Style, RectControl::Prop::Picture})
        adapter->Push(*nc, p);
    nc->updating = false;
    // After the pushes: a selectable label would take the focus again.
    if (!c.AcceptsFocus()) gtk_widget_set_can_focus(nc->inner, FALSE);
    // This comes after Create and the pushes, because AddProvider reaches only the widgets present
    // when the provider is first attached.
    ApplyCss(*nc);
    gtk_widget_set_sensitive(nc->outer, c.Enabled());
    if (gtk_widget_get_visible(NW(w)->content)) {
        // show_all shows every inner widget; the outer one is then hidden again if the control is
        // invisible, so the inner widgets are ready when it is shown.
        gtk_widget_show_all(nc->outer);
        if (!c.Visible()) gtk_widget_hide(nc->outer);
    }
    adapter->Placed(w, *nc);
}

void UpdateControl(RectControl& c, RectControl::Prop p) {
    NativeControl* nc = NC(c);
    if (!nc) return;
    switch (p) {
    case RectControl::Prop::Geometry:
        PlaceAt(*nc);
        RenameAfterChange(c, p);
        break;
    case RectControl::Prop::Visible:
        gtk_widget_set_visible(nc->outer, c.Visible());
        RenameAfterChange(c, p);
        if (c.Visible() && c.ParentWindow()) RestoreFocus(*c.ParentWindow());
        break;
    case RectControl::Prop::Enabled:
        gtk_widget_set_sensitive(nc->outer, c.Enabled());
        if (c.Enabled() && c.ParentWindow()) RestoreFocus(*c.ParentWindow());
        break;
    case RectControl::Prop::AccessibleName:
        RenameByProgram(c);
        RenameAfterChange(c, p);
        break;
    case RectControl::Prop::Font:
    case RectControl::Prop::TextColor:
        ApplyCss(*nc);
        break;
    case RectControl::Prop::Focus:
        // A hidden control takes no keys: the toolkit would give it the focus all the same.
        if (!c.Visible() || !c.Enabled()) break;
        // While the window is not yet shown, the window records that a focus has been chosen.
        if (Window* w = c.ParentWindow(); w && NW(*w) && !w->Visible()) NW(*w)->focusChosen = true;
        nc->adapter->Focus(*nc);
        break;
    default:
        // Values pushed by the framework never come back as the user's changes.
        nc->updating = true;
        nc->adapter->Push(*nc, p);
        nc->updating = false;
        if (p == RectControl::Prop::Style) ApplyCss(*nc);
        RenameAfterChange(c, p);
        break;
    }
}

// A widget change is ignored during framework pushes, and also while the parent window holds
// input. In that case the control's Value and Content are pushed back, so the widget returns to
// the control's values. A control with no window always takes the change.
bool ChangeNotTaken(NativeControl& nc) {
    if (nc.updating) return true;
    const Window* w = nc.owner->ParentWindow();
    if (!w || !w->InputHeld()) return false;
    nc.updating = true;
    for (auto p : {RectControl::Prop::Value, RectControl::Prop::Content})
        nc.adapter->Push(nc, p);
    nc.updating = false;
    return true;
}

void DestroyControl(RectControl& c) {
    NativeControl* nc = NC(c);
    if (!nc) return;
    // The adapter is torn down first. Then every handler given nc as data is cut from both
    // widgets, so no signal sent while the widget is destroyed reaches the freed NativeControl.
    nc->adapter->Destroy(*nc);
    g_signal_handlers_disconnect_by_data(nc->inner, nc);
    g_signal_handlers_disconnect_by_data(nc->outer, nc);
    g_object_set_data(G_OBJECT(nc->outer), kNativeKey, nullptr);
    if (nc->css) g_object_unref(nc->css);
    gtk_widget_destroy(nc->outer);
    c.native = nullptr;
    delete nc;
}

namespace {

void OnSelectionNotify(GObject* object, GParamSpec*, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    // A selection is no change to the control's value: it is followed while input is held too.
    if (nc->updating) return;
    auto report = reinterpret_cast<void (*)(NativeControl&, int, int)>(
        g_object_get_data(object, "fw-selection-report"));
    int start = 0, end = 0;
    // With no selection, the range collapses to the cursor. A cursor at 5 reports (5, 0). Bounds
    // of 7 and 3 in either order report (3, 4).
    if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(object), &start, &end))
        start = end = gtk_editable_get_position(GTK_EDITABLE(object));
    if (report) Guarded([&] { report(*nc, std::min(start, end), std::abs(end - start)); });
}

} // namespace

// Both notifications call the handler, so a move of either end of the selection reports the whole
// range. nc must stay alive as long as these connections do.
void WatchSelection(GtkWidget* editable, NativeControl& nc, void (*report)(NativeControl&, int, int)) {
    g_object_set_data(G_OBJECT(editable), "fw-selection-report", reinterpret_cast<gpointer>(report));
    g_signal_connect(editable, "notify::cursor-position", G_CALLBACK(OnSelectionNotify), &nc);
    g_signal_connect(editable, "notify::selection-bound", G_CALLBACK(OnSelectionNotify), &nc);
}

// Follows the last row change when the widget held the rows before it, else refills.
void PushRows(GtkComboBoxText* combo, const PopupMenu& menu) {
    using Kind = PopupMenu::RowChange::Kind;
    const PopupMenu::RowChange& change = menu.LastRowChange();
    const int count = gtk_tree_model_iter_n_children(gtk_combo_box_get_model(GTK_COMBO_BOX(combo)), nullptr);
    const int rows = menu.ListCount();
    auto text = [&](int i) { return menu.Rows()[i].ToUTF8(); };
    // The count check tells whether the widget matched the menu before the change. For example,
    // with 5 rows after an insert at 2 and 4 in the widget, only row 2 is inserted; any other
    // mismatch refills every row.
    if (change.kind == Kind::Inserted && count == rows - 1) {
        gtk_combo_box_text_insert_text(combo, change.index, text(change.index).c_str());
    } else if (change.kind == Kind::Removed && count == rows + 1) {
        gtk_combo_box_text_remove(combo, change.index);
    } else if (change.kind == Kind::Replaced && count == rows) {
        gtk_combo_box_text_remove(combo, change.index);
        gtk_combo_box_text_insert_text(combo, change.index, text(change.index).c_str());
    } else {
        gtk_combo_box_text_remove_all(combo);
        for (int i = 0; i < rows; ++i)
            gtk_combo_box_text_append_text(combo, text(i).c_str());
    }
    // The active row is set again on every path, since removing and refilling rows can move or
    // clear it.
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), menu.ListIndex());
}

// SetClippedCaption relies on this exact structure: a bin as the button's child and a label as the
// bin's child. So this must run before any caption is set.
void AddClippedCaption(GtkWidget* button) {
    GtkWidget* label = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    GtkWidget* bin = ClippingBinNew();
    gtk_container_add(GTK_CONTAINER(bin), label);
    gtk_container_add(GTK_CONTAINER(button), bin);
}

void SetClippedCaption(GtkWidget* button, const std::string& caption) {
    GtkWidget* bin = gtk_bin_get_child(GTK_BIN(button));
    gtk_label_set_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(bin))), caption.c_str());
}

void PushSelection(GtkWidget* editable, int start, int length) {
    DropPendingSelection(editable);
    // The end is start plus length: start 2 with length 3 selects characters 2 to 4.
    gtk_editable_select_region(GTK_EDITABLE(editable), start, start + length);
}

} // namespace fw::gtkb
