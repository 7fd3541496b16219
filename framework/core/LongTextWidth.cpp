#include "framework/core/LongTextWidth.h"

#include "framework/core/TextCodec.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

// Widths below this many pixels fit the backend's unit with room to spare.
constexpr double kSafeWidth = 2000000;
// No character is wider than this many times the text size, per byte of its UTF-8 form.
constexpr double kMaxSizesPerByte = 16;
// Pieces stay small: a backend keeps the last text it measured laid out.
constexpr size_t kMaxPieceBytes = 8192;
// A piece ends between two plain ASCII characters when there is such a place this near its end.
constexpr size_t kPlainEndSearch = 64;

size_t PieceBytes(double textSize) {
    const double size = textSize > 0 && std::isfinite(textSize) ? std::clamp(textSize, 12.0, 10000.0) : 12.0;
    const double bytes = kSafeWidth / (kMaxSizesPerByte * size);
    return std::clamp<size_t>(static_cast<size_t>(bytes), 4, kMaxPieceBytes);
}

// The length of the line break at i (line feed, carriage return, U+2028 or U+2029), 0 for none.
size_t BreakAt(std::string_view s, size_t i) {
    if (s[i] == '\n' || s[i] == '\r') return 1;
    if (i + 2 < s.size() && s[i] == '\xE2' && s[i + 1] == '\x80' &&
        (s[i + 2] == '\xA8' || s[i + 2] == '\xA9'))
        return 3;
    return 0;
}

bool IsAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

// Where a piece of a line that starts at from ends: at most piece bytes on, at the start of
// a character, between two ASCII characters where one is near.
size_t PieceEnd(std::string_view line, size_t from, size_t piece) {
    if (line.size() - from <= piece) return line.size();
    const size_t end = codec::Utf8CharStart(line, from + piece, from + 1);
    for (size_t i = end; i > from + 1 && end - i < kPlainEndSearch; --i)
        if (IsAscii(line[i - 1]) && IsAscii(line[i])) return i;
    return end;
}

// The width of one line without breaks: the sum of its pieces.
double LineWidth(std::string_view line, size_t piece,
                 const std::function<double(std::string_view)>& measure) {
    double width = 0;
    for (size_t from = 0; from < line.size();) {
        const size_t end = PieceEnd(line, from, piece);
        width += measure(line.substr(from, end - from));
        from = end;
    }
    return width;
}

} // namespace

double LongTextWidth(std::string_view utf8, double textSize,
                     const std::function<double(std::string_view)>& measure) {
    const size_t piece = PieceBytes(textSize);
    if (utf8.size() <= piece) return measure(utf8);
    double widest = 0;
    size_t from = 0;
    while (from < utf8.size()) {
        const size_t window = std::min(utf8.size(), from + piece);
        // Whole lines that fit a piece are measured together.
        size_t linesEnd = from;
        for (size_t i = from; i < window; ++i)
            if (const size_t n = BreakAt(utf8, i); n > 0 && i + n <= window) linesEnd = i + n;
        if (window == utf8.size()) linesEnd = window;
        if (linesEnd > from) {
            widest = std::max(widest, measure(utf8.substr(from, linesEnd - from)));
            from = linesEnd;
            continue;
        }
        // A line longer than a piece.
        size_t lineEnd = from;
        while (lineEnd < utf8.size() && BreakAt(utf8, lineEnd) == 0)
            lineEnd += 1;
        widest = std::max(widest, LineWidth(utf8.substr(from, lineEnd - from), piece, measure));
        from = lineEnd;
    }
    return widest;
}

} // namespace fw
