/*
 * Answers which 2D shape lies under a world point and gives the shapes' outlines in world units.
 * Each shape enters a shared list when constructed and leaves it when destroyed, and the world
 * query walks the active ones in that order. The shapes share one mapping from local to world
 * coordinates, so the hit tests and the outlines agree on offset and scale. The component types
 * are registered with their scene fields at the end.
 */
#include "Host/Physics2D/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneObject.h"

namespace Host {

namespace {

// Every shape that exists, in creation order.
std::vector<Collider2D*>& AllShapes() {
    // Created on first use, so the list exists before the first constructor adds to it.
    static std::vector<Collider2D*> shapes;
    return shapes;
}

Vector2 Scale2(const SceneObject& object) {
    const Vector3 s = object.LossyScale();
    return {s.x, s.y};
}

// Distance from p to the segment ab, squared.
float SegmentDistanceSquared(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const Vector2 ap = p - a;
    const float length2 = ab.x * ab.x + ab.y * ab.y;
    // t is the place of the nearest point along ab, clamped to its ends. For p (3, 1) and the
    // segment (0, 0) to (2, 0), t is 6 / 4, clamped to 1, and the result is 1 + 1 = 2. Two equal
    // ends would divide by zero, so t is 0 and the distance is to a.
    const float t = length2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / length2, 0.0f, 1.0f) : 0;
    const Vector2 d = ap - ab * t;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

Collider2D::Collider2D() {
    AllShapes().push_back(this);
}

Collider2D::~Collider2D() {
    // Inactive shapes are in the list too, so removal belongs here and not in deactivation;
    // otherwise a dangling pointer would remain.
    std::erase(AllShapes(), this);
}

std::vector<Collider2D*> Collider2D::ActiveShapes() {
    // A copy of the list: the raw pointers in it hold only as long as their shapes live.
    std::vector<Collider2D*> active;
    for (Collider2D* s : AllShapes()) {
        if (s->IsActiveAndEnabled()) active.push_back(s);
    }
    return active;
}

Ref<Collider2D> Collider2D::OverlapPointAll(Vector2 worldPoint) {
    for (Collider2D* s : ActiveShapes()) {
        if (s->OverlapPoint(worldPoint)) return Ref<Collider2D>(s);
    }
    return nullptr;
}

Vector2 Collider2D::LocalToWorld(Vector2 local) const {
    const Vector3 p = Object().Position();
    const Vector2 s = Scale2(Object());
    // The offset is scaled along with the point: position 2, offset 0.5 and scale 2 put the centre
    // at 2 + 0.5 * 2 = 3. A negative scale mirrors the shape.
    return {p.x + (offset.x + local.x) * s.x, p.y + (offset.y + local.y) * s.y};
}

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    // Needed when the scale is 0: the half size would then be zero whatever its sign, and the
    // centre would count as inside.
    if (size.x < 0 || size.y < 0) return false;
    const Vector2 center = LocalToWorld({0, 0});
    const Vector2 s = Scale2(Object());
    const float halfWidth = size.x * std::fabs(s.x) * 0.5f;
    const float halfHeight = size.y * std::fabs(s.y) * 0.5f;
    return std::fabs(worldPoint.x - center.x) <= halfWidth &&
           std::fabs(worldPoint.y - center.y) <= halfHeight;
}

std::vector<Vector2> BoxCollider2D::WorldOutline() const {
    const float w = size.x * 0.5f;
    const float h = size.y * 0.5f;
    return {LocalToWorld({-w, -h}), LocalToWorld({w, -h}), LocalToWorld({w, h}),
            LocalToWorld({-w, h})};
}

float CircleCollider2D::WorldRadius() const {
    const Vector2 s = Scale2(Object());
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

Vector2 CircleCollider2D::WorldCenter() const {
    return LocalToWorld({0, 0});
}

bool CircleCollider2D::OverlapPoint(Vector2 worldPoint) const {
    // Squaring the radius below loses its sign, so a negative one must be turned away first.
    if (radius < 0) return false;
    const Vector2 d = worldPoint - WorldCenter();
    const float r = WorldRadius();
    return d.x * d.x + d.y * d.y <= r * r;
}

std::vector<Vector2> CircleCollider2D::WorldOutline() const {
    const Vector2 c = WorldCenter();
    const float r = WorldRadius();
    std::vector<Vector2> outline;
    outline.reserve(kOutlineSegments);
    for (int i = 0; i < kOutlineSegments; ++i) {
        // 48 segments make steps of 7.5 degrees; the last point is at 352.5, so the first is not
        // repeated.
        const double angle = 2 * std::numbers::pi * i / kOutlineSegments;
        outline.push_back({c.x + r * static_cast<float>(std::cos(angle)),
                           c.y + r * static_cast<float>(std::sin(angle))});
    }
    return outline;
}

bool PolygonCollider2D::OverlapPoint(Vector2 worldPoint) const {
    // Also keeps outline.size() - 1 below from wrapping around on an empty outline.
    if (points.size() < 3) return false;
    const auto outline = WorldOutline();
    // On an edge counts as inside; the crossing test alone is undecided there.
    constexpr float kEdgeTolerance = 1e-5f;
    bool inside = false;
    // j trails i by one corner and starts at the last, so the closing edge is tested as well.
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vector2 a = outline[i];
        const Vector2 b = outline[j];
        if (SegmentDistanceSquared(worldPoint, a, b) <= kEdgeTolerance * kEdgeTolerance)
            return true;
        // Counts the edges crossed to the right of the point; an odd number means inside.
        // Comparing with > on both ends counts a shared corner once and skips level edges, so the
        // division is never by zero.
        if ((a.y > worldPoint.y) != (b.y > worldPoint.y) &&
            worldPoint.x < (b.x - a.x) * (worldPoint.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

std::vector<Vector2> PolygonCollider2D::WorldOutline() const {
    std::vector<Vector2> outline;
    outline.reserve(points.size());
    for (const Vector2 p : points) outline.push_back(LocalToWorld(p));
    return outline;
}

void RegisterShape2DTypes() {
    auto& registry = ComponentRegistry::Instance();
    // These type and field names are the ones scene files use, so renaming one breaks the files
    // that hold it. The offset is a base class member and has to be listed for each shape.
    registry.Register<BoxCollider2D>("Host.BoxCollider2D")
        .Field("size", &BoxCollider2D::size)
        .Field("offset", &Collider2D::offset);
    registry.Register<CircleCollider2D>("Host.CircleCollider2D")
        .Field("radius", &CircleCollider2D::radius)
        .Field("offset", &Collider2D::offset);
    registry.Register<PolygonCollider2D>("Host.PolygonCollider2D")
        .Field("points", &PolygonCollider2D::points)
        .Field("offset", &Collider2D::offset);
}

}  // namespace Host
