#include "framework/core/CharsetConvert.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace fw::codec {

namespace {

bool IsPlainCharsetName(std::string_view name) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (name.empty() || name.size() > 64 || !letter(name.front())) return false;
    for (const char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '_' && c != '-') return false;
    return true;
}

class Converter {
  public:
    explicit Converter(const std::string& from) : cd_(iconv_open("UTF-8", from.c_str())) {}
    ~Converter() {
        if (Opened()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Opened() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // All of in into out; false when a byte sequence is not a character of the set. The output
    // grows a piece at a time as it is written, into room asked for first: a byte for each ASCII
    // byte and two for each other byte, which holds a one-byte set's letters (two bytes of UTF-8
    // each) and a two-byte set's characters (three). Only what is written is touched, and a text
    // mostly in ASCII asks for little more than its own size; one that needs more grows as a
    // string does.
    bool Run(std::string_view in, std::string& out) {
        const auto notAscii = std::count_if(in.begin(), in.end(), [](char c) { return (c & 0x80) != 0; });
        out.clear();
        out.reserve(in.size() + static_cast<size_t>(notAscii) + kPiece);
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        // Then the shift back to the initial state that a stateful set may need at the end.
        return Pump(&inPtr, &inLeft, out) && Pump(nullptr, nullptr, out);
    }

  private:
    static constexpr size_t kPiece = 64 * 1024;

    // Converts into out's end, a piece at a time, until the input is done or ends inside a
    // character (left out: the text was cut there); false on a byte sequence of no character.
    bool Pump(char** in, size_t* inLeft, std::string& out) {
        for (;;) {
            const size_t written = out.size();
            out.resize(written + kPiece);
            char* outPtr = out.data() + written;
            size_t outLeft = kPiece;
            const size_t done = iconv(cd_, in, inLeft, &outPtr, &outLeft);
            out.resize(out.size() - outLeft);
            if (done != static_cast<size_t>(-1)) return true;
            if (errno != E2BIG) return in && errno == EINVAL;
        }
    }

    iconv_t cd_;
};

// The tab, the line breaks and the bytes 0x20 to 0x7E, each of which the set must read as itself.
std::string AsciiBytes() {
    std::string bytes = "\t\n\r";
    for (char c = 0x20; c < 0x7F; ++c)
        bytes += c;
    return bytes;
}

bool KeepsAscii(const std::string& charset) {
    static const std::string ascii = AsciiBytes();
    Converter converter{charset};
    std::string out;
    return converter.Opened() && converter.Run(ascii, out) && out == ascii;
}

} // namespace

ConvertResult ToUtf8From(std::string_view bytes, std::string_view charset, std::string& out) {
    if (!IsPlainCharsetName(charset)) return ConvertResult::UnknownCharset;
    Converter converter{std::string(charset)};
    if (!converter.Opened()) return ConvertResult::UnknownCharset;
    if (!KeepsAscii(std::string(charset))) return ConvertResult::NotAsciiSafe;
    return converter.Run(bytes, out) ? ConvertResult::Converted : ConvertResult::BadBytes;
}

} // namespace fw::codec
