/*
 * Places cell views on the parent's grid: SetPos writes the local position directly, while
 * Duplicate goes through world space.
 */
#include "Scripts/Legacies/Components/TileView.h"

#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"

namespace Legacies::Components {

Host::Ref<TileView> TileView::Duplicate(Host::Vector2Int pos) {
    const auto parent = Object().Parent();
    auto clone = Host::Instantiate(Host::Ref<TileView>(this), parent);
    Host::Vector3 world{static_cast<float>(pos.x), static_cast<float>(pos.y), 0};
    if (parent) world = parent->TransformPoint(world);
    // Cleared after the transform, so that the parent's own depth does not carry over. Without a
    // parent, pos is used as the world point.
    world.z = 0;
    clone->Object().SetPosition(world);
    return clone;
}

void TileView::SetPos(Host::Vector2Int pos) {
    Object().SetLocalPosition({static_cast<float>(pos.x), static_cast<float>(pos.y), 0});
}

void TileView::Register() {
    Host::ComponentRegistry::Instance().Register<TileView>("Legacies.Components.TileView");
}

}  // namespace Legacies::Components
