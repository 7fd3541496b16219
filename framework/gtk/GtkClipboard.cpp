#include "GtkBackend.h"

namespace fw::gtkb {
namespace {

GtkClipboard* Board() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

// What the program serves while it owns the clipboard.
struct Served {
    std::vector<std::pair<std::string, std::string>> byTarget;
};

const char* kTextTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "TEXT", "STRING", "text/plain"};

void GetFunc(GtkClipboard*, GtkSelectionData* sel, guint info, gpointer data) {
    auto* served = static_cast<Served*>(data);
    if (info >= served->byTarget.size()) return;
    const std::string& bytes = served->byTarget[info].second;
    gtk_selection_data_set(sel, gtk_selection_data_get_target(sel), 8,
                           reinterpret_cast<const guchar*>(bytes.data()), static_cast<gint>(bytes.size()));
}

void ClearFunc(GtkClipboard*, gpointer data) { delete static_cast<Served*>(data); }

} // namespace

std::vector<std::string> ClipboardTargets() {
    std::vector<std::string> out;
    GdkAtom* atoms = nullptr;
    gint n = 0;
    if (gtk_clipboard_wait_for_targets(Board(), &atoms, &n)) {
        for (gint i = 0; i < n; ++i) {
            gchar* name = gdk_atom_name(atoms[i]);
            out.emplace_back(name);
            g_free(name);
        }
        g_free(atoms);
    }
    return out;
}

std::optional<std::string> ClipboardData(const std::string& target) {
    GtkSelectionData* sel = gtk_clipboard_wait_for_contents(Board(), gdk_atom_intern(target.c_str(), FALSE));
    if (!sel) return std::nullopt;
    std::optional<std::string> out;
    gint len = gtk_selection_data_get_length(sel);
    if (len >= 0) out = std::string(reinterpret_cast<const char*>(gtk_selection_data_get_data(sel)), len);
    gtk_selection_data_free(sel);
    return out;
}

std::optional<std::string> ClipboardText() {
    gchar* t = gtk_clipboard_wait_for_text(Board());
    if (!t) return std::nullopt;
    std::string out = t;
    g_free(t);
    return out;
}

void SetClipboard(const DisplayBackend::ClipContent& content) {
    auto* served = new Served;
    if (content.text)
        for (const char* t : kTextTargets) served->byTarget.emplace_back(t, *content.text);
    for (const auto& entry : content.targets) served->byTarget.push_back(entry);
    std::vector<GtkTargetEntry> entries;
    for (size_t i = 0; i < served->byTarget.size(); ++i)
        entries.push_back(GtkTargetEntry{const_cast<gchar*>(served->byTarget[i].first.c_str()), 0, guint(i)});
    if (entries.empty()) {
        delete served;
        ClearClipboard();
        return;
    }
    if (!gtk_clipboard_set_with_data(Board(), entries.data(), guint(entries.size()), GetFunc, ClearFunc, served)) {
        delete served;
        return;
    }
    gtk_clipboard_set_can_store(Board(), nullptr, 0);
}

void ClearClipboard() {
    // Owning the clipboard with an empty text leaves nothing else on it.
    gtk_clipboard_set_text(Board(), "", 0);
}

void StoreClipboard() { gtk_clipboard_store(Board()); }

} // namespace fw::gtkb
