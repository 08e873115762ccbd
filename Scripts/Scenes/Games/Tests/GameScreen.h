#pragma once
// The shipped game scene run headless for tests: a data folder of its own, a reproducible deal,
// handles to the running game's components, and the input system wired in as the game wires it
// (keys, controllers and fingers injected through the headless backend reach the game's input
// managers).

#include <memory>
#include <string>
#include <vector>

#include "Host/Testing/InputScene.h"
#include "Host/Testing/ScriptedPlay.h"
#include "Host/Testing/TempFolder.h"
#include "Scripts/Scenes/Games/GameScene.h"
#include "Scripts/Scenes/Games/GameView.h"

namespace Scenes::Games::Testing {

// Registers every component type that the game scene names.
void RegisterGameSceneTypes();

class GameScreen {
public:
    // Opens the stored settings in `dataFolder`, seeds the deal and loads the scene "Game".
    GameScreen(const std::string& dataFolder, Host::Vector2Int size = {540, 960},
               unsigned seed = 7);
    ~GameScreen();

    Host::Ref<GameScene> Scene() const;
    Host::Ref<GameView> View() const;
    std::shared_ptr<GameViewModel> ViewModel() const;
    std::shared_ptr<Entities::Blockfalls::Board> Board() const;
    Host::Ref<Host::SceneObject> Find(const std::string& name) const;

    // Hands "game" events of a script to the game view: move <columns>, rotate <turns>,
    // drop <rows>, hardDrop, shift; and "key", "button" and "finger" events to the headless
    // backend as device input (Host::Testing::InjectDeviceEvent).
    void Dispatch(const Host::Testing::ScriptEvent& event);
    // Hard drops until the game is over (at most `limit` pieces), one frame after each.
    void PlayToGameOver(int limit = 200);
    // Steps `frames` frames of 10 ms and gives the ones (counted from 1) in which the falling
    // piece went down a row.
    std::vector<int> RowStepFrames(int frames);

    Host::Testing::InputScene headless;

private:
    Host::Testing::DeviceInjector injector_;
};

}  // namespace Scenes::Games::Testing
