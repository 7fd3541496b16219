#include "framework/core/CharsetConvert.h"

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

    // All of in into out; false when a byte sequence is not a character of the set.
    bool Run(std::string_view in, std::string& out) {
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        out.assign(in.size() + in.size() / 2 + 16, '\0');
        size_t written = 0;
        for (;;) {
            char* outPtr = out.data() + written;
            size_t outLeft = out.size() - written;
            const size_t done = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            written = out.size() - outLeft;
            if (done != static_cast<size_t>(-1)) break;
            // Bytes that end inside a character are left out: the text was cut there.
            if (errno == EINVAL) break;
            if (errno != E2BIG) return false;
            out.resize(out.size() * 2);
        }
        // The shift back to the initial state that a stateful set may need at the end.
        for (;;) {
            char* outPtr = out.data() + written;
            size_t outLeft = out.size() - written;
            const size_t done = iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
            written = out.size() - outLeft;
            if (done != static_cast<size_t>(-1)) break;
            if (errno != E2BIG) return false;
            out.resize(out.size() * 2);
        }
        out.resize(written);
        return true;
    }

  private:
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
