#include "Host/Graphics/Camera.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"

namespace Host {

namespace {

// Every camera that exists, in creation order (main thread only; a camera is in it from its
// construction to its destruction, so the list needs no reset between hosts).
std::vector<Camera*>& AllCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::Camera() {
    AllCameras().push_back(this);
}

Camera::~Camera() {
    auto& all = AllCameras();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Camera::DrawOrder(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : AllCameras()) {
        if (c->IsActiveAndEnabled()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

std::vector<Camera*> Camera::DrawOrder() {
    std::vector<Camera*> order;
    DrawOrder(order);
    return order;
}

Ref<Camera> Camera::Main() {
    // The first of DrawOrder, found without building it: asked for at every pointer event.
    Camera* main = nullptr;
    for (Camera* c : AllCameras()) {
        if (c->IsActiveAndEnabled() && (!main || c->depth < main->depth)) main = c;
    }
    return Ref<Camera>(main);
}

CameraView Camera::View(Vector2Int output) const {
    const Vector3 p = Object().Position();
    return {{p.x, p.y}, orthographicSize, output};
}

CameraView Camera::View() const {
    return View(Object().Host().ScreenSize());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector2 world = View().PixelToWorld({screen.x, screen.y});
    return {world.x, world.y, Object().Position().z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector2 pixel = View().WorldToPixel({world.x, world.y});
    return {pixel.x, pixel.y, world.z - Object().Position().z};
}

namespace {

// Every screen point maps through 1 / size: zero, a negative size or one that is not finite
// would turn pointer and finger positions into infinities and NaN.
std::string CheckOrthographicSize(const float& size) {
    if (std::isfinite(size) && size > 0) return {};
    return fmt::format("the orthographic size must be a positive finite number, got {0}", size);
}

}  // namespace

void RegisterCameraType() {
    ComponentRegistry::Instance()
        .Register<Camera>("Host.Camera")
        .Field("orthographicSize", &Camera::orthographicSize, &CheckOrthographicSize)
        .Field("orthographic", &Camera::orthographic)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace Host
