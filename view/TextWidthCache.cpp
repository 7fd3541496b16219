#include "view/TextWidthCache.h"

#include <cstring>

namespace {

// What one entry costs beside its key: the map's node and bucket.
constexpr size_t kEntryOverhead = 64;

} // namespace

std::string TextWidthCache::Key(const State& state, const fw::Text& text) {
    std::string key;
    const std::string utf8 = text.ToUTF8();
    key.reserve(state.font.size() + utf8.size() + 8);
    key += state.font;
    key += '\0';
    char size[sizeof(float)];
    std::memcpy(size, &state.size, sizeof size);
    key.append(size, sizeof size);
    key += static_cast<char>((state.bold ? 1 : 0) | (state.italic ? 2 : 0) | (state.underline ? 4 : 0));
    key += utf8;
    return key;
}

std::optional<int64_t> TextWidthCache::Find(const State& state, const fw::Text& text) {
    if (text.Bytes().size() > kMaxTextBytes) return std::nullopt;
    auto found = widths_.find(Key(state, text));
    if (found == widths_.end()) return std::nullopt;
    return found->second;
}

void TextWidthCache::Store(const State& state, const fw::Text& text, int64_t width) {
    if (text.Bytes().size() > kMaxTextBytes) return;
    std::string key = Key(state, text);
    const size_t cost = key.size() + kEntryOverhead;
    if (widths_.size() >= kMaxEntries || bytes_ + cost > kMaxBytes) {
        widths_.clear();
        bytes_ = 0;
    }
    if (widths_.emplace(std::move(key), width).second) bytes_ += cost;
}
