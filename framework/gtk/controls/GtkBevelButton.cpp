// Bevel button: a GtkButton that shows only its picture, centred, and never takes focus.
#include "framework/core/controls/BevelButton.h"
#include "framework/gtk/CairoGraphics.h"
#include "framework/gtk/controls/ControlAdapter.h"

namespace fw::gtkb {
namespace {

BevelButton& Of(NativeControl& nc) {
    return static_cast<BevelButton&>(*nc.owner);
}

class BevelButtonAdapter : public ControlAdapter {
  public:
    void Create(NativeControl& nc) const override {
        nc.outer = nc.inner = gtk_button_new();
        gtk_widget_set_focus_on_click(nc.inner, FALSE);
        gtk_button_set_always_show_image(GTK_BUTTON(nc.inner), TRUE);
        g_signal_connect(nc.inner, "clicked", G_CALLBACK(PressOnClick<BevelButton>), &nc);
    }

    void Push(NativeControl& nc, RectControl::Prop p) const override {
        if (p != RectControl::Prop::Picture) return;
        GtkWidget* image = nullptr;
        if (const auto& icon = Of(nc).Icon()) {
            // The image keeps a copy, so later drawing into the picture needs a new push.
            if (cairo_surface_t* view = PictureSurface(*icon)) {
                cairo_surface_t* copy =
                    cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon->Width(), icon->Height());
                cairo_t* cr = cairo_create(copy);
                cairo_set_source_surface(cr, view, 0, 0);
                cairo_paint(cr);
                cairo_destroy(cr);
                image = gtk_image_new_from_surface(copy);
                cairo_surface_destroy(copy);
                cairo_surface_destroy(view);
            }
        }
        gtk_button_set_image(GTK_BUTTON(nc.inner), image);
        if (image) gtk_widget_show(image);
    }

    // A 22 by 22 button has no room for the theme's padding.
    void Css(RectControl&, std::string& css) const override {
        css += " padding: 0; min-width: 0; min-height: 0;";
    }
};

const BevelButtonAdapter kAdapter;
const AdapterRegistration kRegistration(BevelButton::kKind, kAdapter);

} // namespace
} // namespace fw::gtkb
