#pragma once
// One adapter per control type: it makes the control's native widgets, pushes the control's
// properties to them and turns their signals into the control's events. Adapters register
// under the control type's kind (RectControl::Kind) and are found through that key.
#include "framework/core/Guard.h"
#include "framework/core/controls/PopupMenu.h"
#include "framework/gtk/GtkBackend.h"
#include <string>

namespace fw::gtkb {

class ControlAdapter {
  public:
    virtual ~ControlAdapter() = default;
    // Makes nc.outer (placed in the window) and nc.inner (the widget that takes the focus
    // and names the control to accessibility tools) and connects their signals.
    virtual void Create(NativeControl& nc) const = 0;
    // Pushes a changed property the control type shows (content, style, value, rows,
    // selection, picture, repaint, scroll); the common ones are handled for every type.
    virtual void Push(NativeControl& nc, RectControl::Prop p) const {}
    // Adds the type's own declarations (colours, padding) to the control's style sheet.
    virtual void Css(RectControl& c, std::string& css) const {}
    // Style rules that let the type's widgets shrink to the control's designed size (the
    // theme's minimum heights and paddings are larger than many designs); they apply to the
    // control's widget and every widget inside it.
    virtual const char* FitCss() const { return ""; }
    // Runs once the widget is in its window.
    virtual void Placed(Window& w, NativeControl& nc) const {}
    // Gives the control the keyboard focus.
    virtual void Focus(NativeControl& nc) const { gtk_widget_grab_focus(nc.inner); }
    // False when the adapter delivers mouse presses itself (the canvas).
    virtual bool CommonMouseDown() const { return true; }
    // Disconnects from objects other than nc.outer and nc.inner and frees nc.extra.
    virtual void Destroy(NativeControl& nc) const {}
};

// The adapter registered for a kind, or null.
const ControlAdapter* FindAdapter(const char* kind);

// A static object of this type in an adapter's file registers the adapter.
struct AdapterRegistration {
    AdapterRegistration(const char* kind, const ControlAdapter& adapter);
};

// Shared by the adapters.
constexpr const char* kFitButton = " button { min-height: 0; padding-top: 0; padding-bottom: 0; }";
constexpr const char* kFitEntry = " entry { min-height: 0; padding-top: 0; padding-bottom: 0; }";
constexpr const char* kFitCombo = " button, entry { min-height: 0; padding-top: 0; padding-bottom: 0; }";
float XAlign(RectControl::Align a);
std::string ColorCss(const Color& c);
std::string EntryText(GtkWidget* entry);
// True when a change the widget reports must not reach its control: the framework is pushing
// a value itself, or the control's window holds its input, however the change came (an
// assistive tool setting a field's text or a popup's row acts on insensitive widgets too).
// In that second case the widget shows the control's own value again.
bool ChangeNotTaken(NativeControl& nc);
// Connects an editable's selection changes to a callback with (start, length).
void WatchSelection(GtkWidget* editable, NativeControl& nc, void (*report)(NativeControl&, int, int));
void PushSelection(GtkWidget* editable, int start, int length);
// Gives an entry the focus, and then, once it has the focus, selects its whole text where
// selectAll is true: the focus events of its arrival come before any selection event.
void FocusEntry(GtkWidget* entry, bool selectAll);
// The same, selected as the toolkit would: an editable entry as its select-on-focus setting
// asks, a read-only one never.
void FocusEntryAsTheToolkit(GtkWidget* entry);
// Makes the keyboard's focus moves (Tab, Shift+Tab, a window's first focus) bring the entry
// the focus that way too.
void SelectAfterArrival(GtkWidget* entry);
// Drops the selection still due on an entry's arrival (the program set its caret or selection).
void DropPendingSelection(GtkWidget* entry);
// A mouse press on a control's widget, reported to the control's MouseDown (data: the
// NativeControl); true when the control claims it. Connected to each control's outer widget.
gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer data);
// Gives a check or radio button a caption that is cut off at the button's width, so that a
// caption longer than the control's design never asks the button for more room than that.
void AddClippedCaption(GtkWidget* button);
void SetClippedCaption(GtkWidget* button, const std::string& caption);
// Fills a combo box widget with the popup menu's rows and selects its selected row.
void PushRows(GtkComboBoxText* combo, const PopupMenu& menu);

// A "clicked" handler that presses the button control B (one with Push()) as the user would.
template <class B> void PressOnClick(GtkButton*, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    if (ChangeNotTaken(*nc)) return;
    B* b = static_cast<B*>(nc->owner);
    std::shared_ptr<Control> keep = b->weak_from_this().lock();
    Guarded([b] { b->Push(); });
}

} // namespace fw::gtkb
