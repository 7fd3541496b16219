#pragma once
// Date texts counted in seconds since 1904-01-01 00:00:00 on the local clock.
#include "framework/core/Text.h"

namespace ViewConst {

// The current local time as whole seconds, decimal digits.
fw::Text TimeStampStr();
// The date of a count of seconds as eight digits, year, month, day ("19040101" for 0);
// the empty text for a count far outside the four-digit years.
fw::Text DateStrFromTotalSeconds(const fw::Text& seconds);

} // namespace ViewConst
