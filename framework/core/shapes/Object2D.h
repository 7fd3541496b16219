#pragma once
// The base of the vector shapes: a position, a scale and a rotation, a fill and a border.
// Shapes are recorded once and drawn through Graphics as often as needed.
#include "framework/core/Color.h"
#include <memory>

namespace fw {

class Graphics;

class Object2D {
  public:
    virtual ~Object2D() = default;

    double X = 0, Y = 0; // the shape's anchor (its centre for rectangle-like shapes)
    double Scale = 1;    // multiplies the drawn size and the border width
    double Rotation = 0; // radians, clockwise on screen, about the anchor
    double Fill = 100;   // fill opacity in percent; 0 draws no fill
    Color FillColor = Color::RGB(0, 0, 0);
    double Border = 100; // border opacity in percent; 0 draws no border
    Color BorderColor = Color::RGB(0, 0, 0);
    double BorderWidth = 1;

    // Draws the shape moved by (dx, dy). Shapes with sizes that make no sense (negative,
    // zero, not finite) draw nothing.
    virtual void Draw(Graphics& g, double dx, double dy) const = 0;

  protected:
    // The fill and border colours with their opacities applied.
    Color FillPaint() const;
    Color BorderPaint() const;
    bool HasFill() const { return Fill > 0; }
    bool HasBorder() const { return Border > 0 && BorderWidth > 0; }
};

using Object2DPtr = std::shared_ptr<Object2D>;

} // namespace fw
