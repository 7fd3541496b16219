#pragma once
// Replaces every match of a pattern (found ignoring case) and resumes the search a fixed
// number of characters before the end of each inserted replacement, never before the
// start of the text. Text in front of the resume point is never searched again. Runs in
// time linear in the text for a given pattern and replacement.
#include "kit/internal/FoldMatcher.h"
#include "framework/core/Text.h"

#include <functional>
#include <string>
#include <string_view>

namespace kitinternal {

class RescanReplacer {
  public:
    // The replacement for one match, given the match's bytes. The returned view must stay
    // valid until the next call (a constant, or a part of the match).
    using Replacement = std::function<std::string_view(std::string_view match)>;

    RescanReplacer(const fw::Text& pattern, int64_t resumeBack, Replacement replacement);
    // The replaced bytes in out; false (out untouched) when nothing matched. The text and
    // the replacements are bytes of the encoding enc.
    bool Run(std::string_view text, fw::Encoding enc, std::string& out);

  private:
    void ResolveAfterReplacement(std::string_view text, std::string_view rep);

    FoldMatcher matcher_;
    int64_t resumeBack_;
    Replacement replacement_;
    fw::Encoding enc_ = fw::Encoding::UTF8;
    std::string* out_ = nullptr;
    size_t next_ = 0; // the first unsearched byte of the text
    std::string held_;
};

} // namespace kitinternal
