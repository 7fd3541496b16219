// Comparing texts and reading numbers.
#include "kit/KitText.h"

#include <cmath>
#include <limits>

namespace ViewConst {

bool NonCaseMatch(const fw::Text& a, const fw::Text& b) {
    return a.Upper() == b.Upper();
}

bool StrSame(const fw::Text& a, const fw::Text& b) {
    return a == b;
}

int64_t Ord(bool value) {
    return value ? 1 : 0;
}

int64_t MyStrToInt64(const fw::Text& text) {
    if (text.IsEmpty()) return 0;
    const double v = std::trunc(fw::Val(text));
    if (std::isnan(v)) return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (v >= kLimit) return std::numeric_limits<int64_t>::max();
    if (v < -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

} // namespace ViewConst
