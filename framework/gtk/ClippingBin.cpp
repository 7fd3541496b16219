#include "framework/gtk/ClippingBin.h"
#include <algorithm>

namespace fw::gtkb {
namespace {

struct FwClippingBin {
    GtkBin parent;
};

struct FwClippingBinClass {
    GtkBinClass parentClass;
};

G_DEFINE_TYPE(FwClippingBin, fw_clipping_bin, GTK_TYPE_BIN)

GtkWidget* ShownChild(GtkWidget* bin) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(bin));
    return child && gtk_widget_get_visible(child) ? child : nullptr;
}

// The minimum is nothing; the natural size is the child's, so that a container with room
// to spare shows the child whole.
void PreferredWidth(GtkWidget* bin, gint* minimum, gint* natural) {
    *minimum = *natural = 0;
    if (GtkWidget* child = ShownChild(bin)) gtk_widget_get_preferred_width(child, nullptr, natural);
}

void PreferredHeight(GtkWidget* bin, gint* minimum, gint* natural) {
    *minimum = *natural = 0;
    if (GtkWidget* child = ShownChild(bin)) gtk_widget_get_preferred_height(child, nullptr, natural);
}

void PreferredWidthForHeight(GtkWidget* bin, gint, gint* minimum, gint* natural) {
    PreferredWidth(bin, minimum, natural);
}

void PreferredHeightForWidth(GtkWidget* bin, gint, gint* minimum, gint* natural) {
    PreferredHeight(bin, minimum, natural);
}

GtkSizeRequestMode RequestMode(GtkWidget*) {
    return GTK_SIZE_REQUEST_CONSTANT_SIZE;
}

// The child keeps the left edge and is centred vertically; what it needs beyond the
// allocation is cut off on the right and equally at the top and bottom.
void Allocate(GtkWidget* bin, GtkAllocation* allocation) {
    gtk_widget_set_allocation(bin, allocation);
    if (GtkWidget* child = ShownChild(bin)) {
        GtkRequisition minimum;
        gtk_widget_get_preferred_size(child, &minimum, nullptr);
        GtkAllocation given{allocation->x, allocation->y, std::max(allocation->width, minimum.width),
                            std::max(allocation->height, minimum.height)};
        given.y += (allocation->height - given.height) / 2;
        gtk_widget_size_allocate(child, &given);
    }
    gtk_widget_set_clip(bin, allocation);
}

gboolean Draw(GtkWidget* bin, cairo_t* cr) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, gtk_widget_get_allocated_width(bin), gtk_widget_get_allocated_height(bin));
    cairo_clip(cr);
    GTK_WIDGET_CLASS(fw_clipping_bin_parent_class)->draw(bin, cr);
    cairo_restore(cr);
    return FALSE;
}

void fw_clipping_bin_class_init(FwClippingBinClass* cls) {
    GtkWidgetClass* widget = GTK_WIDGET_CLASS(cls);
    widget->get_preferred_width = PreferredWidth;
    widget->get_preferred_height = PreferredHeight;
    widget->get_preferred_width_for_height = PreferredWidthForHeight;
    widget->get_preferred_height_for_width = PreferredHeightForWidth;
    widget->get_request_mode = RequestMode;
    widget->size_allocate = Allocate;
    widget->draw = Draw;
}

void fw_clipping_bin_init(FwClippingBin* bin) {
    gtk_widget_set_has_window(GTK_WIDGET(bin), FALSE);
}

} // namespace

GtkWidget* ClippingBinNew() {
    return GTK_WIDGET(g_object_new(fw_clipping_bin_get_type(), nullptr));
}

} // namespace fw::gtkb
