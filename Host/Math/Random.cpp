/*
 * Draws integers and floats from one shared engine, so each draw moves the sequence on for both
 * kinds.
 */
#include "Host/Math/Random.h"

#include <algorithm>

namespace Host {

std::mt19937& Random::Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(-2, 3) picks from -2 to 2.
    std::uniform_int_distribution<long long> pick(minInclusive,
                                                  static_cast<long long>(maxExclusive) - 1);
    return static_cast<int>(pick(Engine()));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float lo = std::min(minInclusive, maxInclusive);
    const float hi = std::max(minInclusive, maxInclusive);
    // Equal bounds return without using up a draw.
    if (lo == hi) return lo;
    // [lo, hi] with both ends reachable: scale a draw from [0, 1] inclusive.
    const double t = static_cast<double>(Engine()()) / static_cast<double>(std::mt19937::max());
    // Working in double keeps hi - lo finite even for bounds at opposite ends of the float range.
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * t);
}

void Random::InitState(std::uint32_t seed) {
    Engine().seed(seed);
}

}  // namespace Host
