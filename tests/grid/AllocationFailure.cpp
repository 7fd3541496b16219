/*
 * Replaces the global operator new and delete so that a test can make one chosen allocation on the
 * current thread throw std::bad_alloc. FailAllocationAfter arms a per-thread countdown, Allocate
 * counts it down on each call and throws when it reaches zero, and AllocationFailed reports
 * whether that happened. Every form allocates through malloc and frees through free.
 */
#include "tests/grid/AllocationFailure.h"

#include <cstdlib>
#include <new>

namespace {

thread_local int64_t gCountdown = -1;
thread_local bool gFailed = false;

void* Allocate(std::size_t size) {
    // The decrement runs only while armed: armed with 2, the calls see 2, 1 and then 0, so the
    // third throws and leaves -1, after which calls succeed.
    if (gCountdown >= 0 && gCountdown-- == 0) {
        gFailed = true;
        throw std::bad_alloc();
    }
    // A zero size asks for 1 byte, so malloc returning null for size 0 is not taken as a failure.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

namespace gridtest {

void FailAllocationAfter(int64_t allocations) {
    gCountdown = allocations;
    gFailed = false;
}

bool AllocationFailed() {
    return gFailed;
}

} // namespace gridtest

// Every plain form, so that each allocation and its release meet in malloc and free.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
