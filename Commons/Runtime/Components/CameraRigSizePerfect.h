#pragma once
// CameraRigSizePerfect: the camera size rule of SizePerfectCamera as a camera-rig extension: at
// the rig's last stage, for an orthographic lens, it writes the rule's size for the current screen
// (computed again only when the screen size changed).

#include "Host/Animation/CameraRig.h"
#include "Host/Math/Math.h"

namespace Brenn::Commons::Components {

class CameraRigSizePerfect : public Host::CameraRigExtension {
public:
    Host::Vector2 sizeRange{3.6f, 6.4f};

    void OnRigStage(Host::RigStageContext& stage) override;

    static void Register();

private:
    Host::Vector2Int _screenSize{-1, -1};
    float _cachedOrthographicSize = -1;
};

}  // namespace Brenn::Commons::Components
