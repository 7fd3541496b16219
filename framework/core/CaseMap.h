#pragma once
// Simple (one character to one character) upper and lower case of a Unicode code point, from
// built-in tables: no locale, the same on every system.
#include <cstdint>

namespace fw {

uint32_t UpperCaseOf(uint32_t codePoint);
uint32_t LowerCaseOf(uint32_t codePoint);

} // namespace fw
