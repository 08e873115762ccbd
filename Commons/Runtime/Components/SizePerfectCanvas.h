#pragma once
// SizePerfectCanvas: switches the canvas scaler on its object to match the reference width (0)
// on screens narrower than the reference's aspect, and the reference height (1) otherwise.

#include "Host/Scene/Component.h"
#include "Host/Ui/Canvas.h"

namespace Brenn::Commons::Components {

class SizePerfectCanvas : public Host::Component {
public:
    Host::Ref<Host::Ui::CanvasScaler> _canvasScaler;

    void OnSceneStart() override;
    void OnLayoutResized() override;

    static void Register();
};

}  // namespace Brenn::Commons::Components
