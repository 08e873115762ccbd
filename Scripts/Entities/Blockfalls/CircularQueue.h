#pragma once
// CircularQueue<T>: a fixed-capacity ring buffer. Enqueuing into a full queue pushes the oldest
// item out and returns it. Logical index 0 is the oldest item (the next to come out), Count() - 1
// the newest. Slots outside the live range keep whatever they last held. A capacity up to
// InlineCapacity is held inside the queue itself, with no heap block. Not thread-safe.

#include <array>
#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

#include "Host/Core/Errors.h"

namespace Entities::Blockfalls {

template <class T, std::size_t InlineCapacity = 0>
class CircularQueue {
public:
    // Capacity <= 0 is an ArgumentOutOfRangeError for "capacity".
    explicit CircularQueue(int capacity) : _capacity(CheckedCapacity(capacity)) {
        if (static_cast<std::size_t>(_capacity) > InlineCapacity)
            _heapItems.resize(static_cast<std::size_t>(_capacity));
    }

    int Capacity() const { return _capacity; }
    int Count() const { return _count; }
    bool IsEmpty() const { return _count == 0; }
    bool IsFull() const { return _count == Capacity(); }

    // Appends `item` as the newest; when the queue was full, the oldest item is pushed out and
    // returned, else a default T.
    T Enqueue(T item) {
        auto items = Items();
        if (!IsFull()) {
            items[Slot(_count)] = std::move(item);
            ++_count;
            return T{};
        }
        T oldest = std::move(items[Slot(0)]);
        items[Slot(0)] = std::move(item);
        _startIndex = (_startIndex + 1) % Capacity();
        return oldest;
    }
    void Add(T item) { Enqueue(std::move(item)); }
    template <class Range>
    void AddRange(const Range& items) {
        for (const auto& item : items) Enqueue(item);
    }

    // The oldest item, taken out; an empty queue is an InvalidOperationError.
    T Dequeue() {
        ThrowIfEmpty();
        T oldest = Items()[Slot(0)];
        _startIndex = (_startIndex + 1) % Capacity();
        --_count;
        return oldest;
    }
    const T& Peek() const {
        ThrowIfEmpty();
        return Items()[Slot(0)];
    }
    // Empties the queue; the slots keep their contents.
    void Clear() {
        _startIndex = 0;
        _count = 0;
    }
    // Turns the ring: logical index 0 becomes the item at logical index `offset` (mod capacity).
    void Shift(int offset) {
        if (IsEmpty()) return;
        _startIndex = (_startIndex + offset) % Capacity();
        if (_startIndex < 0) _startIndex += Capacity();
    }

    // The item at logical index `index`; outside [0, Count) is an ArgumentOutOfRangeError.
    const T& operator[](int index) const {
        if (index < 0 || index >= _count)
            throw Host::ArgumentOutOfRangeError("index", "Index is out of range");
        return Items()[Slot(index)];
    }

    // Writes the items oldest first to array[index], array[index + 1], ...
    void CopyTo(std::span<T> array, int index) const {
        if (index < 0) throw Host::ArgumentOutOfRangeError("index", "Index cannot be negative");
        if (array.size() < static_cast<std::size_t>(index) + static_cast<std::size_t>(_count)) {
            throw Host::ArgumentError("Destination array is not large enough");
        }
        for (int k = 0; k < _count; ++k)
            array[static_cast<std::size_t>(index + k)] = Items()[Slot(k)];
    }

    // Iterates oldest to newest, reading the queue's live count at each step.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator() = default;
        Iterator(const CircularQueue* queue, int index) : queue_(queue), index_(index) {}
        const T& operator*() const { return (*queue_)[index_]; }
        const T* operator->() const { return &(*queue_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        // Any iterator equals the end once its index reaches the live count.
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.AtEnd() == b.AtEnd() && (a.AtEnd() || a.index_ == b.index_);
        }

    private:
        bool AtEnd() const { return !queue_ || index_ >= queue_->_count; }
        const CircularQueue* queue_ = nullptr;
        int index_ = 0;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(); }

private:
    static int CheckedCapacity(int capacity) {
        if (capacity <= 0)
            throw Host::ArgumentOutOfRangeError("capacity", "Capacity must be greater than 0");
        return capacity;
    }
    void ThrowIfEmpty() const {
        if (_count == 0) throw Host::InvalidOperationError("Queue is empty");
    }
    std::size_t Slot(int index) const {
        return static_cast<std::size_t>((_startIndex + index) % Capacity());
    }

    // The slots, inline or on the heap; found anew on every access, so copies stay correct.
    T* Items() { return _heapItems.empty() ? _inlineItems.data() : _heapItems.data(); }
    const T* Items() const { return _heapItems.empty() ? _inlineItems.data() : _heapItems.data(); }

    std::array<T, InlineCapacity> _inlineItems{};
    std::vector<T> _heapItems;
    int _capacity;
    int _startIndex = 0;
    int _count = 0;
};

}  // namespace Entities::Blockfalls
