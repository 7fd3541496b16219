// The UTF-16 hexadecimal transport encoding: code units low byte first, four digits each.
#include "framework/core/TextCodec.h"
#include "kit/KitHex.h"

#include "kit/internal/CharScan.h"
#include "kit/internal/HexDigits.h"

namespace ViewConst {
namespace {

// Collects digits in a small buffer and hands them to the output text in large pieces.
class DigitWriter {
  public:
    explicit DigitWriter(std::string& out) : out_(out) {}
    ~DigitWriter() { Flush(); }
    void Unit(uint32_t unit) {
        if (used_ + 4 > sizeof buffer_) Flush();
        const char bytes[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        kitinternal::BytesToHex(bytes, 2, buffer_ + used_);
        used_ += 4;
    }
    void Flush() {
        out_.append(buffer_, used_);
        used_ = 0;
    }

  private:
    std::string& out_;
    char buffer_[1 << 16];
    size_t used_ = 0;
};

void AppendUTF8(std::string& out, uint32_t cp) {
    fw::codec::Encode(out, cp, fw::Encoding::UTF8);
}

bool IsHigh(uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

fw::Text UnicodeToHex(const fw::Text& text) {
    if (text.IsEmpty()) return text;
    const std::string& b = text.Bytes();
    std::string out;
    out.reserve(b.size() * 4);
    {
        DigitWriter digits(out);
        for (size_t i = 0; i < b.size();) {
            const fw::codec::Char c = fw::codec::Decode(b, i, fw::Encoding::UTF8);
            i += c.length;
            if (c.codePoint < 0x10000) {
                digits.Unit(c.codePoint);
            } else {
                digits.Unit(0xD800 + ((c.codePoint - 0x10000) >> 10));
                digits.Unit(0xDC00 + ((c.codePoint - 0x10000) & 0x3FF));
            }
        }
    }
    return fw::Text(std::move(out), fw::Encoding::MacRoman);
}

fw::Text UnicodeFromHex(const fw::Text& text, bool isHex) {
    if (!isHex || text.IsEmpty()) return text;
    const std::string& digits = text.Bytes();
    // Whole code units only: a final unpaired digit and a final odd byte are ignored.
    const size_t units = digits.size() / 4;
    std::string out;
    out.reserve(units * 2);
    auto unitAt = [&digits](size_t k) -> uint32_t {
        const char* d = digits.data() + 4 * k;
        return kitinternal::PairValue(d[0], d[1]) | (uint32_t(kitinternal::PairValue(d[2], d[3])) << 8);
    };
    for (size_t k = 0; k < units; ++k) {
        const uint32_t u = unitAt(k);
        if (IsHigh(u) && k + 1 < units && IsLow(unitAt(k + 1))) {
            AppendUTF8(out, 0x10000 + ((u - 0xD800) << 10) + (unitAt(k + 1) - 0xDC00));
            ++k;
        } else {
            // An unpaired surrogate becomes the replacement character.
            AppendUTF8(out, IsHigh(u) || IsLow(u) ? 0xFFFD : u);
        }
    }
    return fw::Text(std::move(out), fw::Encoding::UTF8);
}

fw::Text HexToUnicode(const fw::Text& text) {
    return UnicodeFromHex(text, true);
}

} // namespace ViewConst
