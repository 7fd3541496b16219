#pragma once
// A rectangle centred on (X, Y), Width by Height before Scale. Its left edge lies on the
// pixel X - Width div 2, so a shape of odd width covers Width pixels centred on X.
#include "framework/core/shapes/Object2D.h"

namespace fw {

class RectShape : public Object2D {
  public:
    double Width = 0, Height = 0;

    void Draw(Graphics& g, double dx, double dy) const override;

  protected:
    // Sets up the graphics so that the shape's box is (-w/2, -h/2, w, h) and calls
    // Outline; the transformation is only used for a rotation.
    void DrawInBox(Graphics& g, double dx, double dy) const;
    // Fills the shape in the box (x, y, w, h), then frames it, in the shape's colours.
    void Outline(Graphics& g, double x, double y, double w, double h) const;
    // The fill and the frame of the box in the graphics' colour and pen.
    virtual void FillBox(Graphics& g, double x, double y, double w, double h) const;
    virtual void FrameBox(Graphics& g, double x, double y, double w, double h) const;
};

} // namespace fw
