/*
 * Builds the view's open polygon as one figure of scaled edges, and clears the polygon once it is
 * drawn.
 */
#include "view/PolygonShapes.h"
#include "framework/core/Thread.h"
#include "view/ShapeRecording.h"

namespace ViewShapes {

std::shared_ptr<fw::FigureShape> PolygonFigure(TView& view) {
    auto figure = std::make_shared<fw::FigureShape>();
    ViewShapes::ApplyFilledStyle(*figure, view, static_cast<double>(view.fPenWidth));
    auto at = [&view](const std::vector<int64_t>& points, int64_t i) {
        return static_cast<float>(Scaled(view, points.at(static_cast<size_t>(i))));
    };
    int64_t i = 1;
    // Edges run from point i to point i+1, for i from 1 while i < fPolygonCount, so a count of 3
    // gives edges 1–2 and 2–3; the do loop draws at least one edge.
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
