#pragma once
// What every recorded shape of the view shares: the filled-shape and line styles taken
// from the view's pen state, the positions multiplied by the scale, and the append to
// the view's shape list.
#include "framework/core/shapes/Object2D.h"
#include "framework/core/shapes/RectShape.h"
#include "view/TView.h"

#include <cstdint>

namespace ViewShapes {

// The filled-shape style: fill at the view's opacity and fill colour, a full border in the
// pen colour, borderWidth wide.
void ApplyFilledStyle(fw::Object2D& shape, const TView& view, double borderWidth);
// A line's style: the pen colour, borderWidth wide; no fill is set.
void ApplyLineStyle(fw::Object2D& shape, const TView& view, double borderWidth);

// Most lines one hatch fan or one patterned line records. An outline of more pieces is
// millions of pixels long, far beyond any picture the view shows; stopping there keeps a
// huge size from filling the memory with shapes.
constexpr int64_t kMaxPieces = int64_t{1} << 16;

// Whether a picture of this size can be made: both sides from 1 to 32767 pixels and at
// most 64 million pixels (256 MB) in all. Larger boxes are more than any screen shows.
bool PictureFits(int64_t width, int64_t height);

// A whole view coordinate times the view's scale.
inline double Scaled(const TView& view, int64_t value) {
    return static_cast<double>(view.fScale) * static_cast<double>(value);
}

// Centres a rectangle-like shape on the truncated midpoint of the rectangle, the far edges
// not counted, in the view's scale: rounded rectangles, ovals, arcs, dashed backgrounds.
void PlaceInBox(fw::RectShape& shape, const TView& view, int64_t top, int64_t left, int64_t bottom,
                int64_t right);

// Appends to fObjects; without a shape list raises fw::NilObjectException.
void Append(TView& view, fw::Object2DPtr shape);

} // namespace ViewShapes
