// Every binding of the "Player" map, driven by SDL events injected into the headless program:
// device event -> action -> phases -> InputManager event. Also control schemes, a key held before
// the map is enabled, a controller unplugged while held, the frame an event acts in, and input
// from devices and keys that the map does not know.

#include <gtest/gtest.h>

#include <functional>

#include "Host/Testing/InputScene.h"
#include "Host/Testing/LogCapture.h"
#include "Scripts/Entities/Blockfalls/Board.h"
#include "Scripts/Inputs/InputManager.h"
#include "Scripts/Inputs/InputTypes.h"
#include "Scripts/Inputs/Tests/InputTesting.h"

namespace {

using Host::Backends::ControllerAxis;
using Host::Backends::ControllerButton;
using Host::Backends::HeadlessBackend;
using Host::Input::Key;
using Inputs::InputManager;
using Inputs::Testing::EventLog;
using Inputs::Testing::PhaseLog;
using Strings = std::vector<std::string>;

// Injects device events into a headless backend, steps frames and compares what comes out at two
// points: the phases the "Player" map delivers to a PhaseLog, and the events InputManager raises
// into an EventLog. The fixture loads the "Keys" scene, attaches both recorders and plugs in a
// controller and a joystick, but leaves the map disabled; a test enables it when it wants input to
// act. Frame ties one batch of injected input to the results of one step. Controls stay held
// between frames until a test releases them, so the order of frames within a test matters.
constexpr int kPad = 3;       // instance id of the injected game controller
// The two ids differ from each other and from the 42 and 43 that a test below uses as unknown
// devices.
constexpr int kJoystick = 5;  // and of the joystick

// `log` is declared before `scene`, so it is constructed first and destroyed last. The map keeps a
// pointer to `phases`, and the event handlers point to `events`, so both must stay at their
// address while input is delivered.
class PlayerInput : public ::testing::Test {
protected:
    PlayerInput() {
        Inputs::RegisterComponentTypes();
        scene.host.LoadSceneNow("Keys");
        manager = InputManager::Instance();
        manager->InputActions()->Player().AddCallbacks(&phases);
        events.Watch(*manager);
        scene.backend.InjectControllerAdded(kPad);
        scene.backend.InjectJoystickAdded(kJoystick);
        // Lets the two added devices be taken in before a test starts. The log is not cleared
        // afterwards, so a test that counts entries either clears it first or relies on a set-up
        // without warnings.
        scene.Step();
    }

    // Runs `inject` before the next frame, steps it, and returns what it delivered.
    std::pair<Strings, Strings> Frame(const std::function<void(HeadlessBackend&)>& inject) {
        inject(scene.backend);
        scene.Step();
        // Take empties both recorders, so a result holds what arrived since the last Take. That
        // includes phases or events caused between frames, for instance by enabling the map, and
        // not just those of this step.
        return {phases.Take(), events.Take()};
    }

    Host::Testing::LogCapture log;
    Host::Testing::InputScene scene{INPUTS_TEST_SCENES_DIR};
    Host::Ref<InputManager> manager;
    PhaseLog phases;
    EventLog events;
};

// Presses and releases one control per row, so a wrong or missing binding shows up under its own
// path. A press must give Started and Performed, one event and one log line; a release must give
// Canceled and no event.
TEST_F(PlayerInput, EveryBindingRaisesItsEvent) {
    using Inject = std::function<void(HeadlessBackend&)>;
    auto key = [](Key k, bool down) {
        // Captures by value because the returned function runs later, when the parameters of this
        // helper are gone.
        return Inject([=](HeadlessBackend& b) { b.InjectKey(k, down); });
    };
    auto stick = [](float x) {
        return Inject(
            [=](HeadlessBackend& b) { b.InjectControllerAxis(kPad, ControllerAxis::LeftX, x); });
    };
    // SDL's joystick y is down-positive.
    auto joy = [](float y) {
        // Axis 1 is the vertical one. Pushing down sends 1 and must arrive as Rotate -1; pushing
        // up sends -1 and must arrive as 1.
        return Inject([=](HeadlessBackend& b) { b.InjectJoystickAxis(kJoystick, 1, y); });
    };
    auto pad = [](ControllerButton button, bool down) {
        return Inject([=](HeadlessBackend& b) { b.InjectControllerButton(kPad, button, down); });
    };
    // `binding` is a label for failure messages; the control is really chosen by `press` and
    // `release`, so the label and the two functions must be kept in step by hand.
    struct Row {
        const char* binding;
        Inject press;
        Inject release;
        Strings pressPhases;
        std::string event;
        Strings releasePhases;
    };
    const Strings moveEnd{"Move Canceled"};
    const Strings rotateEnd{"Rotate Canceled"};
    // A row must release what it presses. If "s" stayed down, the "f" row would find both sides of
    // Move held and see a cancel instead of "Move Performed 1".
    const Row rows[] = {
        {"<Keyboard>/s",
         key(Key::s, true),
         key(Key::s, false),
         {"Move Started", "Move Performed -1"},
         "transform (-1, 0)",
         moveEnd},
        {"<Keyboard>/leftArrow",
         key(Key::leftArrow, true),
         key(Key::leftArrow, false),
         {"Move Started", "Move Performed -1"},
         "transform (-1, 0)",
         moveEnd},
        {"<Keyboard>/f",
         key(Key::f, true),
         key(Key::f, false),
         {"Move Started", "Move Performed 1"},
         "transform (1, 0)",
         moveEnd},
        {"<Keyboard>/rightArrow",
         key(Key::rightArrow, true),
         key(Key::rightArrow, false),
         {"Move Started", "Move Performed 1"},
         "transform (1, 0)",
         moveEnd},
        {"<Gamepad>/leftStick/left",
         stick(-1),
         stick(0),
         {"Move Started", "Move Performed -1"},
         "transform (-1, 0)",
         moveEnd},
        {"<Gamepad>/leftStick/right",
         stick(1),
         stick(0),
         {"Move Started", "Move Performed 1"},
         "transform (1, 0)",
         moveEnd},
        {"<Keyboard>/d",
         key(Key::d, true),
         key(Key::d, false),
         {"Rotate Started", "Rotate Performed -1"},
         "transform (0, -1)",
         rotateEnd},
        {"<Keyboard>/downArrow",
         key(Key::downArrow, true),
         key(Key::downArrow, false),
         {"Rotate Started", "Rotate Performed -1"},
         "transform (0, -1)",
         rotateEnd},
        {"<Keyboard>/e",
         key(Key::e, true),
         key(Key::e, false),
         {"Rotate Started", "Rotate Performed 1"},
         "transform (0, 1)",
         rotateEnd},
        {"<Keyboard>/upArrow",
         key(Key::upArrow, true),
         key(Key::upArrow, false),
         {"Rotate Started", "Rotate Performed 1"},
         "transform (0, 1)",
         rotateEnd},
        {"<Joystick>/stick/down",
         joy(1),
         joy(0),
         {"Rotate Started", "Rotate Performed -1"},
         "transform (0, -1)",
         rotateEnd},
        {"<Joystick>/stick/up",
         joy(-1),
         joy(0),
         {"Rotate Started", "Rotate Performed 1"},
         "transform (0, 1)",
         rotateEnd},
        {"<Keyboard>/j",
         key(Key::j, true),
         key(Key::j, false),
         {"Drop Started", "Drop Performed"},
         "drop 1",
         {"Drop Canceled"}},
        {"<XInputController>/buttonWest",
         pad(ControllerButton::West, true),
         pad(ControllerButton::West, false),
         {"Drop Started", "Drop Performed"},
         "drop 1",
         {"Drop Canceled"}},
        {"<Keyboard>/x",
         key(Key::x, true),
         key(Key::x, false),
         {"Drop Started", "Drop Performed"},
         "drop 1",
         {"Drop Canceled"}},
        {"<Keyboard>/c",
         key(Key::c, true),
         key(Key::c, false),
         {"Drop Started", "Drop Performed"},
         "drop 1",
         {"Drop Canceled"}},
        {"<Keyboard>/v",
         key(Key::v, true),
         key(Key::v, false),
         {"Drop Started", "Drop Performed"},
         "drop 1",
         {"Drop Canceled"}},
        {"<Keyboard>/space",
         key(Key::space, true),
         key(Key::space, false),
         {"HardDrop Started", "HardDrop Performed"},
         "hard drop",
         {"HardDrop Canceled"}},
        {"<XInputController>/buttonSouth",
         pad(ControllerButton::South, true),
         pad(ControllerButton::South, false),
         {"HardDrop Started", "HardDrop Performed"},
         "hard drop",
         {"HardDrop Canceled"}},
        {"<Keyboard>/tab",
         key(Key::tab, true),
         key(Key::tab, false),
         {"Shift Started", "Shift Performed"},
         "shift 1",
         {"Shift Canceled"}},
        {"<Keyboard>/a",
         key(Key::a, true),
         key(Key::a, false),
         {"Shift Started", "Shift Performed"},
         "shift 1",
         {"Shift Canceled"}},
    };
    manager->SetPlayerEnable(true);
    std::size_t bound = 0;
    // A composite is just the head of a group, and its parts are listed as bindings of their own,
    // so heads are left out of the count. The 21 rows must match it: a binding added to the map
    // without a row here fails the test.
    for (const auto& b : manager->InputActions()->Player().Get().bindings())
        bound += b.isComposite ? 0 : 1;
    EXPECT_EQ(std::size(rows), bound) << "one row per binding";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.binding);
        log.Clear();
        auto [pressed, raised] = Frame(row.press);
        EXPECT_EQ(pressed, row.pressPhases);
        EXPECT_EQ(raised, Strings{row.event});
        // Started logs nothing, so the one entry belongs to Performed. Checking it before the
        // release keeps the two steps apart.
        EXPECT_EQ(log.Entries().size(), 1u);
        auto [released, none] = Frame(row.release);
        EXPECT_EQ(released, row.releasePhases);
        EXPECT_TRUE(none.empty());
    }
}

TEST_F(PlayerInput, AHalfStickRoundsToNoMoveAndBothSidesCancelOut) {
    manager->SetPlayerEnable(true);
    // 0.5 of the stick: past the dead zone, a value below one half after it, rounded to 0.
    auto [half, raisedHalf] = Frame(
        [](HeadlessBackend& b) { b.InjectControllerAxis(kPad, ControllerAxis::LeftX, 0.5f); });
    // Just the number of phases is checked, since the text of Performed would contain the exact
    // stick value. The event after it shows that a value rounded to zero is still raised, not
    // swallowed.
    ASSERT_EQ(half.size(), 2u);
    EXPECT_EQ(raisedHalf, Strings{"transform (0, 0)"});
    // Brings the stick back to rest, so that the two keys alone decide the value of Move in the
    // next frames.
    Frame([](HeadlessBackend& b) { b.InjectControllerAxis(kPad, ControllerAxis::LeftX, 0); });
    Frame([](HeadlessBackend& b) { b.InjectKey(Key::s, true); });
    // "s" is still held from the frame before. Its -1 and the 1 of "f" add up to 0, which ends the
    // action: Move is cancelled and no event with a zero is raised.
    auto [both, raisedBoth] = Frame([](HeadlessBackend& b) { b.InjectKey(Key::f, true); });
    EXPECT_EQ(both, Strings{"Move Canceled"});
    EXPECT_TRUE(raisedBoth.empty());
}

TEST_F(PlayerInput, NothingActsUntilThePlayerMapIsEnabledNorAfterItIsDisabled) {
    // Pressing and releasing within one frame also leaves no key held, so nothing can carry over
    // to the moment the map is enabled.
    auto [before, raisedBefore] = Frame([](HeadlessBackend& b) {
        b.InjectKey(Key::space, true);
        b.InjectKey(Key::space, false);
    });
    EXPECT_TRUE(before.empty());
    EXPECT_TRUE(raisedBefore.empty());
    manager->SetPlayerEnable(true);
    Frame([](HeadlessBackend& b) { b.InjectKey(Key::tab, true); });
    // Disabling cancels what is under way.
    manager->SetPlayerEnable(false);
    // Reads the recorder without stepping a frame: the cancel has to arrive during the call that
    // disables the map, not in the next frame.
    EXPECT_EQ(phases.Take(), Strings{"Shift Canceled"});
    // Covers both directions after disabling: the release of a key whose action was already
    // cancelled, and a fresh press of another key.
    auto [after, raisedAfter] = Frame([](HeadlessBackend& b) {
        b.InjectKey(Key::tab, false);
        b.InjectKey(Key::j, true);
    });
    EXPECT_TRUE(after.empty());
    EXPECT_TRUE(raisedAfter.empty());
}

// Move and Drop differ here: a control already held when the map is enabled starts Move, while
// Drop waits for a new press.
TEST_F(PlayerInput, AKeyHeldBeforeEnablingActsOnlyForActionsWithTheInitialStateCheck) {
    Frame([](HeadlessBackend& b) {
        b.InjectKey(Key::s, true);
        b.InjectKey(Key::j, true);
    });
    manager->SetPlayerEnable(true);
    // Injects nothing, so whatever comes out stems from the keys that were down before the map was
    // enabled.
    auto [phasesSeen, raised] = Frame([](HeadlessBackend&) {});
    EXPECT_EQ(phasesSeen, (Strings{"Move Started", "Move Performed -1"}));
    EXPECT_EQ(raised, Strings{"transform (-1, 0)"});
    // The held drop key acts once pressed again.
    Frame([](HeadlessBackend& b) { b.InjectKey(Key::j, false); });
    // The release in the frame before is needed: "j" was down all along, and only a change from up
    // to down counts as a press for Drop.
    auto [again, dropped] = Frame([](HeadlessBackend& b) { b.InjectKey(Key::j, true); });
    EXPECT_EQ(dropped, Strings{"drop 1"});
}

TEST_F(PlayerInput, AControllerUnpluggedWhileHeldCancelsAndAReturningOnePlays) {
    manager->SetPlayerEnable(true);
    // Holds a button and a stick at once, so that the removal has two actions to cancel.
    Frame([](HeadlessBackend& b) {
        b.InjectControllerButton(kPad, ControllerButton::South, true);
        b.InjectControllerAxis(kPad, ControllerAxis::LeftX, 1);
    });
    EXPECT_TRUE(manager->InputActions()->Player().HardDrop().IsPressed());
    auto [gone, raised] = Frame([](HeadlessBackend& b) { b.InjectControllerRemoved(kPad); });
    // The comparison includes the order: Move is cancelled before HardDrop, although the button
    // was injected before the stick.
    EXPECT_EQ(gone, (Strings{"Move Canceled", "HardDrop Canceled"}));
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(manager->InputActions()->Player().HardDrop().IsPressed());
    // Its later events are another device's business: dropped with one warning.
    auto [late, none] = Frame([](HeadlessBackend& b) {
        for (int i = 0; i < 100; ++i)
            b.InjectControllerButton(kPad, ControllerButton::South, i % 2 == 0);
    });
    EXPECT_TRUE(none.empty());
    // Counts warnings since the fixture was built, as this test never clears the log. A hundred
    // events from the removed id must add up to one warning, and set-up must have none.
    EXPECT_EQ(log.Count(Host::LogType::Warning), 1u);
    // The same id is added again and used within one frame, so the controller has to be known by
    // the time its button event is handled.
    auto [back, played] = Frame([](HeadlessBackend& b) {
        b.InjectControllerAdded(kPad);
        b.InjectControllerButton(kPad, ControllerButton::South, true);
    });
    // "hard drop" stands alone: the stick was at 1 when the controller went away, and that value
    // must not come back as a move.
    EXPECT_EQ(played, Strings{"hard drop"});
}

TEST_F(PlayerInput, UnknownDevicesAndUnmappedKeysAreIgnoredWithoutALogStorm) {
    manager->SetPlayerEnable(true);
    log.Clear();
    // All 5000 events go into a single frame. What is logged must depend on the number of unknown
    // devices, not on the number of events.
    auto [phasesSeen, raised] = Frame([](HeadlessBackend& b) {
        for (int i = 0; i < 1000; ++i) {
            b.InjectControllerButton(42, ControllerButton::South, i % 2 == 0);
            b.InjectJoystickAxis(43, 0, i % 2 ? 1.0f : -1.0f);
            b.InjectScancode(104 /* F13: no key of the map's package */, i % 2 == 0);
            b.InjectScancode(0 /* unknown */, i % 2 == 0);
            b.InjectKey(Key::q, i % 2 == 0);  // a key that no binding names
        }
    });
    EXPECT_TRUE(phasesSeen.empty());
    EXPECT_TRUE(raised.empty());
    // Together with the count of warnings below, this shows that the unmapped scancodes and the
    // unbound key log nothing at all: both entries are taken by ids 42 and 43.
    EXPECT_EQ(log.Entries().size(), 2u);  // one warning for each unknown device
    EXPECT_EQ(log.Count(Host::LogType::Warning), 2u);
}

TEST_F(PlayerInput, ABindingMaskOfASchemeLeavesOutTheOtherSchemesKeys) {
    GameInputActions& set = *manager->InputActions();
    Host::Input::InputBinding mask;
    // The mask is given the scheme's own group name, so it follows the asset if that name changes.
    mask.groups = set.GamepadScheme().bindingGroup;
    set.SetBindingMask(mask);
    manager->SetPlayerEnable(true);
    auto [keys, noMove] = Frame([](HeadlessBackend& b) { b.InjectKey(Key::s, true); });
    EXPECT_TRUE(noMove.empty());
    auto [padPhases, moved] =
        Frame([](HeadlessBackend& b) { b.InjectControllerAxis(kPad, ControllerAxis::LeftX, -1); });
    EXPECT_EQ(moved, Strings{"transform (-1, 0)"});
    // Bindings without groups count under every scheme.
    auto [dropPhases, dropped] = Frame([](HeadlessBackend& b) { b.InjectKey(Key::j, true); });
    EXPECT_EQ(dropped, Strings{"drop 1"});
    // A device list leaves out the keyboard too.
    set.SetBindingMask(std::nullopt);
    // Both lookups are asserted because the rest of the test rests on them: without a known
    // keyboard, silence after its key would prove nothing.
    const auto* keyboard = scene.input.FindDevice(Host::Input::Layout::Keyboard, 0);
    ASSERT_NE(keyboard, nullptr);
    const auto* gamepad = scene.input.FindDevice(Host::Input::Layout::Gamepad, kPad);
    ASSERT_NE(gamepad, nullptr);
    // The list takes the id that the input system gave the device, read from the device itself;
    // kPad is the id used on the backend's side.
    set.SetDevices(std::vector<int>{gamepad->Id()});
    // Throws away whatever the earlier frames and the changes of mask and device list delivered
    // while controls were held, so that the last checks see the space key alone.
    phases.Take();
    events.Take();
    auto [listPhases, none] = Frame([](HeadlessBackend& b) { b.InjectKey(Key::space, true); });
    EXPECT_TRUE(listPhases.empty());
    EXPECT_TRUE(none.empty());
}

// Follows one key from the device to the game board and checks that no frame is lost on the way.
TEST_F(PlayerInput, AKeyInjectedBeforeFrameNReachesTheBoardInFrameN) {
    auto board = std::make_shared<Entities::Blockfalls::Board>();
    board->Step();  // the first piece
    ASSERT_NE(board->CurrentPolyomino(), nullptr);
    int handledIn = 0;
    manager->OnHardDropEvent += [&] {
        // Frame numbers are compared below, and 0 stands for "not handled yet". The board is
        // dropped inside the handler, so it changes in the frame that handles the key.
        handledIn = scene.Frame();
        board->HardDrop();
    };
    manager->SetPlayerEnable(true);
    // If the current frame is 10, n is 15: the four steps below run frames 11 to 14, where nothing
    // may happen, and the single step after them runs frame 15.
    const int n = scene.Frame() + 5;
    scene.BeforeFrame(n, [](HeadlessBackend& b) { b.InjectKey(Key::space, true); });
    scene.Step(4);
    EXPECT_EQ(handledIn, 0);
    scene.Step();
    EXPECT_EQ(handledIn, n);
    // The piece must have landed already, with no further step of the scene or the board after the
    // frame that took the key.
    EXPECT_TRUE(board->CurrentPolyomino()->IsLanded());
}

}  // namespace
