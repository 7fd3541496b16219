#pragma once
// Memory for the nodes a parse makes. Nodes are cut one after the other from large chunks, so
// building and releasing a parsed tree does not call the general allocator once per node.
//
// Parsed nodes are shared and may outlive their document, so every chunk counts the nodes still
// living in it and returns itself to the system when the last of them is released (from any
// thread). The arena itself only fills chunks; it must stay with one thread.
//
// The parts of a node (its strings and lists) take their memory through PartAllocator: from the
// arena in scope on the thread while a parse runs, from the general allocator at any other time.
#include <cstddef>
#include <new>
#include <string>

class NodeArena {
  public:
    // The largest block the arena hands out.
    static constexpr size_t kMaxBlock = 1024;

    NodeArena() = default;
    ~NodeArena();
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    // A block of the size (at most kMaxBlock) aligned for any node; throws std::bad_alloc.
    void* Allocate(size_t bytes);
    // Gives back a block from any arena, also after that arena has gone.
    static void Release(void* block) noexcept;

    // A standard allocator over an arena, for std::allocate_shared. A copy kept by a shared
    // object only releases, so it never touches the arena after the parse.
    template <class T> class Allocator {
      public:
        using value_type = T;
        explicit Allocator(NodeArena& arena) : arena_(&arena) {}
        template <class U> Allocator(const Allocator<U>& other) : arena_(other.arena_) {}
        T* allocate(size_t n) {
            if (n != 1) throw std::bad_alloc();
            return static_cast<T*>(arena_->Allocate(sizeof(T)));
        }
        void deallocate(T* block, size_t) noexcept { NodeArena::Release(block); }
        // Any allocator can release any block.
        template <class U> bool operator==(const Allocator<U>&) const { return true; }

      private:
        template <class U> friend class Allocator;
        NodeArena* arena_;
    };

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

    // Memory for a node part: from the arena in scope when there is one and the part is small,
    // else from the general allocator. A part can be given back from any thread at any time.
    static void* AllocatePart(size_t bytes);
    static void ReleasePart(void* part) noexcept;

    // A stateless standard allocator over AllocatePart.
    template <class T> class PartAllocator {
      public:
        using value_type = T;
        PartAllocator() = default;
        template <class U> PartAllocator(const PartAllocator<U>&) {}
        T* allocate(size_t n) {
            if (n > size_t(-1) / 2 / sizeof(T)) throw std::bad_alloc();
            return static_cast<T*>(AllocatePart(n * sizeof(T)));
        }
        void deallocate(T* part, size_t) noexcept { ReleasePart(part); }
        template <class U> bool operator==(const PartAllocator<U>&) const { return true; }
    };

    struct Chunk;

  private:
    // Ends the arena's hold on the chunk it fills.
    void LeaveChunk();

    Chunk* chunk_ = nullptr;
    size_t used_ = 0;      // bytes of the chunk handed out, header included
    size_t allocated_ = 0; // blocks handed out from the chunk
};

// The byte strings of the node tree.
using NodeBytes = std::basic_string<char, std::char_traits<char>, NodeArena::PartAllocator<char>>;
