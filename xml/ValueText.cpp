#include "xml/ValueText.h"

#include <cmath>
#include <limits>
#include <string>

namespace GlobalsZu {

fw::Text Int2Str(int64_t value) {
    // Work on the magnitude as unsigned so the most negative value has no overflow.
    uint64_t magnitude = value < 0 ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
    char digits[24];
    size_t pos = sizeof digits;
    do {
        digits[--pos] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0) digits[--pos] = '-';
    return fw::Text(std::string(digits + pos, sizeof digits - pos));
}

} // namespace GlobalsZu

namespace ViewConst {
fw::Text TrueOrFalse(bool flag) {
    return fw::Text(flag ? "true" : "false");
}
} // namespace ViewConst

namespace xmlbytes {

int64_t TruncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (t <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(t);
}

} // namespace xmlbytes
