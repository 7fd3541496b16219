#include "xml/NodeArena.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

// Chunks grow from the first to the largest size, so a small document takes little memory.
constexpr size_t kFirstChunkSize = size_t{16} << 10;
constexpr size_t kLargestChunkSize = size_t{64} << 10;
// Held by the arena while it fills a chunk: more than any chunk can hold blocks, so releases
// cannot bring the count to zero before the arena lets go.
constexpr int64_t kArenaHold = int64_t{1} << 40;
// Every block starts with its chunk (null for memory from the general allocator).
constexpr size_t kBlockHeader = sizeof(NodeArena::Chunk*);
static_assert(kBlockHeader % NodeArena::kAlignment == 0);

thread_local NodeArena* tArenaInScope = nullptr;

size_t RoundUp(size_t bytes) {
    return (bytes + NodeArena::kAlignment - 1) & ~(NodeArena::kAlignment - 1);
}

} // namespace

struct NodeArena::Chunk {
    std::atomic<int64_t> live{kArenaHold};

    // Drops count references; the last one frees the chunk.
    void Drop(int64_t count) noexcept {
        if (live.fetch_sub(count, std::memory_order_acq_rel) == count) {
            this->~Chunk();
            std::free(this);
        }
    }
};

namespace {
// Blocks start after the chunk's count.
const size_t kChunkHeader = RoundUp(sizeof(NodeArena::Chunk));
} // namespace

NodeArena::Scope::Scope(NodeArena& arena) : previous_(tArenaInScope) {
    tArenaInScope = &arena;
}

NodeArena::Scope::~Scope() {
    tArenaInScope = previous_;
}

NodeArena::~NodeArena() {
    LeaveChunk();
}

void NodeArena::LeaveChunk() {
    if (!chunk_) return;
    Chunk* chunk = chunk_;
    chunk_ = nullptr;
    // What stays counted is the blocks handed out, less those already released.
    chunk->Drop(kArenaHold - static_cast<int64_t>(allocated_));
}

void* NodeArena::Allocate(size_t bytes) {
    if (bytes > kMaxBlock) throw std::bad_alloc();
    const size_t size = kBlockHeader + RoundUp(bytes);
    if (!chunk_ || used_ + size > chunkSize_) {
        LeaveChunk();
        chunkSize_ = chunkSize_ == 0 ? kFirstChunkSize : std::min(chunkSize_ * 2, kLargestChunkSize);
        void* memory = std::malloc(chunkSize_);
        if (!memory) throw std::bad_alloc();
        chunk_ = new (memory) Chunk();
        used_ = kChunkHeader;
        allocated_ = 0;
    }
    char* block = reinterpret_cast<char*>(chunk_) + used_;
    *reinterpret_cast<Chunk**>(block) = chunk_;
    used_ += size;
    ++allocated_;
    return block + kBlockHeader;
}

void* NodeArena::AllocatePart(size_t bytes) {
    if (NodeArena* arena = tArenaInScope; arena && bytes <= kMaxBlock) return arena->Allocate(bytes);
    if (bytes > size_t(-1) - kBlockHeader) throw std::bad_alloc();
    char* block = static_cast<char*>(std::malloc(kBlockHeader + bytes));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<Chunk**>(block) = nullptr;
    return block + kBlockHeader;
}

void NodeArena::Release(void* block) noexcept {
    if (!block) return;
    char* start = static_cast<char*>(block) - kBlockHeader;
    if (Chunk* chunk = *reinterpret_cast<Chunk**>(start))
        chunk->Drop(1);
    else
        std::free(start);
}
