#include "App/ComponentTypes.h"

#include "Commons/Runtime/Transitions/SceneTransition.h"
#include "Frameworks/Runtime/Bootstrap.h"

namespace App {

void RegisterComponentTypes() {
    Brenn::Commons::Transitions::RegisterComponentTypes();
    Brenn::Frameworks::RegisterComponentTypes();
}

}  // namespace App
