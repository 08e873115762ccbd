// Integer vectors at the ends of the 32-bit range: sums, differences, negation and products
// saturate instead of wrapping.

#include <gtest/gtest.h>

#include <limits>

#include "Host/Math/Math.h"

namespace {

using Host::Vector2Int;
using Host::Vector3Int;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(VectorInt, ArithmeticSaturatesAtTheIntRange) {
    struct Row {
        Vector2Int a, b, sum, difference;
    };
    // Each row holds a, b, a + b and a - b. Opposite ends sum to -1 without clamping, while kMax -
    // kMin is far above the range and stays at kMax. In the last row 0 - kMin is one too large and
    // is clamped, but -1 - kMin is exactly kMax.
    const Row rows[] = {
        {{1, -2}, {3, 4}, {4, 2}, {-2, -6}},
        {{kMax, kMin}, {1, -1}, {kMax, kMin}, {kMax - 1, kMin + 1}},
        {{kMax, kMin}, {-1, 1}, {kMax - 1, kMin + 1}, {kMax, kMin}},
        {{kMax, kMin}, {kMax, kMin}, {kMax, kMin}, {0, 0}},
        {{kMax, kMin}, {kMin, kMax}, {-1, -1}, {kMax, kMin}},
        {{kMin, kMax}, {kMax, kMin}, {-1, -1}, {kMin, kMax}},
        {{0, -1}, {kMin, kMin}, {kMin, kMin}, {kMax, kMax}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.a.ToString() + " and " + r.b.ToString());
        EXPECT_EQ(r.a + r.b, r.sum);
        EXPECT_EQ(r.a - r.b, r.difference);
        Vector2Int accumulated = r.a;
        accumulated += r.b;
        EXPECT_EQ(accumulated, r.sum);
    }
    // The range has one more negative value than positive: -kMin is clamped to kMax, while -kMax
    // fits as kMin + 1.
    EXPECT_EQ(-Vector2Int(kMin, kMax), Vector2Int(kMax, kMin + 1));
    EXPECT_EQ(Vector2Int(kMax, kMin) * 2, Vector2Int(kMax, kMin));
    EXPECT_EQ(Vector2Int(kMin, 3) * -1, Vector2Int(kMax, -3));
    EXPECT_EQ(Vector3Int(kMax, kMin, 5) + Vector3Int(1, -1, kMax), Vector3Int(kMax, kMin, kMax));
    // On z, -2 - kMax is one below kMin, so it is clamped.
    EXPECT_EQ(Vector3Int(kMin, kMax, -2) - Vector3Int(1, -1, kMax), Vector3Int(kMin, kMax, kMin));
}

}  // namespace
