/*
 * Gathers the registration of the component types in one call.
 */
#include "Commons/Runtime/Components/ComponentTypes.h"

#include "Commons/Runtime/Anchors/FlexTransform.h"
#include "Commons/Runtime/Anchors/FlexTransformLegacy.h"
#include "Commons/Runtime/Components/CameraRigSizePerfect.h"
#include "Commons/Runtime/Components/SizePerfectCamera.h"
#include "Commons/Runtime/Components/SizePerfectCanvas.h"
#include "Commons/Runtime/Components/Switch.h"
#include "Commons/Runtime/Drag2DHandler.h"

namespace Brenn::Commons::Components {

// Each type lists its own fields and methods in its Register, so a new component type needs its
// header included above and a call added here to be registered along with the others.
void RegisterComponentTypes() {
    SizePerfectCamera::Register();
    CameraRigSizePerfect::Register();
    SizePerfectCanvas::Register();
    Switch::Register();
    Anchors::FlexTransform::Register();
    Anchors::FlexTransformLegacy::Register();
    Drag2DHandler::Register();
}

}  // namespace Brenn::Commons::Components
