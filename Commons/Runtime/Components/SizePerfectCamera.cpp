/*
 * Leads scene start, layout resize, regained focus and editor validation into RefreshCamera, which
 * on a new screen size sets the camera's orthographic size, then derives the visible world size
 * and sends it to the listeners.
 */
#include "Commons/Runtime/Components/SizePerfectCamera.h"

#include "Host/Core/Errors.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"

namespace Brenn::Commons::Components {

float SizePerfectCamera::OrthographicSizeFor(Host::Vector2 sizeRange, Host::Vector2Int screen) {
    const float x = sizeRange.x;
    const float y = sizeRange.y;
    const auto w = static_cast<float>(screen.x);
    const auto h = static_cast<float>(screen.y);
    // Both aspect tests are cross-multiplied. For 3.6 x 6.4 on 1080 x 2340, 6912 < 8424 gives 3.6
    // * 2340 / 1080 * 0.5 = 3.9.
    if (y * w < x * h) return x * h / w * 0.5f;
    if (x * w > y * h) return x * 0.5f;
    // On 1920 x 1200 this gives 6.4 * 1200 / 1920 * 0.5 = 2, an area 6.4 wide and 4 high.
    if (w > h) return y * h / w * 0.5f;
    return y * 0.5f;
}

void SizePerfectCamera::OnSceneStart() {
    _camera = GetComponent<Host::Camera>();
    RefreshCamera();
}

void SizePerfectCamera::OnLayoutResized() {
    RefreshCamera();
}

void SizePerfectCamera::OnAppFocus(bool hasFocus) {
    if (hasFocus) RefreshCamera();
}

void SizePerfectCamera::OnEditorValidate() {
    // Keeps a camera that is already assigned, whereas OnSceneStart replaces it with the one on
    // the object.
    if (!_camera) _camera = GetComponent<Host::Camera>();
    RefreshCamera();
}

void SizePerfectCamera::RefreshCamera() {
    const Host::Vector2Int screen = Object().Host().ScreenSize();
    if (_screenSize == screen) return;
    _screenSize = screen;
    if (!_camera) throw Host::NullReferenceError("SizePerfectCamera has no camera on its object.");
    _camera->SetOrthographicSize(OrthographicSizeFor(sizeRange, screen));
    UpdateViewportSize();
}

// Reads the size back from the camera, so it must run after SetOrthographicSize. The field is
// stored before the event, so a listener that calls ViewportSize() gets the new value.
void SizePerfectCamera::UpdateViewportSize() {
    const float s = _camera->OrthographicSize();
    const auto w = static_cast<float>(_screenSize.x);
    const auto h = static_cast<float>(_screenSize.y);
    viewportSize_ = {2 * s * w / h, 2 * s};
    onViewportSizeChanged.Invoke(viewportSize_);
}

void SizePerfectCamera::Register() {
    Host::ComponentRegistry::Instance()
        .Register<SizePerfectCamera>("Brenn.Commons.Components.SizePerfectCamera")
        .Field("sizeRange", &SizePerfectCamera::sizeRange)
        .Field("_camera", &SizePerfectCamera::_camera)
        .Field("onViewportSizeChanged", &SizePerfectCamera::onViewportSizeChanged);
}

}  // namespace Brenn::Commons::Components
