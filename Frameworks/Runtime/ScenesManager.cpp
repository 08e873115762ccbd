/*
 * Turns one back request into either a state change or the end of the application, decided by the
 * stack's depth.
 */
#include "Frameworks/Runtime/ScenesManager.h"

#include "Frameworks/Runtime/AppStateMachine.h"
#include "Host/Scene/SceneHost.h"

namespace Brenn::Frameworks::ScenesManager {

void Finish() {
    auto& machine = AppStateMachine::Instance();
    if (machine.CanBackState()) {
        machine.BackState();
    } else {
        Host::Application::Quit();
    }
}

}  // namespace Brenn::Frameworks::ScenesManager
