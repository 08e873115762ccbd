#include "Commons/Runtime/Shape2DEx.h"

#include <fmt/format.h>

#include <string>

#include "Host/Core/Errors.h"

namespace Brenn::Commons::Shape2DEx {

Host::Vector2 BoundarySize(const Host::Ref<Host::Collider2D>& collider) {
    if (!collider) throw Host::ArgumentNullError("collider");
    switch (collider->Kind()) {
        case Host::Shape2DKind::Box:
            return static_cast<const Host::BoxCollider2D&>(*collider).size;
        case Host::Shape2DKind::Circle: {
            const float r = static_cast<const Host::CircleCollider2D&>(*collider).radius;
            return {2 * r, 2 * r};
        }
        default:
            throw Host::NotImplementedError(
                fmt::format("Shape2DEx.BoundarySize() 未实现 {0} 类型的边界计算",
                            std::string(collider->ShapeTypeName())));
    }
}

}  // namespace Brenn::Commons::Shape2DEx
