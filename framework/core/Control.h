#pragma once
// Base of every control: a named member of a window. Visual controls derive from
// RectControl; a control object keeps its properties whether or not it is shown.
#include "framework/core/Color.h"
#include "framework/core/Text.h"
#include <functional>
#include <memory>

namespace fw {

class Window;
class DisplayBackend;

class Control : public std::enable_shared_from_this<Control> {
  public:
    virtual ~Control() = default;
    const Text& Name() const { return name_; }
    Window* ParentWindow() const { return window_; }

  protected:
    friend class Window;
    Text name_;
    Window* window_ = nullptr;
};

class RectControl : public Control {
  public:
    enum class Prop { Geometry, Visible, Enabled, Font, TextColor, Content, Style, Focus };
    enum class Align { Default, Left, Center, Right };

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool TabStop = true;
    int TabIndex = 0;
    bool LockLeft = false, LockTop = false, LockRight = false, LockBottom = false;
    Text HelpTag;

    // Font: "System" is the desktop's default interface font; size in points, 0 = default.
    const Text& TextFont() const { return font_; }
    double TextSize() const { return size_; }
    bool Bold() const { return bold_; }
    bool Italic() const { return italic_; }
    bool Underline() const { return underline_; }
    void SetFont(const Text& name, double size, bool bold = false, bool italic = false,
                 bool underline = false);
    const Color& TextColor() const { return color_; }
    void SetTextColor(Color c);
    void SetFocus();

    // Mouse press inside the control (x, y in the control's coordinates); true claims it.
    std::function<bool(RectControl&, int x, int y)> MouseDown;

    // The backend's native object, owned by the backend.
    void* native = nullptr;
    // Focus asked for before the control was on screen; the display gives it when it shows it.
    bool focusPending = false;

  protected:
    void Changed(Prop p);

  private:
    int left_ = 0, top_ = 0, width_ = 80, height_ = 22;
    bool visible_ = true, enabled_ = true;
    Text font_ = "System";
    double size_ = 0;
    bool bold_ = false, italic_ = false, underline_ = false;
    Color color_;
};

} // namespace fw
