/*
 * Replaces the program's global operator new and delete with versions over malloc and free that
 * can refuse large requests. Each form of new replaced here goes through one helper, which
 * compares the size with a per-thread threshold and counts what it refuses. The scope class at the
 * end sets that threshold, starts the count at zero and puts the earlier threshold back when it
 * goes.
 */
#include "Host/Net/Tests/FailingAllocations.h"

#include <cstdlib>
#include <new>

namespace {

// 0: nothing fails.
thread_local std::size_t tFailFrom = 0;
thread_local std::size_t tRefused = 0;

void* Allocate(std::size_t size) {
    if (tFailFrom != 0 && size >= tFailFrom) {
        ++tRefused;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for running out of memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// Every form that the plain delete frees (the aligned ones stay the library's, as a pair).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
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

namespace Host::Testing {

FailLargeAllocations::FailLargeAllocations(std::size_t bytes) : previous_(tFailFrom) {
    tFailFrom = bytes;
    tRefused = 0;
}

FailLargeAllocations::~FailLargeAllocations() {
    tFailFrom = previous_;
}

std::size_t FailLargeAllocations::Refused() const {
    return tRefused;
}

}  // namespace Host::Testing
