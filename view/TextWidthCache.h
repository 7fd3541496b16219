#pragma once
// Widths of texts already measured, by text state and text. Laying a text out is the
// dearest step of recording: the grid records every visible cell again after each change,
// and shortening or wrapping a text measures many prefixes of it, so the same widths are
// asked for over and over. Short texts are kept under their own characters, longer ones
// under their length and a 64-bit hash of their bytes, so an entry never holds a long text;
// a cache that reaches its count of entries or of bytes starts afresh. Main thread only.
#include "framework/core/Text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

class TextWidthCache {
  public:
    struct State {
        std::string font;
        float size;
        bool bold, italic, underline;
    };

    // Texts of more bytes than this are kept under their hash.
    static constexpr size_t kMaxTextBytes = 256;
    static constexpr size_t kMaxEntries = 16384;
    static constexpr size_t kMaxBytes = size_t{4} << 20;

    std::optional<int64_t> Find(const State& state, const fw::Text& text);
    void Store(const State& state, const fw::Text& text, int64_t width);

  private:
    static std::string Key(const State& state, const fw::Text& text);
    std::unordered_map<std::string, int64_t> widths_;
    size_t bytes_ = 0;
};
