/*
 * Checks bounds tests, reads, writes, lazy filling and linear search on two- and three-dimensional
 * arrays and on vectors. A position outside an array has three outcomes here: the boundary tests
 * answer false, reads with a default or fallback return that value, and plain reads, writes and
 * lazy filling throw IndexOutOfRangeError. Positions one past the last index and at -1 pin both
 * ends of the range. The tests build their own arrays and share no state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Commons/Runtime/ArrayEx.h"
#include "Host/Core/Arrays.h"
#include "Host/Core/Errors.h"
#include "Host/Math/Math.h"

namespace Brenn::Commons {
namespace {

using Host::Array2D;
using Host::Array3D;
using Host::Vector2Int;
using Host::Vector3Int;

TEST(ArrayExTest, BoundaryTestsOfATenByTwentyArray) {
    // The two sizes differ so that swapped axes would show: {9, 19} is inside, but would be
    // outside if x were tested against 20 and y against 10.
    const Array2D<int> grid(10, 20);
    const struct {
        Vector2Int pos;
        bool inside;
    } cases[] = {
        {{0, 0}, true},   {{9, 19}, true},  {{5, 7}, true},   {{10, 0}, false},
        {{0, 20}, false}, {{-1, 0}, false}, {{0, -1}, false}, {{10, 20}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos.ToString());
        EXPECT_EQ(ArrayEx::InBoundary(grid, c.pos), c.inside);
        EXPECT_EQ(ArrayEx::Contains(Vector2Int{10, 20}, c.pos), c.inside);
    }
}

TEST(ArrayExTest, ThreeDimensionalBoundaryChecksEveryAxis) {
    // Three different sizes tell the axes apart: {0, 3, 0} is outside because y stops at 2, though
    // 3 would fit the z axis.
    const Array3D<int> cube(2, 3, 4);
    const struct {
        Vector3Int pos;
        bool inside;
    } cases[] = {
        {{0, 0, 0}, true},  {{1, 2, 3}, true},   {{2, 0, 0}, false},  {{0, 3, 0}, false},
        {{0, 0, 4}, false}, {{-1, 0, 0}, false}, {{0, -1, 0}, false}, {{0, 0, -1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos.ToString());
        EXPECT_EQ(ArrayEx::InBoundary(cube, c.pos), c.inside);
        EXPECT_EQ(ArrayEx::Contains(Vector3Int{2, 3, 4}, c.pos), c.inside);
    }
}

TEST(ArrayExTest, AnEmptySizeContainsNothing) {
    for (const Vector2Int pos : {Vector2Int{0, 0}, Vector2Int{1, 1}, Vector2Int{-1, -1}}) {
        // No coordinate satisfies 0 <= v < 0, so even the origin is outside.
        EXPECT_FALSE(ArrayEx::Contains(Vector2Int{0, 0}, pos));
    }
    EXPECT_FALSE(ArrayEx::Contains(Vector3Int{0, 0, 0}, Vector3Int{0, 0, 0}));
    // One empty dimension is enough: y = 0 would fit a size of 5, but x has no valid value.
    EXPECT_FALSE(ArrayEx::InBoundary(Array2D<int>(0, 5), Vector2Int{0, 0}));
}

TEST(ArrayExTest, ReadsInsideAndOutsideATwoDimensionalArray) {
    Array2D<int> grid(10, 20);
    ArrayEx::Set(grid, {3, 4}, 42);
    ArrayEx::Set(grid, {9, 19}, 7);

    EXPECT_EQ(ArrayEx::Get(grid, {3, 4}), 42);
    EXPECT_EQ(grid(3, 4), 42);  // x addresses dimension 0, y dimension 1
    EXPECT_EQ(ArrayEx::GetOrDefault(grid, {9, 19}), 7);
    EXPECT_EQ(ArrayEx::GetOrDefault(grid, {10, 0}), 0);
    EXPECT_EQ(ArrayEx::Get(grid, {3, 4}, -1), 42);
    // Inside, the stored element wins even when it is the default value.
    EXPECT_EQ(ArrayEx::Get(grid, {0, 0}, -1), 0);
    // y = 20 is one past the last index; a fallback of -1 cannot be mistaken for a stored 0.
    EXPECT_EQ(ArrayEx::Get(grid, {0, 20}, -1), -1);

    EXPECT_THROW(ArrayEx::Get(grid, {10, 0}), Host::IndexOutOfRangeError);
    EXPECT_THROW(ArrayEx::Get(grid, {0, -1}), Host::IndexOutOfRangeError);
    EXPECT_THROW(ArrayEx::Set(grid, {-1, 0}, 1), Host::IndexOutOfRangeError);
}

TEST(ArrayExTest, ReadsInsideAndOutsideAThreeDimensionalArray) {
    Array3D<int> cube(2, 3, 4);
    ArrayEx::Set(cube, {1, 2, 3}, 5);
    EXPECT_EQ(ArrayEx::Get(cube, {1, 2, 3}), 5);
    // Reading through the array's own operator proves that x, y and z address dimensions 0, 1 and
    // 2 in that order.
    EXPECT_EQ(cube(1, 2, 3), 5);
    EXPECT_EQ(ArrayEx::Get(cube, {0, 0, 0}), 0);
    EXPECT_EQ(ArrayEx::GetOrDefault(cube, {1, 2, 4}), 0);
    EXPECT_EQ(ArrayEx::Get(cube, {1, 2, 3}, 9), 5);
    EXPECT_EQ(ArrayEx::Get(cube, {2, 0, 0}, 9), 9);
    EXPECT_THROW(ArrayEx::Get(cube, {0, 0, 4}), Host::IndexOutOfRangeError);
    EXPECT_THROW(ArrayEx::Set(cube, {0, 3, 0}, 1), Host::IndexOutOfRangeError);
}

TEST(ArrayExTest, GetOrPutFillsAnEmptyReferenceOnce) {
    Array2D<std::shared_ptr<std::string>> names(2, 2);
    int calls = 0;
    auto make = [&] {
        ++calls;
        return std::make_shared<std::string>("made");
    };
    const auto first = ArrayEx::GetOrPut(names, {1, 0}, make);
    const auto second = ArrayEx::GetOrPut(names, {1, 0}, make);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(first, nullptr);
    // Shared pointers compare by address, so this shows that the second call returned the stored
    // object and not a new one with the same text.
    EXPECT_EQ(first, second);
    EXPECT_EQ(names(1, 0), first);
    // The mirrored position is still empty, which would fail if the fill had swapped x and y.
    EXPECT_EQ(names(0, 1), nullptr);
    EXPECT_THROW(ArrayEx::GetOrPut(names, {2, 0}, make), Host::IndexOutOfRangeError);
    // The count has not moved: the position is tested before the factory is called.
    EXPECT_EQ(calls, 1);

    Array3D<std::optional<int>> slots(1, 1, 2);
    slots(0, 0, 1) = 4;
    EXPECT_EQ(ArrayEx::GetOrPut(slots, {0, 0, 0}, [] { return std::optional<int>(8); }), 8);
    EXPECT_EQ(slots(0, 0, 0), 8);
    EXPECT_EQ(ArrayEx::GetOrPut(slots, {0, 0, 1}, [] { return std::optional<int>(9); }), 4);

    // An optional of a reference: an empty one is filled, one that holds null is a value.
    using Slot = std::optional<std::shared_ptr<std::string>>;
    Array2D<Slot> held(2, 1);
    // This slot is an engaged optional around a null pointer, so it must count as filled.
    held(1, 0) = std::shared_ptr<std::string>();
    calls = 0;
    const Slot put = ArrayEx::GetOrPut(held, {0, 0}, [&] { return Slot(make()); });
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(put.has_value());
    EXPECT_EQ(*put.value(), "made");
    EXPECT_EQ(held(0, 0), put);
    EXPECT_EQ(ArrayEx::GetOrPut(held, {1, 0}, [&] { return Slot(make()); }), Slot(nullptr));
    EXPECT_EQ(calls, 1);
}

TEST(ArrayExTest, GetOrPutNeverCallsTheFactoryForPlainValues) {
    Array2D<int> grid(2, 2);
    int calls = 0;
    // An int has no empty state, so a stored 0 is a value; the factory would have returned 1.
    EXPECT_EQ(ArrayEx::GetOrPut(grid, {0, 0}, [&] { return ++calls; }), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(grid(0, 0), 0);
}

TEST(ArrayExTest, IndexOfFindsTheFirstEqualElement) {
    const std::vector<int> numbers{4, 7, 1, 7};
    EXPECT_EQ(ArrayEx::IndexOf(numbers, 7), 1);
    EXPECT_EQ(ArrayEx::IndexOf(numbers, 4), 0);
    EXPECT_EQ(ArrayEx::IndexOf(numbers, 5), -1);
    EXPECT_EQ(ArrayEx::IndexOf(std::vector<int>{}, 0), -1);

    const auto a = std::make_shared<int>(1);
    // Null sits at 1 and 3, and the objects at 0 and 2 hold equal values, so both the first match
    // and identity are tested.
    const std::vector<std::shared_ptr<int>> refs{a, nullptr, std::make_shared<int>(1), nullptr};
    EXPECT_EQ(ArrayEx::IndexOf(refs, std::shared_ptr<int>()), 1);
    EXPECT_EQ(ArrayEx::IndexOf(refs, a), 0);
    // Shared objects compare by identity: an equal value in another object is not found.
    EXPECT_EQ(ArrayEx::IndexOf(refs, std::make_shared<int>(1)), -1);
}

}  // namespace
}  // namespace Brenn::Commons
