#pragma once
// Bootstrap: hands the application state machine its first state when its scene loads.

#include "Frameworks/Runtime/AppStateProvider.h"
#include "Host/Scene/Ref.h"

namespace Brenn::Frameworks {

class Bootstrap : public Host::Component {
public:
    // Set in the scene data.
    Host::Ref<AppStateProvider> appStateProvider;

    // Makes the machine's instance, then enqueues the provider's state; NullReferenceError
    // without a provider.
    void OnCreate() override;
};

// Registers the component types of the framework with the host's registry.
void RegisterComponentTypes();

}  // namespace Brenn::Frameworks
