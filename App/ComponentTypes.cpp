#include "App/ComponentTypes.h"

#include "Commons/Runtime/Transitions/SceneTransition.h"
#include "Frameworks/Runtime/Bootstrap.h"
#include "Host/Audio/AudioSource.h"
#include "Host/Graphics/Camera.h"
#include "Scripts/App/AppRegistration.h"

namespace AppMain {

void RegisterComponentTypes() {
    Host::RegisterAudioTypes();
    Host::RegisterCameraType();
    Brenn::Commons::Transitions::RegisterComponentTypes();
    Brenn::Frameworks::RegisterComponentTypes();
    RegisterAppComponentType();
}

}  // namespace AppMain
