#pragma once
// Base of every control: a named member of a window. Visual controls derive from
// RectControl; a control object keeps its properties whether or not it is shown.
#include "framework/core/Color.h"
#include "framework/core/Text.h"
#include <functional>
#include <memory>

namespace fw {

class Window;
class RectControl;

class Control : public std::enable_shared_from_this<Control> {
  public:
    virtual ~Control() = default;
    const Text& Name() const { return name_; }
    Window* ParentWindow() const { return window_; }
    // The visual side of the control, or null for controls that show nothing (timers).
    virtual RectControl* AsRect() { return nullptr; }
    // Runs while the window is being built, after its controls are made and before the
    // window's own Open; a control added later runs it when it is added.
    virtual void Event_Open() {}

  protected:
    friend class Window;
    Text name_;
    Window* window_ = nullptr;
};

class RectControl : public Control {
  public:
    // What changed, for the display: each control type's adapter reads the properties it
    // shows.
    enum class Prop {
        Geometry,
        Visible,
        Enabled,
        Font,
        TextColor,
        Content,
        Style,
        Focus,
        Value,
        Rows,
        Selection,
        Picture,
        Repaint,
        Scroll,
        AccessibleName
    };
    enum class Align { Default, Left, Center, Right };

    // Design-time settings shared by every visual control, applied in one step.
    struct Design {
        int left = 0, top = 0, width = 80, height = 22;
        int tabIndex = 0;
        bool tabStop = true;
        bool visible = true, enabled = true;
        Text font = "System";
        double size = 0;
        bool bold = false, italic = false, underline = false;
        Color textColor = Color::RGB(0, 0, 0);
        bool lockLeft = false, lockTop = false, lockRight = false, lockBottom = false;
        Text helpTag;

        // A control at (left, top) of the given size and tab number that keeps its distance
        // from the window's left and top edges; everything else keeps its default.
        static Design At(int left, int top, int width, int height, int tabIndex);
    };
    void ApplyDesign(const Design& d);

    RectControl* AsRect() override { return this; }
    // The control's type, the key under which the display finds the control's adapter.
    // Subclasses of a control type keep their base's kind.
    virtual const char* Kind() const { return ""; }
    // False for controls that never take the keyboard focus (labels, bevel buttons).
    virtual bool AcceptsFocus() const { return true; }
    // True when Return and keypad Enter belong to the focused control itself (an editable
    // multi-line text area types a line break with them): they then press no default button.
    virtual bool KeepsReturn() const { return false; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
    void SetTop(int top) { SetBounds(left_, top, width_, height_); }
    void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
    void SetHeight(int height) { SetBounds(left_, top_, width_, height); }
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Tab order: controls that take focus are visited in ascending TabIndex; TabStop false
    // leaves a control out.
    bool TabStop = true;
    int TabIndex = 0;
    bool LockLeft = false, LockTop = false, LockRight = false, LockBottom = false;
    // What the control does, in words: a screen reader reads it after the control's name.
    // Like AccessibleName, it is read when the control goes on screen: set it before.
    Text HelpTag;
    // What a screen reader calls a control that shows no caption of its own (a picture
    // button, a symbol); empty: its caption, or the label that names it.
    Text AccessibleName;
    // Changes the name on screen too (a screen reader hears the change).
    void SetAccessibleName(const Text& name);
    // True when the control shows no caption of its own, so that a label beside it or
    // above it names it (text fields, popups, scroll bars).
    virtual bool NamedByLabel() const { return false; }

    // Font: "System" is the desktop's default interface font; size in points, 0 = default.
    const Text& TextFont() const { return font_; }
    double TextSize() const { return size_; }
    bool Bold() const { return bold_; }
    bool Italic() const { return italic_; }
    bool Underline() const { return underline_; }
    void SetFont(const Text& name, double size, bool bold = false, bool italic = false,
                 bool underline = false);
    void SetTextFont(const Text& name) { SetFont(name, size_, bold_, italic_, underline_); }
    void SetTextSize(double size) { SetFont(font_, size, bold_, italic_, underline_); }
    void SetBold(bool b) { SetFont(font_, size_, b, italic_, underline_); }
    void SetItalic(bool i) { SetFont(font_, size_, bold_, i, underline_); }
    void SetUnderline(bool u) { SetFont(font_, size_, bold_, italic_, u); }
    const Color& TextColor() const { return color_; }
    void SetTextColor(Color c);
    void SetFocus();
    bool HasFocus() const { return hasFocus_; }

    // Events a host sets. Each has an event method below that a subclass may override
    // instead; the default event method calls the host's callback.
    // Mouse press inside the control (x, y in the control's coordinates); true claims it.
    std::function<bool(RectControl&, int x, int y)> MouseDown;
    // A key pressed while the control has the focus, as one character (see KeyText);
    // true keeps the key from the control and from focus navigation.
    std::function<bool(RectControl&, const Text& key)> KeyDown;
    std::function<void(RectControl&)> GotFocus;
    std::function<void(RectControl&)> LostFocus;

    virtual bool Event_MouseDown(int x, int y) { return MouseDown && MouseDown(*this, x, y); }
    virtual bool Event_KeyDown(const Text& key) { return KeyDown && KeyDown(*this, key); }
    virtual void Event_GotFocus() {
        if (GotFocus) GotFocus(*this);
    }
    virtual void Event_LostFocus() {
        if (LostFocus) LostFocus(*this);
    }

    // The backend's native object, owned by the backend.
    void* native = nullptr;
    // Focus asked for before the control was on screen; the display gives it when it shows it.
    bool focusPending = false;

    // Called by the display when the native control gains or loses the focus.
    void NativeFocusChanged(bool focused);

  protected:
    void Changed(Prop p);

  private:
    int left_ = 0, top_ = 0, width_ = 80, height_ = 22;
    bool visible_ = true, enabled_ = true;
    Text font_ = "System";
    double size_ = 0;
    bool bold_ = false, italic_ = false, underline_ = false;
    Color color_;
    bool hasFocus_ = false;
};

} // namespace fw
