#pragma once
// A text field that takes one pointer while it is empty: node fields that only a document root
// ever sets (its password) cost the many other nodes of a tree almost nothing.
#include "framework/core/Text.h"

#include <memory>

class LazyText {
  public:
    LazyText() = default;
    LazyText(const LazyText&) = delete;
    LazyText& operator=(const LazyText&) = delete;

    LazyText& operator=(fw::Text text) {
        if (text_)
            *text_ = std::move(text);
        else
            text_ = std::make_unique<fw::Text>(std::move(text));
        return *this;
    }
    const fw::Text& Get() const { return text_ ? *text_ : Empty(); }
    operator const fw::Text&() const { return Get(); }

    const std::string& Bytes() const { return Get().Bytes(); }
    bool IsEmpty() const { return !text_ || text_->IsEmpty(); }
    // Never set: the field holds no memory.
    bool NeverSet() const { return !text_; }
    bool EqualsIgnoreCase(const fw::Text& other) const { return Get().EqualsIgnoreCase(other); }
    bool operator==(const fw::Text& other) const { return Get() == other; }

  private:
    static const fw::Text& Empty() {
        static const fw::Text empty;
        return empty;
    }
    std::unique_ptr<fw::Text> text_;
};
