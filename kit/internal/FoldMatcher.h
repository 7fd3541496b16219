#pragma once
// A Knuth-Morris-Pratt matcher over case-folded characters: fed one character at a time,
// it says when the last characters fed spell the pattern. Linear in what it is fed.
#include "framework/core/Text.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kitinternal {

class FoldMatcher {
  public:
    explicit FoldMatcher(const fw::Text& pattern);
    size_t Size() const { return pattern_.size(); }
    bool Empty() const { return pattern_.empty(); }
    // True, with its one or two bytes (both letter cases), when the pattern is one ASCII
    // character onto which no character outside ASCII folds: then, outside UTF-16, a
    // plain byte search finds it.
    bool IsPlainByte(char& lower, char& upper) const;
    void Reset() { state_ = 0; }
    // Feeds one folded character; true when a match ends with it.
    bool Feed(uint32_t folded) {
        while (state_ > 0 && pattern_[state_] != folded)
            state_ = fail_[state_ - 1];
        if (pattern_[state_] == folded) ++state_;
        return state_ == pattern_.size();
    }
    // After a match: go on with the overlap (overlapping counts) or from scratch.
    void AfterMatch(bool overlapping) { state_ = overlapping ? fail_[state_ - 1] : 0; }

    // Byte offsets of the last Size() characters fed, kept by FindFolded.
    std::vector<size_t>& StartRing() { return starts_; }

  private:
    std::vector<uint32_t> pattern_;
    std::vector<size_t> fail_;
    std::vector<size_t> starts_;
    size_t state_ = 0;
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
