#pragma once
// The byte loops of the hexadecimal encodings, table-driven.
#include <cstddef>
#include <cstdint>

namespace kitinternal {

// Writes 2 x count upper-case digits, high four bits first.
void BytesToHex(const char* bytes, size_t count, char* digits);
// Reads count digit pairs by the buffer rule: a digit is its code - 48 for "0".."9", its
// code - 55 above code 64 and its code otherwise; a pair is (16 x first + second) mod 256.
void HexToBytes(const char* digits, size_t count, char* bytes);
// The buffer rule's value of one byte pair.
inline uint8_t PairValue(uint8_t high, uint8_t low) {
    auto value = [](uint8_t c) -> unsigned {
        if (c >= '0' && c <= '9') return c - 48u;
        return c > 64 ? c - 55u : c;
    };
    return static_cast<uint8_t>(16 * value(high) + value(low));
}

} // namespace kitinternal
