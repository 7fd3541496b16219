#pragma once
// A Knuth-Morris-Pratt matcher over a sequence of symbols (characters, folded characters or
// bytes): fed one symbol at a time, it says when the last symbols fed spell the pattern. Each
// symbol is looked at a bounded number of times, so a search stays linear in what it is fed.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fw::search {

class KmpMatcher {
  public:
    KmpMatcher() = default;
    explicit KmpMatcher(std::vector<uint32_t> pattern)
        : pattern_(std::move(pattern)), fail_(pattern_.size(), 0) {
        size_t k = 0;
        for (size_t i = 1; i < pattern_.size(); ++i) {
            while (k > 0 && pattern_[i] != pattern_[k])
                k = fail_[k - 1];
            if (pattern_[i] == pattern_[k]) ++k;
            fail_[i] = k;
        }
    }
    size_t Size() const { return pattern_.size(); }
    bool Empty() const { return pattern_.empty(); }
    const std::vector<uint32_t>& Pattern() const { return pattern_; }
    void Reset() { state_ = 0; }
    // Feeds one symbol; true when a match ends with it. The pattern must not be empty.
    bool Feed(uint32_t symbol) {
        while (state_ > 0 && pattern_[state_] != symbol)
            state_ = fail_[state_ - 1];
        if (pattern_[state_] == symbol) ++state_;
        return state_ == pattern_.size();
    }
    // After a match: go on with the overlap (overlapping matches count) or from scratch.
    void AfterMatch(bool overlapping) { state_ = overlapping ? fail_[state_ - 1] : 0; }

  private:
    std::vector<uint32_t> pattern_;
    std::vector<size_t> fail_;
    size_t state_ = 0;
};

} // namespace fw::search
