#pragma once
// The framework's one string type: bytes plus an encoding tag.
// Lengths and positions count characters of the tagged encoding, from 1.
// Byte-wise operations (names ending in B) count bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// UTF16 texts hold big-endian code units (no byte-order mark).
enum class Encoding { UTF8, MacRoman, UTF16, None };

class Text {
  public:
    Text() = default;
    Text(const char* utf8) : bytes_(utf8 ? utf8 : "") {}
    Text(std::string utf8) : bytes_(std::move(utf8)) {}
    Text(std::string_view utf8) : bytes_(utf8) {}
    Text(std::string bytes, Encoding enc) : bytes_(std::move(bytes)), enc_(enc) {}

    // Raw bytes without a declared character set.
    static Text FromBytes(std::string bytes) { return Text(std::move(bytes), Encoding::None); }
    // One character from its code point (encoded as UTF-8).
    static Text Chr(uint32_t codePoint);

    const std::string& Bytes() const { return bytes_; }
    // The bytes taken out of a text that is no longer needed (moved, not copied).
    std::string TakeBytes() && { return std::move(bytes_); }
    Encoding GetEncoding() const { return enc_; }
    bool IsEmpty() const { return bytes_.empty(); }

    // Re-tag without touching the bytes.
    Text DefineEncoding(Encoding enc) const& { return Text(bytes_, enc); }
    Text DefineEncoding(Encoding enc) && { return Text(std::move(bytes_), enc); }
    // Convert the characters to another encoding. Characters the target cannot hold
    // become '?'. From None the bytes are taken as they are (re-tagged).
    Text ConvertEncoding(Encoding enc) const;
    // The text as UTF-8 bytes (MacRoman and UTF-16 converted; None and invalid UTF-8
    // bytes read as MacRoman).
    std::string ToUTF8() const&;
    // The same from a text that is no longer needed: its bytes are moved where they need no
    // conversion (as for Utf8View), not copied.
    std::string ToUTF8() &&;
    // ToUTF8's bytes without a copy where they need no conversion: a view of the text's own
    // bytes when they are those already (valid UTF-8, or ASCII under a one-byte tag), else of
    // scratch, which receives ToUTF8. The view lasts as long as the text and scratch do.
    std::string_view Utf8View(std::string& scratch) const;
    // True when the bytes are valid for the tag (always true for MacRoman and None).
    bool IsValid() const;

    // Character operations, positions from 1.
    int64_t Length() const;
    Text Mid(int64_t start) const&;
    // The same taken from a text that is no longer needed: its bytes are moved, not copied.
    Text Mid(int64_t start) &&;
    Text Mid(int64_t start, int64_t count) const;
    Text Left(int64_t count) const;
    Text Right(int64_t count) const;
    // Code point of the first character, 0 for an empty text.
    uint32_t Asc() const;
    // Case-insensitive search; returns the 1-based character position or 0.
    int64_t InStr(const Text& find, int64_t start = 1) const;
    // Case-sensitive search from the end; 0 when absent.
    int64_t InStrRev(const Text& find) const;

    // Byte operations, positions from 1.
    int64_t LenB() const { return static_cast<int64_t>(bytes_.size()); }
    Text MidB(int64_t start) const;
    Text MidB(int64_t start, int64_t count) const;
    Text LeftB(int64_t count) const;
    Text RightB(int64_t count) const;
    uint8_t AscB() const { return bytes_.empty() ? 0 : static_cast<uint8_t>(bytes_[0]); }
    // Case-sensitive byte search; 1-based byte position or 0.
    int64_t InStrB(const Text& find, int64_t start = 1) const;

    Text Upper() const;
    Text Lower() const;
    Text Trim() const&; // blanks, tabs, CR, LF at both ends
    Text Trim() &&;     // the same in place: the bytes are moved, not copied
    Text LTrim() const;
    Text RTrim() const;
    // Case-insensitive replacement of the first / every occurrence.
    Text Replace(const Text& find, const Text& with) const;
    Text ReplaceAll(const Text& find, const Text& with) const;
    // Case-sensitive byte replacement of every occurrence.
    Text ReplaceAllB(const Text& find, const Text& with) const;

    // Fields separated by a delimiter (case-insensitive match of the delimiter).
    int64_t CountFields(const Text& delimiter) const;
    Text NthField(const Text& delimiter, int64_t n) const; // n from 1, "" past the end
    std::vector<Text> Split(const Text& delimiter) const;  // empty delimiter: one per character
    static Text Join(const std::vector<Text>& parts, const Text& delimiter);

    // Concatenation: equal tags append bytes; otherwise both become UTF-8
    // (an empty side takes the other's tag; None joins byte-wise under the other tag).
    Text operator+(const Text& other) const;
    Text& operator+=(const Text& other);
    // Makes room for this many bytes in all, so that appending up to them copies nothing.
    void Reserve(size_t bytes) { bytes_.reserve(bytes); }

    // Case-insensitive comparison under the suite's one folding rule.
    static int Compare(const Text& a, const Text& b);
    bool EqualsIgnoreCase(const Text& other) const { return Compare(*this, other) == 0; }
    // Byte-exact comparison of the characters (both sides as UTF-8).
    bool operator==(const Text& other) const;
    bool operator!=(const Text& other) const { return !(*this == other); }
    bool operator<(const Text& other) const { return ToUTF8() < other.ToUTF8(); }

  private:
    std::string bytes_;
    Encoding enc_ = Encoding::UTF8;
};

// Reads the leading decimal number ("7.9" → 7.9, "" and "abc" → 0, " -3e2x" → -300).
double Val(const Text& text);
// Decimal digits of a whole number, a minus sign only when negative.
Text Str(int64_t value);
// Shortest decimal text of a floating number that reads back equal.
Text StrDouble(double value);

// The suite's one case-folding rule applied to one code point.
uint32_t FoldCase(uint32_t codePoint);

namespace macroman {
// Code point of a MacRoman byte, and the byte for a code point (-1 when absent).
uint32_t ToUnicode(uint8_t byte);
int FromUnicode(uint32_t codePoint);
} // namespace macroman

} // namespace fw
