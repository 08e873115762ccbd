#pragma once
// ScenesManager: the framework's back action.

namespace Brenn::Frameworks::ScenesManager {

// Goes back one application state when the state machine can, else quits the application.
void Finish();

}  // namespace Brenn::Frameworks::ScenesManager
