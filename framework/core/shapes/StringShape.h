#pragma once
// A line of text whose horizontal centre is X and whose baseline is Y, drawn in
// FillColor at Fill opacity; Scale multiplies its size, Rotation turns it about (X, Y).
#include "framework/core/Text.h"
#include "framework/core/shapes/Object2D.h"
#include <string>

namespace fw {

class StringShape : public Object2D {
  public:
    fw::Text Text;
    std::string TextFont; // as Graphics::TextFont
    double TextSize = 0;  // as Graphics::TextSize
    bool Bold = false, Italic = false, Underline = false;

    void Draw(Graphics& g, double dx, double dy) const override;
};

} // namespace fw
