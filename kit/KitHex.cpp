// Bytes as hexadecimal digits and back.
#include "kit/KitHex.h"

#include "kit/internal/HexDigits.h"
#include "kit/internal/MacRomanForm.h"

#include <algorithm>
#include <bit>

namespace ViewConst {

fw::Text NibbleToChar(int64_t n) {
    if (n < -55 || n > 0x10FFFF) return fw::Text("?");
    // 0 to 9 map to '0' to '9' (48 + n), and 10 and up map to 55 + n, so 10 gives 'A' and 15 gives
    // 'F'. Other values in range still give some character.
    const int64_t code = n < 10 ? 48 + n : 55 + n;
    if (code < 0) return fw::Text("?");
    return fw::Text::Chr(static_cast<uint32_t>(code));
}

fw::Text ByteToHex(int64_t n) {
    // Example: 171 gives NibbleToChar(10) + NibbleToChar(11), which is "AB".
    return NibbleToChar(n / 16) + NibbleToChar(n % 16);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int64_t HexToByte(const fw::Text& text) {
    if (text.Length() < 2) return 0;
    auto value = [](uint32_t code) -> int64_t {
        // A non-digit is read as an upper-case letter, so "7F" gives 16 * 7 + 15 = 127, while 'a'
        // would count as 42. Only the first two characters are read.
        return code >= '0' && code <= '9' ? int64_t(code) - 48 : int64_t(code) - 55;
    };
    return 16 * value(text.Left(1).Asc()) + value(text.Mid(2, 1).Asc());
}

void MemoryBlockByteToHex(const fw::MemoryBlock& source, fw::MemoryBlock& target, int64_t count) {
    const size_t n =
        std::min({count < 0 ? size_t(0) : static_cast<size_t>(count), source.Size(), target.Size() / 2});
    kitinternal::BytesToHex(source.Bytes().data(), n, target.Bytes().data());
}

void MemoryBlockHexToByte(const fw::MemoryBlock& digits, fw::MemoryBlock& target, int64_t count) {
    const size_t n =
        std::min({count < 0 ? size_t(0) : static_cast<size_t>(count), digits.Size() / 2, target.Size()});
    kitinternal::HexToBytes(digits.Bytes().data(), n, target.Bytes().data());
}

void MemoryBlockByteSwitchPPC(fw::MemoryBlock& buffer, int64_t count) {
    // Swaps neighbouring bytes only on a big-endian machine; elsewhere the buffer is left as it
    // is. An odd last byte keeps its place.
    if constexpr (std::endian::native == std::endian::big) {
        const size_t n = std::min(count < 0 ? size_t(0) : static_cast<size_t>(count), buffer.Size());
        std::string& b = buffer.Bytes();
        for (size_t i = 0; i + 1 < n; i += 2)
            std::swap(b[i], b[i + 1]);
    }
}

fw::Text StringToHexString(const fw::Text& text) {
    if (text.IsEmpty()) return text;
    // The text is first made into MacRoman bytes, one byte per character, so each character yields
    // two digits.
    const std::string bytes = kitinternal::MacRomanBytes(text);
    std::string digits(bytes.size() * 2, '\0');
    kitinternal::BytesToHex(bytes.data(), bytes.size(), digits.data());
    return fw::Text::FromBytes(std::move(digits));
}

fw::Text StringFromHexString(const fw::Text& text) {
    if (text.IsEmpty()) return text;
    const std::string digits = kitinternal::MacRomanBytes(text);
    // An odd trailing digit is dropped, because the size is halved.
    std::string bytes(digits.size() / 2, '\0');
    kitinternal::HexToBytes(digits.data(), bytes.size(), bytes.data());
    return fw::Text(std::move(bytes), fw::Encoding::MacRoman);
}

} // namespace ViewConst
