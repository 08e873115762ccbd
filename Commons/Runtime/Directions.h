#pragma once
// The eight grid directions, x to the right and y up, and the arrays of the four straight and the
// eight directions, clockwise from up.

#include <array>

#include "Host/Math/Math.h"

namespace Brenn::Commons {

struct Directions {
    static constexpr Host::Vector2Int up{0, 1};
    static constexpr Host::Vector2Int ur{1, 1};
    static constexpr Host::Vector2Int right{1, 0};
    static constexpr Host::Vector2Int dr{1, -1};
    static constexpr Host::Vector2Int down{0, -1};
    static constexpr Host::Vector2Int dl{-1, -1};
    static constexpr Host::Vector2Int left{-1, 0};
    static constexpr Host::Vector2Int ul{-1, 1};

    static constexpr std::array<Host::Vector2Int, 4> Directions4{up, right, down, left};
    static constexpr std::array<Host::Vector2Int, 8> Directions8{up,   ur, right, dr,
                                                                 down, dl, left,  ul};
};

}  // namespace Brenn::Commons
