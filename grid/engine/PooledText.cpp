/*
 * Interns texts into one pool for the whole program. Each distinct pair of bytes and encoding gets
 * the index of its copy in a vector, and PooledText keeps only that index.
 */
#include "grid/engine/PooledText.h"

#include <unordered_map>
#include <vector>

namespace grid {

namespace {

struct Pool {
    std::vector<fw::Text> texts{fw::Text()};
    std::unordered_map<std::string, uint32_t> ids; // bytes followed by the encoding tag
    std::string lastKey;                           // the last text interned, looked up first
    uint32_t lastId = 0;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

} // namespace

uint32_t PooledText::Intern(const fw::Text& text) {
    // An empty UTF-8 text takes id 0 without a lookup; an empty text of another encoding is
    // interned like any other.
    if (text.IsEmpty() && text.GetEncoding() == fw::Encoding::UTF8) return 0;
    Pool& pool = ThePool();
    std::string key = text.Bytes();
    key += static_cast<char>(text.GetEncoding());
    if (key == pool.lastKey) return pool.lastId;
    // A new key takes the next index, texts.size(), just before its text is appended, so ids match
    // positions.
    auto [it, added] = pool.ids.try_emplace(key, static_cast<uint32_t>(pool.texts.size()));
    if (added) pool.texts.push_back(text);
    pool.lastKey = std::move(key);
    pool.lastId = it->second;
    return it->second;
}

const fw::Text& PooledText::Get(uint32_t id) {
    return ThePool().texts[id];
}

} // namespace grid
