// TXMLNode: duplicate-run compression.
//
// A run of more than 10 equal consecutive lines (lines are split at CR) becomes one line
//   <REPEAT Count="n">line</REPEAT>
// and the reader turns it back into the run. Expansion is bounded: at most kMaxRepeatLines
// lines from REPEAT lines and kMaxExpandedBytes of text in all. The compressor keeps to the
// same bounds, so that what it writes is always expanded: a text of kMaxExpandedBytes or more
// is not compressed, and runs beyond kMaxRepeatLines lines in all are left as they are.
#include "xml/DocumentRead.h"
#include "xml/LineEnds.h"
#include "xml/LineOpening.h"
#include "xml/TXMLNode.h"
#include "xml/ValueText.h"
#include "xml/XmlBytes.h"

#include <algorithm>
#include <string_view>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// Whether a line starts with the REPEAT line's opening, letter case ignored: only such a line
// may be a REPEAT line. Sixteen places at a time: a CR, then the opening's first byte, then its
// second in either case; a place that passes is then compared in full.
bool HasRepeatOpening(std::string_view text) {
    const xmlbytes::LineOpening pair(kOpening[0], kOpening[1]);
    auto opensAt = [text](size_t at) { return xmlbytes::StartsWithIgnoreCase(text.substr(at), kOpening); };
    if (opensAt(0)) return true;
    // at is a place a line may start: right after a CR.
    size_t at = 1;
#ifdef __SSE2__
    const __m128i crs = _mm_set1_epi8('\r');
    for (; at + 17 <= text.size(); at += 16) {
        const char* p = text.data() + at;
        const __m128i hits = pair.Hits(p, _mm_cmpeq_epi8(xmlbytes::LineOpening::Load(p - 1), crs));
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0; mask &= mask - 1)
            if (opensAt(at + static_cast<size_t>(__builtin_ctz(mask)))) return true;
    }
#endif
    for (; at < text.size(); ++at)
        if (text[at - 1] == '\r' && pair.At(text.data(), text.size(), at) && opensAt(at)) return true;
    return false;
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

xmlbytes::LFToCRFound xmldoc::LFToCRFindingRepeat(std::string& bytes) {
    return xmlbytes::LFToCRFindingLineStart(bytes, kOpening[0], kOpening[1]);
}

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
    if (!HasRepeatOpening(source)) return true;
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
