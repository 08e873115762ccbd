#include "Commons/Runtime/Transitions/SceneTransition.h"

#include "Commons/Runtime/Transitions/SceneTransitor.h"
#include "Host/Frame/Awaitables.h"
#include "Host/Log/HostLog.h"
#include "Host/Scene/ComponentRegistry.h"

namespace Brenn::Commons::Transitions {

Host::Task<> SceneTransition::TransitionIn() {
    Host::HostLog::Info("In");
    return Host::CompletedTask();
}

Host::Task<> SceneTransition::TransitionOut() {
    Host::HostLog::Info("Out");
    return Host::CompletedTask();
}

void RegisterComponentTypes() {
    auto& registry = Host::ComponentRegistry::Instance();
    registry.Register<SceneTransitor>("Brenn.Commons.Transitions.SceneTransitor");
    registry.Register<SceneTransition>("Brenn.Commons.Transitions.SceneTransition");
}

}  // namespace Brenn::Commons::Transitions
