/*
 * Checks a ring of fixed capacity that pushes out its oldest item when a new one arrives while it
 * is full. Index 0, Peek, Dequeue, CopyTo and iteration all start from the oldest item, whatever
 * slot holds it. The cases cover overflow, errors, clearing, turning the ring and changing it
 * during iteration. The last one runs the same steps with inline and heap slots, which must give
 * the same results.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Host/Core/Errors.h"
#include "Scripts/Entities/Blockfalls/CircularQueue.h"

namespace Entities::Blockfalls {
namespace {

// Reads through the iterators, so the result is in queue order, oldest first, and not in slot
// order.
template <class T>
std::vector<T> Items(const CircularQueue<T>& queue) {
    return std::vector<T>(queue.begin(), queue.end());
}

// Fails with `Error` and the message `message`.
template <class Error, class F>
void ExpectError(F&& f, const std::string& message) {
    // An exception of an unrelated type isn't caught here. It leaves the helper and GoogleTest
    // reports it as a failure of the test.
    try {
        f();
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), message);
    }
}

TEST(CircularQueue, EnqueueIntoAFullQueuePushesOutTheOldest) {
    CircularQueue<std::shared_ptr<std::string>> queue(2);
    auto a = std::make_shared<std::string>("a"), b = std::make_shared<std::string>("b");
    auto c = std::make_shared<std::string>("c"), d = std::make_shared<std::string>("d");
    EXPECT_EQ(queue.Enqueue(a), nullptr);
    EXPECT_FALSE(queue.IsFull());
    EXPECT_EQ(queue.Enqueue(b), nullptr);
    EXPECT_TRUE(queue.IsFull());
    // Enqueue hands back the item it pushed out. With room left there is none, and the result is
    // an empty pointer, as in the first two calls.
    EXPECT_EQ(queue.Enqueue(c), a);
    EXPECT_EQ(queue[0], b);
    EXPECT_EQ(queue[1], c);
    EXPECT_EQ(queue.Enqueue(d), b);
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.Peek(), c);
}

TEST(CircularQueue, DequeueTakesTheOldest) {
    CircularQueue<int> queue(3);
    // Four items into three slots: 4 replaces 1, which leaves 2, 3, 4.
    queue.AddRange(std::vector<int>{1, 2, 3, 4});
    EXPECT_EQ(Items(queue), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(queue.Dequeue(), 2);
    queue.Add(5);
    EXPECT_EQ(Items(queue), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(queue.Dequeue(), 3);
    EXPECT_EQ(queue.Dequeue(), 4);
    EXPECT_EQ(queue.Dequeue(), 5);
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(CircularQueue, EmptyQueueErrors) {
    CircularQueue<int> queue(2);
    ExpectError<Host::InvalidOperationError>([&] { queue.Peek(); }, "Queue is empty");
    ExpectError<Host::InvalidOperationError>([&] { queue.Dequeue(); }, "Queue is empty");
    ExpectError<Host::ArgumentOutOfRangeError>([] { CircularQueue<int> bad(0); },
                                               "Capacity must be greater than 0");
    queue.Add(1);
    // The index is checked against the count, not the capacity: with one item in two slots, index
    // 1 is already out of range.
    ExpectError<Host::ArgumentOutOfRangeError>([&] { (void)queue[1]; }, "Index is out of range");
    // A negative index is an error and doesn't wrap round to the newest item.
    ExpectError<Host::ArgumentOutOfRangeError>([&] { (void)queue[-1]; }, "Index is out of range");
}

TEST(CircularQueue, ClearEmptiesAndTheNextEnqueueWritesSlotZero) {
    CircularQueue<int> queue(3);
    queue.AddRange(std::vector<int>{1, 2, 3, 4});  // slots 4, 2, 3; the oldest in slot 1
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_TRUE(Items(queue).empty());
    queue.Add(9);  // slots 9, 2, 3
    EXPECT_EQ(queue[0], 9);
    // The ring turns over all the slots, which keep what they held.
    queue.Shift(1);
    EXPECT_EQ(queue[0], 2);
    // The start moves from slot 1 by two and wraps at the capacity of three back to slot 0, which
    // holds 9. Wrapping at the count of one would never have left slot 0.
    queue.Shift(2);
    EXPECT_EQ(queue[0], 9);
}

// A positive offset moves items from the front to the back, a negative one the other way. Offsets
// wrap, so 4 and -5 both act as 1 on three items, and an empty queue stays empty.
TEST(CircularQueue, ShiftTurnsTheRing) {
    struct Case {
        std::vector<int> items;
        int capacity, offset;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {{1, 2}, 2, 1, {2, 1}},
        {{1, 2, 3}, 3, -1, {3, 1, 2}},
        {{1, 2, 3}, 3, 4, {2, 3, 1}},
        {{1, 2, 3}, 3, -5, {2, 3, 1}},
        {{}, 3, 1, {}},
    };
    for (const auto& c : cases) {
        CircularQueue<int> queue(c.capacity);
        queue.AddRange(c.items);
        queue.Shift(c.offset);
        EXPECT_EQ(Items(queue), c.expected) << "offset " << c.offset;
    }
}

TEST(CircularQueue, CopyToWritesOldestFirstAndChecksTheDestination) {
    CircularQueue<int> queue(3);
    queue.AddRange(std::vector<int>{1, 2, 3, 4});
    std::array<int, 5> target{};
    queue.CopyTo(target, 1);
    EXPECT_EQ(target, (std::array<int, 5>{0, 2, 3, 4, 0}));
    ExpectError<Host::ArgumentOutOfRangeError>([&] { queue.CopyTo(target, -1); },
                                               "Index cannot be negative");
    // Three items from index 3 would need six places and the target has five. From index 1 above
    // they needed four.
    ExpectError<Host::ArgumentError>([&] { queue.CopyTo(target, 3); },
                                     "Destination array is not large enough");
}

TEST(CircularQueue, EnumerationReadsTheLiveCount) {
    CircularQueue<int> queue(3);
    queue.AddRange(std::vector<int>{1, 2, 3});
    std::vector<int> seen;
    for (int item : queue) {
        seen.push_back(item);
        if (item == 1) queue.Dequeue();
    }
    // After the dequeue the ring starts at 2; index 1 is now 3 and index 2 is past the count.
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}

// A queue holding its slots inside itself behaves as one with heap slots, and its copies are
// queues of their own.
TEST(CircularQueue, InlineAndHeapSlotsBehaveAlikeAndCopiesAreIndependent) {
    for (int capacity : {2, 3}) {
        CircularQueue<int, 2> queue(capacity);  // 2 fits inline, 3 does not
        // With room left the result is a default value, which for int is 0.
        for (int i = 1; i <= capacity; ++i) EXPECT_EQ(queue.Enqueue(i), 0);
        EXPECT_EQ(queue.Enqueue(10), 1) << capacity;
        // Taken while both hold 2 as the oldest item. Enqueuing 20 then pushes 2 out of the copy
        // but must leave the original's slots and start alone.
        auto copy = queue;
        EXPECT_EQ(copy.Enqueue(20), 2) << capacity;
        EXPECT_EQ(queue.Peek(), 2) << capacity;
        EXPECT_EQ(copy[copy.Count() - 1], 20) << capacity;
        EXPECT_EQ(queue[queue.Count() - 1], 10) << capacity;
        // Moves 2 to the back: 2, 10 becomes 10, 2 and, with three slots, 2, 3, 10 becomes 3, 10,
        // 2.
        queue.Shift(1);
        EXPECT_EQ(queue[queue.Count() - 1], 2) << capacity;
    }
}

}  // namespace
}  // namespace Entities::Blockfalls
