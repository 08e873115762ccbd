/*
 * Scene callbacks and the position setter all lead into one placement routine, which compares the
 * current screen size with the stored one and sets the object's local position only when they
 * differ. Once a size is stored, further calls at that size return early. The two guide callbacks
 * draw a unit cube at the object's world position and change no state.
 */
#include "Commons/Runtime/Anchors/FlexTransform.h"

#include "Host/Graphics/Guides.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"

namespace Brenn::Commons::Anchors {

void FlexTransform::SetPosition(Host::Vector3 newPosition) {
    position = newPosition;
    UpdateTransform();
}

void FlexTransform::UpdateTransform() {
    const Host::Vector2Int screen = Object().Host().ScreenSize();
    if (_screenSize == screen) return;
    _screenSize = screen;
    if (screen.x < screen.y) {
        // With position (2, 3, 0) on a 1080 x 1920 screen the object goes to (3, -2, 0), or to (3,
        // 2, 0) without invertYAxis.
        Object().SetLocalPosition({position.y, invertYAxis ? -position.x : position.x, position.z});
    } else {
        Object().SetLocalPosition(position);
    }
}

void FlexTransform::OnSceneStart() {
    _screenSize = Object().Host().ScreenSize();
    UpdateTransform();
}

void FlexTransform::OnActivate() {
    UpdateTransform();
}

void FlexTransform::OnLayoutResized() {
    UpdateTransform();
}

void FlexTransform::OnAppFocus(bool hasFocus) {
    if (hasFocus) UpdateTransform();
}

void FlexTransform::OnDrawGuides() {
    Host::Guides::WireCube(Object().Position(), {1, 1, 1}, {1, 0, 1, 1});
}

void FlexTransform::OnDrawGuidesSelected() {
    Host::Guides::WireCube(Object().Position(), {1, 1, 1}, {0, 1, 1, 1});
}

void FlexTransform::Register() {
    Host::ComponentRegistry::Instance()
        .Register<FlexTransform>("Brenn.Commons.Anchors.FlexTransform")
        .Field("position", &FlexTransform::position)
        .Field("invertYAxis", &FlexTransform::invertYAxis)
        .Method("SetPosition", &FlexTransform::SetPosition);
}

}  // namespace Brenn::Commons::Anchors
