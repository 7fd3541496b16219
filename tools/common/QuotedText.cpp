/*
 * Walks the UTF-8 bytes of the possibly cut text once. It copies plain bytes, replaces C0 controls
 * and DEL with their pictures, and escapes the other line breakers.
 */
#include "tools/common/QuotedText.h"

#include "framework/core/Utf8.h"
#include "kit/KitDebugLog.h"

#include <string>

namespace toolrecords {
namespace {

constexpr int64_t kShownLength = 60;

} // namespace

fw::Text Quoted(const fw::Text& text) {
    // The cut counts characters: a 61-character text keeps 60 and ends in ...", while a
    // 60-character one is kept whole.
    const bool cut = text.Length() > kShownLength;
    const std::string bytes = (cut ? text.Left(kShownLength) : text).ToUTF8();
    std::string shown = "\"";
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        if (c >= 0xC2 && ViewConst::LineBreakerAt(bytes, i, length)) {
            // No picture stands for these: written escaped, as the debug log writes them.
            shown += ViewConst::OneLine(fw::Text(bytes.substr(i, length)));
            i += length - 1;
        } else if (c < 0x20 || c == 0x7F) {
            // Tab (0x09) becomes U+2409 and DEL becomes U+2421.
            fw::utf8::Append(shown, c == 0x7F ? 0x2421u : 0x2400u + c); // the control's picture
        } else {
            shown += bytes[i];
        }
    }
    return fw::Text(shown + (cut ? "...\"" : "\""));
}

} // namespace toolrecords
