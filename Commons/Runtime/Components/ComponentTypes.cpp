#include "Commons/Runtime/Components/ComponentTypes.h"

#include "Commons/Runtime/Anchors/FlexTransform.h"
#include "Commons/Runtime/Anchors/FlexTransformLegacy.h"
#include "Commons/Runtime/Components/SizePerfectCamera.h"
#include "Commons/Runtime/Components/SizePerfectCanvas.h"
#include "Commons/Runtime/Components/Switch.h"

namespace Brenn::Commons::Components {

void RegisterComponentTypes() {
    SizePerfectCamera::Register();
    SizePerfectCanvas::Register();
    Switch::Register();
    Anchors::FlexTransform::Register();
    Anchors::FlexTransformLegacy::Register();
}

}  // namespace Brenn::Commons::Components
