/*
 * Draws a picture shape centred on its anchor, sized from the picture's pixels, resolution and
 * Scale, and rotated about its centre when Rotation is set.
 */
#include "framework/core/shapes/PixmapShape.h"
#include "framework/core/Graphics.h"
#include <algorithm>
#include <cmath>

namespace fw {
namespace {

double DrawnSize(int pixels, double resolution, double scale) {
    // At 72 dpi the factor is 1; at 144 dpi 100 pixels give 50 at scale 1; a resolution of 0 or
    // below keeps the pixel count.
    return pixels * (resolution > 0 ? 72.0 / resolution : 1.0) * scale;
}

} // namespace

void PixmapShape::Draw(Graphics& g, double dx, double dy) const {
    // Fill serves as the picture's opacity here, so 0 or NaN draws nothing.
    if (!Image || Image->Width() == 0 || Image->Height() == 0 || !(Fill > 0)) return;
    const double w = DrawnSize(Image->Width(), Image->HorizontalResolution, Scale);
    const double h = DrawnSize(Image->Height(), Image->VerticalResolution, Scale);
    if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) return;
    const double opacity = std::min(Fill, 100.0) / 100.0;
    // The same whole-pixel rounding as RectShape: width 5 puts the left edge 2 pixels left of X.
    const double left = X + dx - std::floor(w / 2), top = Y + dy - std::floor(h / 2);
    const Picture& p = *Image;
    if (Rotation == 0 || !std::isfinite(Rotation)) {
        // The whole picture is the source, stretched to the drawn size.
        g.DrawPicture(p, left, top, w, h, 0, 0, p.Width(), p.Height(), opacity);
        return;
    }
    g.Save();
    g.Translate(left + w / 2, top + h / 2);
    g.Rotate(Rotation);
    g.DrawPicture(p, -w / 2, -h / 2, w, h, 0, 0, p.Width(), p.Height(), opacity);
    g.Restore();
}

} // namespace fw
