/*
 * Fills and frames a rounded rectangle in the placed box; the corner sizes are multiplied by Scale
 * just as the box is.
 */
#include "framework/core/shapes/RoundRectShape.h"
#include "framework/core/Graphics.h"

namespace fw {

void RoundRectShape::FillBox(Graphics& g, double x, double y, double w, double h) const {
    g.FillRoundRect(x, y, w, h, CornerWidth * Scale, CornerHeight * Scale);
}

void RoundRectShape::FrameBox(Graphics& g, double x, double y, double w, double h) const {
    g.DrawRoundRect(x, y, w, h, CornerWidth * Scale, CornerHeight * Scale);
}

} // namespace fw
