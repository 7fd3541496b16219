#pragma once
// UTF-8 read and written in one place for the whole suite. Reading is strict: no overlong
// forms, no surrogates, nothing above U+10FFFF, no sequence cut short; runs of 7-bit bytes take
// a fast path. Bytes that are not UTF-8 are read as MacRoman, so older files still open.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fw::utf8 {

// A continuation byte (10xxxxxx): it never starts a character.
inline bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The number of bytes a sequence that starts with lead takes: 1 for a 7-bit byte, 0 for a byte
// that starts no valid sequence (a continuation byte, 0xC0, 0xC1 and 0xF5 to 0xFF).
inline size_t LeadLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    return lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
}

// False when the byte after lead makes an overlong form, a surrogate or a code point above
// U+10FFFF; those four leads are the only ones whose second byte is narrower than 0x80-0xBF.
inline bool SecondByteFits(unsigned char lead, unsigned char second) {
    switch (lead) {
    case 0xE0:
        return second >= 0xA0;
    case 0xED:
        return second < 0xA0;
    case 0xF0:
        return second >= 0x90;
    case 0xF4:
        return second < 0x90;
    default:
        return true;
    }
}

// Length of the valid character that starts at bytes[i] (i < bytes.size()): 1 for a 7-bit
// byte, 0 when the bytes there are no valid character (a stray byte or a sequence cut short).
inline size_t SequenceLength(std::string_view bytes, size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) return 1;
    const size_t n = LeadLength(lead);
    if (n == 0 || n > bytes.size() - i) return 0;
    for (size_t k = 1; k < n; ++k)
        if (!IsContinuation(bytes[i + k])) return 0;
    return SecondByteFits(lead, static_cast<unsigned char>(bytes[i + 1])) ? n : 0;
}

// The code point of a valid sequence of n bytes at bytes[i] (n from SequenceLength, not 0).
inline uint32_t CodePoint(std::string_view bytes, size_t i, size_t n) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (n == 1) return lead;
    uint32_t cp = lead & (0x7Fu >> n);
    for (size_t k = 1; k < n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
    return cp;
}

// Length of the run of 7-bit bytes at the front of bytes.
size_t AsciiPrefix(std::string_view bytes);
// True when every byte is 7-bit. Short texts (names, tags) are looked through here, without a
// call; longer ones by AsciiPrefix's word-wide scan.
inline bool IsAscii(std::string_view bytes) {
    if (bytes.size() > 32) return AsciiPrefix(bytes) == bytes.size();
    unsigned char high = 0;
    for (const char c : bytes)
        high |= static_cast<unsigned char>(c);
    return high < 0x80;
}

// True when all of bytes is valid UTF-8.
bool IsValid(std::string_view bytes);

// Where the last whole character of bytes ends: bytes.size(), or the start of a valid sequence
// that the end cuts short (bytes a following piece may complete). A byte that can begin no valid
// character counts as whole: it is read as one MacRoman character however the text goes on.
size_t WholeCharactersEnd(std::string_view bytes);

// Appends the code point (at most U+10FFFF, no surrogate) as UTF-8.
void Append(std::string& out, uint32_t codePoint);

// MacRoman bytes as UTF-8.
std::string FromMacRoman(std::string_view bytes);

// Bytes of a stored document as UTF-8: valid UTF-8 stays as it is, anything else is read as
// MacRoman.
std::string AsUtf8(std::string_view bytes);

} // namespace fw::utf8
