/*
 * Paints two tile layers once, at creation, from the component's fields, which have to be set by
 * then. Either layer may be left out.
 */
#include "Scripts/Scenes/Games/Components/BoardFrame.h"

#include "Host/Core/Errors.h"
#include "Host/Scene/ComponentRegistry.h"

namespace Scenes::Games::Components {

void BoardFrame::OnCreate() {
    // Checked before any tile is set, because the value is a divisor further down.
    if (frameCellsPerCell < 1) throw Host::ArgumentOutOfRangeError("frameCellsPerCell");
    if (well) {
        for (int x = 0; x < size.x; ++x) {
            for (int y = 0; y < size.y; ++y) well->SetTile({x, y, 0}, wellTile);
        }
    }
    if (frame) {
        // A 10 x 20 board at 4 gives w = 40 and h = 80, so the ring runs from -1 to 40 and from -1
        // to 80.
        const int w = size.x * frameCellsPerCell;
        const int h = size.y * frameCellsPerCell;
        for (int x = -1; x <= w; ++x) {
            frame->SetTile({x, -1, 0}, frameTile);
            frame->SetTile({x, h, 0}, frameTile);
        }
        // The loop above has already covered the corners.
        for (int y = 0; y < h; ++y) {
            frame->SetTile({-1, y, 0}, frameTile);
            frame->SetTile({w, y, 0}, frameTile);
        }
        // At 4 the cells are 0.25 wide, so 40 of them span ten board cells.
        frame->cellSize = 1.0f / static_cast<float>(frameCellsPerCell);
    }
}

void BoardFrame::Register() {
    Host::ComponentRegistry::Instance()
        .Register<BoardFrame>("Scenes.Games.Components.BoardFrame")
        .Field("well", &BoardFrame::well)
        .Field("frame", &BoardFrame::frame)
        .Field("size", &BoardFrame::size)
        .Field("frameCellsPerCell", &BoardFrame::frameCellsPerCell)
        .Field("wellTile", &BoardFrame::wellTile)
        .Field("frameTile", &BoardFrame::frameTile);
}

}  // namespace Scenes::Games::Components
