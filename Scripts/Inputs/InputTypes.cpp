/*
 * Makes the input components known to the host under fixed text names, together with the members
 * that can be reached by name.
 */
#include "Scripts/Inputs/InputTypes.h"

#include "Host/Input/TouchGestures.h"
#include "Host/Physics2D/Collider2D.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Scripts/Inputs/InputManager.h"
#include "Scripts/Inputs/TouchInputManager.h"
#include "Scripts/Inputs/TouchInputManagerV1.h"

namespace Inputs {

void RegisterComponentTypes() {
    // The host's own shape and input types are registered ahead of the components that build on
    // them.
    Host::RegisterShape2DTypes();
    Host::Input::RegisterInputTypes();
    auto& registry = Host::ComponentRegistry::Instance();
    // No methods are listed: this component subscribes itself in OnCreate and gets pointer events
    // through its handler interfaces.
    registry.Register<InputManager>("Inputs.InputManager");
    registry.Register<TouchInputManager>("Inputs.TouchInputManager")
        .Field("bias", &TouchInputManager::bias)
        .Method("OnFingerDown", &TouchInputManager::OnFingerDown)
        .Method("OnFingerUpdate", &TouchInputManager::OnFingerUpdate)
        .Method("OnFingerUp", &TouchInputManager::OnFingerUp)
        .Method("OnTap", &TouchInputManager::OnTap)
        .Method("OnHardDrop", &TouchInputManager::OnHardDrop);
    // The strings are separate from the C++ names, so renaming a method here does not change the
    // name it is registered under.
    registry.Register<TouchInputManagerV1>("Inputs.TouchInputManagerV1")
        .Method("OnFingerDown", &TouchInputManagerV1::OnFingerDown)
        .Method("OnFingerUpdate", &TouchInputManagerV1::OnFingerUpdate)
        .Method("OnFingerUp", &TouchInputManagerV1::OnFingerUp)
        .Method("OnDrop", &TouchInputManagerV1::OnDrop)
        .Method("OnHardDrop", &TouchInputManagerV1::OnHardDrop);
}

}  // namespace Inputs
