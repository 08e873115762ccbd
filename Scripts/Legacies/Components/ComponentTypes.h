#pragma once
// Registers the older per-tile views: "Legacies.Components.BoardView",
// "Legacies.Components.PolyominoView" and "Legacies.Components.TileView".

namespace Legacies::Components {

void RegisterComponentTypes();

}  // namespace Legacies::Components
