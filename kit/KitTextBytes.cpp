// Byte-wise text functions: they work on the text's single-byte (MacRoman) form.
#include "kit/KitText.h"

#include "framework/core/Thread.h"
#include "kit/internal/MacRomanForm.h"

#include <array>

namespace ViewConst {
namespace {

constexpr size_t kYieldEvery = 1 << 16; // bytes between two yields to other threads

} // namespace

fw::Text ReplaceCh1WithCh2(const fw::Text& text, const fw::Text& ch1, const fw::Text& ch2) {
    if (text.IsEmpty()) return text;
    std::string bytes = kitinternal::MacRomanBytes(text);
    const std::string with = kitinternal::MacRomanBytes(ch2);
    // An empty replacement character leaves every byte as it is (nothing is cut off).
    if (with.empty()) return fw::Text::FromBytes(std::move(bytes));
    std::array<bool, 256> replace{};
    for (int b = 0; b < 256; ++b)
        replace[b] =
            fw::Text(std::string(1, static_cast<char>(b)), fw::Encoding::MacRoman).EqualsIgnoreCase(ch1);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (replace[static_cast<uint8_t>(bytes[i])]) bytes[i] = with[0];
        if (i % kYieldEvery == kYieldEvery - 1) fw::YieldToNextThread();
    }
    return fw::Text::FromBytes(std::move(bytes));
}

void RemoveCharacter(fw::Text& text, const fw::Text& character) {
    const char b = static_cast<char>(character.Asc() & 0xFF);
    if (text.IsEmpty()) return;
    std::string out;
    out.reserve(text.Bytes().size());
    for (char c : text.Bytes())
        if (c != b) out += c;
    text = fw::Text::FromBytes(std::move(out));
}

fw::Text LineEndingEncoding(const fw::Text& text) {
    return fw::Text(kitinternal::MacRomanBytes(text), fw::Encoding::MacRoman);
}

} // namespace ViewConst
