/*
 * Runs the shipped game scene without a window so that tests can play it and look inside.
 * Construction prepares settings, deal and component types before the scene loads, then runs one
 * frame. The accessors search the live scene on each call, so after a restart they give the new
 * game's objects, while handles fetched earlier still belong to the old one. Script events go
 * either to the input backend or straight to the game view.
 */
#include "Scripts/Scenes/Games/Tests/GameScreen.h"

#include <stdexcept>

#include "Commons/Runtime/Components/ComponentTypes.h"
#include "Host/Audio/AudioSource.h"
#include "Host/Files/Settings.h"
#include "Host/Graphics/Camera.h"
#include "Host/Graphics/TileAndSpriteTypes.h"
#include "Host/Ui/UiTypes.h"
#include "Scripts/Inputs/InputTypes.h"
#include "Scripts/Scenes/Games/ComponentTypes.h"
#include "Scripts/Utils/PolyominoUtil.h"

namespace Scenes::Games::Testing {

void RegisterGameSceneTypes() {
    Host::RegisterAudioTypes();
    Host::RegisterCameraType();
    Host::RegisterTileAndSpriteTypes();
    Host::Ui::RegisterUiTypes();
    Brenn::Commons::Components::RegisterComponentTypes();
    Inputs::RegisterComponentTypes();
    RegisterComponentTypes();
}

namespace {
// Called while `headless` is being initialised, so all this is in place before the scene load
// deals the first piece.
std::string OpenSettings(const std::string& folder, unsigned seed) {
    Host::Settings::Open(folder);
    Utils::PolyominoUtil::Seed(seed);
    Utils::PolyominoUtil::ResetBag();
    RegisterGameSceneTypes();
    return GAME_SCENES_DIR;
}
}  // namespace

GameScreen::GameScreen(const std::string& dataFolder, Host::Vector2Int size, unsigned seed)
    : headless(OpenSettings(dataFolder, seed), size), injector_(headless.backend) {
    headless.host.LoadSceneNow("Game");
    headless.Step();
}

GameScreen::~GameScreen() {
    // Runs before `headless` is destroyed, so the scene still exists when the settings switch.
    Host::Settings::Open(std::string());
}

Host::Ref<Host::SceneObject> GameScreen::Find(const std::string& name) const {
    for (const auto& object : headless.host.Objects()) {
        // The first match wins; `Scene` and `View` use the result unchecked, so their objects must
        // exist.
        if (object->Name() == name) return object;
    }
    return nullptr;
}

Host::Ref<GameScene> GameScreen::Scene() const {
    return Find("GameScene")->GetComponent<GameScene>();
}
Host::Ref<GameView> GameScreen::View() const {
    return Find("GameView")->GetComponent<GameView>();
}
std::shared_ptr<GameViewModel> GameScreen::ViewModel() const {
    return Scene()->ViewModel();
}
std::shared_ptr<Entities::Blockfalls::Board> GameScreen::Board() const {
    return ViewModel()->Board();
}

void GameScreen::Dispatch(const Host::Testing::ScriptEvent& event) {
    // Device events end here and wait for a frame; "game" events below act at once.
    if (injector_.Inject(event)) return;
    if (event.device != "game") throw std::invalid_argument("not a game event: " + event.device);
    const auto value = [&](int fallback) {
        // Fractions are cut off: 1.9 gives 1.
        return event.values.empty() ? fallback : static_cast<int>(event.values[0]);
    };
    auto view = View();
    if (event.control == "move") {
        view->OnTransform({value(1), 0});
    } else if (event.control == "rotate") {
        view->OnTransform({0, value(1)});
    } else if (event.control == "drop") {
        view->OnDrop(value(1));
    } else if (event.control == "hardDrop") {
        view->OnHardDrop();
    } else if (event.control == "shift") {
        view->OnShift(value(1));
    } else {
        throw std::invalid_argument("unknown game control: " + event.control);
    }
}

void GameScreen::PlayToGameOver(int limit) {
    // Reaching `limit` ends the loop silently, so callers check `IsGameOver` themselves.
    for (int i = 0; i < limit && !Board()->IsGameOver(); ++i) {
        View()->OnHardDrop();
        headless.Step();
    }
}

std::vector<int> GameScreen::RowStepFrames(int frames) {
    // Only this piece is watched: once it lands, later pieces add nothing.
    const auto piece = Board()->CurrentPolyomino();
    std::vector<int> steps;
    int y = piece->Pos().y;
    for (int frame = 1; frame <= frames; ++frame) {
        headless.loop.StepMillis(10);
        if (piece->Pos().y != y) {
            // A fall of several rows within one frame counts once. At 0.96 s a row, 200 frames
            // give about 96 and 192.
            steps.push_back(frame);
            y = piece->Pos().y;
        }
    }
    return steps;
}

}  // namespace Scenes::Games::Testing
