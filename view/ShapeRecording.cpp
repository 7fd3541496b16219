#include "view/ShapeRecording.h"
#include "framework/core/Guard.h"
#include "framework/core/shapes/Group2D.h"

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

void Append(TView& view, fw::Object2DPtr shape) {
    if (!view.fObjects) throw fw::NilObjectException();
    view.fObjects->Append(std::move(shape));
}

} // namespace ViewShapes
