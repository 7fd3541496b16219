#include "framework/gtk/FontNames.h"
#include "framework/core/DisplayBackend.h"
#include <gtk/gtk.h>
#include <strings.h>

namespace fw::gtkb {
namespace {

// The desktop's font when the toolkit is running; without a display, the default sans.
std::string SystemFamily() {
    std::string family = "Sans";
    if (!DisplayIfOpen()) return family; // reading the settings would need the display
    GtkSettings* settings = gtk_settings_get_default();
    if (!settings) return family;
    gchar* fontName = nullptr;
    g_object_get(settings, "gtk-font-name", &fontName, nullptr);
    if (fontName) {
        PangoFontDescription* d = pango_font_description_from_string(fontName);
        if (const char* f = pango_font_description_get_family(d); f && *f) family = f;
        pango_font_description_free(d);
        g_free(fontName);
    }
    return family;
}

} // namespace

std::string FontFamilyFor(const std::string& name) {
    if (name.empty() || strcasecmp(name.c_str(), "System") == 0) return SystemFamily();
    if (strcasecmp(name.c_str(), "Monaco") == 0) return "DejaVu Sans Mono,Monospace";
    return name;
}

} // namespace fw::gtkb
