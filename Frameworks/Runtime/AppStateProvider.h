#pragma once
// AppStateProvider: a scene component that names the application's first state.

#include <memory>

#include "Frameworks/Runtime/IAppState.h"
#include "Host/Scene/Component.h"

namespace Brenn::Frameworks {

class AppStateProvider : public Host::Component {
public:
    virtual std::shared_ptr<IAppState> GetState() = 0;
};

}  // namespace Brenn::Frameworks
