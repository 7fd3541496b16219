/*
 * Fills and frames an arc shape's wedge through Graphics, in the box that RectShape::DrawInBox has
 * already placed and rotated.
 */
#include "framework/core/shapes/ArcShape.h"
#include "framework/core/Graphics.h"

namespace fw {

void ArcShape::FillBox(Graphics& g, double x, double y, double w, double h) const {
    g.FillArc(x, y, w, h, StartAngle, ArcAngle);
}

void ArcShape::FrameBox(Graphics& g, double x, double y, double w, double h) const {
    g.DrawArc(x, y, w, h, StartAngle, ArcAngle);
}

} // namespace fw
