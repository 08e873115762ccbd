#include "Frameworks/Runtime/Bootstrap.h"

#include "Frameworks/Runtime/AppStateMachine.h"
#include "Host/ComponentRegistry.h"
#include "Host/Errors.h"

namespace Brenn::Frameworks {

void Bootstrap::OnCreate() {
    auto& machine = AppStateMachine::Instance();
    if (!appStateProvider) throw Host::NullReferenceError();
    machine.EnqueueState(appStateProvider->GetState());
}

void RegisterComponentTypes() {
    Host::ComponentRegistry::Instance()
        .Register<Bootstrap>("Brenn.Frameworks.Bootstrap")
        .Field("appStateProvider", &Bootstrap::appStateProvider);
}

}  // namespace Brenn::Frameworks
