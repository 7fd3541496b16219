/*
 * Builds the non-virtual Graphics helpers on the backend's virtual calls. The picture shortcuts
 * fill in default rectangles, StringWidth measures long text in pieces, and DrawObject puts back
 * the drawing state that a shape changes.
 */
#include "framework/core/Graphics.h"
#include "framework/core/LongTextWidth.h"
#include "framework/core/Picture.h"
#include "framework/core/shapes/Object2D.h"

namespace fw {

void Graphics::DrawPicture(const Picture& p, double x, double y) {
    DrawPicture(p, x, y, p.Width(), p.Height(), 0, 0, p.Width(), p.Height());
}

void Graphics::DrawPicture(const Picture& p, double dx, double dy, double dw, double dh, double sx,
                           double sy) {
    // The source size stays the full picture size even when sx or sy is nonzero, e.g. a 100x50
    // picture taken from (10, 0) asks for a source 100 wide.
    DrawPicture(p, dx, dy, dw, dh, sx, sy, p.Width(), p.Height());
}

double Graphics::StringWidth(const Text& text) {
    return LongTextWidth(text.ToUTF8(), TextSize,
                         [this](std::string_view piece) { return WidthUTF8(piece); });
}

void Graphics::DrawObject(const Object2D& shape, double x, double y) {
    // Shapes set colours, pen and text state as they draw; the caller keeps its own.
    const Color fore = ForeColor;
    const double penWidth = PenWidth, penHeight = PenHeight, size = TextSize;
    // The font is copied rather than referenced, so it can be moved back after Draw.
    std::string font = TextFont;
    const bool bold = Bold, italic = Italic, underline = Underline;
    shape.Draw(*this, x, y);
    ForeColor = fore;
    PenWidth = penWidth;
    PenHeight = penHeight;
    TextSize = size;
    TextFont = std::move(font);
    Bold = bold;
    Italic = italic;
    Underline = underline;
}

} // namespace fw
