/*
 * Turns the loading of a scene into the state machine's first request, and registers the component
 * under the name that scene data uses.
 */
#include "Frameworks/Runtime/Bootstrap.h"

#include "Frameworks/Runtime/AppStateMachine.h"
#include "Host/Core/Errors.h"
#include "Host/Scene/ComponentRegistry.h"

namespace Brenn::Frameworks {

void Bootstrap::OnCreate() {
    auto& machine = AppStateMachine::Instance();
    // Checked before GetState, so a missing provider leaves the stack and queue untouched.
    if (!appStateProvider) throw Host::NullReferenceError();
    machine.EnqueueState(appStateProvider->GetState());
}

void RegisterComponentTypes() {
    Host::ComponentRegistry::Instance()
        .Register<Bootstrap>("Brenn.Frameworks.Bootstrap")
        .Field("appStateProvider", &Bootstrap::appStateProvider);
}

}  // namespace Brenn::Frameworks
