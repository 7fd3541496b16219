// Polygons: points collected one by one, then closed into one filled figure.
#include "view/PolygonShapes.h"
#include "view/ShapeRecording.h"
#include "view/TView.h"

#include <memory>

// Points are kept from index 1 on and index 0 stays unused: the count rises first and each vector
// is resized to count + 1, so the first point lands at [1] in vectors of size 2.
void TView::PolygonAdd(int64_t x, int64_t y) {
    fPolygonCount += 1;
    fPolygonX.resize(static_cast<size_t>(fPolygonCount + 1));
    fPolygonY.resize(static_cast<size_t>(fPolygonCount + 1));
    fPolygonX[static_cast<size_t>(fPolygonCount)] = x;
    fPolygonY[static_cast<size_t>(fPolygonCount)] = y;
}

void TView::PolygonClose() {
    if (fPolygonCount <= 0) return;
    if (fDash) return PolygonCloseDash();
    // The first point, at index 1, is added again at the end so the figure closes; count > 0
    // guarantees it exists. Dashed polygons leave before this repeat.
    PolygonAdd(fPolygonX.at(1), fPolygonY.at(1));
    ViewShapes::Append(*this, ViewShapes::PolygonFigure(*this));
    ViewShapes::ClosePolygon(*this);
}
