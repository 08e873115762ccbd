#pragma once
// Counts heap allocations of the whole program, for benchmarks that report allocations per
// iteration, and, while gCountBytes is on, the live heap bytes (the allocator's usable size of each
// block). Include in exactly one source file of a benchmark program.

// The replaced operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> gAllocations{0};
inline std::atomic<bool> gCountBytes{false};
inline std::atomic<long long> gLiveBytes{0};
}  // namespace bench

void* operator new(std::size_t size) {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    if (bench::gCountBytes.load(std::memory_order_relaxed))
        bench::gLiveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)),
                                    std::memory_order_relaxed);
    return p;
}
void operator delete(void* p) noexcept {
    if (p && bench::gCountBytes.load(std::memory_order_relaxed))
        bench::gLiveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)),
                                    std::memory_order_relaxed);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
