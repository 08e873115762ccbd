#pragma once
// SizePerfectCamera: keeps a world area of `sizeRange` (X along the screen's shorter side, Y
// along its longer one) visible on any screen by setting the orthographic size of the camera on
// its object, and reports the visible world size.
//
// Size rule, in single precision, for a screen of w x h pixels:
//   Y*w < X*h  (narrower than X by Y):  X*h/w * 0.5   (the visible width is X)
//   X*w > Y*h  (wider than Y by X):     X * 0.5       (the visible height is X)
//   w > h      (landscape):             Y*h/w * 0.5   (the visible width is Y)
//   otherwise  (portrait or square):    Y * 0.5       (the visible height is Y)
// A refresh acts only when the screen size differs from the one of the last refresh.

#include "Host/Graphics/Camera.h"
#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"
#include "Host/Scene/EventList.h"

namespace Brenn::Commons::Components {

class SizePerfectCamera : public Host::Component {
public:
    // The orthographic size that the size rule gives for `sizeRange` on a `screen`.
    static float OrthographicSizeFor(Host::Vector2 sizeRange, Host::Vector2Int screen);

    Host::Vector2 sizeRange{3.6f, 6.4f};
    Host::Ref<Host::Camera> _camera;
    Host::EventList<Host::Vector2> onViewportSizeChanged;

    // The visible world width and height after the last refresh.
    Host::Vector2 ViewportSize() const noexcept { return viewportSize_; }

    void OnSceneStart() override;
    void OnLayoutResized() override;
    void OnAppFocus(bool hasFocus) override;
    void OnEditorValidate() override;

    static void Register();

private:
    void RefreshCamera();
    void UpdateViewportSize();

    Host::Vector2Int _screenSize{0, 0};
    Host::Vector2 viewportSize_{0, 0};
};

}  // namespace Brenn::Commons::Components
