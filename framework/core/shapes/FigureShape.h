#pragma once
// A closed figure of straight lines, their points relative to (X, Y) and multiplied by
// Scale; the lines are joined in the order added and the figure is filled and framed.
#include "framework/core/shapes/Object2D.h"
#include <vector>

namespace fw {

class FigureShape : public Object2D {
  public:
    struct Segment {
        double x1, y1, x2, y2;
    };
    void AddLine(double x1, double y1, double x2, double y2) { segments_.push_back({x1, y1, x2, y2}); }
    const std::vector<Segment>& Segments() const { return segments_; }

    void Draw(Graphics& g, double dx, double dy) const override;

  private:
    std::vector<Segment> segments_;
};

} // namespace fw
