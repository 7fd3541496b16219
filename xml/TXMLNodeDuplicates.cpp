// TXMLNode: duplicate-run compression.
//
// A run of more than 10 equal consecutive lines (lines are split at CR) becomes one line
//   <REPEAT Count="n">line</REPEAT>
// and the reader turns it back into the run. Expansion is bounded: at most kMaxRepeatLines
// lines from REPEAT lines and kMaxExpandedBytes of text in all. The compressor keeps to the
// same bounds, so that what it writes is always expanded: a text of kMaxExpandedBytes or more
// is not compressed, and runs beyond kMaxRepeatLines lines in all are left as they are.
#include "xml/TXMLNode.h"
#include "xml/ValueText.h"
#include "xml/XmlBytes.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kRunToCompress = 11;
constexpr int64_t kMaxRepeatLines = 1000000;
constexpr size_t kMaxExpandedBytes = 64u << 20;
constexpr std::string_view kOpening = "<REPEAT Count=\"";
constexpr std::string_view kClosing = "</REPEAT>";

std::vector<std::string_view> SplitAtCR(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', start)) {
        lines.push_back(text.substr(start, cr - start));
        start = cr + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The count and content of a well-formed REPEAT line; false for any other line.
bool ParseRepeatLine(std::string_view line, int64_t& count, std::string_view& content) {
    if (!xmlbytes::StartsWithIgnoreCase(line, kOpening)) return false;
    std::string_view d = line.substr(kOpening.size());
    const size_t quote = d.find('"');
    if (quote == std::string_view::npos || quote + 1 >= d.size() || d[quote + 1] != '>') return false;
    std::string_view rest = d.substr(quote + 2);
    if (rest.size() < kClosing.size()) return false;
    if (!xmlbytes::EqualsIgnoreCase(rest.substr(rest.size() - kClosing.size()), kClosing)) return false;
    count = xmlbytes::TruncateToInt64(fw::Val(fw::Text::FromBytes(std::string(d.substr(0, quote)))));
    content = rest.substr(0, rest.size() - kClosing.size());
    return count >= 1;
}

} // namespace

void TXMLNode::DuplicatesCompress(fw::Text& text, bool windows, bool unix) {
    const std::string source = text.Bytes();
    const std::vector<std::string_view> lines = SplitAtCR(source);
    const char* separator = windows ? "\r\n" : unix ? "\n" : "\r";
    std::string out;
    out.reserve(source.size() + (windows ? lines.size() : 0));
    // The reader expands only a text below kMaxExpandedBytes (counted with CR line ends).
    const bool compress = source.size() < kMaxExpandedBytes;
    int64_t repeatedLines = 0;
    for (size_t i = 0; i < lines.size();) {
        size_t j = i + 1;
        if (compress && !lines[i].empty())
            while (j < lines.size() && lines[j] == lines[i])
                ++j;
        if (i > 0) out += separator;
        const auto run = static_cast<int64_t>(j - i);
        if (j - i >= kRunToCompress && repeatedLines + run <= kMaxRepeatLines) {
            repeatedLines += run;
            out += kOpening;
            out += std::to_string(j - i);
            out += "\">";
            out += lines[i];
            out += kClosing;
            i = j;
        } else {
            out += lines[i];
            ++i;
        }
    }
    text = fw::Text::FromBytes(std::move(out));
}

bool TXMLNode::DuplicatesExpand(fw::Text& text) {
    const std::string& source = text.Bytes();
    if (xmlbytes::FindIgnoreCase(source, "<REPEAT Count=") == xmlbytes::npos) return true;
    const std::vector<std::string_view> lines = SplitAtCR(source);
    // A text without a REPEAT line (one mentions it inside a line) stays as it is, whatever its size.
    int64_t count = 0;
    std::string_view content;
    if (std::none_of(lines.begin(), lines.end(),
                     [&](std::string_view line) { return ParseRepeatLine(line, count, content); }))
        return true;
    // The expanded text's size first, within the bounds; then the text, each run of copies made
    // by doubling what is already there, so a large count costs a few copies of memory.
    struct Piece {
        std::string_view bytes;
        size_t copies;
    };
    std::vector<Piece> pieces;
    pieces.reserve(lines.size());
    size_t size = 0;
    int64_t repeatedLines = 0;
    for (std::string_view line : lines) {
        int64_t count = 0;
        std::string_view content;
        const bool repeat = ParseRepeatLine(line, count, content);
        const size_t copies = repeat ? static_cast<size_t>(count) : 1;
        std::string_view piece = repeat ? content : line;
        // The count is compared with the lines still allowed before it is added or multiplied:
        // a count near the largest integer would overflow either.
        if ((repeat && count > kMaxRepeatLines - repeatedLines) ||
            size + copies * (piece.size() + 1) > kMaxExpandedBytes) {
            text = fw::Text();
            return false;
        }
        if (repeat) repeatedLines += count;
        // Every copy but the text's very first follows a CR.
        size += copies * (piece.size() + 1) - (pieces.empty() ? 1 : 0);
        pieces.push_back({piece, copies});
    }
    std::string out(size, '\0');
    char* at = out.data();
    for (const Piece& piece : pieces) {
        if (&piece != &pieces.front()) *at++ = '\r';
        at = std::copy(piece.bytes.begin(), piece.bytes.end(), at);
        if (piece.copies == 1) continue;
        const size_t unit = piece.bytes.size() + 1;
        char* const run = at;
        *at++ = '\r';
        at = std::copy(piece.bytes.begin(), piece.bytes.end(), at);
        for (size_t done = 1, wanted = piece.copies - 1; done < wanted;) {
            const size_t more = std::min(done, wanted - done);
            at = std::copy(run, run + more * unit, at);
            done += more;
        }
    }
    text = fw::Text::FromBytes(std::move(out));
    return true;
}
