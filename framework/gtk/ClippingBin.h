#pragma once
// A container of one child that asks for no room of its own. It gives the child at least the
// child's minimum size, so that the toolkit can always lay the child out, and shows only the
// part of the child that falls inside the container's own allocation. A caption longer than
// its control's designed width is cut off this way instead of squeezing the control.
#include <gtk/gtk.h>

namespace fw::gtkb {

GtkWidget* ClippingBinNew();

} // namespace fw::gtkb
