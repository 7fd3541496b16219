#include "framework/core/shapes/RectShape.h"
#include "framework/core/Graphics.h"
#include <cmath>

namespace fw {

void RectShape::Draw(Graphics& g, double dx, double dy) const {
    DrawInBox(g, dx, dy);
}

void RectShape::DrawInBox(Graphics& g, double dx, double dy) const {
    const double w = Width * Scale, h = Height * Scale;
    if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) return;
    // Whole-pixel boxes: the left edge is the centre less half the width, rounded down,
    // so an odd width is centred on the centre pixel.
    const double left = X + dx - std::floor(w / 2), top = Y + dy - std::floor(h / 2);
    if (Rotation == 0 || !std::isfinite(Rotation)) {
        Outline(g, left, top, w, h);
        return;
    }
    g.Save();
    g.Translate(left + w / 2, top + h / 2);
    g.Rotate(Rotation);
    Outline(g, -w / 2, -h / 2, w, h);
    g.Restore();
}

void RectShape::Outline(Graphics& g, double x, double y, double w, double h) const {
    if (HasFill()) {
        g.ForeColor = FillPaint();
        FillBox(g, x, y, w, h);
    }
    if (HasBorder()) {
        g.ForeColor = BorderPaint();
        g.PenWidth = g.PenHeight = BorderWidth * Scale;
        FrameBox(g, x, y, w, h);
    }
}

void RectShape::FillBox(Graphics& g, double x, double y, double w, double h) const {
    g.FillRect(x, y, w, h);
}

void RectShape::FrameBox(Graphics& g, double x, double y, double w, double h) const {
    g.DrawRect(x, y, w, h);
}

} // namespace fw
