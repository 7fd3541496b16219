/*
 * Draws a curve shape as one line in its border colour and width, rotated about its start point
 * when Rotation is set.
 */
#include "framework/core/shapes/CurveShape.h"
#include "framework/core/Graphics.h"
#include <cmath>

namespace fw {

void CurveShape::Draw(Graphics& g, double dx, double dy) const {
    if (!HasBorder()) return;
    g.ForeColor = BorderPaint();
    g.PenWidth = g.PenHeight = BorderWidth * Scale;
    // A rotation that is not finite counts as no rotation, so the line is drawn straight between
    // its points.
    if (Rotation == 0 || !std::isfinite(Rotation)) {
        g.DrawLine(X + dx, Y + dy, X2 + dx, Y2 + dy);
        return;
    }
    // Turned about its start point.
    g.Save();
    g.Translate(X + dx, Y + dy);
    g.Rotate(Rotation);
    g.DrawLine(0, 0, X2 - X, Y2 - Y);
    g.Restore();
}

} // namespace fw
