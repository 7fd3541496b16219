// Text area: a GtkTextView in a scrolled window.
#include "framework/core/Clipboard.h"
#include "framework/core/Guard.h"
#include "framework/core/TextCodec.h"
#include "framework/core/controls/TextArea.h"
#include "framework/gtk/LongWords.h"
#include "framework/gtk/controls/ControlAdapter.h"

namespace fw::gtkb {
namespace {

TextArea& Of(NativeControl& nc) {
    return static_cast<TextArea&>(*nc.owner);
}

GtkTextBuffer* Buffer(NativeControl& nc) {
    return gtk_text_view_get_buffer(GTK_TEXT_VIEW(nc.inner));
}

std::string BufferText(NativeControl& nc) {
    GtkTextIter a, b;
    gtk_text_buffer_get_bounds(Buffer(nc), &a, &b);
    gchar* s = gtk_text_buffer_get_text(Buffer(nc), &a, &b, TRUE);
    std::string out = s ? s : "";
    g_free(s);
    return out;
}

// Paragraphs with a word longer than this wrap by character (see ParagraphsWithLongWords).
constexpr size_t kLongestWord = 256;
constexpr const char kLongWordsTag[] = "long-words";

// The toolkit holds no NUL character: the view shows this mark (U+2400) in its place.
constexpr const char kNulMark[] = "\xE2\x90\x80";

bool ShownInPart(const TextArea& a) {
    std::string scratch;
    return a.DisplayLimit > 0 && a.GetText().Utf8View(scratch).size() > a.DisplayLimit;
}

// What the view shows of the area's text, and how many characters of it are the text's
// own (the rest is the note of a text shown in part).
struct Shown {
    std::string text;
    glong ownCharacters = 0;
    bool partial = false;
};

Shown ShownText(const TextArea& a) {
    std::string scratch;
    const std::string_view all = a.GetText().Utf8View(scratch);
    std::string_view part = all;
    Shown s;
    if (a.DisplayLimit > 0 && all.size() > a.DisplayLimit) {
        part = all.substr(0, codec::Utf8CharStart(all, a.DisplayLimit)); // not inside a character
        s.partial = true;
    }
    s.text.reserve(part.size());
    for (char c : part) {
        if (c == '\0')
            s.text.append(kNulMark);
        else
            s.text.push_back(c);
    }
    if (!g_utf8_validate(s.text.data(), gssize(s.text.size()), nullptr)) {
        gchar* valid = g_utf8_make_valid(s.text.data(), gssize(s.text.size()));
        s.text = valid;
        g_free(valid);
    }
    s.ownCharacters = g_utf8_strlen(s.text.data(), gssize(s.text.size()));
    if (s.partial)
        s.text += "\n[Shown in part: the first " + std::to_string(part.size()) + " of " +
                  std::to_string(all.size()) + " bytes. Select All and Copy copy the whole text.]";
    return s;
}

// Shows the text; a paragraph with a very long word wraps it by character, which costs in
// proportion to its length, where wrapping at word boundaries would cost seconds.
void SetBufferText(NativeControl& nc, const std::string& text, bool wraps) {
    GtkTextBuffer* buffer = Buffer(nc);
    gtk_text_buffer_set_text(buffer, text.data(), gint(text.size()));
    if (!wraps) return;
    for (const CharRange& r : ParagraphsWithLongWords(text, kLongestWord)) {
        GtkTextIter start, end;
        gtk_text_buffer_get_iter_at_offset(buffer, &start, gint(r.start));
        gtk_text_buffer_get_iter_at_offset(buffer, &end, gint(r.end));
        gtk_text_buffer_apply_tag_by_name(buffer, kLongWordsTag, &start, &end);
    }
}

void OnChanged(GtkTextBuffer*, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    if (ChangeNotTaken(*nc)) return;
    std::string t = BufferText(*nc);
    Guarded([&] { Of(*nc).UserChangedText(Text(t)); });
}

// Copying all that a text shown in part shows puts the whole text on the clipboard.
void OnCopy(GtkTextView* view, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    GtkTextIter start, end;
    if (!gtk_text_buffer_get_selection_bounds(Buffer(*nc), &start, &end)) return;
    Guarded([&] {
        const TextArea& area = Of(*nc);
        const Shown shown = ShownText(area);
        if (!shown.partial || gtk_text_iter_get_offset(&start) != 0 ||
            gtk_text_iter_get_offset(&end) < shown.ownCharacters)
            return;
        Clipboard board;
        board.SetText(area.GetText());
        board.Close();
        g_signal_stop_emission_by_name(view, "copy-clipboard");
    });
}

class TextAreaAdapter : public ControlAdapter {
  public:
    void Create(NativeControl& nc) const override {
        nc.outer = gtk_scrolled_window_new(nullptr, nullptr);
        nc.inner = gtk_text_view_new();
        // Tab goes on to the next control, as in every other control, rather than typing a
        // tab that holds a keyboard user in the text.
        gtk_text_view_set_accepts_tab(GTK_TEXT_VIEW(nc.inner), FALSE);
        gtk_container_add(GTK_CONTAINER(nc.outer), nc.inner);
        gtk_text_buffer_create_tag(Buffer(nc), kLongWordsTag, "wrap-mode", GTK_WRAP_CHAR, nullptr);
        g_signal_connect(Buffer(nc), "changed", G_CALLBACK(OnChanged), &nc);
        g_signal_connect(nc.inner, "copy-clipboard", G_CALLBACK(OnCopy), &nc);
    }

    void Push(NativeControl& nc, RectControl::Prop p) const override {
        TextArea& a = Of(nc);
        if (p == RectControl::Prop::Content) {
            const Shown shown = ShownText(a);
            if (BufferText(nc) != shown.text) SetBufferText(nc, shown.text, !a.ScrollbarHorizontal);
            gtk_text_view_set_editable(GTK_TEXT_VIEW(nc.inner), !a.ReadOnly && !shown.partial);
        } else if (p == RectControl::Prop::Style) {
            gtk_text_view_set_editable(GTK_TEXT_VIEW(nc.inner), !a.ReadOnly && !ShownInPart(a));
            gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(nc.inner),
                                        a.ScrollbarHorizontal ? GTK_WRAP_NONE : GTK_WRAP_WORD_CHAR);
            gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(nc.outer),
                                           a.ScrollbarHorizontal ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER,
                                           a.ScrollbarVertical ? GTK_POLICY_ALWAYS : GTK_POLICY_NEVER);
            gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(nc.outer),
                                                a.Border ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
        }
    }

    void Css(RectControl& c, std::string& css) const override {
        css += " color: " + ColorCss(c.TextColor()) + ";";
    }

    void Destroy(NativeControl& nc) const override { g_signal_handlers_disconnect_by_data(Buffer(nc), &nc); }
};

const TextAreaAdapter kAdapter;
const AdapterRegistration kRegistration(TextArea::kKind, kAdapter);

} // namespace
} // namespace fw::gtkb
