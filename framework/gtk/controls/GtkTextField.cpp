// Text field: a GtkEntry. Text and selection changes of the user reach the control; the
// framework's own pushes are not reported back.
#include "framework/core/Guard.h"
#include "framework/core/controls/TextField.h"
#include "framework/gtk/controls/ControlAdapter.h"

namespace fw::gtkb {
namespace {

TextField& Of(NativeControl& nc) {
    return static_cast<TextField&>(*nc.owner);
}

// Runs on each change of the entry's text; the text is read as UTF-8 and copied before Guarded
// calls the control, which gets the whole current text rather than the edit.
void OnChanged(GtkEditable*, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    if (ChangeNotTaken(*nc)) return;
    std::string t = EntryText(nc->inner);
    Guarded([&] { Of(*nc).UserChangedText(Text(t)); });
}

// Callback handed to WatchSelection; it forwards the start and length it is given to the control
// unchanged.
void ReportSelection(NativeControl& nc, int start, int length) {
    Of(nc).NativeSelectionChanged(start, length);
}

class TextFieldAdapter : public ControlAdapter {
  public:
    void Create(NativeControl& nc) const override {
        nc.outer = nc.inner = gtk_entry_new();
        g_signal_connect(nc.inner, "changed", G_CALLBACK(OnChanged), &nc);
        WatchSelection(nc.inner, nc, ReportSelection);
        SelectAfterArrival(nc.inner);
    }

    void Push(NativeControl& nc, RectControl::Prop p) const override {
        TextField& f = Of(nc);
        GtkEntry* entry = GTK_ENTRY(nc.inner);
        switch (p) {
        case RectControl::Prop::Content:
            // Setting the text only when it differs leaves the entry, with its cursor and
            // selection, as it is when the control already holds the same text.
            if (EntryText(nc.inner) != f.GetText().ToUTF8())
                gtk_entry_set_text(entry, f.GetText().ToUTF8().c_str());
            break;
        case RectControl::Prop::Style:
            gtk_entry_set_visibility(entry, !f.Password);
            // GTK reads a maximum of 0 as no limit, so a MaximumCharacters of 0 or below, say -1,
            // leaves the length open.
            gtk_entry_set_max_length(entry, f.MaximumCharacters > 0 ? f.MaximumCharacters : 0);
            gtk_editable_set_editable(GTK_EDITABLE(entry), !f.ReadOnly);
            gtk_entry_set_has_frame(entry, f.Border);
            // Return in the field activates the window's default widget, such as the push button
            // marked Default.
            gtk_entry_set_activates_default(entry, TRUE);
            gtk_entry_set_alignment(entry, XAlign(f.Alignment()));
            break;
        case RectControl::Prop::Selection:
            PushSelection(nc.inner, f.SelStart(), f.SelLength());
            break;
        default:
            break;
        }
    }

    // Besides the text color, the field puts its own background color into its CSS.
    void Css(RectControl& c, std::string& css) const override {
        css += " color: " + ColorCss(c.TextColor()) + ";";
        css += " background-color: " + ColorCss(Of(*NC(c)).BackgroundColor) + ";";
    }

    const char* FitCss() const override { return kFitEntry; }

    void Focus(NativeControl& nc) const override { FocusEntry(nc.inner, true); }
};

const TextFieldAdapter kAdapter;
const AdapterRegistration kRegistration(TextField::kKind, kAdapter);

} // namespace
} // namespace fw::gtkb
