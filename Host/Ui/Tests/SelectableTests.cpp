// Buttons and the selectable base: clicks and submits call the scene's and the code's listeners,
// interactability and activity gate them, presses select, the arrow keys move the selection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/Tests/TestComponents.h"
#include "Host/Testing/SceneFixture.h"
#include "Host/Ui/Canvas.h"
#include "Host/Ui/EventSystem.h"
#include "Host/Ui/Selectable.h"

namespace {

using namespace Host::Ui;
using Host::Ref;
using Host::SceneObject;

// Puts a canvas without a scaler on a 600 x 600 screen, so that button positions and click points
// use the same units apart from the flip of y.
class SelectableTest : public ::testing::Test {
protected:
    SelectableTest() {
        canvas = fixture.host.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    // A 100 x 100 button centred at (x, y) of the 600 x 600 canvas (interface space, y up).
    Ref<Button> AddButton(const char* name, float x, float y) {
        auto object = fixture.host.CreateObject(name);
        object->SetParent(canvas);
        auto rect = object->AddComponent<RectTransform>();
        // Both anchors at the lower-left corner make the anchored position count from the canvas
        // origin. The size stays at the RectTransform's default, on which the 100 x 100 rests.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = {x, y};
        auto image = object->AddComponent<Image>();
        auto button = object->AddComponent<Button>();
        button->targetGraphic = image;
        return button;
    }
    // Press and release are queued together and handled in one Step, so the listeners have run
    // when this returns. A y of 500 in interface space becomes 100 on the screen.
    void Click(float x, float y, PointerButton button = PointerButton::Left) {
        // Screen pixels are y down.
        events.QueuePointer({PointerInput::Kind::Down, 0, button, {x, 600 - y}});
        events.QueuePointer({PointerInput::Kind::Up, 0, button, {x, 600 - y}});
        fixture.loop.Step();
    }

    Host::Testing::SceneFixture fixture{HOST_TEST_SCENES_DIR, {600, 600}};
    // Built from the fixture's loop and host, so it must be declared after the fixture: members
    // are constructed in order of declaration and destroyed in reverse.
    EventSystem events{fixture.loop, fixture.host};
    Ref<SceneObject> canvas;
};

TEST_F(SelectableTest, AClickCallsTheListenersOnlyWhileActiveAndInteractable) {
    auto button = AddButton("Ok", 300, 300);
    std::vector<std::string> calls;
    // The delegates are kept in variables because RemoveListener needs the same one that was
    // added.
    Host::Delegate<void()> first = [&] { calls.push_back("first"); };
    Host::Delegate<void()> second = [&] { calls.push_back("second"); };
    button->AddListener(first);
    button->AddListener(second);
    Click(300, 300);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(button->IsSelected()) << "the press selected it";

    calls.clear();
    Click(300, 300, PointerButton::Right);
    EXPECT_TRUE(calls.empty()) << "only the left button clicks";
    button->RemoveListener(first);
    button->SetInteractable(false);
    Click(300, 300);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(button->IsSelected()) << "a control that cannot be used gives up the selection";
    EXPECT_EQ(button->CurrentState(), Selectable::SelectionState::Disabled);
    EXPECT_FLOAT_EQ(button->targetGraphic->CanvasTint().r, 0.78f);
    // Interactable again before the component is disabled, so that being disabled is the one thing
    // left to stop Press. Press is called directly, without the event system.
    button->SetInteractable(true);
    button->SetEnabled(false);
    button->Press();
    EXPECT_TRUE(calls.empty()) << "a disabled button does not press";
    button->SetEnabled(true);
    Click(300, 300);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

// Offsets from the current button decide the target. Going right from Centre, Right lies at (200,
// 20), about 201 away, and FarRight at (280, 0) straight ahead, yet Right wins.
TEST_F(SelectableTest, SubmitPressesTheSelectedAndArrowsMoveTheSelection) {
    auto centre = AddButton("Centre", 300, 300);
    auto right = AddButton("Right", 500, 320);
    auto farRight = AddButton("FarRight", 580, 300);
    auto up = AddButton("Up", 300, 500);
    auto upLeft = AddButton("UpLeft", 100, 450);
    int presses = 0;
    centre->AddListener([&] { ++presses; });
    centre->Select();
    events.QueueSubmit();
    fixture.loop.Step();
    EXPECT_EQ(presses, 1);

    struct Move {
        MoveDirection direction;
        Ref<Button> from;
        Ref<Button> to;
    };
    const Move moves[] = {
        {MoveDirection::Right, centre, right},  // nearer beats straighter
        {MoveDirection::Up, centre, up},
        {MoveDirection::Left, up, upLeft},
        {MoveDirection::Down, upLeft, centre},
        {MoveDirection::Right, right, farRight},
        {MoveDirection::Right, farRight, farRight},  // nothing further: the selection stays
    };
    for (const auto& m : moves) {
        // Selecting the start anew keeps a row independent of where the move before it ended.
        m.from->Select();
        events.QueueMove(m.direction);
        fixture.loop.Step();
        EXPECT_TRUE(m.to->IsSelected()) << m.from->Name() << " -> " << m.to->Name();
    }
    // An inactive selectable is passed over.
    right->GameObject()->SetActive(false);
    // Asked directly, without an event or a frame: with Right inactive, the search must go on to
    // FarRight.
    EXPECT_EQ(centre->FindSelectable(MoveDirection::Right), farRight.Get());
}

TEST_F(SelectableTest, TheFirstControlIsSelectedAtStartAndOnlyTheSelectedOneShowsItsMark) {
    auto first = AddButton("First", 300, 400);
    auto second = AddButton("Second", 300, 200);
    auto unusable = AddButton("Unusable", 100, 100);
    second->selectOnStart = true;
    unusable->selectOnStart = true;
    unusable->interactable = false;
    std::vector<Ref<Image>> marks;
    // The list holds copies of the references, but they point to the same buttons, so the marks
    // set here reach them. The rings hang on the canvas, not on their buttons, so deactivating a
    // button does not deactivate its ring.
    for (const auto& button : {first, second, unusable}) {
        auto ring = fixture.host.CreateObject("Ring");
        ring->SetParent(canvas);
        ring->AddComponent<RectTransform>();
        marks.push_back(ring->AddComponent<Image>());
        button->selectionMark = marks.back();
    }
    // The alphas come in the order First, Second, Unusable: {0, 1, 0} means that Second alone
    // shows its mark.
    const auto shown = [&] {
        std::vector<float> alphas;
        for (const auto& mark : marks) alphas.push_back(mark->CanvasAlpha());
        return alphas;
    };
    EXPECT_FALSE(events.CurrentSelected()) << "nothing before the scene starts";
    fixture.loop.Step();
    EXPECT_TRUE(second->IsSelected()) << "an unusable control does not take the selection";
    EXPECT_EQ(shown(), (std::vector<float>{0, 1, 0}));

    events.QueueMove(MoveDirection::Up);
    fixture.loop.Step();
    EXPECT_TRUE(first->IsSelected());
    EXPECT_EQ(shown(), (std::vector<float>{1, 0, 0}));
    // No Step follows: deactivating the selected button must clear the selection and its mark at
    // once.
    first->GameObject()->SetActive(false);
    EXPECT_FALSE(events.CurrentSelected());
    EXPECT_EQ(shown(), (std::vector<float>{0, 0, 0}));
}

}  // namespace
