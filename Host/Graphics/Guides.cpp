/*
 * Turns world-space guide shapes into pixel polylines on the current frame. Each public call first
 * asks Current for a Target, which pairs the frame's renderer with the main camera's view at the
 * present output size, and does nothing without one. The shapes are then reduced to x-y points
 * that Draw converts and hands to the renderer.
 */
#include "Host/Graphics/Guides.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "Host/Graphics/Camera.h"
#include "Host/Graphics/DrawSystem.h"
#include "Host/Physics2D/Collider2D.h"

namespace Host::Guides {

namespace {

// One segment spans 360 / 48 = 7.5 degrees, whatever the radius.
constexpr int kCircleSegments = 48;

struct Target {
    Renderer& renderer;
    CameraView view;
};

std::optional<Target> Current() {
    DrawSystem* draw = DrawSystem::Current();
    if (!draw || draw->CurrentPass() != DrawSystem::Pass::Guides || !draw->FrameRenderer())
        return std::nullopt;
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return std::nullopt;
    Renderer& renderer = *draw->FrameRenderer();
    return Target{renderer, camera->View(renderer.OutputSize())};
}

void Draw(const Target& target, std::span<const Vector2> world, bool closed, Color color) {
    // Fewer than two points make no line; this also covers an empty shape outline and keeps
    // front() below valid.
    if (world.size() < 2) return;
    std::vector<Vector2> pixels;
    pixels.reserve(world.size() + 1);
    for (const Vector2 p : world) pixels.push_back(target.view.WorldToPixel(p));
    // The first point is repeated at the end, so callers pass each corner once; the reserve above
    // counts this extra point.
    if (closed) pixels.push_back(pixels.front());
    target.renderer.DrawLines(pixels, color);
}

}  // namespace

bool Drawing() {
    return Current().has_value();
}

void Line(Vector3 from, Vector3 to, Color color) {
    if (const auto target = Current()) {
        const Vector2 points[] = {{from.x, from.y}, {to.x, to.y}};
        Draw(*target, points, false, color);
    }
}

void Polyline(std::span<const Vector2> points, bool closed, Color color) {
    if (const auto target = Current()) Draw(*target, points, closed, color);
}

void WireCube(Vector3 center, Vector3 size, Color color) {
    if (const auto target = Current()) {
        const float w = size.x * 0.5f;
        const float h = size.y * 0.5f;
        // The corners go round in order, as Draw joins neighbours: centre (2, 1) and size (4, 2)
        // give (0, 0), (4, 0), (4, 2), (0, 2).
        const Vector2 corners[] = {{center.x - w, center.y - h},
                                   {center.x + w, center.y - h},
                                   {center.x + w, center.y + h},
                                   {center.x - w, center.y + h}};
        Draw(*target, corners, true, color);
    }
}

void WireCircle(Vector3 center, float radius, Color color) {
    if (const auto target = Current()) {
        std::vector<Vector2> points;
        points.reserve(kCircleSegments);
        for (int i = 0; i < kCircleSegments; ++i) {
            // The angle stops one step short of the full turn, and Draw closes the gap; i = 12
            // gives a quarter turn, the point at center.y + radius.
            const double angle = 2 * std::numbers::pi * i / kCircleSegments;
            points.push_back({center.x + radius * static_cast<float>(std::cos(angle)),
                              center.y + radius * static_cast<float>(std::sin(angle))});
        }
        Draw(*target, points, true, color);
    }
}

void DrawShapeOutlines() {
    // One target serves all shapes, so the camera view is worked out once.
    const auto target = Current();
    if (!target) return;
    for (Collider2D* shape : Collider2D::ActiveShapes()) {
        const auto outline = shape->WorldOutline();
        Draw(*target, outline, true, kShapeGuideColor);
    }
}

}  // namespace Host::Guides
