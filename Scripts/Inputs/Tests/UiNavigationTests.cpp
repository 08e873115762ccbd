// The keyboard and the gamepad in the interface: the game's submit and navigate actions press the
// selected button and move the selection, in the frame the key arrives, one step per press.

#include <gtest/gtest.h>

#include "Host/Input/UiNavigation.h"
#include "Host/Testing/InputScene.h"
#include "Host/Ui/Canvas.h"
#include "Host/Ui/Selectable.h"
#include "Scripts/Inputs/GameInputActions.h"

namespace {

using Host::Backends::ControllerButton;
using Host::Input::Key;

// Two buttons, one above the other with Top selected, driven by injected keys and controller
// buttons. Members are built in declaration order, and navigation takes the Submit and Navigate
// actions from actions and the events from scene, so it must stay declared below both.
class UiNavigationTest : public ::testing::Test {
protected:
    UiNavigationTest() {
        auto canvas = scene.host.CreateObject("Canvas");
        canvas->AddComponent<Host::Ui::Canvas>();
        top = AddButton(canvas, "Top", 700);
        bottom = AddButton(canvas, "Bottom", 300);
        // Needed for Submit and Navigate to react, since a disabled map delivers nothing.
        actions.UI().Enable();
        // The gamepad test sends its button events under this same id, 4.
        scene.backend.InjectControllerAdded(4);
        scene.Step();
        top->Select();
    }
    Host::Ref<Host::Ui::Button> AddButton(const Host::Ref<Host::SceneObject>& canvas,
                                          const char* name, float y) {
        auto object = scene.host.CreateObject(name);
        object->SetParent(canvas);
        auto rect = object->AddComponent<Host::Ui::RectTransform>();
        // Both anchors sit at the bottom centre, so y is measured upward: Top at 700 lies above
        // Bottom at 300, and down leads from Top to Bottom.
        rect->anchorMin = rect->anchorMax = {0.5f, 0};
        rect->anchoredPosition = {0, y};
        rect->sizeDelta = {300, 120};
        object->AddComponent<Host::Ui::Image>();
        auto button = object->AddComponent<Host::Ui::Button>();
        button->AddListener([this, name = std::string(name)] { pressed.push_back(name); });
        return button;
    }
    // Runs one frame per key change, so each change is seen by itself. Key names this method as
    // well as the key type; before :: only the type is looked up, so Key::enter still compiles in
    // the tests.
    void Key(Key key, bool down) {
        scene.backend.InjectKey(key, down);
        scene.Step();
    }

    Host::Testing::InputScene scene{INPUTS_TEST_SCENES_DIR, {540, 960}};
    GameInputActions actions;
    Host::Input::UiNavigation navigation{actions.UI().Submit(), actions.UI().Navigate(),
                                         scene.events};
    Host::Ref<Host::Ui::Button> top, bottom;
    std::vector<std::string> pressed;
};

TEST_F(UiNavigationTest, ReturnPressesTheSelectedButtonAndArrowsMoveTheSelection) {
    Key(Key::enter, true);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Top"})) << "in the frame the key arrived";
    Key(Key::enter, false);
    Key(Key::downArrow, true);
    EXPECT_TRUE(bottom->IsSelected());
    scene.Step(30);           // held: no second step
    Key(Key::upArrow, true);  // up and down together point nowhere
    EXPECT_TRUE(bottom->IsSelected());
    Key(Key::downArrow, false);  // up alone: a new direction
    EXPECT_TRUE(top->IsSelected());
    Key(Key::upArrow, false);
    Key(Key::s, true);  // the other keys of the same composite
    EXPECT_TRUE(bottom->IsSelected());
    Key(Key::s, false);
    Key(Key::downArrow, true);
    EXPECT_TRUE(bottom->IsSelected());
    Key(Key::downArrow, false);
    EXPECT_TRUE(bottom->IsSelected()) << "nothing further down";
    // pressed is not cleared during the test, so the list shows both presses in order.
    Key(Key::enter, true);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Top", "Bottom"}));
}

TEST_F(UiNavigationTest, TheGamepadsSouthButtonAndDpadDoTheSame) {
    scene.backend.InjectControllerButton(4, ControllerButton::DpadDown, true);
    scene.Step();
    EXPECT_TRUE(bottom->IsSelected());
    scene.backend.InjectControllerButton(4, ControllerButton::DpadDown, false);
    // Release and press arrive in the same frame; South acts on Bottom, which was selected a frame
    // earlier.
    scene.backend.InjectControllerButton(4, ControllerButton::South, true);
    scene.Step();
    EXPECT_EQ(pressed, (std::vector<std::string>{"Bottom"}));
}

}  // namespace
