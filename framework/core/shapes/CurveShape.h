#pragma once
// A straight line from (X, Y) to (X2, Y2), BorderWidth times Scale wide, in BorderColor.
// Order 0 is a straight line, the only order drawn.
#include "framework/core/shapes/Object2D.h"

namespace fw {

class CurveShape : public Object2D {
  public:
    double X2 = 0, Y2 = 0;
    int Order = 0;

    void Draw(Graphics& g, double dx, double dy) const override;
};

} // namespace fw
