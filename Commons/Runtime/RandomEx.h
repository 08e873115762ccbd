#pragma once
// Random numbers and elements from one generator of this library's own, seeded once per process
// from std::random_device and never reseeded. It is not the host's shared source
// (Host::Random). Main thread only.

#include <random>
#include <vector>

namespace Brenn::Commons::RandomEx {

// The shared generator.
std::mt19937& sRandom();

// A number drawn uniformly from [0, maxExclusive); 0 when maxExclusive is 0 or 1, with no draw.
// ArgumentOutOfRangeError("maxExclusive") when maxExclusive is negative, with no draw.
int Next(int maxExclusive);

// The element at Next(size); the default T, with no draw, when `array` is empty.
template <class T>
T GetRandom(const std::vector<T>& array) {
    if (array.empty()) return T{};
    return array[static_cast<std::size_t>(Next(static_cast<int>(array.size())))];
}

}  // namespace Brenn::Commons::RandomEx
