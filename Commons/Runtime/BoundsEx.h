#pragma once
// Random points in a box, drawn from the host's shared random source (Host::Random).

#include "Host/Math/Math.h"
#include "Host/Math/Random.h"

namespace Brenn::Commons::BoundsEx {

// (x, y, 0): x drawn first, uniformly from the box's x extent with both ends included, then y
// from its y extent; the z extent is ignored.
inline Host::Vector3 GetRandomPoint(const Host::Bounds& bounds) {
    const Host::Vector3 min = bounds.center - bounds.extents;
    const Host::Vector3 max = bounds.center + bounds.extents;
    const float x = Host::Random::Range(min.x, max.x);
    const float y = Host::Random::Range(min.y, max.y);
    return {x, y, 0.0f};
}

}  // namespace Brenn::Commons::BoundsEx
