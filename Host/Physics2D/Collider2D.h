#pragma once
// 2D shapes: Host::BoxCollider2D, Host::CircleCollider2D and Host::PolygonCollider2D, on a scene
// object, in the object's local space ("Host.BoxCollider2D", "Host.CircleCollider2D",
// "Host.PolygonCollider2D" in scene files).
//
// A shape has no physics here: it answers whether a world point lies inside it (for hit tests)
// and gives its outline in world units (drawn as a guide). Local coordinates reach the world
// through the object's world position and scale (x and y; the host has no rotation): a box's
// centre is position + offset * scale and its size is size * |scale| per axis; a circle's radius
// is radius * the larger of |scale.x| and |scale.y|; a polygon's points are scaled and moved like
// the offset. Points on the edge are inside. A box with a negative size component, a negative
// radius and a polygon of fewer than three points contain no point. Main thread only.

#include <string_view>
#include <vector>

#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"
#include "Host/Scene/Ref.h"

namespace Host {

enum class Shape2DKind { Box, Circle, Polygon };

class Collider2D : public Component {
public:
    // Scene field: the shape's centre relative to its object, local units.
    Vector2 offset;

    Collider2D();
    ~Collider2D() override;

    // The exact kind of this shape.
    virtual Shape2DKind Kind() const noexcept = 0;
    // The shape's short type name ("BoxCollider2D").
    virtual std::string_view ShapeTypeName() const noexcept = 0;

    // Whether `worldPoint` lies inside the shape (or on its edge).
    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
    // The closed outline in world units, one point per corner (the first not repeated at the end).
    virtual std::vector<Vector2> WorldOutline() const = 0;

    // The first active and enabled shape, in creation order, that contains `worldPoint`; or null.
    static Ref<Collider2D> OverlapPointAll(Vector2 worldPoint);
    // Every active and enabled shape, in creation order.
    static std::vector<Collider2D*> ActiveShapes();

protected:
    // The world point of a local point of the shape (offset not included).
    Vector2 LocalToWorld(Vector2 local) const;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size{1, 1};  // width and height, local units

    Shape2DKind Kind() const noexcept override { return Shape2DKind::Box; }
    std::string_view ShapeTypeName() const noexcept override { return "BoxCollider2D"; }
    bool OverlapPoint(Vector2 worldPoint) const override;
    std::vector<Vector2> WorldOutline() const override;
};

class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;  // local units

    // Segments of the drawn outline.
    static constexpr int kOutlineSegments = 48;

    Shape2DKind Kind() const noexcept override { return Shape2DKind::Circle; }
    std::string_view ShapeTypeName() const noexcept override { return "CircleCollider2D"; }
    bool OverlapPoint(Vector2 worldPoint) const override;
    std::vector<Vector2> WorldOutline() const override;
    // The radius in world units.
    float WorldRadius() const;
    Vector2 WorldCenter() const;
};

class PolygonCollider2D final : public Collider2D {
public:
    // Corners in local units, in order around the polygon (either direction); the default is the
    // unit square.
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    Shape2DKind Kind() const noexcept override { return Shape2DKind::Polygon; }
    std::string_view ShapeTypeName() const noexcept override { return "PolygonCollider2D"; }
    // Even-odd rule: a point inside a self-crossing polygon's doubly wound part is outside.
    bool OverlapPoint(Vector2 worldPoint) const override;
    std::vector<Vector2> WorldOutline() const override;
};

// Registers Host.BoxCollider2D, Host.CircleCollider2D and Host.PolygonCollider2D.
void RegisterShape2DTypes();

}  // namespace Host
