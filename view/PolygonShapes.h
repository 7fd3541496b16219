#pragma once
// The view's open polygon turned into a figure, shared by the solid and the dashed close.
#include "framework/core/shapes/FigureShape.h"
#include "view/TView.h"

#include <memory>

namespace ViewShapes {

// The open polygon as one figure of scaled edges in the filled-shape style; the caller has
// added the first point again at the end.
std::shared_ptr<fw::FigureShape> PolygonFigure(TView& view);
// Forgets the open polygon.
void ClosePolygon(TView& view);

} // namespace ViewShapes
