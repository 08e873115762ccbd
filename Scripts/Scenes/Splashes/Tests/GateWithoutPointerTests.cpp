// The whole road from the consent screen to a played game with a keyboard alone and with a gamepad
// alone, on the shipped scenes and the local TapTap stand-in, the devices injected into the
// headless backend as a player's: each screen starts with its first button selected, Navigate
// moves between its buttons, Submit presses the selected one.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "App/ComponentTypes.h"
#include "Host/Files/Settings.h"
#include "Host/Input/UiNavigation.h"
#include "Host/Testing/InputScene.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/ScriptedPlay.h"
#include "Host/Testing/TempFolder.h"
#include "Scripts/Inputs/GameInputActions.h"
#include "Scripts/Scenes/Games/GameScene.h"
#include "Scripts/Utils/PolyominoUtil.h"
#include "TapTapSdk/Local/LocalTapTap.h"
#include "TapTapSdk/Local/LoginOverlay.h"

namespace {

using Host::Testing::ScriptedPlay;
using TapTapSdk::LoginOverlay;

// One way of playing without a pointer: the script lines of its controls.
struct Controls {
    const char* name;
    std::string submit, down, up, left, right;
    // Lands two pieces, the first one moved aside.
    std::string twoPieces;
};

void PrintTo(const Controls& controls, std::ostream* out) {
    *out << controls.name;
}

class GateWithoutPointerTest : public ::testing::TestWithParam<Controls> {
protected:
    GateWithoutPointerTest() {
        AppMain::RegisterComponentTypes();
        Host::Settings::Open(data.Path());
        Utils::PolyominoUtil::Seed(7);
        Utils::PolyominoUtil::ResetBag();
        TapTapSdk::UseBackend(&local);
        actions.UI().Enable();
        scene.host.LoadSceneNow(scene.host.SceneNames().front());
        scene.Step();
    }
    ~GateWithoutPointerTest() override {
        TapTapSdk::UseBackend(nullptr);
        Host::Settings::Open("");
    }

    // Feeds `script` (device events at their times) and runs at least `seconds` of frames.
    void Play(const std::string& script, double seconds = 0.2) {
        ScriptedPlay::Parse(script).Play(
            scene.loop, seconds, 1.0 / 60.0,
            [&](const Host::Testing::ScriptEvent& e) { EXPECT_TRUE(injector.Inject(e)); });
    }
    // "0 <control>": one press at once.
    void Press(const std::string& control, double seconds = 0.2) {
        Play("0 " + control + "\n", seconds);
    }
    std::string Selected() const {
        auto selected = scene.events.CurrentSelected();
        return selected ? selected->Name() : "(nothing)";
    }
    std::string Scene() const { return scene.host.ActiveSceneName(); }
    bool StepUntilScene(const std::string& name) {
        for (int i = 0; i < 30 && Scene() != name; ++i) scene.Step();
        return Scene() == name;
    }
    bool HasWindow() const {
        for (const auto& o : scene.host.Objects())
            if (o->Name() == LoginOverlay::kObjectName) return true;
        return false;
    }
    int LandedCells() const {
        for (const auto& o : scene.host.Objects()) {
            if (o->Name() != "GameScene") continue;
            int cells = 0;
            const auto board = o->GetComponent<Scenes::Games::GameScene>()->ViewModel()->Board();
            for (int cell : board->Grid().Data()) cells += cell != 0 ? 1 : 0;
            return cells;
        }
        ADD_FAILURE() << "no game scene";
        return -1;
    }

    Host::Testing::TempFolder data{"gate-no-pointer"};
    Host::Testing::LogCapture log;
    Host::Testing::InputScene scene{BLOCKFALL_ASSET_SCENES_DIR, {1080, 1920}};
    GameInputActions actions;
    Host::Input::UiNavigation navigation{actions.UI().Submit(), actions.UI().Navigate(),
                                         scene.events};
    Host::Testing::DeviceInjector injector{scene.backend};
    TapTapSdk::LocalTapTap local{data.Path()};
};

TEST_P(GateWithoutPointerTest, LeadsFromConsentThroughTheLoginWindowToAPlayedGame) {
    const Controls& c = GetParam();
    ASSERT_EQ(Scene(), "Privacy");
    EXPECT_EQ(Selected(), "Accept");
    Press(c.down);
    EXPECT_EQ(Selected(), "Reject");
    Press(c.up);
    EXPECT_EQ(Selected(), "Accept");
    Press(c.submit);
    ASSERT_TRUE(StepUntilScene("Login"));
    EXPECT_EQ(Selected(), "LoginButton");

    // The window opens with its confirm button selected; cancel is to its left.
    Press(c.submit);
    ASSERT_TRUE(HasWindow());
    EXPECT_EQ(Selected(), LoginOverlay::kConfirmName);
    Press(c.down);
    EXPECT_EQ(Selected(), LoginOverlay::kConfirmName)
        << "the scene behind the window is out of reach";
    Press(c.left);
    EXPECT_EQ(Selected(), LoginOverlay::kCancelName);
    Press(c.submit);
    EXPECT_FALSE(HasWindow());
    EXPECT_TRUE(log.Contains("用户取消登录"));
    EXPECT_EQ(Selected(), "LoginButton") << "the selection comes back when the window closes";

    Press(c.submit);
    ASSERT_TRUE(HasWindow());
    Press(c.left);
    Press(c.right);
    EXPECT_EQ(Selected(), LoginOverlay::kConfirmName);
    Press(c.submit);
    ASSERT_TRUE(StepUntilScene("Game"));
    EXPECT_TRUE(log.Contains("登录成功，当前用户 ID：local-player"));

    scene.Step(5);
    EXPECT_EQ(LandedCells(), 0);
    Play(c.twoPieces, 1.0);
    EXPECT_EQ(LandedCells(), 8) << "two pieces landed";
    EXPECT_EQ(log.Count(Host::LogType::Exception), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, GateWithoutPointerTest,
    ::testing::Values(Controls{"Keyboard", "key enter", "key downArrow", "key upArrow",
                               "key leftArrow", "key rightArrow",
                               "0 key leftArrow\n0.1 key leftArrow\n0.2 key space\n"
                               "0.5 key space\n"},
                      Controls{"Gamepad", "button south", "button dpadDown", "button dpadUp",
                               "button dpadLeft", "button dpadRight",
                               "0 button west\n0.2 button south\n0.5 button south\n"}),
    [](const ::testing::TestParamInfo<Controls>& info) { return std::string(info.param.name); });

}  // namespace
