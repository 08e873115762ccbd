#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "Commons/Runtime/BoundsEx.h"
#include "Commons/Runtime/ColorEx.h"
#include "Commons/Runtime/FloatEx.h"
#include "Commons/Runtime/IntRectEx.h"
#include "Commons/Runtime/MathEx.h"
#include "Commons/Runtime/MultiBaseEx.h"
#include "Commons/Runtime/RandomEx.h"
#include "Commons/Runtime/Vector2Bool.h"
#include "Commons/Runtime/VectorEx.h"
#include "Host/Core/Errors.h"
#include "Host/Math/Math.h"
#include "Host/Math/Random.h"

namespace Brenn::Commons {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

template <class F>
std::string ArgumentErrorMessage(F&& call) {
    try {
        call();
    } catch (const Host::ArgumentError& error) {
        return error.what();
    }
    return "(no error)";
}

// ---- MathEx ----

TEST(MathExTest, CoerceInClampsFloatsIntoTheRange) {
    const struct {
        float value, min, max, expected;
    } cases[] = {
        {5, 0, 3, 3}, {-1, 0, 3, 0}, {2, 0, 3, 2},          {7, 7, 7, 7},
        {0, 0, 3, 0}, {3, 0, 3, 3},  {-0.5f, -1, 1, -0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(MathEx::CoerceIn(c.value, c.min, c.max), c.expected);
    }
}

TEST(MathExTest, CoerceInUsesTheTypesOwnComparison) {
    EXPECT_EQ(MathEx::CoerceIn(5, 0, 3), 3);
    EXPECT_EQ(MathEx::CoerceIn(-1, 0, 3), 0);
    EXPECT_EQ(MathEx::CoerceIn(2.5, 0.0, 3.0), 2.5);
    EXPECT_EQ(MathEx::CoerceIn(std::string("m"), std::string("b"), std::string("k")), "k");
    EXPECT_EQ(MathEx::CoerceIn(std::string("a"), std::string("b"), std::string("k")), "b");
    EXPECT_EQ(MathEx::CoerceIn(std::string("c"), std::string("b"), std::string("k")), "c");
}

TEST(MathExTest, InvertedBoundsFailBeforeTheValueIsLookedAt) {
    const std::string message = "minValue cannot be greater than maxValue.";
    EXPECT_EQ(ArgumentErrorMessage([] { MathEx::CoerceIn(1.0f, 3.0f, 0.0f); }), message);
    EXPECT_EQ(ArgumentErrorMessage([] { MathEx::CoerceIn(kNaN, 3.0f, 0.0f); }), message);
    EXPECT_EQ(ArgumentErrorMessage([] { MathEx::CoerceIn(1, 3, 0); }), message);
    EXPECT_EQ(ArgumentErrorMessage(
                  [] { MathEx::CoerceIn(std::string("a"), std::string("z"), std::string("b")); }),
              message);
}

TEST(MathExTest, NotANumberFailsEveryComparison) {
    EXPECT_TRUE(std::isnan(MathEx::CoerceIn(kNaN, 0.0f, 1.0f)));
    EXPECT_EQ(MathEx::CoerceIn(5.0f, kNaN, 1.0f), 1.0f);
    EXPECT_EQ(MathEx::CoerceIn(-5.0f, 0.0f, kNaN), 0.0f);
    EXPECT_EQ(MathEx::CoerceIn(0.5f, kNaN, kNaN), 0.5f);
    EXPECT_TRUE(std::isnan(MathEx::CoerceIn(std::nan(""), 0.0, 1.0)));
    EXPECT_EQ(MathEx::CoerceIn(5.0, std::nan(""), 1.0), 1.0);
}

// ---- FloatEx ----

TEST(FloatExTest, ClampIntRoundsHalvesUpwards) {
    // Below -1000.5 the truncation goes towards zero: -1001.2 gives -1000.
    const struct {
        float value;
        int expected;
    } cases[] = {
        {0.49f, 0},        {0.5f, 1},           {-0.5f, 0},        {-1.5f, -1},
        {2.5f, 3},         {-2.5f, -2},         {-0.6f, -1},       {0.0f, 0},
        {7.0f, 7},         {-1000.5f, -1000},   {-1000.4f, -1000}, {-999.6f, -1000},
        {-1001.2f, -1000}, {123456.4f, 123456},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FloatEx::ClampInt(c.value), c.expected);
    }
}

TEST(FloatExTest, ClampIntNeverReachesUndefinedConversions) {
    EXPECT_EQ(FloatEx::ClampInt(3.0e9f), std::numeric_limits<int>::max() - FloatEx::TempOffset);
    EXPECT_EQ(FloatEx::ClampInt(-3.0e9f), std::numeric_limits<int>::min());
    EXPECT_EQ(FloatEx::ClampInt(kNaN), -FloatEx::TempOffset);
    EXPECT_EQ(FloatEx::ClampInt(std::numeric_limits<float>::infinity()),
              std::numeric_limits<int>::max() - FloatEx::TempOffset);
}

// ---- MultiBaseEx ----

TEST(MultiBaseExTest, GetBitReadsOneDigit) {
    const struct {
        int self, position, base, expected;
    } cases[] = {
        {1234, 0, 10, 4},  {1234, 1, 10, 3},  {1234, 3, 10, 1},       {1234, 4, 10, 0},
        {6, 0, 2, 0},      {6, 1, 2, 1},      {6, 2, 2, 1},           {255, 1, 16, 15},
        {-123, 0, 10, -3}, {-123, 2, 10, -1}, {2147483647, 9, 10, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.self << " @" << c.position << " base " << c.base);
        EXPECT_EQ(MultiBaseEx::GetBit(c.self, c.position, c.base), c.expected);
    }
}

TEST(MultiBaseExTest, SetBitReplacesOneDigit) {
    const struct {
        int self, position, value, base, expected;
    } cases[] = {
        {1234, 1, 7, 10, 1274},
        {6, 0, 1, 2, 7},
        {1234, 1, 3, 10, 1234},
        {1234, 5, 9, 10, 901234},
        {0, 2, 5, 10, 500},
        {255, 1, 0, 16, 15},
        {-123, 0, 5, 10, -115},
        // A result beyond the int range wraps as 32-bit arithmetic does: 3e9 - 2^32.
        {2000000000, 9, 3, 10, -1294967296},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.self << " @" << c.position << " = " << c.value);
        EXPECT_EQ(MultiBaseEx::SetBit(c.self, c.position, c.value, c.base), c.expected);
    }
}

TEST(MultiBaseExTest, SetBitRejectsADigitOutsideTheBase) {
    EXPECT_EQ(ArgumentErrorMessage([] { MultiBaseEx::SetBit(1234, 1, 10, 10); }),
              "n must be between 0 and 9");
    EXPECT_EQ(ArgumentErrorMessage([] { MultiBaseEx::SetBit(1234, 1, -1, 10); }),
              "n must be between 0 and 9");
    EXPECT_EQ(ArgumentErrorMessage([] { MultiBaseEx::SetBit(6, 0, 2, 2); }),
              "n must be between 0 and 1");
}

// ---- VectorEx ----

TEST(VectorExTest, ProjectOnScalesTheTarget) {
    EXPECT_EQ(VectorEx::ProjectOn({3, 4}, {1, 0}), (Host::Vector2{3, 0}));
    EXPECT_EQ(VectorEx::ProjectOn({3, 4}, {0, 2}), (Host::Vector2{0, 4}));
    EXPECT_EQ(VectorEx::ProjectOn({2, 0}, {1, 1}), (Host::Vector2{1, 1}));
    EXPECT_EQ(VectorEx::ProjectOn({1, 0}, {0, 1}), (Host::Vector2{0, 0}));
    EXPECT_EQ(VectorEx::ProjectOn({-2, -2}, {4, 0}), (Host::Vector2{-2, 0}));
}

TEST(VectorExTest, ProjectOnTheZeroVectorIsNotANumber) {
    const Host::Vector2 projected = VectorEx::ProjectOn({3, 4}, {0, 0});
    EXPECT_TRUE(std::isnan(projected.x));
    EXPECT_TRUE(std::isnan(projected.y));
}

TEST(VectorExTest, ToIntVectorRoundsHalvesToEven) {
    const struct {
        Host::Vector2 vector;
        Host::Vector2Int expected;
    } cases[] = {
        {{2.5f, -2.5f}, {2, -2}},
        {{2.6f, -2.4f}, {3, -2}},
        {{0.5f, 1.5f}, {0, 2}},
        {{-0.5f, -1.5f}, {0, -2}},
        {{0.49f, -0.51f}, {0, -1}},
        {{3.0f, -7.0f}, {3, -7}},
        {{kNaN, 1e10f}, {0, std::numeric_limits<int>::max()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.vector.x << ", " << c.vector.y);
        EXPECT_EQ(VectorEx::ToIntVector(c.vector), c.expected);
    }
}

TEST(VectorExTest, ToVector3AddsAZeroDepth) {
    EXPECT_EQ(VectorEx::ToVector3(Host::Vector2Int{3, -4}), (Host::Vector3{3, -4, 0}));
}

// ---- Vector2Bool ----

TEST(Vector2BoolTest, OperatorsCombineComponentByComponent) {
    EXPECT_EQ(Vector2Bool::right() | Vector2Bool::up(), Vector2Bool::one());
    EXPECT_EQ(Vector2Bool::right() & Vector2Bool::up(), Vector2Bool::zero());
    EXPECT_EQ(Vector2Bool::one() & Vector2Bool::up(), Vector2Bool::up());
    EXPECT_EQ(!Vector2Bool::right(), Vector2Bool::up());
    EXPECT_EQ(!Vector2Bool::one(), Vector2Bool::zero());
    EXPECT_NE(Vector2Bool::right(), Vector2Bool::up());
    EXPECT_EQ(Vector2Bool(true, false), Vector2Bool::right());
}

TEST(Vector2BoolTest, AllAnyNone) {
    const struct {
        Vector2Bool value;
        bool all, any, none;
    } cases[] = {
        {Vector2Bool::zero(), false, false, true},
        {Vector2Bool::right(), false, true, false},
        {Vector2Bool::up(), false, true, false},
        {Vector2Bool::one(), true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.ToString());
        EXPECT_EQ(c.value.all(), c.all);
        EXPECT_EQ(c.value.any(), c.any);
        EXPECT_EQ(c.value.none(), c.none);
    }
}

TEST(Vector2BoolTest, TextHashAndEqualityWithAnyObject) {
    EXPECT_EQ(Vector2Bool::up().ToString(), "(False, True)");
    EXPECT_EQ(Vector2Bool::right().ToString(), "(True, False)");
    EXPECT_EQ(Vector2Bool::zero().GetHashCode(), 0);
    EXPECT_EQ(Vector2Bool::right().GetHashCode(), 1);
    EXPECT_EQ(Vector2Bool::up().GetHashCode(), 2);
    EXPECT_EQ(Vector2Bool::one().GetHashCode(), 3);
    const std::unordered_set<Vector2Bool> set{Vector2Bool::up(), Vector2Bool(false, true)};
    EXPECT_EQ(set.size(), 1u);

    EXPECT_TRUE(Vector2Bool::up().Equals(std::any(Vector2Bool(false, true))));
    EXPECT_FALSE(Vector2Bool::up().Equals(std::any(Vector2Bool::right())));
    EXPECT_FALSE(Vector2Bool::zero().Equals(std::any()));
    EXPECT_FALSE(Vector2Bool::zero().Equals(std::any(0)));
    EXPECT_FALSE(Vector2Bool::one().Equals(std::any(Host::Vector2Int{1, 1})));
}

// ---- IntRectEx ----

TEST(IntRectExTest, OverlapsWithAndWithoutBorders) {
    const struct {
        Host::RectInt a, b;
        bool open, closed;
    } cases[] = {
        {{0, 0, 2, 2}, {2, 0, 2, 2}, false, true},  // shared edge
        {{0, 0, 2, 2}, {2, 2, 1, 1}, false, true},  // shared corner
        {{0, 0, 2, 2}, {1, 1, 2, 2}, true, true},
        {{0, 0, 2, 2}, {3, 0, 1, 1}, false, false},
        {{0, 0, 2, 2}, {0, 3, 2, 2}, false, false},
        {{0, 0, 4, 4}, {1, 1, 1, 1}, true, true},    // one inside the other
        {{2, 0, -2, 2}, {2, 0, 2, 2}, false, true},  // negative width spans to the left
        {{2, 0, -2, 2}, {1, 1, 2, 2}, true, true},
        {{0, 2, 2, -2}, {-1, -1, 2, 2}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a.x << "," << c.a.y << "," << c.a.width << ","
                                          << c.a.height << " / " << c.b.x << "," << c.b.y);
        EXPECT_EQ(IntRectEx::Overlaps(c.a, c.b, false), c.open);
        EXPECT_EQ(IntRectEx::Overlaps(c.b, c.a, false), c.open);
        EXPECT_EQ(IntRectEx::Overlaps(c.a, c.b, true), c.closed);
        EXPECT_EQ(IntRectEx::Overlaps(c.b, c.a, true), c.closed);
    }
}

// ---- BoundsEx ----

TEST(BoundsExTest, RandomPointsFillTheBoxInXAndYWithZeroDepth) {
    Host::Random::InitState(11);
    const Host::Bounds bounds{{1, -2, 5}, {2, 0.5f, 3}};
    float minX = 10, maxX = -10, minY = 10, maxY = -10;
    for (int i = 0; i < 4000; ++i) {
        const Host::Vector3 p = BoundsEx::GetRandomPoint(bounds);
        ASSERT_GE(p.x, -1.0f);
        ASSERT_LE(p.x, 3.0f);
        ASSERT_GE(p.y, -2.5f);
        ASSERT_LE(p.y, -1.5f);
        ASSERT_EQ(p.z, 0.0f);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_LT(minX, -0.9f);
    EXPECT_GT(maxX, 2.9f);
    EXPECT_LT(minY, -2.45f);
    EXPECT_GT(maxY, -1.55f);
}

TEST(BoundsExTest, DrawsXThenYFromTheHostsSharedSource) {
    const Host::Bounds bounds{{0, 0, 0}, {10, 20, 30}};
    Host::Random::InitState(5);
    const float x = Host::Random::Range(-10.0f, 10.0f);
    const float y = Host::Random::Range(-20.0f, 20.0f);
    Host::Random::InitState(5);
    const std::mt19937 before = RandomEx::sRandom();
    EXPECT_EQ(BoundsEx::GetRandomPoint(bounds), (Host::Vector3{x, y, 0}));
    EXPECT_EQ(RandomEx::sRandom(), before);
    EXPECT_EQ(BoundsEx::GetRandomPoint(Host::Bounds{{4, 5, 6}, {0, 0, 0}}),
              (Host::Vector3{4, 5, 0}));
}

// ---- RandomEx ----

TEST(RandomExTest, NextStaysBelowItsBoundAndReachesEveryValue) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int n = RandomEx::Next(5);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 5);
        seen.insert(n);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
    for (int i = 0; i < 100; ++i) ASSERT_EQ(RandomEx::Next(1), 0);
    EXPECT_EQ(RandomEx::Next(0), 0);
}

TEST(RandomExTest, ANegativeBoundFailsWithoutADraw) {
    const std::mt19937 before = RandomEx::sRandom();
    try {
        RandomEx::Next(-1);
        FAIL() << "expected ArgumentOutOfRangeError";
    } catch (const Host::ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParamName(), "maxExclusive");
    }
    EXPECT_EQ(RandomEx::sRandom(), before);
}

TEST(RandomExTest, GetRandomPicksEveryElementAndNothingFromAnEmptyArray) {
    const std::vector<std::string> words{"a", "b", "c"};
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) seen.insert(RandomEx::GetRandom(words));
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));

    const std::mt19937 before = RandomEx::sRandom();
    EXPECT_EQ(RandomEx::GetRandom(std::vector<int>{}), 0);
    EXPECT_EQ(RandomEx::GetRandom(std::vector<std::shared_ptr<int>>{}), nullptr);
    EXPECT_EQ(RandomEx::GetRandom(std::vector<std::string>{}), "");
    EXPECT_EQ(RandomEx::sRandom(), before);
}

// ---- ColorEx ----

TEST(ColorExTest, TransparentIsWhiteWithZeroAlpha) {
    EXPECT_EQ(ColorEx::Transparent, (Host::Color{1, 1, 1, 0}));
}

TEST(ColorExTest, WithAlphaReplacesOnlyAlpha) {
    const Host::Color c{0.1f, 0.2f, 0.3f, 0.9f};
    EXPECT_EQ(ColorEx::WithAlpha(c), (Host::Color{0.1f, 0.2f, 0.3f, 0}));
    EXPECT_EQ(ColorEx::WithAlpha(c, 0.5f), (Host::Color{0.1f, 0.2f, 0.3f, 0.5f}));
}

TEST(ColorExTest, HexTextsBothWays) {
    EXPECT_EQ(ColorEx::ColorToHex({1, 0, 0, 1}), "FF0000FF");
    EXPECT_EQ(ColorEx::ColorToHex({0.5f, 0.5f, 0.5f, 1}), "808080FF");
    EXPECT_EQ(ColorEx::ColorToHex({2, -1, 0, 0}), "FF000000");
    EXPECT_EQ(ColorEx::HexToColor("#FF000080"), (Host::Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(ColorEx::HexToColor("#00FF00"), (Host::Color{0, 1, 0, 1}));
    EXPECT_EQ(ColorEx::ColorToHex(ColorEx::HexToColor("#12AB7F80")), "12AB7F80");
    EXPECT_EQ(ColorEx::HexToColor("not a colour"), (Host::Color{0, 0, 0, 0}));
}

}  // namespace
}  // namespace Brenn::Commons
