// The touch-gesture components: TouchInputManager's drag, tap and hard-drop rules, called directly
// and driven by injected fingers through the touch-gesture package on a 10 x 20 board camera, and
// TouchInputManagerV1's age test on the virtual clock.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <variant>

#include "Host/Frame/Clock.h"
#include "Host/Graphics/Camera.h"
#include "Host/Input/TouchGestures.h"
#include "Host/Testing/InputScene.h"
#include "Host/Testing/LogCapture.h"
#include "Scripts/Inputs/InputTypes.h"
#include "Scripts/Inputs/Tests/InputTesting.h"
#include "Scripts/Inputs/TouchInputManager.h"
#include "Scripts/Inputs/TouchInputManagerV1.h"

namespace {

using Host::Ui::PointerInput;
using Inputs::TouchInputManager;
using Inputs::TouchInputManagerV1;
using Inputs::Testing::EventLog;
using Strings = std::vector<std::string>;

// The constructor body registers the component types after scene and the other members exist, but
// before a test loads a scene or adds a component. gtest builds a new fixture for each test, so no
// component or recorded event carries over to the next.
class TouchTest : public ::testing::Test {
protected:
    TouchTest() {
        Inputs::RegisterComponentTypes();
        Host::RegisterCameraType();
    }
    Host::Testing::LogCapture log;
    Host::Testing::InputScene scene{INPUTS_TEST_SCENES_DIR};
    EventLog events;
};

// ---- the rules, called directly ----

struct Down {
    float x, y;
};
struct Move {
    float x, y;
};
struct Tap {};
struct HardDrop {};
struct Up {};
using Step = std::variant<Down, Move, Tap, HardDrop, Up>;

// All cases run on one component, so each must open with Down: only OnFingerDown clears the flags
// and the consumed offset left by the case before.
TEST_F(TouchTest, DragsTapsAndTheHardDropFollowTheirRules) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Strings events;
    };
    // Expected values follow from the offset less what was already consumed. In the first case 1.3
    // rounds to 1 and consumes (1, 0.1), so the move to 2.2 leaves 1.2 and gives one more column.
    // The swap case ends in a hard drop because only a sideways move withdraws that permission.
    // The 0.8 case yields nothing since the comparison is strict, and 1.5 and 2.5 both give 2
    // because halves go to the even neighbour.
    const Case cases[] = {
        {"sideways past 0.8 moves by whole columns, the rest counts on",
         {Down{0, 0}, Move{1.3f, 0.1f}, Move{2.2f, 0.1f}},
         {"transform (1, 0)", "transform (1, 0)"}},
        {"a long drag moves at once", {Down{0, 0}, Move{-2.6f, 0}}, {"transform (-3, 0)"}},
        {"up swaps, and again per further unit",
         {Down{0, 0}, Move{0, 0.9f}, Move{0, 2.0f}},
         {"shift 1", "shift 1"}},
        {"down drops the rounded rows", {Down{0, 0}, Move{0, -2.4f}}, {"drop 2"}},
        {"a move rules out the swap and the hard drop",
         {Down{0, 0}, Move{1.0f, 1.0f}, HardDrop{}},
         {"transform (1, 0)"}},
        {"a drop rules out the swap, not moves",
         {Down{0, 0}, Move{0.1f, -1.0f}, Move{1.5f, -1.0f}, Move{1.5f, 1.0f}},
         {"drop 1", "transform (1, 0)"}},
        {"a swap rules out moves and drops",
         {Down{0, 0}, Move{0, 1.0f}, Move{2.0f, 1.2f}, Move{2.0f, -1.0f}, HardDrop{}},
         {"shift 1", "hard drop"}},
        {"a tap near the start rotates",
         {Down{0, 0}, Move{0.1f, 0.1f}, Tap{}},
         {"transform (0, 1)"}},
        {"a tap after 0.3 units does not", {Down{0, 0}, Move{0.3f, 0}, Move{0, 0}, Tap{}}, {}},
        {"exactly 0.8 does nothing",
         {Down{0, 0}, Move{0.8f, 0}, Move{0, 0.8f}, Move{0, -0.8f}},
         {}},
        {"1.5 rounds to 2", {Down{0, 0}, Move{1.5f, 0}}, {"transform (2, 0)"}},
        {"2.5 rounds to 2", {Down{0, 0}, Move{2.5f, 0}}, {"transform (2, 0)"}},
        {"the hard drop of an unmoved touch acts",
         {Down{0, 0}, Move{0, -1.0f}, HardDrop{}},
         {"drop 1", "hard drop"}},
        {"lifting keeps the touch's flags",
         {Down{0, 0}, Move{1.0f, 0}, Up{}, Tap{}, HardDrop{}},
         {"transform (1, 0)"}},
        {"a new touch starts afresh",
         {Down{0, 0}, Move{1.0f, 0}, Down{5, 5}, Tap{}, HardDrop{}},
         {"transform (1, 0)", "transform (0, 1)", "hard drop"}},
    };
    auto object = scene.host.CreateObject("Touch");
    // Added in code rather than loaded from a scene, so bias keeps its default of 0.2.
    auto touch = object->AddComponent<TouchInputManager>();
    events.Watch(*touch);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& step : c.steps) {
            std::visit(
                [&](const auto& s) {
                    using S = std::decay_t<decltype(s)>;
                    // The lambda is instantiated once for each step type, and if constexpr
                    // discards the branches that do not fit. A plain if would not compile, because
                    // Tap, HardDrop and Up have no x and y.
                    if constexpr (std::is_same_v<S, Down>) touch->OnFingerDown({s.x, s.y, 0});
                    if constexpr (std::is_same_v<S, Move>) touch->OnFingerUpdate({s.x, s.y, 0});
                    if constexpr (std::is_same_v<S, Tap>) touch->OnTap();
                    if constexpr (std::is_same_v<S, HardDrop>) touch->OnHardDrop();
                    if constexpr (std::is_same_v<S, Up>) touch->OnFingerUp({0, 0, 0});
                },
                step);
        }
        EXPECT_EQ(events.Take(), c.events);
    }
}

// ---- through the touch-gesture package on the board camera ----

// The board scene's camera: centre (4.5, 9.5), 20 units on 960 pixels: 48 pixels a unit, so the
// 10 x 20 board fills the middle of the screen.
Host::Vector2 Pixel(float x, float y) {
    // Screen y grows downward while board y grows upward, hence the minus. (4.5, 10) maps to (270,
    // 456) and (5.5, 10) to (318, 456). The numbers must match the scene's camera, or every drag
    // length in the tests below changes.
    return {270 + (x - 4.5f) * 48, 480 - (y - 9.5f) * 48};
}

struct Touch {
    PointerInput::Kind kind;
    float x, y;
    int frames = 1;  // frames of 1/60 s after this one
};

TEST_F(TouchTest, FingersOnTheBoardDragTapAndFlick) {
    using K = PointerInput::Kind;
    struct Case {
        const char* what;
        std::vector<Touch> touches;
        Strings events;
    };
    // The slow drag gives one row per leg: -1.1 consumes 1, then -2.1 leaves -1.1 again. In the
    // flick the first leg of -1.5 rounds to -2, and the second leaves -3.5 + 2 = -1.5, so two more
    // rows drop. In the last case one update acts on both axes, 1.5 giving 2 columns and -2 giving
    // 2 rows, and the sideways move then blocks the hard drop.
    const Case cases[] = {
        {"drag right two cells",
         {{K::Down, 4.5f, 10},
          {K::Move, 5.5f, 10.1f, 12},
          {K::Move, 6.6f, 10.1f, 12},
          {K::Up, 6.6f, 10.1f}},
         {"transform (1, 0)", "transform (1, 0)"}},
        {"drag left three cells at once",
         {{K::Down, 4.5f, 10}, {K::Move, 1.6f, 10, 12}, {K::Up, 1.6f, 10}},
         {"transform (-3, 0)"}},
        {"slow drag down three rows",
         {{K::Down, 4.5f, 15},
          {K::Move, 4.5f, 13.9f, 12},
          {K::Move, 4.5f, 12.9f, 12},
          {K::Move, 4.5f, 11.9f, 12},
          {K::Up, 4.5f, 11.9f}},
         {"drop 1", "drop 1", "drop 1"}},
        {"drag up swaps",
         {{K::Down, 4.5f, 10}, {K::Move, 4.5f, 11.1f, 12}, {K::Up, 4.5f, 11.1f}},
         {"shift 1"}},
        {"a quick tap rotates", {{K::Down, 4.5f, 10, 6}, {K::Up, 4.55f, 10}}, {"transform (0, 1)"}},
        {"a long press is no tap", {{K::Down, 4.5f, 10, 30}, {K::Up, 4.5f, 10}}, {}},
        {"a flick down drops and hard-drops",
         {{K::Down, 4.5f, 15},
          {K::Move, 4.5f, 13.5f},
          {K::Move, 4.5f, 11.5f},
          {K::Up, 4.5f, 11.5f}},
         {"drop 2", "drop 2", "hard drop"}},
        {"a slow pull down is no flick",
         {{K::Down, 4.5f, 15}, {K::Move, 4.5f, 13.9f, 30}, {K::Up, 4.5f, 13.9f}},
         {"drop 1"}},
        {"a flick with a sideways move has no hard drop",
         {{K::Down, 4.5f, 15}, {K::Move, 6.0f, 13}, {K::Up, 6.0f, 13}},
         {"transform (2, 0)", "drop 2"}},
    };
    scene.host.LoadSceneNow("Board");
    auto touch = scene.host.FindFirstActive<TouchInputManager>();
    ASSERT_TRUE(touch);
    events.Watch(*touch);
    std::int64_t finger = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new id for each case, from 11 on, keeps a touch from being taken for a continuation of
        // the previous one.
        ++finger;
        for (const auto& t : c.touches) {
            scene.backend.InjectTouch(t.kind, finger, Pixel(t.x, t.y));
            scene.Step(t.frames);
        }
        // Half a second at 1/60 s a frame, so an event that comes late after the lift still counts
        // in this case and not in the next.
        scene.Step(30);
        EXPECT_EQ(events.Take(), c.events);
    }
}

TEST_F(TouchTest, OnlyTheFirstFingerIsFollowedAndTheMouseActsAsOne) {
    using K = PointerInput::Kind;
    scene.host.LoadSceneNow("Board");
    auto touch = scene.host.FindFirstActive<TouchInputManager>();
    events.Watch(*touch);
    auto& b = scene.backend;
    b.InjectTouch(K::Down, 1, Pixel(4.5f, 10));
    b.InjectTouch(K::Down, 2, Pixel(4.5f, 5));
    // Three units to the right would give transform (3, 0) if the second finger were followed.
    b.InjectTouch(K::Move, 2, Pixel(7.5f, 5));
    scene.Step(12);
    EXPECT_TRUE(events.Take().empty());
    b.InjectTouch(K::Move, 1, Pixel(5.5f, 10));
    b.InjectTouch(K::Up, 1, Pixel(5.5f, 10));
    b.InjectTouch(K::Up, 2, Pixel(7.5f, 5));
    scene.Step(12);
    EXPECT_EQ(events.Take(), Strings{"transform (1, 0)"});

    // The left button stands in for a finger: from 4.5 to 2.5 is a drag of -2 columns.
    b.InjectMouseButton(Host::Ui::PointerButton::Left, true, Pixel(4.5f, 10));
    scene.Step(12);
    b.InjectMouseMotion(Pixel(2.5f, 10));
    b.InjectMouseButton(Host::Ui::PointerButton::Left, false, Pixel(2.5f, 10));
    scene.Step(12);
    EXPECT_EQ(events.Take(), Strings{"transform (-2, 0)"});

    scene.host.FindFirstActive<Host::Input::TouchGestures>()->mouseAsFinger = false;
    b.InjectMouseButton(Host::Ui::PointerButton::Left, true, Pixel(4.5f, 10));
    b.InjectMouseMotion(Pixel(2.5f, 10));
    b.InjectMouseButton(Host::Ui::PointerButton::Left, false, Pixel(2.5f, 10));
    scene.Step(12);
    EXPECT_TRUE(events.Take().empty());
}

// ---- the older component's age test ----

TEST_F(TouchTest, TheOlderComponentCountsADragOnlyOnceTheTouchIsOlderThanTheSwipeThreshold) {
    using K = PointerInput::Kind;
    scene.host.LoadSceneNow("OlderTouch");
    auto older = scene.host.FindFirstActive<TouchInputManagerV1>();
    ASSERT_TRUE(older);
    events.Watch(*older);
    // The steps below are timed around this value: an age of 0.05 s is under it, 0.3 s is over it.
    EXPECT_EQ(Host::Input::TouchGestures::SwipeThresholdMs(), 200);
    auto& b = scene.backend;
    const double frame = 0.05;  // seconds per frame
    b.InjectTouch(K::Down, 1, Pixel(4.5f, 10));
    scene.Step(1, frame);
    // Read right after the step, so it is the time of the frame that delivered the press. It is a
    // float because the expected log text prints both times and their difference, and a double
    // could show other digits.
    const float start = static_cast<float>(Host::Time::time());
    log.Clear();
    b.InjectTouch(K::Move, 1, Pixel(6.9f, 10));
    scene.Step(1, frame);
    const float now = static_cast<float>(Host::Time::time());
    EXPECT_TRUE(events.Take().empty());
    EXPECT_EQ(log.Texts(),
              Strings{fmt::format("[Brenn.Inputs.TouchInputManagerV1.OnFingerUpdate] Gesture too "
                                  "short, ignoring update:{0} - {1} = {2} <= 200",
                                  now, start, now - start)});
    // The same position once the touch is older than 0.2 s: the whole drag at once.
    scene.Step(4, frame);
    // Six frames of 0.05 s after the press, the age is 0.3 s. The ignored update consumed nothing,
    // so the whole 6.9 - 4.5 = 2.4 is still there and rounds to 2 columns.
    b.InjectTouch(K::Move, 1, Pixel(6.9f, 10));
    scene.Step(1, frame);
    EXPECT_EQ(events.Take(), Strings{"transform (2, 0)"});
    // In this component an upward drag, here of 1.6 units, is expected to turn once instead of
    // raising a shift.
    b.InjectTouch(K::Move, 1, Pixel(6.9f, 11.6f));
    scene.Step(1, frame);
    EXPECT_EQ(events.Take(), Strings{"transform (0, 1)"});
    // A counted drag rules out the hard drop; so is an update after the lift ignored.
    older->OnHardDrop();
    older->OnFingerUp({});
    // (0, 0) is far from the start at (4.5, 10), so an accepted update would be long enough to
    // act.
    older->OnFingerUpdate({0, 0, 0});
    EXPECT_TRUE(events.Take().empty());
    // A new touch that was never counted hard-drops; its drop is one row.
    b.InjectTouch(K::Up, 1, Pixel(6.9f, 11.6f));
    b.InjectTouch(K::Down, 2, Pixel(4.5f, 10));
    scene.Step(1, frame);
    older->OnHardDrop();
    older->OnDrop();
    EXPECT_EQ(events.Take(), (Strings{"hard drop", "drop 1"}));
}

}  // namespace
