// InputManager: what each performed action raises and logs, the rounding, and the pointer-drag
// path over its trigger box through the interface's event system.

#include <gtest/gtest.h>

#include "Host/Graphics/Camera.h"
#include "Host/Physics2D/Collider2D.h"
#include "Host/Testing/InputScene.h"
#include "Host/Testing/LogCapture.h"
#include "Scripts/Inputs/InputManager.h"
#include "Scripts/Inputs/InputTypes.h"
#include "Scripts/Inputs/Tests/InputTesting.h"

namespace {

using Host::Input::CallbackContext;
using Host::Input::InputActionPhase;
using Inputs::InputManager;
using Inputs::Testing::EventLog;
using Strings = std::vector<std::string>;

// Calls InputManager's handlers directly with hand-made contexts, and drives its pointer path by
// injecting mouse events into a headless scene. A test calls Load first: it fills `manager`,
// subscribes `events` unless told not to, and empties the log so that lines from loading don't
// count. Handlers write to `log` and `events`, which the tests compare as whole lists, so an extra
// line or event fails as surely as a missing one. The log persists until cleared, while EventLog's
// Take empties the events it returns.
class InputManagerTest : public ::testing::Test {
protected:
    void Load(const char* name, bool watch = true) {
        Inputs::RegisterComponentTypes();
        Host::RegisterCameraType();
        scene.host.LoadSceneNow(name);
        manager = InputManager::Instance();
        if (watch) events.Watch(*manager);
        log.Clear();
    }
    CallbackContext Context(Host::Input::InputAction& action, InputActionPhase phase, float value) {
        CallbackContext c;
        c.action = &action;
        c.phase = phase;
        c.value = {value};
        return c;
    }

    Host::Testing::LogCapture log;
    Host::Testing::InputScene scene{INPUTS_TEST_SCENES_DIR};
    Host::Ref<InputManager> manager;
    EventLog events;
};

// The handlers are called directly, so no device, binding or enabled map takes part. The halves
// tell the rounding rules apart: 0.5 gives 0 and 2.5 gives 2, where rounding away from zero would
// give 1 and 3, while 1.5 gives 2 under both. The -0.5 row also fixes that a negative value
// rounded to zero prints "0", not "-0".
TEST_F(InputManagerTest, PerformedActionsLogAndRaiseWithValuesRoundedHalfToEven) {
    Load("Keys");
    auto player = manager->InputActions()->Player();
    struct Row {
        bool rotate;
        float value;
        std::string line;
        std::string event;
    };
    const Row rows[] = {
        {false, 1.0f, "[Brenn.Inputs.InputManager.OnMove] Move value: 1", "transform (1, 0)"},
        {false, -1.0f, "[Brenn.Inputs.InputManager.OnMove] Move value: -1", "transform (-1, 0)"},
        {false, 0.5f, "[Brenn.Inputs.InputManager.OnMove] Move value: 0", "transform (0, 0)"},
        {false, -0.5f, "[Brenn.Inputs.InputManager.OnMove] Move value: 0", "transform (0, 0)"},
        {false, 1.5f, "[Brenn.Inputs.InputManager.OnMove] Move value: 2", "transform (2, 0)"},
        {false, 2.5f, "[Brenn.Inputs.InputManager.OnMove] Move value: 2", "transform (2, 0)"},
        {false, -1.5f, "[Brenn.Inputs.InputManager.OnMove] Move value: -2", "transform (-2, 0)"},
        {false, 0.6f, "[Brenn.Inputs.InputManager.OnMove] Move value: 1", "transform (1, 0)"},
        {true, 1.0f, "[Brenn.Inputs.InputManager.OnRotate] Rotate value: 1", "transform (0, 1)"},
        {true, -1.0f, "[Brenn.Inputs.InputManager.OnRotate] Rotate value: -1", "transform (0, -1)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        log.Clear();
        auto& action = row.rotate ? player.Rotate() : player.Move();
        const auto c = Context(action, InputActionPhase::Performed, row.value);
        row.rotate ? manager->OnRotate(c) : manager->OnMove(c);
        EXPECT_EQ(log.Texts(), Strings{row.line});
        EXPECT_EQ(events.Take(), Strings{row.event});
    }

    // Pairs a handler with the action its context names. The handler is a member pointer, so one
    // loop can run all three through the same phases.
    struct Button {
        void (InputManager::*on)(const CallbackContext&);
        Host::Input::InputAction* action;
        std::string line;
        std::string event;
    };
    const Button buttons[] = {
        {&InputManager::OnDrop, &player.Drop(), "[Brenn.Inputs.InputManager.OnDrop] Drop performed",
         "drop 1"},
        {&InputManager::OnHardDrop, &player.HardDrop(),
         "[Brenn.Inputs.InputManager.OnHardDrop] HardDrop performed", "hard drop"},
        {&InputManager::OnShift, &player.Shift(),
         "[Brenn.Inputs.InputManager.OnShift] OnShift performed", "shift 1"},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.line);
        log.Clear();
        ((*manager).*b.on)(Context(*b.action, InputActionPhase::Performed, 1));
        EXPECT_EQ(log.Texts(), Strings{b.line});
        EXPECT_EQ(events.Take(), Strings{b.event});
        // Started and cancelled raise and log nothing.
        ((*manager).*b.on)(Context(*b.action, InputActionPhase::Started, 1));
        ((*manager).*b.on)(Context(*b.action, InputActionPhase::Canceled, 0));
        manager->OnMove(Context(player.Move(), InputActionPhase::Started, 1));
        manager->OnRotate(Context(player.Rotate(), InputActionPhase::Canceled, 0));
        // The one entry is the line from the performed call above; the log was not cleared since,
        // so a second entry could only come from the four calls that follow it.
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(events.Take().empty());
    }
}

TEST_F(InputManagerTest, AHardDropWithoutSubscribersStillLogs) {
    Load("Keys", false);
    // Guards the premise: with a handler attached, the test would no longer show what raising an
    // empty event does.
    ASSERT_FALSE(manager->OnHardDropEvent.HasHandlers());
    manager->OnHardDrop(
        Context(manager->InputActions()->Player().HardDrop(), InputActionPhase::Performed, 1));
    EXPECT_EQ(log.Texts(), Strings{"[Brenn.Inputs.InputManager.OnHardDrop] HardDrop performed"});
}

TEST_F(InputManagerTest, TheTriggerBoxIsAHundredUnitsSquare) {
    Load("Keys");
    auto box = manager->GetComponent<Host::BoxCollider2D>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size, (Host::Vector2{100, 100}));
    // With a side of 100 the box reaches 50 units each way from the origin, so 49 and -49 lie
    // inside and 51 lies outside.
    EXPECT_TRUE(box->OverlapPoint({49, -49}));
    EXPECT_FALSE(box->OverlapPoint({51, 0}));
}

// The pointer scene's camera: centre (0, 0), 10 units up and down on 960 pixels: 48 pixels a unit.
Host::Vector2 Pixel(float x, float y) {
    // The minus turns world y, which grows upwards, into screen y, which grows downwards: Pixel(0,
    // 1.2f) is (270, 422.4), above the centre at (270, 480).
    return {270 + x * 48, 480 - y * 48};
}

TEST_F(InputManagerTest, ADragOverTheTriggerBoxRaisesWholeUnitsOfTransform) {
    Load("Pointer");
    manager->SetGestureInputEnabled(true);
    auto& b = scene.backend;
    // Moves the pointer, runs one frame so that the move is handled, and returns just the events
    // of that frame.
    auto drag = [&](Host::Vector2 to) {
        b.InjectMouseMotion(to);
        scene.Step();
        return events.Take();
    };
    b.InjectMouseButton(Host::Ui::PointerButton::Left, true, Pixel(0, 0));
    scene.Step();
    log.Clear();
    // The distance from the press, (2.6, 0.4), is rounded per axis to (3, 0). Nothing was raised
    // before in this drag, so the change equals the total.
    EXPECT_EQ(drag(Pixel(2.6f, 0.4f)), Strings{"transform (3, 0)"});
    EXPECT_EQ(log.Texts(), Strings{"[Brenn.Inputs.InputManager.OnGestureConsume] Gesture detected: "
                                   "trans=(3, 0) transChanged=(3, 0)"});
    log.Clear();
    // (2.7, 0.3) still rounds to (3, 0), so the change is (0, 0): the gesture is logged, but no
    // event is raised.
    EXPECT_TRUE(drag(Pixel(2.7f, 0.3f)).empty());
    EXPECT_EQ(log.Texts(), Strings{"[Brenn.Inputs.InputManager.OnGestureConsume] Gesture detected: "
                                   "trans=(3, 0) transChanged=(0, 0)"});
    // An event carries the change since the last rounded total, not the total: 1.4 rounds to 1,
    // and 1 - 3 is -2.
    EXPECT_EQ(drag(Pixel(1.4f, 0)), Strings{"transform (-2, 0)"});
    b.InjectMouseButton(Host::Ui::PointerButton::Left, false, Pixel(1.4f, 0));
    scene.Step();
    // A move after the release raises nothing; a new drag starts from zero.
    EXPECT_TRUE(drag(Pixel(5, 0)).empty());
    b.InjectMouseButton(Host::Ui::PointerButton::Left, true, Pixel(0, 0));
    scene.Step();
    // Shows that the old total is gone: had (1, 0) been kept from the first drag, the event would
    // be (-1, 1).
    EXPECT_EQ(drag(Pixel(0, 1.2f)), Strings{"transform (0, 1)"});
}

TEST_F(InputManagerTest, ThePointerPathIsOffUntilTurnedOnAndEndsADragWhenTurnedOff) {
    Load("Pointer");
    auto& b = scene.backend;
    b.InjectMouseMotion(Pixel(3, 0));  // a move before any press
    // A full press, move and release goes into one frame while gesture input is still off, and
    // leaves neither an event nor a log line.
    b.InjectMouseButton(Host::Ui::PointerButton::Left, true, Pixel(0, 0));
    b.InjectMouseMotion(Pixel(3, 0));
    b.InjectMouseButton(Host::Ui::PointerButton::Left, false, Pixel(3, 0));
    scene.Step();
    EXPECT_TRUE(events.Take().empty());
    EXPECT_TRUE(log.Entries().empty());

    manager->SetGestureInputEnabled(true);
    b.InjectMouseMotion(Pixel(2, 0));  // no press yet
    scene.Step();
    EXPECT_TRUE(events.Take().empty());
    // Press and move share one frame here, so they must be handled in the order of injection for
    // the drag to measure 2 units.
    b.InjectMouseButton(Host::Ui::PointerButton::Left, true, Pixel(0, 0));
    b.InjectMouseMotion(Pixel(2, 0));
    scene.Step();
    EXPECT_EQ(events.Take(), Strings{"transform (2, 0)"});
    // The button is still down, as no release was injected. Turning the path off must therefore
    // end the drag by itself; if it went on, the move to 4 would raise "transform (2, 0)".
    manager->SetGestureInputEnabled(false);
    manager->SetGestureInputEnabled(true);
    b.InjectMouseMotion(Pixel(4, 0));
    scene.Step();
    EXPECT_TRUE(events.Take().empty());
}

}  // namespace
