#pragma once
// Registers the scene components of the screen fitting, the interface controls and the drag
// handler.

namespace Brenn::Commons::Components {

void RegisterComponentTypes();

}  // namespace Brenn::Commons::Components
