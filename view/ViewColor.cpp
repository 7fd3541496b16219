#include "framework/core/Rounding.h"
#include "view/ViewHelpers.h"

#include <algorithm>

namespace ViewConst {

namespace {

// One colour part: the field's leading number cut toward zero, kept within 0 to 255.
int ColorPart(const fw::Text& colorText, int64_t field) {
    int64_t value = fw::Trunc(fw::Val(colorText.NthField(".", field)));
    return static_cast<int>(std::clamp<int64_t>(value, 0, 255));
}

} // namespace

fw::Color GetColor(const fw::Text& colorText) {
    return fw::Color::RGB(ColorPart(colorText, 1), ColorPart(colorText, 2), ColorPart(colorText, 3));
}

} // namespace ViewConst
