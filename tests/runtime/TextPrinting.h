#pragma once
// Shows fw::Text values as their characters in test failure messages.
#include "framework/core/Text.h"
#include <ostream>

namespace fw {
inline void PrintTo(const Text& text, std::ostream* os) {
    *os << '"' << text.ToUTF8() << '"';
}
} // namespace fw
