#pragma once
// Scenes::Games::GameScene: the game scene's controller. At scene start it makes one
// GameViewModel (a new game) and starts the enter flow, which loads the game view; every step
// completes at once, so the first frame shows the first piece. When the host destroys it (the
// scene is left or reloaded for a restart) it runs the exit flow, which unloads the game view
// before the next scene's game view loads. Main thread only.

#include <memory>

#include "Frameworks/Runtime/BaseScene.h"
#include "Scripts/Scenes/Games/GameView.h"
#include "Scripts/Scenes/Games/GameViewModel.h"

namespace Scenes::Games {

class GameScene final : public Brenn::Frameworks::BaseScene {
public:
    // Scene field.
    Host::Ref<GameView> gameView;

    void OnSceneStart() override;
    void OnDestroyed() override;
    Host::Task<> Enter() override;
    Host::Task<> Exit() override;

    // The running game, or null before scene start.
    const std::shared_ptr<GameViewModel>& ViewModel() const { return _viewModel; }

    static void Register();

private:
    std::shared_ptr<GameViewModel> _viewModel;
};

}  // namespace Scenes::Games
