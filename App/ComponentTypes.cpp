/*
 * Gathers the registration calls of the host, the shared libraries and the game's own modules into
 * one function, which main and the scene test fixtures call before they load a scene.
 */
#include "App/ComponentTypes.h"

#include "Commons/Runtime/Components/ComponentTypes.h"
#include "Commons/Runtime/LogGui.h"
#include "Commons/Runtime/Transitions/SceneTransition.h"
#include "Frameworks/Runtime/Bootstrap.h"
#include "Host/Animation/Animator.h"
#include "Host/Audio/AudioSource.h"
#include "Host/Graphics/Camera.h"
#include "Host/Graphics/TextRenderer.h"
#include "Host/Graphics/TileAndSpriteTypes.h"
#include "Host/Physics2D/Collider2D.h"
#include "Host/Ui/UiTypes.h"
#include "Scripts/App/AppRegistration.h"
#include "Scripts/Inputs/InputTypes.h"
#include "Scripts/Legacies/Components/ComponentTypes.h"
#include "Scripts/Scenes/Games/ComponentTypes.h"
#include "Scripts/Scenes/Splashes/SplashCtlr.h"
#include "TapTaps/Runtime/TapTapsTypes.h"

namespace AppMain {

// Main runs this before it chooses between checking scenes and playing, since both load scene
// files. A module that adds component types for scenes needs its call here.
void RegisterComponentTypes() {
    Host::RegisterAudioTypes();
    Host::RegisterCameraType();
    Host::RegisterTileAndSpriteTypes();
    Host::RegisterTextTypes();
    Host::RegisterAnimationTypes();
    Host::RegisterShape2DTypes();
    Host::Ui::RegisterUiTypes();
    Brenn::Commons::RegisterLogGuiType();
    // The namespace is needed here: a bare RegisterComponentTypes() would name the enclosing
    // function and recurse.
    Brenn::Commons::Components::RegisterComponentTypes();
    Brenn::Commons::Transitions::RegisterComponentTypes();
    Brenn::Frameworks::RegisterComponentTypes();
    RegisterAppComponentType();
    Inputs::RegisterComponentTypes();
    Scenes::Games::RegisterComponentTypes();
    Brenn::TapTaps::RegisterComponentTypes();
    Scenes::Splashes::RegisterComponentTypes();
    Legacies::Components::RegisterComponentTypes();
}

}  // namespace AppMain
