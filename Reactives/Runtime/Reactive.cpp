/*
 * Holds the transition interface's out-of-line destructor.
 */
#include "Reactives/Runtime/Reactive.h"

namespace Brenn::Reactives {

// Pure virtual, yet derived destructors call it, so linking needs this body.
IReactiveTransition::~IReactiveTransition() = default;

}  // namespace Brenn::Reactives
