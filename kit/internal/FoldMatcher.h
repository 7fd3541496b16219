#pragma once
// A Knuth-Morris-Pratt matcher over case-folded characters (the framework's matcher fed folded
// characters), with the ring of match starts that FindFolded keeps. Linear in what it is fed.
#include "framework/core/KmpMatcher.h"
#include "framework/core/Text.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kitinternal {

class FoldMatcher {
  public:
    explicit FoldMatcher(const fw::Text& pattern);
    size_t Size() const { return matcher_.Size(); }
    bool Empty() const { return matcher_.Empty(); }
    // True, with its one or two bytes (both letter cases), when the pattern is one ASCII
    // character onto which no character outside ASCII folds: then, outside UTF-16, a
    // plain byte search finds it.
    bool IsPlainByte(char& lower, char& upper) const;
    void Reset() { matcher_.Reset(); }
    // Feeds one folded character; true when a match ends with it.
    bool Feed(uint32_t folded) { return matcher_.Feed(folded); }
    // After a match: go on with the overlap (overlapping counts) or from scratch.
    void AfterMatch(bool overlapping) { matcher_.AfterMatch(overlapping); }

    // Byte offsets of the last Size() characters fed, kept by FindFolded.
    std::vector<size_t>& StartRing() { return starts_; }

  private:
    fw::search::KmpMatcher matcher_;
    std::vector<size_t> starts_;
};

// The first match in bytes[from..] (byte range [start, end)), or false. Starts matching afresh.
struct ByteMatch {
    size_t start = 0;
    size_t end = 0;
    int64_t charIndex = 0; // characters from `from` to the match's start
};
// charIndex is filled only when wantCharIndex is true.
bool FindFolded(FoldMatcher& matcher, std::string_view bytes, fw::Encoding enc, size_t from, ByteMatch& match,
                bool wantCharIndex = false);

} // namespace kitinternal
