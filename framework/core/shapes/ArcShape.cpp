#include "framework/core/shapes/ArcShape.h"
#include "framework/core/Graphics.h"
#include <cmath>

namespace fw {

void ArcShape::Outline(Graphics& g, double x, double y, double w, double h) const {
    if (!std::isfinite(StartAngle) || !std::isfinite(ArcAngle)) return;
    if (HasFill()) {
        g.ForeColor = FillPaint();
        g.FillArc(x, y, w, h, StartAngle, ArcAngle);
    }
    if (HasBorder()) {
        g.ForeColor = BorderPaint();
        g.PenWidth = g.PenHeight = BorderWidth * Scale;
        g.DrawArc(x, y, w, h, StartAngle, ArcAngle);
    }
}

} // namespace fw
