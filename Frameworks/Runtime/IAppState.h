#pragma once
// Application states: an asynchronous enter and exit. AppState's both complete at once.
// A state's type name (for the state machine's ignore set) is registered with Host::TypeName.

#include "Host/Frame/Task.h"

namespace Brenn::Frameworks {

class IAppState {
public:
    virtual ~IAppState() = default;
    virtual Host::Task<> Enter() = 0;
    virtual Host::Task<> Exit() = 0;
};

class AppState : public IAppState {
public:
    Host::Task<> Enter() override { return Host::CompletedTask(); }
    Host::Task<> Exit() override { return Host::CompletedTask(); }
};

}  // namespace Brenn::Frameworks
