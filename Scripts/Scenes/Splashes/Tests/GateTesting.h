#pragma once
// A headless copy of the game's start-up gate for tests: the shipped privacy, splash and login
// scenes in a scratch scenes folder, with a small "Game" scene that only marks its arrival, the
// stored settings in a scratch folder, and helpers that click what a player would click.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "App/ComponentTypes.h"
#include "Host/Files/Settings.h"
#include "Host/Scene/SceneObject.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/TempFolder.h"
#include "Host/Ui/Canvas.h"
#include "Host/Ui/Graphic.h"
#include "Host/Ui/RectTransform.h"

namespace GateTesting {

namespace fs = std::filesystem;

// The scratch scenes folder: the shipped gate scenes and a marker "Game".
inline std::string WriteScenes(const std::string& root) {
    const fs::path scenes = fs::path(root) / "Scenes";
    fs::create_directories(scenes);
    for (const char* name : {"Privacy", "Splash", "Login"}) {
        fs::copy_file(fs::path(BLOCKFALL_ASSET_SCENES_DIR) / (std::string(name) + ".json"),
                      scenes / (std::string(name) + ".json"));
    }
    std::ofstream(scenes / "Game.json") << R"({"objects": [{"name": "GameMarker"}]})";
    std::ofstream(scenes / "scenes.json")
        << R"({"scenes": ["Privacy", "Splash", "Login", "Game"]})";
    return scenes.string();
}

class GateFixture : public ::testing::Test {
protected:
    GateFixture() {
        AppMain::RegisterComponentTypes();
        Host::Settings::Open(data.Path());
    }
    ~GateFixture() override { Host::Settings::Open(""); }

    // The named object of the loaded scenes; a failed assertion when there is none.
    Host::Ref<Host::SceneObject> Find(const std::string& name) {
        for (const auto& o : game->host.Objects())
            if (o->Name() == name) return o;
        ADD_FAILURE() << "no object named " << name;
        return nullptr;
    }
    // The screen centre of the interface object `name`.
    Host::Vector2 CentreOf(const std::string& name) {
        auto object = Find(name);
        auto rect = object ? object->GetComponent<Host::Ui::RectTransform>() : nullptr;
        if (!rect) return {-1, -1};
        const Host::Ui::UiRect r = rect->Rect();
        return rect->OwningCanvas()->ToScreen({r.x + r.width / 2, r.y + r.height / 2});
    }
    // The screen point `outside` pixels beyond the middle of the right edge of `name`.
    Host::Vector2 RightOf(const std::string& name, float outside) {
        auto object = Find(name);
        auto rect = object ? object->GetComponent<Host::Ui::RectTransform>() : nullptr;
        if (!rect) return {-1, -1};
        const Host::Ui::UiRect r = rect->Rect();
        const Host::Vector2 edge =
            rect->OwningCanvas()->ToScreen({r.x + r.width, r.y + r.height / 2});
        return {edge.x + outside, edge.y};
    }
    // A mouse click at `screen`, then a frame for the click's consequences.
    void ClickAt(Host::Vector2 screen) {
        game->backend.InjectMouseMotion(screen);
        game->backend.InjectMouseButton(Host::Ui::PointerButton::Left, true, screen);
        game->Step();
        game->backend.InjectMouseButton(Host::Ui::PointerButton::Left, false, screen);
        game->Step();
    }
    void Click(const std::string& name) { ClickAt(CentreOf(name)); }
    // Steps frames until the active scene is `scene` (at most `frames`).
    bool StepUntilScene(const std::string& scene, int frames = 30) {
        for (int i = 0; i < frames && game->host.ActiveSceneName() != scene; ++i) game->Step();
        return game->host.ActiveSceneName() == scene;
    }
    void Start(Host::Vector2Int size = {1080, 1920}) {
        game = std::make_unique<Host::Testing::HeadlessScene>(scenesDir, size);
        game->host.LoadSceneNow(game->host.SceneNames().front());
        game->Step();
    }

    Host::Testing::TempFolder assets{"gate-assets"};
    Host::Testing::TempFolder data{"gate-data"};
    const std::string scenesDir = WriteScenes(assets.Path());
    Host::Testing::LogCapture log;
    std::unique_ptr<Host::Testing::HeadlessScene> game;
};

}  // namespace GateTesting
