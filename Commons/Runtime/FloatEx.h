#pragma once
// Rounding of a float to an int with halves going up.

#include <cstdint>
#include <limits>

namespace Brenn::Commons::FloatEx {

// Added before truncating, so that truncation towards zero acts as the floor for every value
// from -1000.5 upwards.
inline constexpr int TempOffset = 1000;

// The integer nearest to `value`, halves upwards (2.5 gives 3, -2.5 gives -2): value + 0.5 +
// TempOffset in single precision, truncated, minus TempOffset. Below -1000.5 the truncation goes
// towards zero instead (-1001.2 gives -1000). A sum outside the int range saturates and
// not-a-number counts as 0, where a plain cast would be undefined.
inline int ClampInt(const float& value) {
    const float sum = value + 0.5f + static_cast<float>(TempOffset);
    std::int64_t truncated = 0;
    if (sum >= 2147483648.0f) {
        truncated = std::numeric_limits<std::int32_t>::max();
    } else if (sum < -2147483648.0f) {
        truncated = std::numeric_limits<std::int32_t>::min();
    } else if (sum == sum) {
        truncated = static_cast<std::int64_t>(sum);
    }
    const std::int64_t result = truncated - TempOffset;
    return result < std::numeric_limits<std::int32_t>::min()
               ? std::numeric_limits<std::int32_t>::min()
               : static_cast<int>(result);
}

}  // namespace Brenn::Commons::FloatEx
