#include "framework/core/shapes/Group2D.h"

namespace fw {

void Group2D::Append(Object2DPtr shape) {
    if (shape) items_.push_back(std::move(shape));
}

void Group2D::Draw(Graphics& g, double dx, double dy) const {
    // The group moves its shapes by its own position; its other properties belong to the
    // shapes themselves.
    const double x = dx + X, y = dy + Y;
    for (const Object2DPtr& shape : items_)
        shape->Draw(g, x, y);
}

} // namespace fw
