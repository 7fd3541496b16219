#pragma once
// The framework's rounding to the nearest whole number: halves go away from zero
// (2.5 gives 3, -2.5 gives -3). Not-a-number gives 0; values beyond the 64-bit range
// stop at its ends. The drawing view and the grid share this one rule.
#include <cmath>
#include <cstdint>
#include <limits>

namespace fw {

inline int64_t Round(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::round(value));
}

// Cuts the fraction off toward zero, with the same limits as Round.
inline int64_t Trunc(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

} // namespace fw
