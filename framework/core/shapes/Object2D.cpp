/*
 * Applies the fill and border opacities in percent to the shapes' colours.
 */
#include "framework/core/shapes/Object2D.h"
#include <algorithm>
#include <cmath>

namespace fw {
namespace {

Color WithOpacity(Color c, double percent) {
    if (!(percent < 100)) return c; // also the NaN case
    // For example, alpha 255 at 50 percent gives 127.5, which lround rounds to 128.
    c.alpha = static_cast<uint8_t>(std::lround(c.alpha * std::clamp(percent, 0.0, 100.0) / 100.0));
    return c;
}

} // namespace

Color Object2D::FillPaint() const {
    return WithOpacity(FillColor, Fill);
}

Color Object2D::BorderPaint() const {
    return WithOpacity(BorderColor, Border);
}

} // namespace fw
