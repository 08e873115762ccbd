#include "App/ComponentTypes.h"

#include "Commons/Runtime/LogGui.h"
#include "Commons/Runtime/Transitions/SceneTransition.h"
#include "Frameworks/Runtime/Bootstrap.h"
#include "Host/Graphics/Camera.h"
#include "Host/Graphics/TextRenderer.h"
#include "Scripts/App/AppRegistration.h"

namespace AppMain {

void RegisterComponentTypes() {
    Host::RegisterCameraType();
    Host::RegisterTextTypes();
    Brenn::Commons::RegisterLogGuiType();
    Brenn::Commons::Transitions::RegisterComponentTypes();
    Brenn::Frameworks::RegisterComponentTypes();
    RegisterAppComponentType();
}

}  // namespace AppMain
