// The toggle switch: state changes with and without notification, its fades in unscaled time,
// which clicks toggle it, and an animation's change taken back; and a button's clicks bound as a
// subscription.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Commons/Runtime/Components/ComponentTypes.h"
#include "Commons/Runtime/Components/Switch.h"
#include "Commons/Runtime/UiEx.h"
#include "Host/Frame/Clock.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/SceneFixture.h"
#include "Host/Ui/Canvas.h"
#include "Host/Ui/EventSystem.h"

namespace {

using Brenn::Commons::Components::Switch;
using Host::Ui::PointerButton;
using Host::Ui::PointerInput;

// Keeps the notified values in order, so a test can check both how many there were and what they
// said. OnValue is registered by name because the fixture looks the method up through the
// component registry.
class Listener : public Host::Component {
public:
    std::vector<bool> values;
    void OnValue(bool value) { values.push_back(value); }
};

class SwitchTest : public ::testing::Test {
protected:
    // The order matters: component types are registered before components are looked up or added,
    // and the switch is wired while its object is inactive, so that its first activation already
    // finds both graphics.
    SwitchTest() {
        Brenn::Commons::Components::RegisterComponentTypes();
        Host::ComponentRegistry::Instance()
            .Register<Listener>("Tests.Switches.Listener")
            .Method("OnValue", &Listener::OnValue);
        auto canvas = fixture.host.CreateObject("Canvas");
        canvas->AddComponent<Host::Ui::Canvas>();
        auto object = fixture.host.CreateObject("Switch");
        object->SetParent(canvas);
        // A click at 200, 200 is aimed at the middle of the 400 by 400 screen, which this
        // rectangle has to cover.
        object->AddComponent<Host::Ui::RectTransform>()->sizeDelta = {200, 100};
        on = object->AddComponent<Host::Ui::Image>();
        off = object->AddComponent<Host::Ui::Image>();
        object->SetActive(false);
        toggle = object->AddComponent<Switch>();
        toggle->graphicOn = on;
        toggle->graphicOff = off;
        listener = fixture.host.CreateObject("Listener")->AddComponent<Listener>();
        // The event entry is made of a target component and a registered method, so a notification
        // takes the same path as one bound by method name.
        const auto* type = Host::ComponentRegistry::Instance().Find(typeid(Listener));
        toggle->onValueChanged.Add(
            {Host::Ref<Host::Component>(listener), type->FindMethod("OnValue"), std::nullopt});
        object->SetActive(true);  // activation shows the state at once
        fixture.loop.Step();      // so does the scene start
    }
    // Press and release are queued for the same pointer, button and place, and a single step
    // handles both as one click. Nothing happens to the switch until that step.
    void Click(PointerButton button) {
        events.QueuePointer({PointerInput::Kind::Down, 0, button, {200, 200}});
        events.QueuePointer({PointerInput::Kind::Up, 0, button, {200, 200}});
        fixture.loop.Step();
    }

    // Must stay above events, which is built from this member's loop and host: members are built
    // in order of declaration and destroyed in reverse.
    Host::Testing::SceneFixture fixture{COMMONS_TEST_SCENES_DIR, {400, 400}};
    Host::Ui::EventSystem events{fixture.loop, fixture.host};
    Host::Ref<Host::Ui::Image> on, off;
    Host::Ref<Switch> toggle;
    Host::Ref<Listener> listener;
};

// A new switch is off, so its off graphic starts visible and its on graphic hidden.
TEST_F(SwitchTest, ChangesFadeInUnscaledTimeAndNotifyOnlyWhenAsked) {
    EXPECT_EQ(on->CanvasAlpha(), 0);
    EXPECT_EQ(off->CanvasAlpha(), 1);
    toggle->SetIsOn(false);  // its value already: nothing
    EXPECT_FALSE(on->IsFading());
    EXPECT_TRUE(listener->values.empty());

    // With game time stopped, a fade that used scaled time would stay at its starting alphas.
    Host::Time::SetTimeScale(0);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(listener->values.empty());
    fixture.loop.StepMillis(50);  // half of the fade
    EXPECT_NEAR(on->CanvasAlpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(off->CanvasAlpha(), 0.5f, 1e-4f);
    // 50 + 60 = 110 ms passes the end of the 100 ms fade, so the alphas can be compared exactly.
    fixture.loop.StepMillis(60);
    EXPECT_EQ(on->CanvasAlpha(), 1);
    EXPECT_EQ(off->CanvasAlpha(), 0);
    // The scale is set through a static call and not on the fixture, so the test puts it back
    // itself.
    Host::Time::SetTimeScale(1);

    toggle->switchTransition = Switch::SwitchTransition::None;
    // The switch was turned on without notifying, so this change is the first one the listener
    // hears, and a single false is expected.
    toggle->SetIsOn(false);
    EXPECT_EQ(on->CanvasAlpha(), 0) << "no transition: at once";
    EXPECT_EQ(listener->values, (std::vector<bool>{false}));
}

TEST_F(SwitchTest, LeftClicksAndSubmitsToggleAnActiveInteractableSwitch) {
    Click(PointerButton::Right);
    EXPECT_FALSE(toggle->isOn());
    Click(PointerButton::Left);
    EXPECT_TRUE(toggle->isOn());
    // A switch that is not interactable ignores the click and keeps its state, here on.
    toggle->SetInteractable(false);
    Click(PointerButton::Left);
    EXPECT_TRUE(toggle->isOn());
    toggle->SetInteractable(true);
    // A submit carries no position; it goes to the selected object, so the selection has to come
    // first.
    events.SetSelected(toggle->GameObject());
    events.QueueSubmit();
    fixture.loop.Step();
    EXPECT_FALSE(toggle->isOn());
    // Two entries for four inputs: the right click and the click on the disabled switch were not
    // heard.
    EXPECT_EQ(listener->values, (std::vector<bool>{true, false}));
}

// The switch's own state wins over what an animation did to the graphics. OnAnimationApplied finds
// the mismatch, tells the listeners the kept value and shows that state again.
TEST_F(SwitchTest, AnAnimationThatShowsTheOtherGraphicIsTakenBack) {
    // Without a fade the graphics are put back within the call, so the alpha can be read with no
    // step in between.
    toggle->switchTransition = Switch::SwitchTransition::None;
    on->SetCanvasAlpha(1);  // an animation shows the on graphic of an off switch
    toggle->OnAnimationApplied();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(listener->values, (std::vector<bool>{false}));
    EXPECT_EQ(on->CanvasAlpha(), 0) << "the kept state is shown again";

    // With the fade, the off graphic has not moved when the second test runs: the listeners hear
    // the kept state twice.
    listener->values.clear();
    toggle->switchTransition = Switch::SwitchTransition::Fade;
    // Both graphics now contradict the off state, whereas in the first half of the test the off
    // graphic was still right.
    on->SetCanvasAlpha(1);
    off->SetCanvasAlpha(0);
    toggle->OnAnimationApplied();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(listener->values, (std::vector<bool>{false, false}));
}

// The bound is strict and has no sign: 7 of the smallest steps still count as hidden, 8 count as
// shown, above or below zero. Anything larger is shown too, even 1e-38, which no eye could tell
// from nothing.
TEST_F(SwitchTest, AnAlphaWithinEightOfTheSmallestFloatsCountsAsHidden) {
    toggle->switchTransition = Switch::SwitchTransition::None;
    const float tiny = std::numeric_limits<float>::denorm_min();
    const struct {
        float alpha;  // of the on graphic of the off switch, after an animation
        bool shown;
    } rows[] = {
        {0, false},        {7 * tiny, false}, {-7 * tiny, false}, {8 * tiny, true},
        {-8 * tiny, true}, {1e-38f, true},    {1e-7f, true},      {1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.alpha);
        // The listener keeps its values from row to row, so it is emptied to count this row alone.
        listener->values.clear();
        on->SetCanvasAlpha(row.alpha);
        // The off graphic is right in every row, which leaves the on graphic as the one possible
        // mismatch.
        off->SetCanvasAlpha(1);
        toggle->OnAnimationApplied();
        EXPECT_FALSE(toggle->isOn());
        // A shown graphic is taken back (and heard); a hidden one changes nothing.
        EXPECT_EQ(listener->values, row.shown ? std::vector<bool>{false} : std::vector<bool>{});
        // A hidden alpha is left exactly as the animation set it, not rounded to 0; a shown one
        // goes back to 0.
        EXPECT_EQ(on->CanvasAlpha(), row.shown ? 0 : row.alpha);
    }
}

// Activation writes the final alphas from the state, whatever the graphics hold by then, and also
// ends a fade that deactivation interrupted.
TEST_F(SwitchTest, ReactivationShowsTheStateAtOnceWithoutNotifying) {
    toggle->SetIsOnWithoutNotify(true);  // a fade begins
    toggle->GameObject()->SetActive(false);
    on->SetCanvasAlpha(0.25f);  // meanwhile something else moved the graphics
    off->SetCanvasAlpha(0.75f);
    toggle->GameObject()->SetActive(true);
    EXPECT_EQ(on->CanvasAlpha(), 1) << "at once, no fade";
    EXPECT_EQ(off->CanvasAlpha(), 0);
    EXPECT_FALSE(on->IsFading());
    EXPECT_FALSE(off->IsFading());
    // One more frame shows that no leftover of the old fade moves the graphics afterwards.
    fixture.loop.Step();
    EXPECT_EQ(on->CanvasAlpha(), 1);
    EXPECT_TRUE(listener->values.empty());
}

TEST_F(SwitchTest, ABoundButtonListenerRunsUntilItsSubscriptionIsDisposed) {
    auto object = fixture.host.CreateObject("Button");
    auto button = object->AddComponent<Host::Ui::Button>();
    int clicks = 0;
    // The handle is kept because disposing it is what removes the listener. The callback refers to
    // the local counter, which therefore has to outlive the binding.
    auto subscription = Brenn::Commons::UiEx::BindListener(button, [&] { ++clicks; });
    button->Press();
    button->Press();
    EXPECT_EQ(clicks, 2);
    subscription->Dispose();
    button->Press();
    EXPECT_EQ(clicks, 2);
    // Disposal takes the entry off the button rather than just silencing it.
    EXPECT_EQ(button->ListenerCount(), 0u);
}

}  // namespace

namespace {

// Checks the fade in rendered pixels rather than in alpha values. The graphics sit side by side,
// so each can be sampled without the other drawn over it.
TEST(SwitchDrawTest, HalfWayThroughItsFadeBothGraphicsShowAtHalfAlpha) {
    Brenn::Commons::Components::RegisterComponentTypes();
    Host::Testing::HeadlessScene program(COMMONS_TEST_SCENES_DIR, {200, 200});
    auto canvas = program.host.CreateObject("Canvas");
    canvas->AddComponent<Host::Ui::Canvas>();
    // The on graphic fills the left half, the off graphic the right half.
    auto half = [&](const char* name, float anchorX, Host::Color color) {
        auto object = program.host.CreateObject(name);
        object->SetParent(canvas);
        auto rect = object->AddComponent<Host::Ui::RectTransform>();
        // With a zero sizeDelta the rectangle is exactly the span between its anchors: 0 to 0.5
        // gives pixels 0 to 100 of 200, and 0.5 to 1 gives 100 to 200. The samples at x = 50 and
        // 150 lie mid-way in each half.
        rect->anchorMin = {anchorX, 0};
        rect->anchorMax = {anchorX + 0.5f, 1};
        rect->sizeDelta = {0, 0};
        auto image = object->AddComponent<Host::Ui::Image>();
        image->color = color;
        return image;
    };
    auto on = half("On", 0, {1, 0, 0, 1});
    auto off = half("Off", 0.5f, {0, 0, 1, 1});
    auto object = program.host.CreateObject("Switch");
    object->SetActive(false);
    auto toggle = object->AddComponent<Switch>();
    toggle->graphicOn = on;
    toggle->graphicOff = off;
    object->SetActive(true);
    program.Step();
    // The on graphic is fully transparent, so the black background shows.
    EXPECT_EQ(program.Screenshot().At(50, 100), (Host::Image::Pixel{0, 0, 0, 255})) << "off";
    EXPECT_EQ(program.Screenshot().At(150, 100), (Host::Image::Pixel{0, 0, 255, 255}));

    toggle->SetIsOn(true);
    program.Step(1, 0.05);  // half of the 0.1 s fade
    const Host::Image shot = program.Screenshot();
    // Half of 255 over black is 127.5; the tolerance of 3 leaves room for rounding in the blend.
    EXPECT_NEAR(shot.At(50, 100).r, 128, 3) << "the on graphic at half alpha";
    EXPECT_NEAR(shot.At(150, 100).b, 128, 3) << "the off graphic at half alpha";
    // 0.05 + 0.06 s is past the end of the fade, so the pixels are compared exactly.
    program.Step(1, 0.06);
    EXPECT_EQ(program.Screenshot().At(50, 100), (Host::Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(program.Screenshot().At(150, 100), (Host::Image::Pixel{0, 0, 0, 255}));
}

}  // namespace
