#pragma once
// Registers the scene components of the screen fitting and the interface controls.

namespace Brenn::Commons::Components {

void RegisterComponentTypes();

}  // namespace Brenn::Commons::Components
