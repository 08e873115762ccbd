#pragma once
// SceneTransition: the in and out steps of a visual scene transition. Both only write a line to
// the host log and complete at once; there is no fade.

#include "Host/Frame/Task.h"
#include "Host/Scene/Component.h"

namespace Brenn::Commons::Transitions {

class SceneTransition : public Host::Component {
public:
    // Writes the info line "In".
    virtual Host::Task<> TransitionIn();
    // Writes the info line "Out".
    virtual Host::Task<> TransitionOut();
};

// Registers the component types of this folder with the host's registry.
void RegisterComponentTypes();

}  // namespace Brenn::Commons::Transitions
