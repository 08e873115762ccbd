#pragma once
// Functions on 2D float and integer vectors: projection, rounding to integers, widening to 3D.

#include <cmath>
#include <cstdint>
#include <limits>

#include "Host/Math/Math.h"

namespace Brenn::Commons::VectorEx {

namespace detail {
// Rounds half to even; a result outside the int range saturates and not-a-number gives 0, where
// a plain cast would be undefined.
inline std::int32_t RoundToEven(float value) {
    const float rounded = std::nearbyint(value);
    if (rounded >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (rounded < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return rounded == rounded ? static_cast<std::int32_t>(rounded) : 0;
}
}  // namespace detail

// The projection of `a` on `b` in single precision: b * dot(a, b) / dot(b, b). Both components
// are not-a-number when `b` is (0, 0).
inline Host::Vector2 ProjectOn(Host::Vector2 a, Host::Vector2 b) {
    const float scale = (a.x * b.x + a.y * b.y) / (b.x * b.x + b.y * b.y);
    return b * scale;
}

// Each component rounded to the nearest int, halves to the even neighbour (2.5 gives 2, -1.5
// gives -2).
inline Host::Vector2Int ToIntVector(Host::Vector2 vector) {
    return {detail::RoundToEven(vector.x), detail::RoundToEven(vector.y)};
}

// (x, y, 0).
inline Host::Vector3 ToVector3(Host::Vector2Int vector) {
    return {static_cast<float>(vector.x), static_cast<float>(vector.y), 0.0f};
}

}  // namespace Brenn::Commons::VectorEx
