#pragma once
// FlexTransform: places its object at `position` on landscape (and square) screens, and at that
// position turned a quarter on portrait ones: (y, -x, z) with invertYAxis, else (y, x, z). It
// places the object again only when the screen size changed since it last did.

#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"

namespace Brenn::Commons::Anchors {

class FlexTransform : public Host::Component {
public:
    Host::Vector3 position{0, 0, 0};
    bool invertYAxis = true;

    // Stores `newPosition`, then places the object (which acts only after a screen change).
    void SetPosition(Host::Vector3 newPosition);

    void OnSceneStart() override;
    void OnActivate() override;
    void OnLayoutResized() override;
    void OnAppFocus(bool hasFocus) override;
    void OnDrawGuides() override;
    void OnDrawGuidesSelected() override;

    static void Register();

private:
    void UpdateTransform();

    Host::Vector2Int _screenSize{0, 0};
};

}  // namespace Brenn::Commons::Anchors
