// Polygons: points collected one by one, then closed into one filled figure.
#include "framework/core/Thread.h"
#include "framework/core/shapes/FigureShape.h"
#include "view/ShapeRecording.h"
#include "view/TView.h"

#include <memory>

namespace ViewShapes {

// The closed polygon as a figure of scaled edges in the filled-shape style; the caller
// has added the first point again at the end.
std::shared_ptr<fw::FigureShape> PolygonFigure(TView& view) {
    auto figure = std::make_shared<fw::FigureShape>();
    ViewShapes::ApplyFilledStyle(*figure, view, static_cast<double>(view.fPenWidth));
    auto at = [&view](const std::vector<int64_t>& points, int64_t i) {
        return static_cast<float>(Scaled(view, points.at(static_cast<size_t>(i))));
    };
    int64_t i = 1;
    do {
        figure->AddLine(at(view.fPolygonX, i), at(view.fPolygonY, i), at(view.fPolygonX, i + 1),
                        at(view.fPolygonY, i + 1));
        i += 1;
        fw::YieldToNextThread();
    } while (i < view.fPolygonCount);
    return figure;
}

void ClosePolygon(TView& view) {
    view.fPolygonCount = 0;
    view.fPolygonX.clear();
    view.fPolygonY.clear();
}

} // namespace ViewShapes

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
    PolygonAdd(fPolygonX.at(1), fPolygonY.at(1));
    ViewShapes::Append(*this, ViewShapes::PolygonFigure(*this));
    ViewShapes::ClosePolygon(*this);
}
