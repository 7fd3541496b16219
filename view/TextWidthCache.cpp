#include "view/TextWidthCache.h"

#include <cstring>
#include <functional>
#include <string_view>

namespace {

// What one entry costs beside its key: the map's node and bucket.
constexpr size_t kEntryOverhead = 64;

template <typename T> void AppendBytes(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof bytes);
    key.append(bytes, sizeof bytes);
}

} // namespace

std::string TextWidthCache::Key(const State& state, const fw::Text& text) {
    std::string key;
    key.reserve(state.font.size() + kMaxTextBytes + 32);
    key += state.font;
    key += '\0';
    AppendBytes(key, state.size);
    key += static_cast<char>((state.bold ? 1 : 0) | (state.italic ? 2 : 0) | (state.underline ? 4 : 0));
    const std::string& bytes = text.Bytes();
    if (bytes.size() <= kMaxTextBytes) {
        key += '\0';
        std::string conversion;
        key += text.Utf8View(conversion);
        return key;
    }
    key += static_cast<char>(1 + static_cast<int>(text.GetEncoding()));
    AppendBytes(key, bytes.size());
    AppendBytes(key, std::hash<std::string_view>()(bytes));
    return key;
}

std::optional<int64_t> TextWidthCache::Find(const State& state, const fw::Text& text) {
    if (IsLong(text)) {
        auto found = long_.find(Key(state, text));
        // The hash only finds the entry: the text's own bytes confirm it.
        if (found == long_.end() || found->second.bytes != text.Bytes()) return std::nullopt;
        return found->second.width;
    }
    auto found = widths_.find(Key(state, text));
    if (found == widths_.end()) return std::nullopt;
    return found->second;
}

void TextWidthCache::Store(const State& state, const fw::Text& text, int64_t width) {
    std::string key = Key(state, text);
    if (IsLong(text)) {
        // An entry under the same key holds a text of the same length: the new one replaces it
        // at the same cost.
        const size_t cost = key.size() + text.Bytes().size() + kEntryOverhead;
        if (cost > kMaxLongBytes) return;
        if (long_.size() >= kMaxEntries || longBytes_ + cost > kMaxLongBytes) {
            long_.clear();
            longBytes_ = 0;
        }
        auto [entry, added] = long_.try_emplace(std::move(key));
        entry->second.bytes = text.Bytes();
        entry->second.width = width;
        if (added) longBytes_ += cost;
        return;
    }
    const size_t cost = key.size() + kEntryOverhead;
    if (widths_.size() >= kMaxEntries || bytes_ + cost > kMaxBytes) {
        widths_.clear();
        bytes_ = 0;
    }
    if (widths_.emplace(std::move(key), width).second) bytes_ += cost;
}
