#pragma once
// Registers the input components with the host's component registry: "Inputs.InputManager",
// "Inputs.TouchInputManager" (field bias; methods OnFingerDown, OnFingerUpdate, OnFingerUp, OnTap,
// OnHardDrop) and "Inputs.TouchInputManagerV1" (methods OnFingerDown, OnFingerUpdate, OnFingerUp,
// OnDrop, OnHardDrop), and the host's touch-gesture package that they are bound to.

namespace Inputs {

void RegisterComponentTypes();

}  // namespace Inputs
