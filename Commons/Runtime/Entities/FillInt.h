#pragma once
// A filling counter: its limit and its value, each with the value it started from.

#include "Commons/Runtime/Entities/ChangeInt.h"

namespace Brenn::Commons::Entities {

struct FillInt {
    ChangeInt max;
    ChangeInt current;

    friend constexpr bool operator==(FillInt, FillInt) = default;
};

}  // namespace Brenn::Commons::Entities
