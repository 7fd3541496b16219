// Knuth-Morris-Pratt search: each character of the searched text is looked at a bounded
// number of times, so searching and replacing stay linear on large texts.
#include "framework/core/TextSearch.h"

#include "framework/core/KmpMatcher.h"
#include "framework/core/TextCodec.h"

#include <vector>

namespace fw::search {
namespace {

// The symbols the matcher compares: raw bytes in byte mode, else code points decoded in find's own
// encoding and folded when foldCase is set.
std::vector<uint32_t> Pattern(const Text& find, const Options& options) {
    std::vector<uint32_t> pattern;
    const std::string& b = find.Bytes();
    if (options.bytes) {
        for (char c : b)
            pattern.push_back(static_cast<uint8_t>(c));
        return pattern;
    }
    codec::ForEachChar(b, find.GetEncoding(), [&](const codec::Char& c, size_t) {
        pattern.push_back(options.foldCase ? FoldCase(c.codePoint) : c.codePoint);
        return true;
    });
    return pattern;
}

} // namespace

void FindAll(const Text& text, const Text& find, const Options& options,
             const std::function<bool(const Match&)>& onMatch) {
    KmpMatcher matcher(Pattern(find, options));
    const size_t m = matcher.Size();
    if (m == 0) return;
    // A match's start byte is needed when its last symbol arrives, so slot k % m holds the offset
    // of symbol k; with m = 3 and a match ending at k = 7, first = 5 reads slot 2, which k = 6 and
    // 7 (slots 0 and 1) left intact.
    std::vector<size_t> starts(m); // byte offsets of the last m symbols, as a ring
    const std::string& b = text.Bytes();
    int64_t index = 0;
    auto step = [&](uint32_t symbol, size_t at, size_t length) {
        const int64_t k = index++;
        // Symbols before startIndex are counted but not fed, so no match can begin before it.
        if (k < options.startIndex) return true;
        starts[static_cast<size_t>(k) % m] = at;
        if (!matcher.Feed(symbol)) return true;
        const int64_t first = k - static_cast<int64_t>(m) + 1;
        matcher.AfterMatch(options.overlapping);
        // byteEnd is the byte just past the last symbol, at + length.
        return onMatch({first, starts[static_cast<size_t>(first) % m], at + length});
    };
    if (options.bytes) {
        for (size_t i = 0; i < b.size(); ++i)
            if (!step(static_cast<uint8_t>(b[i]), i, 1)) return;
        return;
    }
    // Each text is decoded in its own encoding, so text and find compare as code points even when
    // their encodings differ.
    codec::ForEachChar(b, text.GetEncoding(), [&](const codec::Char& c, size_t at) {
        return step(options.foldCase ? FoldCase(c.codePoint) : c.codePoint, at, c.length);
    });
}

bool FindFirst(const Text& text, const Text& find, const Options& options, Match& match) {
    bool found = false;
    FindAll(text, find, options, [&](const Match& m) {
        match = m;
        found = true;
        // Returning false stops FindAll after the first match.
        return false;
    });
    return found;
}

} // namespace fw::search
