#pragma once
// Reading and writing one digit of an int written in any base.
//
// Both functions expect base >= 2, position >= 0 and base^position within the int range; other
// arguments are outside their contract.

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

#include "Host/Core/Errors.h"

namespace Brenn::Commons::MultiBaseEx {

namespace detail {
// base^position in double precision, truncated to an int.
inline int Power(int base, int position) {
    return static_cast<int>(std::pow(static_cast<double>(base), static_cast<double>(position)));
}
}  // namespace detail

// The digit of `self` at `position` (0 is the lowest) in base `base`. Division and remainder
// truncate towards zero, so a negative `self` gives digits of zero or below
// (GetBit(-123, 0, 10) is -3).
inline int GetBit(int self, int position, int base) {
    const int p = detail::Power(base, position);
    return (self / p) % base;
}

// `self` with its digit at `position` in base `base` replaced by `value`: self - d * p + value * p
// in wrapping 32-bit arithmetic. ArgumentError "n must be between 0 and {base - 1}" unless
// 0 <= value < base.
inline int SetBit(int self, int position, int value, int base) {
    if (value < 0 || value >= base) {
        throw Host::ArgumentError(fmt::format("n must be between 0 and {0}", base - 1));
    }
    const int p = detail::Power(base, position);
    const int d = (self / p) % base;
    if (d == value) return self;
    const std::int64_t result = static_cast<std::int64_t>(self) - static_cast<std::int64_t>(d) * p +
                                static_cast<std::int64_t>(value) * p;
    return static_cast<int>(static_cast<std::uint32_t>(result));
}

}  // namespace Brenn::Commons::MultiBaseEx
