/*
 * Ties one view model to the scene's lifetime: scene start creates it and runs the flow, Enter
 * hands it to the game view, and destruction runs Exit, which takes things down in the reverse
 * order.
 */
#include "Scripts/Scenes/Games/GameScene.h"

#include "Host/Scene/ComponentRegistry.h"

namespace Scenes::Games {

void GameScene::OnSceneStart() {
    // A repeated start keeps the running game. The model must exist before the flow runs, because
    // Enter passes it on.
    if (_viewModel) return;
    _viewModel = std::make_shared<GameViewModel>();
    RunSceneFlow();
}

void GameScene::OnDestroyed() {
    Exit().Forget();
}

Host::Task<> GameScene::Enter() {
    co_await BaseScene::Enter();
    co_await gameView->LoadData(_viewModel);
}

Host::Task<> GameScene::Exit() {
    co_await gameView->UnloadData();
    co_await BaseScene::Exit();
}

void GameScene::Register() {
    Host::ComponentRegistry::Instance()
        .Register<GameScene>("Scenes.Games.GameScene")
        .Field("gameView", &GameScene::gameView);
}

}  // namespace Scenes::Games
