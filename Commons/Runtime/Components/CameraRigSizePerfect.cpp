/*
 * Overrides the lens size at the end of the rig's stages, using a value cached per screen size.
 */
#include "Commons/Runtime/Components/CameraRigSizePerfect.h"

#include "Commons/Runtime/Components/SizePerfectCamera.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"

namespace Brenn::Commons::Components {

void CameraRigSizePerfect::OnRigStage(Host::RigStageContext& stage) {
    if (stage.stage != Host::kFinalRigStage || !stage.state.lens.orthographic) return;
    const Host::Vector2Int screen = Object().Host().ScreenSize();
    // The stored size starts at (-1, -1), which no real screen has, so the first pass computes. A
    // later change of sizeRange shows only after the next screen change.
    if (_screenSize != screen) {
        _screenSize = screen;
        _cachedOrthographicSize = SizePerfectCamera::OrthographicSizeFor(sizeRange, screen);
    }
    stage.state.lens.orthographicSize = _cachedOrthographicSize;
}

void CameraRigSizePerfect::Register() {
    Host::ComponentRegistry::Instance()
        .Register<CameraRigSizePerfect>("Brenn.Commons.Components.CameraRigSizePerfect")
        .Field("sizeRange", &CameraRigSizePerfect::sizeRange);
}

}  // namespace Brenn::Commons::Components
