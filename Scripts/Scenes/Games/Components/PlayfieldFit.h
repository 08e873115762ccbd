#pragma once
// Scenes::Games::Components::PlayfieldFit: keeps the whole portrait play area on screen in any
// window. SizePerfectCamera keeps its area along the screen's shorter side, so a landscape window
// would cut the top and bottom of a portrait layout; bound to its onViewportSizeChanged, this
// component widens the camera's orthographic size until `designSize` (world units, width x
// height) fits, centred. On portrait screens the fitted camera already shows it and nothing
// changes. Main thread only.

#include "Host/Graphics/Camera.h"
#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"

namespace Scenes::Games::Components {

class PlayfieldFit final : public Host::Component {
public:
    // Scene fields.
    Host::Ref<Host::Camera> _camera;
    Host::Vector2 designSize{13.5f, 24};

    // Told the visible world size that the camera fitter has just set.
    void OnViewportSizeChanged(Host::Vector2 viewport);

    static void Register();
};

}  // namespace Scenes::Games::Components
