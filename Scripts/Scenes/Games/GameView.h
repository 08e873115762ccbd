#pragma once
// Scenes::Games::GameView: binds one game's view model to the screen and to the player.
//
// LoadData loads, in this order, the score display, the board view (whose first gravity step
// spawns the first piece), the two previews, then observes the board (so its observer runs after
// theirs: a record is drawn before it is scored) and connects the four input handlers: to the
// application's InputManager (whose "Player" map it then enables) and to the scene's
// TouchInputManager. UnloadData undoes it: the touch handlers, the "Player" map, the InputManager
// handlers, the board subscription, then the child views in the order first preview, second
// preview, board view, score display.
//
// The board observer scores every lines-cleared transition and, on game over, logs "Game Over!
// Your score: <score>" and stores a new best score. After game over a sideways move, a soft drop
// or a swap restarts by loading the active scene again (carried out at the next scene change);
// a rotation and a hard drop reach the board, which ignores them. Main thread only.

#include <memory>

#include "Commons/Runtime/Components/IDataView.h"
#include "Host/Math/Math.h"
#include "Host/Rx/Disposable.h"
#include "Recordables/Runtime/ITransition.h"
#include "Scripts/Inputs/TouchInputManager.h"
#include "Scripts/Scenes/Games/Components/BoardView.h"
#include "Scripts/Scenes/Games/Components/GameUiView.h"
#include "Scripts/Scenes/Games/Components/PreviewView.h"
#include "Scripts/Scenes/Games/GameViewModel.h"

namespace Scenes::Games {

class GameView final : public Brenn::Commons::Components::DataView<std::shared_ptr<GameViewModel>> {
public:
    using BoardSnapshot = std::shared_ptr<const Entities::Blockfalls::Board>;

    // Scene fields.
    Host::Ref<Inputs::TouchInputManager> touchInputManager;
    Host::Ref<Components::GameUiView> uiView;
    Host::Ref<Components::BoardView> boardView;
    Host::Ref<Components::PreviewView> previewView1;
    Host::Ref<Components::PreviewView> previewView2;

    Host::Task<> LoadData(std::shared_ptr<GameViewModel> data) override;
    Host::Task<> UnloadData() override;

    void OnBoardChanged(const BoardSnapshot& previous, const BoardSnapshot& current,
                        const Brenn::Recordables::TransitionsPtr& transitions);

    // Input handlers: x = columns to move, y = quarter turns (clockwise positive).
    void OnTransform(Host::Vector2Int trans);
    // Rows to soft-drop.
    void OnDrop(int times);
    void OnHardDrop();
    void OnShift(int offset);

    static void Register();

private:
    bool IsGameOver() const;
    // Loads the active scene again at the next scene change.
    void Restart();
    // Adds (or removes) the four input handlers to (or from) an input component's events.
    template <class Manager>
    void Connect(Manager& manager);
    template <class Manager>
    void Disconnect(Manager& manager);

    Host::Rx::CompositeDisposable _disposable;
};

}  // namespace Scenes::Games
