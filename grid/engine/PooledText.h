#pragma once
// A cell text that is shared by many cells (a font name, a choices list): four bytes in
// the cell, the text itself kept once in a pool for the whole program. It reads as a
// fw::Text and takes any fw::Text. Pooled texts are never released, so only properties
// with few distinct texts use it. Main thread only.
#include "framework/core/Text.h"

#include <cstdint>
#include <string>

namespace grid {

class PooledText {
  public:
    PooledText() = default;
    PooledText(const fw::Text& text) : id_(Intern(text)) {}
    PooledText& operator=(const fw::Text& text) {
        id_ = Intern(text);
        return *this;
    }
    operator const fw::Text&() const { return Get(id_); }
    const fw::Text& Text() const { return Get(id_); }
    const std::string& Bytes() const { return Get(id_).Bytes(); }
    bool IsEmpty() const { return Get(id_).IsEmpty(); }
    friend bool operator==(const PooledText& a, const fw::Text& b) { return a.Text() == b; }
    friend bool operator==(const PooledText& a, const PooledText& b) { return a.id_ == b.id_; }

  private:
    static uint32_t Intern(const fw::Text& text);
    static const fw::Text& Get(uint32_t id);
    uint32_t id_ = 0; // 0: the empty text
};

} // namespace grid
