/*
 * Fills and frames an oval shape inside the box that RectShape::DrawInBox has already placed and
 * rotated.
 */
#include "framework/core/shapes/OvalShape.h"
#include "framework/core/Graphics.h"

namespace fw {

void OvalShape::FillBox(Graphics& g, double x, double y, double w, double h) const {
    g.FillOval(x, y, w, h);
}

void OvalShape::FrameBox(Graphics& g, double x, double y, double w, double h) const {
    g.DrawOval(x, y, w, h);
}

} // namespace fw
