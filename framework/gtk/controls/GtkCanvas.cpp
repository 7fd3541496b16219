// Canvas: a GtkDrawingArea that shows the canvas's backing image. A draw first lets the
// canvas paint what is waiting, then copies the image; "immediately" repaints are pushed to
// the screen before the canvas's call returns.
#include "framework/core/Guard.h"
#include "framework/core/controls/Canvas.h"
#include "framework/gtk/CairoGraphics.h"
#include "framework/gtk/controls/ControlAdapter.h"

namespace fw::gtkb {
namespace {

Canvas& Of(NativeControl& nc) {
    return static_cast<Canvas&>(*nc.owner);
}

// Holds the control alive while its handler runs; the lock yields null once no shared owner
// remains.
std::shared_ptr<Control> Keep(NativeControl* nc) {
    return nc->owner->weak_from_this().lock();
}

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    Canvas& canvas = Of(*nc);
    auto keep = Keep(nc);
    // Pending painting goes into the backing image first, so the copy below shows it.
    Guarded([&] { canvas.PaintPending(); });
    if (cairo_surface_t* image = PictureSurface(canvas.Backing())) {
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        // The surface from PictureSurface is released here after painting; NativeCopiedToScreen is
        // told only when an image was copied.
        cairo_surface_destroy(image);
        canvas.NativeCopiedToScreen();
    }
    // TRUE stops further draw handlers on this widget.
    return TRUE;
}

gboolean OnPress(GtkWidget* widget, GdkEventButton* event, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    // Only a single press of button 1 is handled; double clicks and other buttons return FALSE and
    // go on to other handlers.
    if (event->type != GDK_BUTTON_PRESS || event->button != 1) return FALSE;
    Canvas& canvas = Of(*nc);
    // Focus moves before the press is reported, and only when the canvas accepts focus and lacks
    // it.
    if (canvas.AcceptsFocus() && !gtk_widget_has_focus(widget)) gtk_widget_grab_focus(widget);
    auto keep = Keep(nc);
    Guarded([&] { canvas.NativeMouseDown(int(event->x), int(event->y)); });
    // Claiming the press stops the signal here; CommonMouseDown is false because this handler
    // delivers presses.
    return TRUE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    auto keep = Keep(nc);
    // down tells whether button 1 is held during the move, marking a drag.
    const bool down = event->state & GDK_BUTTON1_MASK;
    Guarded([&] { Of(*nc).NativeMouseMotion(int(event->x), int(event->y), down); });
    return TRUE;
}

gboolean OnRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* nc = static_cast<NativeControl*>(data);
    if (event->button != 1) return FALSE;
    auto keep = Keep(nc);
    Guarded([&] { Of(*nc).NativeMouseUp(int(event->x), int(event->y)); });
    return TRUE;
}

class CanvasAdapter : public ControlAdapter {
  public:
    void Create(NativeControl& nc) const override {
        nc.outer = nc.inner = gtk_drawing_area_new();
        gtk_widget_set_can_focus(nc.inner, TRUE);
        // A drawing area gets no input events unless these masks are added.
        gtk_widget_add_events(nc.inner, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                            GDK_POINTER_MOTION_MASK | GDK_KEY_PRESS_MASK |
                                            GDK_FOCUS_CHANGE_MASK);
        g_signal_connect(nc.inner, "draw", G_CALLBACK(OnDraw), &nc);
        g_signal_connect(nc.inner, "button-press-event", G_CALLBACK(OnPress), &nc);
        g_signal_connect(nc.inner, "motion-notify-event", G_CALLBACK(OnMotion), &nc);
        g_signal_connect(nc.inner, "button-release-event", G_CALLBACK(OnRelease), &nc);
    }

    void Push(NativeControl& nc, RectControl::Prop p) const override {
        if (p != RectControl::Prop::Repaint) return;
        Canvas& canvas = Of(nc);
        // An ordinary repaint only queues a full redraw for the next frame.
        if (!canvas.ImmediatePending()) {
            gtk_widget_queue_draw(nc.inner);
            return;
        }
        // Painted already: put the area on screen now.
        const Canvas::Area& a = canvas.ImmediateArea();
        // Only the painted area is invalidated; processing updates now and flushing the display
        // puts it on screen before Push returns.
        gtk_widget_queue_draw_area(nc.inner, a.left, a.top, a.width, a.height);
        if (GdkWindow* window = gtk_widget_get_window(nc.inner)) {
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            gdk_window_process_updates(window, FALSE);
            G_GNUC_END_IGNORE_DEPRECATIONS
            gdk_display_flush(gdk_window_get_display(window));
        }
    }

    // Presses reach the canvas through OnPress.
    bool CommonMouseDown() const override { return false; }
};

const CanvasAdapter kAdapter;
const AdapterRegistration kRegistration(Canvas::kKind, kAdapter);

} // namespace
} // namespace fw::gtkb
