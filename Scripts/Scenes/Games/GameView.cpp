/*
 * Connects player input to the board and board records to the score. Input handlers call the
 * board, or ask for a restart once the game is over; the board's records then come back through
 * OnBoardChanged, which updates the view model. Loading and unloading bracket this: handlers are
 * attached only after the child views are loaded and detached before they are unloaded.
 */
#include "Scripts/Scenes/Games/GameView.h"

#include <fmt/format.h>

#include "Commons/Runtime/Log.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"
#include "Scripts/Inputs/InputManager.h"

namespace Scenes::Games {

namespace {
using Entities::Blockfalls::Board;
}  // namespace

// A template because it serves two input components; each handler type is taken from the manager's
// own event, so the two need only share the event names and compatible signatures.
template <class Manager>
void GameView::Connect(Manager& manager) {
    manager.OnTransformEvent +=
        decltype(manager.OnTransformEvent)::Handler::template Bind<&GameView::OnTransform>(this);
    manager.OnDropEvent +=
        decltype(manager.OnDropEvent)::Handler::template Bind<&GameView::OnDrop>(this);
    manager.OnHardDropEvent +=
        decltype(manager.OnHardDropEvent)::Handler::template Bind<&GameView::OnHardDrop>(this);
    manager.OnShiftEvent +=
        decltype(manager.OnShiftEvent)::Handler::template Bind<&GameView::OnShift>(this);
}

// Builds each handler again from the same method and object, as removal has to find the one that
// Connect added. An event added there needs its counterpart here, or it would keep calling a view
// that is gone.
template <class Manager>
void GameView::Disconnect(Manager& manager) {
    manager.OnTransformEvent -=
        decltype(manager.OnTransformEvent)::Handler::template Bind<&GameView::OnTransform>(this);
    manager.OnDropEvent -=
        decltype(manager.OnDropEvent)::Handler::template Bind<&GameView::OnDrop>(this);
    manager.OnHardDropEvent -=
        decltype(manager.OnHardDropEvent)::Handler::template Bind<&GameView::OnHardDrop>(this);
    manager.OnShiftEvent -=
        decltype(manager.OnShiftEvent)::Handler::template Bind<&GameView::OnShift>(this);
}

Host::Task<> GameView::LoadData(std::shared_ptr<GameViewModel> data) {
    co_await DataView::LoadData(data);
    co_await uiView->LoadData(data);
    co_await boardView->LoadData(data->Board());
    co_await previewView1->LoadData(data->Board());
    co_await previewView2->LoadData(data->Board());
    // Subscribed after the board view has made its first step, so this observer must not count on
    // seeing the changes of that step one by one.
    _disposable.Add(
        data->Board()->Collect([this](const BoardSnapshot& previous, const BoardSnapshot& current,
                                      const Brenn::Recordables::TransitionsPtr& transitions) {
            OnBoardChanged(previous, current, transitions);
        }));
    auto input = Inputs::InputManager::Instance();
    Connect(*input);
    input->SetPlayerEnable(true);
    Connect(*touchInputManager);
}

Host::Task<> GameView::UnloadData() {
    // The touch manager belongs to this scene; when the scene goes it may have gone first.
    if (touchInputManager) Disconnect(*touchInputManager);
    // Input is cut off before the subscription and the child views go, so no key press can change
    // the board halfway through the unload.
    auto input = Inputs::InputManager::Instance();
    input->SetPlayerEnable(false);
    Disconnect(*input);
    _disposable.Dispose();
    co_await previewView1->UnloadData();
    co_await previewView2->UnloadData();
    co_await boardView->UnloadData();
    co_await uiView->UnloadData();
    co_await DataView::UnloadData();
}

void GameView::OnBoardChanged(const BoardSnapshot&, const BoardSnapshot&,
                              const Brenn::Recordables::TransitionsPtr& transitions) {
    if (!transitions) return;
    // Transitions are handled in list order, so lines cleared earlier in the same record are
    // already in the score when a game over logs and stores it.
    for (const auto& transition : *transitions) {
        if (auto* cleared = dynamic_cast<const Board::ClearLinesTransition*>(transition.get())) {
            Data()->AddScore(cleared->LinesCleared());
        } else if (dynamic_cast<const Board::GameOverTransition*>(transition.get())) {
            Brenn::Commons::Log::N(
                fmt::format("Game Over! Your score: {0}", Data()->Score()->Value()));
            Data()->UpdateRecord();
        }
    }
}

bool GameView::IsGameOver() const {
    return Data()->Board()->IsGameOver();
}

void GameView::Restart() {
    auto& host = Host::SceneHost::Require();
    // Only requests the load. This view stays connected until the scene is destroyed, whose exit
    // flow then unloads it.
    host.LoadScene(host.ActiveSceneName());
}

void GameView::OnTransform(Host::Vector2Int trans) {
    if (IsGameOver()) {
        // After game over (1, 0) or (-1, 0) restarts, while a pure rotation such as (0, 1) does
        // nothing and returns here.
        if (trans.x != 0) Restart();
        return;
    }
    Data()->Board()->Transform(trans);
}

void GameView::OnDrop(int times) {
    if (IsGameOver()) {
        Restart();
        return;
    }
    Data()->Board()->Drop(times);
}

void GameView::OnHardDrop() {
    // Has no game-over branch, unlike the other handlers: a hard drop never restarts the game.
    Data()->Board()->HardDrop();
}

void GameView::OnShift(int offset) {
    if (IsGameOver()) {
        Restart();
        return;
    }
    // The board takes a two-dimensional offset; input supplies only its x part.
    Data()->Board()->Shift({offset, 0});
}

void GameView::Register() {
    Host::ComponentRegistry::Instance()
        .Register<GameView>("Scenes.Games.GameView")
        .Field("touchInputManager", &GameView::touchInputManager)
        .Field("uiView", &GameView::uiView)
        .Field("boardView", &GameView::boardView)
        .Field("previewView1", &GameView::previewView1)
        .Field("previewView2", &GameView::previewView2)
        .Method("OnTransform", &GameView::OnTransform)
        .Method("OnDrop", &GameView::OnDrop)
        .Method("OnHardDrop", &GameView::OnHardDrop)
        .Method("OnShift", &GameView::OnShift);
}

}  // namespace Scenes::Games
