/*
 * Sets a shape's style from the view's pen state, checks picture sizes, centres box-like shapes in
 * the view's scale and appends shapes to the view's list.
 */
#include "view/ShapeRecording.h"
#include "framework/core/Guard.h"
#include "framework/core/shapes/Group2D.h"
#include "framework/core/shapes/RectShape.h"
#include "view/ViewRect.h"

namespace ViewShapes {

void ApplyFilledStyle(fw::Object2D& shape, const TView& view, double borderWidth) {
    shape.Fill = static_cast<double>(view.fOpacity);
    shape.FillColor = view.fFillColor;
    shape.Border = 100;
    shape.BorderColor = view.fPenColor;
    shape.BorderWidth = borderWidth;
}

void ApplyLineStyle(fw::Object2D& shape, const TView& view, double borderWidth) {
    shape.BorderColor = view.fPenColor;
    shape.BorderWidth = borderWidth;
}

bool PictureFits(int64_t width, int64_t height) {
    constexpr int64_t kMaxSide = 32767;
    constexpr int64_t kMaxPixels = int64_t{1} << 26;
    // The sides are checked first, so the product stays at or below 32767 squared and cannot
    // overflow; 8192 by 8192 passes at exactly 2^26 pixels, while 8192 by 8193 fails.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    return width * height <= kMaxPixels;
}

void PlaceInBox(fw::RectShape& shape, const TView& view, int64_t top, int64_t left, int64_t bottom,
                int64_t right) {
    shape.X = Scaled(view, ViewRect::Middle(left, right));
    shape.Y = Scaled(view, ViewRect::Middle(top, bottom));
    // The width and height stay unscaled, since Scale carries the view's scale for them.
    shape.Width = ViewRect::Span(left, right);
    shape.Height = ViewRect::Span(top, bottom);
    shape.Scale = view.fScale;
}

void Append(TView& view, fw::Object2DPtr shape) {
    if (!view.fObjects) throw fw::NilObjectException();
    view.fObjects->Append(std::move(shape));
}

} // namespace ViewShapes
