#include "NodeArena.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Chunks are aligned to their size, so a block finds its chunk by masking its address.
constexpr size_t kChunkSize = size_t{1} << 16;
constexpr size_t kAlign = alignof(std::max_align_t);
// Held by the arena while it fills a chunk: more than any chunk can hold blocks, so releases
// cannot bring the count to zero before the arena lets go.
constexpr int64_t kArenaHold = int64_t{1} << 40;

// Emptied chunks are kept for the next parse, up to this many: a parse followed by the release
// of its tree then leaves the general allocator's free lists alone.
constexpr size_t kSpareChunks = 512;

std::mutex gSpareMutex;
std::vector<void*>& Spares() {
    static auto* spares = new std::vector<void*>(); // never destroyed: chunks may die at exit
    return *spares;
}

void* TakeChunkMemory() {
    {
        std::lock_guard lock(gSpareMutex);
        auto& spares = Spares();
        if (!spares.empty()) {
            void* memory = spares.back();
            spares.pop_back();
            return memory;
        }
    }
    void* memory = std::aligned_alloc(kChunkSize, kChunkSize);
    if (!memory) throw std::bad_alloc();
    return memory;
}

void GiveChunkMemory(void* memory) noexcept {
    {
        std::lock_guard lock(gSpareMutex);
        auto& spares = Spares();
        if (spares.size() < kSpareChunks) {
            try {
                spares.push_back(memory);
                return;
            } catch (...) {
            }
        }
    }
    std::free(memory);
}

size_t RoundUp(size_t bytes) {
    return (bytes + kAlign - 1) & ~(kAlign - 1);
}

} // namespace

struct NodeArena::Chunk {
    std::atomic<int64_t> live{kArenaHold};

    // Drops count references; the last one frees the chunk.
    void Drop(int64_t count) noexcept {
        if (live.fetch_sub(count, std::memory_order_acq_rel) == count) {
            this->~Chunk();
            GiveChunkMemory(this);
        }
    }
};

namespace {
// Blocks start after the chunk's count.
const size_t kHeader = RoundUp(sizeof(NodeArena::Chunk));
} // namespace

namespace {

thread_local NodeArena* tArenaInScope = nullptr;

// Every part starts with a header telling where its memory came from.
enum class PartSource : uint64_t { kHeap = 0x48656170, kArena = 0x4172656e };
constexpr size_t kPartHeader = kAlign;

} // namespace

NodeArena::Scope::Scope(NodeArena& arena) : previous_(tArenaInScope) {
    tArenaInScope = &arena;
}

NodeArena::Scope::~Scope() {
    tArenaInScope = previous_;
}

void* NodeArena::AllocatePart(size_t bytes) {
    NodeArena* arena = tArenaInScope;
    const bool fromArena = arena && bytes <= kMaxBlock - kPartHeader;
    void* memory = fromArena ? arena->Allocate(bytes + kPartHeader) : std::malloc(bytes + kPartHeader);
    if (!memory) throw std::bad_alloc();
    *static_cast<PartSource*>(memory) = fromArena ? PartSource::kArena : PartSource::kHeap;
    return static_cast<char*>(memory) + kPartHeader;
}

void NodeArena::ReleasePart(void* part) noexcept {
    if (!part) return;
    void* memory = static_cast<char*>(part) - kPartHeader;
    if (*static_cast<PartSource*>(memory) == PartSource::kArena)
        Release(memory);
    else
        std::free(memory);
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
    bytes = RoundUp(bytes);
    if (bytes > kMaxBlock) throw std::bad_alloc();
    if (!chunk_ || used_ + bytes > kChunkSize) {
        LeaveChunk();
        chunk_ = new (TakeChunkMemory()) Chunk();
        used_ = kHeader;
        allocated_ = 0;
    }
    void* block = reinterpret_cast<char*>(chunk_) + used_;
    used_ += bytes;
    ++allocated_;
    return block;
}

void NodeArena::Release(void* block) noexcept {
    if (!block) return;
    const auto address = reinterpret_cast<uintptr_t>(block) & ~(uintptr_t{kChunkSize} - 1);
    reinterpret_cast<Chunk*>(address)->Drop(1);
}
