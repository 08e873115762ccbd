/*
 * Checks the bounds of both Range overloads and that reseeding the shared engine replays its
 * draws.
 */
#include <gtest/gtest.h>

#include <set>

#include "Host/Math/Random.h"

namespace Host {
namespace {

TEST(RandomTest, RangesStayInsideTheirBoundsAndReachThem) {
    // A fixed seed keeps the check that 2000 draws reach all five integers from depending on
    // chance.
    Random::InitState(7);
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ints.insert(v);
    }
    EXPECT_EQ(ints, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(5, 1), 5);
    for (int i = 0; i < 2000; ++i) {
        // The bounds are given in reverse on purpose.
        const float f = Random::Range(1.0f, -1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, ASeedRepeatsTheSequence) {
    Random::InitState(42);
    const int a = Random::Range(0, 1000000);
    const float b = Random::Range(0.0f, 1.0f);
    Random::InitState(42);
    // The draws must come in the same order as above, since both kinds advance one engine.
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), b);
}

}  // namespace
}  // namespace Host
