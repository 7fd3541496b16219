#pragma once
// A drawing surface: a picture's pixels or a canvas's backing image. The GTK backend
// implements it with cairo and Pango; the core only sees this interface.
//
// Coordinates are pixels with y pointing down. A rectangle (x, y, w, h) covers the pixels
// x .. x + w - 1 and y .. y + h - 1. A line runs through the centres of its end pixels.
// Text is placed by its left edge and its baseline.
#include "framework/core/Color.h"
#include "framework/core/Text.h"
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Picture;
class Object2D;

struct PointD {
    double x = 0, y = 0;
};

class Graphics {
  public:
    static constexpr double kDefaultTextSize = 12;

    virtual ~Graphics() = default;

    // Drawing state, read by every call that follows.
    Color ForeColor = Color::RGB(0, 0, 0); // alpha below 255 blends
    double PenWidth = 1;                   // width of lines and of the left and right edges of frames
    double PenHeight = 1;                  // height of the top and bottom edges of rectangle frames
    // Font name: "System" or "" is the desktop's font, "Monaco" a monospace font; any other
    // name is looked up as it is, and a font that does not exist falls back to a similar one.
    std::string TextFont;
    double TextSize = 0; // pixels (points at 72 dpi); 0 or less is the default size 12
    bool Bold = false, Italic = false, Underline = false;

    // Size of the surface in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Rectangles; frames lie inside the rectangle, PenWidth and PenHeight thick.
    virtual void FillRect(double x, double y, double w, double h) = 0;
    virtual void DrawRect(double x, double y, double w, double h) = 0;
    // Erases to fully transparent (to white on a picture without alpha channel).
    virtual void ClearRect(double x, double y, double w, double h) = 0;
    // Rounded rectangles; the corners are quarter ovals cornerW wide and cornerH high.
    virtual void FillRoundRect(double x, double y, double w, double h, double cornerW, double cornerH) = 0;
    virtual void DrawRoundRect(double x, double y, double w, double h, double cornerW, double cornerH) = 0;
    // The oval inside the rectangle.
    virtual void FillOval(double x, double y, double w, double h) = 0;
    virtual void DrawOval(double x, double y, double w, double h) = 0;
    // Arcs of the oval inside the rectangle. Angles in radians from three o'clock,
    // positive clockwise on screen; FillArc fills the wedge, DrawArc frames the curve.
    virtual void FillArc(double x, double y, double w, double h, double start, double sweep) = 0;
    virtual void DrawArc(double x, double y, double w, double h, double start, double sweep) = 0;
    // A straight line PenWidth wide, both end pixels included.
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    // Closed polygon through pixel centres; the frame is centred on the outline.
    virtual void FillPolygon(const std::vector<PointD>& points) = 0;
    virtual void DrawPolygon(const std::vector<PointD>& points) = 0;

    // Text in the current font, size and style, left edge x, baseline y.
    void DrawString(const Text& text, double x, double y) { DrawUTF8(text.ToUTF8(), x, y); }
    // A width of any length: a long text is measured in pieces (framework/core/LongTextWidth.h).
    double StringWidth(const Text& text);
    // Height of one line, and the part of it above the baseline, in the current state.
    virtual double TextHeight() = 0;
    virtual double TextAscent() = 0;

    // Draws the source rectangle of a picture into the destination rectangle, scaled to
    // fit. A picture without alpha channel whose Transparent is 1 leaves its white pixels
    // out. opacity 0 .. 1 blends the whole picture.
    virtual void DrawPicture(const Picture& p, double dx, double dy, double dw, double dh, double sx,
                             double sy, double sw, double sh, double opacity = 1.0) = 0;
    // The whole picture at its own size with its top-left corner at (x, y).
    void DrawPicture(const Picture& p, double x, double y);
    // Without a source size the source rectangle is the picture's Width by Height from
    // (sx, sy); without a source origin it is the whole picture.
    void DrawPicture(const Picture& p, double dx, double dy, double dw, double dh, double sx = 0,
                     double sy = 0);

    // A shape or a group of shapes, moved by (x, y). The drawing state is the same
    // afterwards.
    void DrawObject(const Object2D& shape, double x, double y);

    // Clipping and transformation. Save and Restore pair up and keep the clip and the
    // transformation (not the drawing state above).
    virtual void ClipRect(double x, double y, double w, double h) = 0; // intersects
    virtual void Save() = 0;
    virtual void Restore() = 0;
    virtual void Translate(double dx, double dy) = 0;
    virtual void Rotate(double radians) = 0; // clockwise on screen
    virtual void Scale(double sx, double sy) = 0;

    // Finishes pending drawing so the pixels can be read.
    virtual void Flush() {}

  protected:
    // Text as UTF-8 bytes, for the implementations.
    virtual void DrawUTF8(std::string_view utf8, double x, double y) = 0;
    virtual double WidthUTF8(std::string_view utf8) = 0;
};

} // namespace fw
