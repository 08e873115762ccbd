/*
 * Gathers the game screen's component registrations into one call, so that a caller needs to know
 * none of the types. A component added to this screen gets its Register call here, or the registry
 * will not learn of it from this function.
 */
#include "Scripts/Scenes/Games/ComponentTypes.h"

#include "Scripts/Scenes/Games/Components/BoardFrame.h"
#include "Scripts/Scenes/Games/Components/BoardView.h"
#include "Scripts/Scenes/Games/Components/GameUiView.h"
#include "Scripts/Scenes/Games/Components/PlayfieldFit.h"
#include "Scripts/Scenes/Games/Components/PreviewView.h"
#include "Scripts/Scenes/Games/GameScene.h"
#include "Scripts/Scenes/Games/GameView.h"

namespace Scenes::Games {

void RegisterComponentTypes() {
    Components::BoardView::Register();
    Components::PreviewView::Register();
    Components::GameUiView::Register();
    Components::PlayfieldFit::Register();
    Components::BoardFrame::Register();
    GameView::Register();
    GameScene::Register();
}

}  // namespace Scenes::Games
