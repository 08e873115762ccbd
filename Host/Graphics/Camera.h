#pragma once
// Host::Camera: an orthographic view of the world, placed by its object.
//
// The camera looks down the z axis at its object's world (x, y). Its orthographic size is half
// the visible world height; the visible width follows the screen's aspect, so a resize keeps the
// size and shows more or less of the world at the sides. Screen points are pixels of the screen,
// origin at the top left, y down (as the renderer's); world points are in world units, y up.
//
// Drawing: the draw pass draws the world once per active camera, in increasing depth (creation
// order among equal depths); the first clears the frame with its background colour. The main
// camera is the first active and enabled camera in that order. A camera without an orthographic
// lens (orthographic false) is kept for the camera rig's lens test, and draws as an orthographic
// one of the same size. Main thread only.

#include "Host/Graphics/Renderer.h"
#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"
#include "Host/Scene/Ref.h"

namespace Host {

// Where the world lands on a drawable of `output` pixels, seen by a camera at `center` with
// `orthographicSize`.
struct CameraView {
    Vector2 center;
    float orthographicSize = 5;
    Vector2Int output;

    float PixelsPerUnit() const {
        return orthographicSize > 0 ? static_cast<float>(output.y) / (2 * orthographicSize) : 0;
    }
    // World size of the visible area.
    Vector2 VisibleSize() const {
        return {2 * orthographicSize * static_cast<float>(output.x) / static_cast<float>(output.y),
                2 * orthographicSize};
    }
    Vector2 WorldToPixel(Vector2 world) const {
        const float ppu = PixelsPerUnit();
        return {(world.x - center.x) * ppu + static_cast<float>(output.x) * 0.5f,
                static_cast<float>(output.y) * 0.5f - (world.y - center.y) * ppu};
    }
    Vector2 PixelToWorld(Vector2 pixel) const {
        const float ppu = PixelsPerUnit();
        return {center.x + (pixel.x - static_cast<float>(output.x) * 0.5f) / ppu,
                center.y + (static_cast<float>(output.y) * 0.5f - pixel.y) / ppu};
    }
    // The pixel rectangle of a world rectangle with lower-left corner `min` and size `size`.
    RectF WorldRectToPixels(Vector2 min, Vector2 size) const {
        const Vector2 topLeft = WorldToPixel({min.x, min.y + size.y});
        const float ppu = PixelsPerUnit();
        return {topLeft.x, topLeft.y, size.x * ppu, size.y * ppu};
    }
};

class Camera : public Component {
public:
    // Scene fields. Scene data gives a positive finite orthographic size, or the load fails.
    float orthographicSize = 5;
    bool orthographic = true;
    float depth = 0;
    Color backgroundColor{0, 0, 0, 1};

    Camera();
    ~Camera() override;

    float OrthographicSize() const noexcept { return orthographicSize; }
    void SetOrthographicSize(float size) noexcept { orthographicSize = size; }
    bool Orthographic() const noexcept { return orthographic; }
    float Depth() const noexcept { return depth; }

    // The first active and enabled camera by depth, or null.
    static Ref<Camera> Main();
    // Active and enabled cameras by depth.
    static std::vector<Camera*> DrawOrder();
    // The same into `out` (cleared first), for callers that keep its storage (the draw pass).
    static void DrawOrder(std::vector<Camera*>& out);

    // The view of this camera on the current screen (Screen::width/height).
    CameraView View() const;
    CameraView View(Vector2Int output) const;
    // `screen` (pixels; z is the distance in front of the camera) to a world point whose z is the
    // camera's z plus that distance.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // A world point to screen pixels; z is the point's distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
};

// Registers Host.Camera with the component registry.
void RegisterCameraType();

}  // namespace Host
