#pragma once
// An integer with the value it started from.

#include <cstdint>

namespace Brenn::Commons::Entities {

struct ChangeInt {
    std::int32_t initial = 0;
    std::int32_t current = 0;

    friend constexpr bool operator==(ChangeInt, ChangeInt) = default;
};

}  // namespace Brenn::Commons::Entities
