#pragma once
// Scenes::Games::Components::BoardFrame: the well behind the board and the frame around it, drawn
// once when the component is created. `well` gets `wellTile` on every board cell (0..width-1,
// 0..height-1); `frame`, whose cells are `frameCellsPerCell` times finer than the board's, gets
// `frameTile` on a ring one of its cells thick just outside the board. Both layers sit where the
// board's layers sit (their lower-left corner at the board's first cell). Main thread only.

#include "Host/Graphics/Tilemap.h"
#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"

namespace Scenes::Games::Components {

class BoardFrame final : public Host::Component {
public:
    // Scene fields.
    Host::Ref<Host::Tilemap> well;
    Host::Ref<Host::Tilemap> frame;
    Host::Vector2Int size{10, 20};
    int frameCellsPerCell = 4;
    Host::TilePtr wellTile;
    Host::TilePtr frameTile;

    void OnCreate() override;

    static void Register();
};

}  // namespace Scenes::Games::Components
