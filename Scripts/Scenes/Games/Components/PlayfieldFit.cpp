/*
 * Enlarges the camera's view by one factor when the visible area is smaller than the design area
 * in either direction.
 */
#include "Scripts/Scenes/Games/Components/PlayfieldFit.h"

#include <algorithm>

#include "Host/Scene/ComponentRegistry.h"

namespace Scenes::Games::Components {

void PlayfieldFit::OnViewportSizeChanged(Host::Vector2 viewport) {
    if (!_camera || viewport.x <= 0 || viewport.y <= 0) return;
    // The larger ratio wins so that both sides fit: a 24 x 13.5 viewport gives max(0.5625, 1.78),
    // and the view grows to about 42.7 x 24.
    const float factor = std::max(designSize.x / viewport.x, designSize.y / viewport.y);
    if (factor > 1) _camera->orthographicSize *= factor;
}

void PlayfieldFit::Register() {
    Host::ComponentRegistry::Instance()
        .Register<PlayfieldFit>("Scenes.Games.Components.PlayfieldFit")
        .Field("_camera", &PlayfieldFit::_camera)
        .Field("designSize", &PlayfieldFit::designSize)
        .Method("OnViewportSizeChanged", &PlayfieldFit::OnViewportSizeChanged);
}

}  // namespace Scenes::Games::Components
