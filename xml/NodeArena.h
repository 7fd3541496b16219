#pragma once
// Memory for the nodes a parse makes and for their parts (strings, lists). Blocks are cut one
// after the other from large chunks, so building and releasing a parsed tree does not call the
// general allocator once per node and once per string.
//
// Parsed nodes are shared and may outlive their document, so every chunk counts the blocks still
// living in it and gives itself back to the general allocator when the last of them is released
// (from any thread). The arena itself only fills chunks; it must stay with one thread.
//
// Node parts take their memory through PartAllocator: from the arena in scope on the thread while
// a parse runs, from the general allocator at any other time.
#include <cstddef>
#include <new>
#include <string>

class NodeArena {
  public:
    // Blocks are aligned to this.
    static constexpr size_t kAlignment = 8;
    // Larger parts come from the general allocator.
    static constexpr size_t kMaxBlock = 1024;

    NodeArena() = default;
    ~NodeArena();
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    // A block of the size (at most kMaxBlock); throws std::bad_alloc.
    void* Allocate(size_t bytes);
    // Gives back a block of Allocate or AllocatePart, from any thread, also after its arena has
    // gone.
    static void Release(void* block) noexcept;

    // Memory for a node part: from the arena in scope when there is one and the part is small,
    // else from the general allocator.
    static void* AllocatePart(size_t bytes);

    // Puts the arena in scope on this thread for the lifetime of the object.
    class Scope {
      public:
        explicit Scope(NodeArena& arena);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        NodeArena* previous_;
    };

    // A standard allocator over one arena, for std::allocate_shared. A copy kept by a shared
    // object only releases, so it never touches the arena after the parse.
    template <class T> class Allocator {
      public:
        using value_type = T;
        explicit Allocator(NodeArena& arena) : arena_(&arena) {}
        template <class U> Allocator(const Allocator<U>& other) : arena_(other.arena_) {}
        T* allocate(size_t n) {
            static_assert(alignof(T) <= kAlignment);
            if (n != 1) throw std::bad_alloc();
            return static_cast<T*>(arena_->Allocate(sizeof(T)));
        }
        void deallocate(T* block, size_t) noexcept { Release(block); }
        // Any allocator can release any block.
        template <class U> bool operator==(const Allocator<U>&) const { return true; }

      private:
        template <class U> friend class Allocator;
        NodeArena* arena_;
    };

    // A stateless standard allocator over AllocatePart.
    template <class T> class PartAllocator {
      public:
        using value_type = T;
        PartAllocator() = default;
        template <class U> PartAllocator(const PartAllocator<U>&) {}
        T* allocate(size_t n) {
            static_assert(alignof(T) <= kAlignment);
            if (n > size_t(-1) / 2 / sizeof(T)) throw std::bad_alloc();
            return static_cast<T*>(AllocatePart(n * sizeof(T)));
        }
        void deallocate(T* part, size_t) noexcept { Release(part); }
        template <class U> bool operator==(const PartAllocator<U>&) const { return true; }
    };

    struct Chunk; // defined with the arena's code

  private:
    // Ends the arena's hold on the chunk it fills.
    void LeaveChunk();

    Chunk* chunk_ = nullptr;
    size_t chunkSize_ = 0;
    size_t used_ = 0;      // bytes of the chunk handed out, header included
    size_t allocated_ = 0; // blocks handed out from the chunk
};

// The byte strings of the node tree.
using NodeBytes = std::basic_string<char, std::char_traits<char>, NodeArena::PartAllocator<char>>;
