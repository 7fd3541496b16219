#pragma once
// How documents store whole numbers and flags as text.
#include "framework/core/Text.h"
#include <cstdint>

namespace GlobalsZu {
// Decimal digits, "-" in front of a negative value, exact over the whole 64-bit range.
fw::Text Int2Str(int64_t value);
} // namespace GlobalsZu

namespace ViewConst {
// "true" or "false".
fw::Text TrueOrFalse(bool flag);
} // namespace ViewConst

namespace xmlbytes {
// A double cut toward zero to a whole number; NaN gives 0 and values beyond the 64-bit
// range give its nearest end.
int64_t TruncateToInt64(double value);
} // namespace xmlbytes
