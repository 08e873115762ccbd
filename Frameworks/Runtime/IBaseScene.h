#pragma once
// The scene controller interface: an enter flow started by RunSceneFlow and an exit flow.

#include "Host/Frame/Task.h"

namespace Brenn::Frameworks {

class IBaseScene {
public:
    virtual ~IBaseScene() = default;
    virtual void RunSceneFlow() = 0;
    virtual Host::Task<> Enter() = 0;
    virtual Host::Task<> Exit() = 0;
};

}  // namespace Brenn::Frameworks
