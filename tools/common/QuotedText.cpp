#include "tools/common/QuotedText.h"

#include <string>

namespace toolrecords {
namespace {

constexpr int64_t kShownLength = 60;

// U+2400 + c for the controls below U+0020, U+2421 for U+007F, as UTF-8.
void AppendShown(std::string& out, char c) {
    const unsigned picture = c == 0x7F ? 0x2421u : 0x2400u + static_cast<unsigned char>(c);
    if (c != 0x7F && static_cast<unsigned char>(c) >= 0x20) {
        out += c;
        return;
    }
    out += static_cast<char>(0xE0 | (picture >> 12));
    out += static_cast<char>(0x80 | ((picture >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (picture & 0x3F));
}

} // namespace

fw::Text Quoted(const fw::Text& text) {
    const bool cut = text.Length() > kShownLength;
    std::string shown = "\"";
    for (const char c : (cut ? text.Left(kShownLength) : text).ToUTF8())
        AppendShown(shown, c);
    return fw::Text(shown + (cut ? "...\"" : "\""));
}

} // namespace toolrecords
