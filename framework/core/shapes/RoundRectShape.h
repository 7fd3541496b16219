#pragma once
// A rectangle with rounded corners; each corner is a quarter of an oval CornerWidth wide
// and CornerHeight high.
#include "framework/core/shapes/RectShape.h"

namespace fw {

class RoundRectShape : public RectShape {
  public:
    double CornerWidth = 0, CornerHeight = 0;

  protected:
    void FillBox(Graphics& g, double x, double y, double w, double h) const override;
    void FrameBox(Graphics& g, double x, double y, double w, double h) const override;
};

} // namespace fw
