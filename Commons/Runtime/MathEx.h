#pragma once
// Clamping of a value into a closed range [minValue, maxValue].

#include <compare>

#include "Host/Core/Errors.h"

namespace Brenn::Commons::MathEx {

namespace detail {
[[noreturn]] inline void ThrowInvertedRange() {
    throw Host::ArgumentError("minValue cannot be greater than maxValue.");
}
}  // namespace detail

// minValue when value < minValue, maxValue when value > maxValue, else value. ArgumentError
// when minValue > maxValue, tested first. Not-a-number fails every comparison: such a value comes
// back unchanged and such bounds raise nothing.
inline float CoerceIn(float value, float minValue, float maxValue) {
    if (minValue > maxValue) detail::ThrowInvertedRange();
    if (value < minValue) return minValue;
    if (value > maxValue) return maxValue;
    return value;
}

// The same under T's own three-way comparison.
template <std::three_way_comparable T>
T CoerceIn(const T& value, const T& minValue, const T& maxValue) {
    if ((minValue <=> maxValue) > 0) detail::ThrowInvertedRange();
    if ((value <=> minValue) < 0) return minValue;
    if ((value <=> maxValue) > 0) return maxValue;
    return value;
}

}  // namespace Brenn::Commons::MathEx
