#pragma once
// The size of 2D shapes.

#include "Host/Math/Math.h"
#include "Host/Physics2D/Collider2D.h"
#include "Host/Scene/Ref.h"

namespace Brenn::Commons::Shape2DEx {

// A box's size, a circle's (2r, 2r); NotImplementedError for any other kind of shape.
Host::Vector2 BoundarySize(const Host::Ref<Host::Collider2D>& collider);

}  // namespace Brenn::Commons::Shape2DEx
