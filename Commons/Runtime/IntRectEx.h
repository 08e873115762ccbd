#pragma once
// Overlap test of integer rectangles (a negative width or height spans to the left or below).

#include "Host/Math/Math.h"

namespace Brenn::Commons::IntRectEx {

// Without borders, rectangles that only share an edge or a corner do not overlap; with borders
// they do.
inline bool Overlaps(Host::RectInt rect1, Host::RectInt rect2, bool includingBorders) {
    if (!includingBorders) {
        return rect2.xMin() < rect1.xMax() && rect2.xMax() > rect1.xMin() &&
               rect2.yMin() < rect1.yMax() && rect2.yMax() > rect1.yMin();
    }
    return rect1.xMax() >= rect2.xMin() && rect2.xMax() >= rect1.xMin() &&
           rect1.yMax() >= rect2.yMin() && rect2.yMax() >= rect1.yMin();
}

}  // namespace Brenn::Commons::IntRectEx
