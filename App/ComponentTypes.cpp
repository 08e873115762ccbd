#include "App/ComponentTypes.h"

#include "Commons/Runtime/Transitions/SceneTransition.h"
#include "Frameworks/Runtime/Bootstrap.h"
#include "Host/Graphics/Camera.h"
#include "Host/Graphics/TileAndSpriteTypes.h"
#include "Scripts/App/AppRegistration.h"

namespace AppMain {

void RegisterComponentTypes() {
    Host::RegisterCameraType();
    Host::RegisterTileAndSpriteTypes();
    Brenn::Commons::Transitions::RegisterComponentTypes();
    Brenn::Frameworks::RegisterComponentTypes();
    RegisterAppComponentType();
}

}  // namespace AppMain
