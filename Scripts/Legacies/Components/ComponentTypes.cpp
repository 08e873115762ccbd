/*
 * Makes the three older view types known to the component registry by calling each one's own
 * Register.
 */
#include "Scripts/Legacies/Components/ComponentTypes.h"

#include "Scripts/Legacies/Components/BoardView.h"
#include "Scripts/Legacies/Components/PolyominoView.h"
#include "Scripts/Legacies/Components/TileView.h"

namespace Legacies::Components {

void RegisterComponentTypes() {
    TileView::Register();
    PolyominoView::Register();
    BoardView::Register();
}

}  // namespace Legacies::Components
