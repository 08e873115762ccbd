#pragma once
// BaseScene: the base of scene controllers. A subclass calls RunSceneFlow from its scene-start
// event; it starts Enter without awaiting it. The base Enter and Exit complete at once; the base
// never starts Exit itself. An override of Enter awaits the base first; one of Exit awaits the
// base last.

#include "Frameworks/Runtime/IBaseScene.h"
#include "Host/Scene/Component.h"

namespace Brenn::Frameworks {

class BaseScene : public Host::Component, public IBaseScene {
public:
    // Starts Enter() and returns at once: the part that completes synchronously runs inside this
    // call, the rest on later frames. A failure of the flow, also before its first wait, goes to
    // the host log and never to the caller.
    void RunSceneFlow() final;
    Host::Task<> Enter() override;
    Host::Task<> Exit() override;
};

}  // namespace Brenn::Frameworks
