#include "framework/core/shapes/RoundRectShape.h"
#include "framework/core/Graphics.h"

namespace fw {

void RoundRectShape::Outline(Graphics& g, double x, double y, double w, double h) const {
    const double cw = CornerWidth * Scale, ch = CornerHeight * Scale;
    if (HasFill()) {
        g.ForeColor = FillPaint();
        g.FillRoundRect(x, y, w, h, cw, ch);
    }
    if (HasBorder()) {
        g.ForeColor = BorderPaint();
        g.PenWidth = g.PenHeight = BorderWidth * Scale;
        g.DrawRoundRect(x, y, w, h, cw, ch);
    }
}

} // namespace fw
