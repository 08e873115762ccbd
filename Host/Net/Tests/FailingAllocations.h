#pragma once
// For the tests of code that must survive running out of memory: while a FailLargeAllocations
// lives, every allocation through operator new of at least its size, on the thread that made
// it, throws std::bad_alloc. The test executable's operator new (FailingAllocations.cpp) does it;
// other threads and smaller allocations go on as usual.

#include <cstddef>

namespace Host::Testing {

class FailLargeAllocations {
public:
    explicit FailLargeAllocations(std::size_t bytes);
    ~FailLargeAllocations();
    FailLargeAllocations(const FailLargeAllocations&) = delete;
    FailLargeAllocations& operator=(const FailLargeAllocations&) = delete;

    // Allocations refused so far.
    std::size_t Refused() const;

private:
    std::size_t previous_;
};

}  // namespace Host::Testing
