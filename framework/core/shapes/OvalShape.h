#pragma once
// The oval inside the shape's box.
#include "framework/core/shapes/RectShape.h"

namespace fw {

class OvalShape : public RectShape {
  public:
    int Segments = 0; // kept for callers; the oval is always drawn as a smooth curve

  protected:
    void FillBox(Graphics& g, double x, double y, double w, double h) const override;
    void FrameBox(Graphics& g, double x, double y, double w, double h) const override;
};

} // namespace fw
