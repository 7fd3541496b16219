#include "framework/core/shapes/FigureShape.h"
#include "framework/core/Graphics.h"
#include <cmath>

namespace fw {

void FigureShape::Draw(Graphics& g, double dx, double dy) const {
    if (segments_.empty()) return;
    // The lines joined end to start: the first start, then every end; a last end back on
    // the first start closes the figure anyway.
    const double s = Scale, c = std::cos(Rotation), n = std::sin(Rotation);
    const double ox = X + dx, oy = Y + dy;
    auto place = [&](double px, double py) {
        px *= s;
        py *= s;
        return PointD{ox + px * c - py * n, oy + px * n + py * c};
    };
    std::vector<PointD> points;
    points.reserve(segments_.size() + 1);
    points.push_back(place(segments_.front().x1, segments_.front().y1));
    for (const Segment& seg : segments_)
        points.push_back(place(seg.x2, seg.y2));
    if (points.size() > 2 && points.back().x == points.front().x && points.back().y == points.front().y)
        points.pop_back();
    if (HasFill()) {
        g.ForeColor = FillPaint();
        g.FillPolygon(points);
    }
    if (HasBorder()) {
        g.ForeColor = BorderPaint();
        g.PenWidth = g.PenHeight = BorderWidth * Scale;
        g.DrawPolygon(points);
    }
}

} // namespace fw
