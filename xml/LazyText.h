#pragma once
// A text field that takes one pointer while it is empty: node fields that only a document root
// ever sets (its password) cost the many other nodes of a tree almost nothing.
#include "framework/core/Text.h"

#include <atomic>
#include <cstdint>
#include <memory>

class LazyText {
  public:
    LazyText() = default;
    LazyText(const LazyText&) = delete;
    LazyText& operator=(const LazyText&) = delete;

    LazyText& operator=(fw::Text text) {
        if (text_) {
            *text_ = std::move(text);
        } else {
            text_ = std::make_unique<fw::Text>(std::move(text));
            taken_.fetch_add(1, std::memory_order_relaxed);
        }
        return *this;
    }
    // How many fields of this process have taken memory so far: a field that takes memory
    // after the count was read changes it.
    static uint64_t TakenSoFar() { return taken_.load(std::memory_order_relaxed); }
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
    static inline std::atomic<uint64_t> taken_{0};
};
