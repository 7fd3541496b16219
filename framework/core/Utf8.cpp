// The suite's UTF-8 reading and writing, and the MacRoman fallback.
#include "framework/core/Utf8.h"

#include "framework/core/Text.h"

#include <cstring>

namespace fw::utf8 {

size_t AsciiPrefix(std::string_view s) {
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    size_t i = 0;
    // Whole blocks first: the loop without an early exit runs on vector registers.
    constexpr size_t kBlock = 64;
    for (; i + kBlock <= s.size(); i += kBlock) {
        uint64_t words[kBlock / 8];
        std::memcpy(words, s.data() + i, kBlock);
        uint64_t any = 0;
        for (uint64_t word : words)
            any |= word;
        if (any & kHighBits) break;
    }
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, s.data() + i, sizeof word);
        if (word & kHighBits) break;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

bool IsValid(std::string_view s) {
    size_t i = AsciiPrefix(s);
    while (i < s.size()) {
        const size_t n = SequenceLength(s, i);
        if (n == 0) return false;
        i += n;
        // Mostly ASCII text with a character outside it here and there: back to the fast scan.
        if (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) i += AsciiPrefix(s.substr(i));
    }
    return true;
}

size_t WholeCharactersEnd(std::string_view bytes) {
    const size_t size = bytes.size();
    // A sequence is at most four bytes, so a cut one starts among the last three.
    for (size_t k = 1; k <= 3 && k <= size; ++k) {
        const size_t at = size - k;
        if (IsContinuation(bytes[at])) continue;
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const bool fits = k == 1 || SecondByteFits(lead, static_cast<unsigned char>(bytes[at + 1]));
        return LeadLength(lead) > k && fits ? at : size;
    }
    return size;
}

void Append(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string FromMacRoman(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (unsigned char c : bytes)
        Append(out, macroman::ToUnicode(c));
    return out;
}

std::string AsUtf8(std::string_view bytes) {
    return IsValid(bytes) ? std::string(bytes) : FromMacRoman(bytes);
}

} // namespace fw::utf8
