/*
 * Draws a string shape centred horizontally on X with its baseline on Y, using the shape's font
 * settings and fill colour.
 */
#include "framework/core/shapes/StringShape.h"
#include "framework/core/Graphics.h"
#include <cmath>

namespace fw {

void StringShape::Draw(Graphics& g, double dx, double dy) const {
    if (Text.IsEmpty() || !HasFill()) return;
    // A TextSize of 0 or below falls back to the graphics default, which is then scaled.
    const double size = (TextSize > 0 ? TextSize : Graphics::kDefaultTextSize) * Scale;
    if (!(size > 0) || !std::isfinite(size)) return;
    g.TextFont = TextFont;
    g.TextSize = size;
    g.Bold = Bold;
    g.Italic = Italic;
    g.Underline = Underline;
    g.ForeColor = FillPaint();
    // Measured only after the font is set, because the width depends on it.
    const double half = g.StringWidth(Text) / 2;
    if (Rotation == 0 || !std::isfinite(Rotation)) {
        g.DrawString(Text, X + dx - half, Y + dy);
        return;
    }
    g.Save();
    g.Translate(X + dx, Y + dy);
    g.Rotate(Rotation);
    g.DrawString(Text, -half, 0);
    g.Restore();
}

} // namespace fw
