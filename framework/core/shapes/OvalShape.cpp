#include "framework/core/shapes/OvalShape.h"
#include "framework/core/Graphics.h"

namespace fw {

void OvalShape::Outline(Graphics& g, double x, double y, double w, double h) const {
    if (HasFill()) {
        g.ForeColor = FillPaint();
        g.FillOval(x, y, w, h);
    }
    if (HasBorder()) {
        g.ForeColor = BorderPaint();
        g.PenWidth = g.PenHeight = BorderWidth * Scale;
        g.DrawOval(x, y, w, h);
    }
}

} // namespace fw
