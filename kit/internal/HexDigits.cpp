/*
 * Converts bytes to upper-case hexadecimal through a 512-entry table built at compile time, with
 * two digit characters per byte value. Digit pairs are read back through PairValue.
 */
#include "kit/internal/HexDigits.h"

#include <array>
#include <cstring>

namespace kitinternal {
namespace {

// The two digits of every byte value.
constexpr std::array<char, 512> MakeDigitPairs() {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<char, 512> t{};
    for (int b = 0; b < 256; ++b) {
        // Byte 0xAB lands at entries 342 and 343 as 'A' and 'B'.
        t[2 * b] = kDigits[b >> 4];
        t[2 * b + 1] = kDigits[b & 15];
    }
    return t;
}

constexpr std::array<char, 512> kPairs = MakeDigitPairs();

} // namespace

void BytesToHex(const char* bytes, size_t count, char* digits) {
    for (size_t i = 0; i < count; ++i)
        std::memcpy(digits + 2 * i, &kPairs[2 * static_cast<uint8_t>(bytes[i])], 2);
}

void HexToBytes(const char* digits, size_t count, char* bytes) {
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(
            PairValue(static_cast<uint8_t>(digits[2 * i]), static_cast<uint8_t>(digits[2 * i + 1])));
}

} // namespace kitinternal
