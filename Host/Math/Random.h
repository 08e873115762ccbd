#pragma once
// The host's shared random source: uniform integers from a half-open range and uniform floats
// between two included bounds. Seeded once per process from std::random_device; tests may
// reseed it. Main thread only.

#include <cstdint>
#include <random>

namespace Host {

class Random {
public:
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive] (the bounds may come in either order).
    static float Range(float minInclusive, float maxInclusive);
    // Makes the sequence repeatable (tests only).
    static void InitState(std::uint32_t seed);

private:
    static std::mt19937& Engine();
};

}  // namespace Host
