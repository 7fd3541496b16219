#pragma once
// One request in its inner form: fields separated by ";", with no quoting or escaping.
// The field count is the number of ";" plus one; field 1 is the keyword.
#include "framework/core/Text.h"
#include <cstdint>
#include <utility>
#include <vector>

namespace Commands {

class RequestFields {
  public:
    explicit RequestFields(fw::Text request);

    // The whole request text (after the dispatcher's trimming, prefix and cipher steps).
    const fw::Text& Whole() const { return text_; }
    int64_t Count() const { return static_cast<int64_t>(fields_.size()); }
    // Field n counted from 1, untrimmed; an empty text beyond the count.
    fw::Text Field(int64_t n) const;
    // Field 1, upper-cased.
    fw::Text Keyword() const { return Field(1).Upper(); }
    // Field n read as a whole number of seconds (0 when it holds no number).
    int64_t WholeNumberField(int64_t n) const;

  private:
    fw::Text text_;
    // Where each field lies in the text (byte offset and length): a field is copied only
    // when it is asked for, so a long request is held once.
    std::vector<std::pair<size_t, size_t>> fields_;
};

} // namespace Commands
