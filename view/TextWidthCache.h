#pragma once
// Widths of texts already measured, by text state and text. Laying a text out is the
// dearest step of recording: the grid records every visible cell again after each change,
// and shortening or wrapping a text measures many prefixes of it, so the same widths are
// asked for over and over. Short texts are kept under their own characters. Longer ones are
// found by their length and a 64-bit hash of their bytes, and their entry keeps the bytes too:
// a hit counts only when they are the text's own, so two texts that share a hash never share a
// width. The long texts have a byte budget of their own, so that one long text never pushes the
// short ones out. A part of the cache that reaches its count of entries or of bytes starts
// afresh. Main thread only.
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

    // Texts of more bytes than this are found by their hash.
    static constexpr size_t kMaxTextBytes = 256;
    static constexpr size_t kMaxEntries = 16384;
    static constexpr size_t kMaxBytes = size_t{4} << 20;
    // The bytes the long texts' entries may keep; a longer text is measured every time.
    static constexpr size_t kMaxLongBytes = size_t{16} << 20;

    std::optional<int64_t> Find(const State& state, const fw::Text& text);
    void Store(const State& state, const fw::Text& text, int64_t width);

  private:
    struct LongEntry {
        std::string bytes;
        int64_t width = 0;
    };
    static std::string Key(const State& state, const fw::Text& text);
    static bool IsLong(const fw::Text& text) { return text.Bytes().size() > kMaxTextBytes; }
    std::unordered_map<std::string, int64_t> widths_;
    size_t bytes_ = 0;
    std::unordered_map<std::string, LongEntry> long_;
    size_t longBytes_ = 0;
};
