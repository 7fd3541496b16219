#pragma once
// A piece of the oval inside the shape's box: the wedge from StartAngle over ArcAngle
// (radians, clockwise on screen from three o'clock) is filled and its curve framed.
#include "framework/core/shapes/RectShape.h"

namespace fw {

class ArcShape : public RectShape {
  public:
    int Segments = 0; // kept for callers; the arc is always drawn as a smooth curve
    double StartAngle = 0, ArcAngle = 0;

  protected:
    void FillBox(Graphics& g, double x, double y, double w, double h) const override;
    void FrameBox(Graphics& g, double x, double y, double w, double h) const override;
};

} // namespace fw
