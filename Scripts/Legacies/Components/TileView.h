#pragma once
// Legacies::Components::TileView: one filled cell of a piece, as a scene object of its own.
// Duplicate clones it beside itself (under the same parent) at a cell of the parent's grid;
// SetPos moves it to one. Main thread only.

#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"

namespace Legacies::Components {

class TileView final : public Host::Component {
public:
    // A clone of this cell view, a child of this view's parent, at the world point of the
    // parent-local point (pos.x, pos.y, 0) with z set to 0.
    Host::Ref<TileView> Duplicate(Host::Vector2Int pos);
    // Local position (pos.x, pos.y, 0).
    void SetPos(Host::Vector2Int pos);

    static void Register();
};

}  // namespace Legacies::Components
