#pragma once
// A canvas: a control that its host or subclass draws. It keeps a retained backing image of
// its size; a paint draws into that image through a Graphics, and the screen shows the
// image, so a paint that draws nothing keeps the last pixels. The canvas draws without a
// display too (the image is in memory).
//
// Events: Open (while the window is being built, before the window's Open), Paint, the
// mouse (a press answered with true receives the drag and release events of that press),
// keys and focus (RectControl's). A subclass overrides the Event_ methods; a host sets the
// callbacks.
#include "framework/core/Control.h"
#include "framework/core/Picture.h"
#include <functional>
#include <vector>

namespace fw {

class Graphics;

class Canvas : public RectControl {
  public:
    static constexpr const char* kKind = "Canvas";
    // The framework's size for a width or height that reaches the canvas's edge.
    static constexpr int kToEdge = -10000;
    struct Design {
        RectControl::Design rect;
        bool acceptFocus = true;
    };
    void ApplyDesign(const Design& d);
    const char* Kind() const override { return kKind; }
    bool NamedByLabel() const override { return true; }
    bool AcceptsFocus() const override { return acceptFocus_; }
    void SetAcceptFocus(bool accept) { acceptFocus_ = accept; }

    struct Area {
        int left = 0, top = 0, width = 0, height = 0;
    };

    std::function<void(Canvas&)> Open;
    std::function<void(Canvas&, Graphics&, const std::vector<Area>&)> Paint;
    std::function<void(Canvas&, int x, int y)> MouseDrag;
    std::function<void(Canvas&, int x, int y)> MouseUp;
    std::function<void(Canvas&, int x, int y)> MouseMove;

    void Event_Open() override;
    virtual void Event_Paint(Graphics& g, const std::vector<Area>& areas);
    virtual void Event_MouseDrag(int x, int y);
    virtual void Event_MouseUp(int x, int y);
    virtual void Event_MouseMove(int x, int y);

    // Repaints the whole canvas at the next paint (eraseBackground clears the image first).
    void Invalidate(bool eraseBackground = true);
    // Repaints the whole canvas; immediately: before the call returns.
    void Refresh(bool immediately = false);
    // Repaints a rectangle; immediately: paints it and puts it on screen before the call
    // returns.
    void RefreshRect(int x, int y, int width, int height, bool immediately = false);
    // Moves the pixels of the rectangle by (dx, dy) and repaints the uncovered strips; with
    // scrollControls the window's controls inside the canvas move along. kToEdge as width
    // or height reaches the canvas's edge.
    void Scroll(int dx, int dy, int left = 0, int top = 0, int width = kToEdge, int height = kToEdge,
                bool scrollControls = true);

    // The backing image at the canvas's current size.
    Picture& Backing();

    // Called by the display: paints what is waiting to be painted into the backing image.
    void PaintPending();
    // The area last put on screen at once (RefreshRect with immediately), for the display.
    const Area& ImmediateArea() const { return immediate_; }
    bool ImmediatePending() const { return immediatePending_; }
    // How often the display has copied the backing image to the screen.
    int ScreenCopies() const { return screenCopies_; }
    void NativeCopiedToScreen() { ++screenCopies_; }
    // Called by the display for mouse events; a drag or release reaches the control only
    // after a press it claimed.
    void NativeMouseDown(int x, int y);
    void NativeMouseMotion(int x, int y, bool buttonDown);
    void NativeMouseUp(int x, int y);

  private:
    void Damage(const Area& a);
    void PaintAreas(std::vector<Area> areas, bool erase);
    Area Clip(Area a) const;

    bool acceptFocus_ = true;
    PicturePtr backing_;
    std::vector<Area> damage_;
    bool erasePending_ = false;
    Area immediate_;
    bool immediatePending_ = false;
    bool tracking_ = false;
    int screenCopies_ = 0;
};

} // namespace fw
