// The "UI" map of the game's input-action set as designed (its actions, its 38 bindings with their
// groups), a receiver of all ten actions and its removal, both maps switched by the set, and the
// not-found error for each of the names the set looks up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/Core/Errors.h"
#include "Host/Input/InputSystem.h"
#include "Host/Testing/VirtualLoop.h"
#include "Scripts/Inputs/GameInputActions.h"

namespace {

using Host::Input::InputActionPhase;
using Host::Input::InputActionType;
using Strings = std::vector<std::string>;

// A receiver of the "UI" map that writes "Navigate Performed", "Click Started", ...
class UiLog final : public GameInputActions::IUIActions {
public:
    Strings calls;
    void OnNavigate(const CallbackContext& c) override { Write("Navigate", c); }
    void OnSubmit(const CallbackContext& c) override { Write("Submit", c); }
    void OnCancel(const CallbackContext& c) override { Write("Cancel", c); }
    void OnPoint(const CallbackContext& c) override { Write("Point", c); }
    void OnClick(const CallbackContext& c) override { Write("Click", c); }
    void OnRightClick(const CallbackContext& c) override { Write("RightClick", c); }
    void OnMiddleClick(const CallbackContext& c) override { Write("MiddleClick", c); }
    void OnScrollWheel(const CallbackContext& c) override { Write("ScrollWheel", c); }
    void OnTrackedDevicePosition(const CallbackContext& c) override {
        Write("TrackedDevicePosition", c);
    }
    void OnTrackedDeviceOrientation(const CallbackContext& c) override {
        Write("TrackedDeviceOrientation", c);
    }
    // Swapping hands over the lines and leaves calls empty, so each check sees only what came
    // since the last Take. Calling it and ignoring the result discards them.
    Strings Take() {
        Strings out;
        out.swap(calls);
        return out;
    }

private:
    // The phase is taken from the context, not from the event that was raised, so a caller that
    // raises events by hand must set c.phase to match.
    void Write(const char* name, const CallbackContext& c) {
        calls.push_back(std::string(name) + " " + std::string(Host::Input::PhaseName(c.phase)));
    }
};

// The ten names in the map's order. The receiver test raises events and builds its expected lines
// from this one list, and the lookup test expects an error for each name in it.
const char* const kUiActions[] = {"Navigate",
                                  "Submit",
                                  "Cancel",
                                  "Point",
                                  "Click",
                                  "RightClick",
                                  "MiddleClick",
                                  "ScrollWheel",
                                  "TrackedDevicePosition",
                                  "TrackedDeviceOrientation"};

// Compares the whole map by position, so adding, removing or reordering an action or binding in
// the carried description needs the same change in these tables.
TEST(UiActions, TheMapHoldsTheDesignedActionsAndBindings) {
    GameInputActions set;
    const auto& map = set.UI().Get();
    const struct {
        const char* name;
        InputActionType type;
        const char* expected;
        bool initialStateCheck;
    } actions[] = {
        {"Navigate", InputActionType::PassThrough, "Vector2", false},
        {"Submit", InputActionType::Button, "Button", false},
        {"Cancel", InputActionType::Button, "Button", false},
        {"Point", InputActionType::PassThrough, "Vector2", true},
        {"Click", InputActionType::PassThrough, "Button", true},
        {"RightClick", InputActionType::PassThrough, "Button", false},
        {"MiddleClick", InputActionType::PassThrough, "Button", false},
        {"ScrollWheel", InputActionType::PassThrough, "Vector2", false},
        {"TrackedDevicePosition", InputActionType::PassThrough, "Vector3", false},
        {"TrackedDeviceOrientation", InputActionType::PassThrough, "Quaternion", false},
    };
    // ASSERT rather than EXPECT: the loop indexes both lists with the same i, so a shorter map
    // would be read past its end.
    ASSERT_EQ(map.actions().size(), std::size(actions));
    for (std::size_t i = 0; i < std::size(actions); ++i) {
        const auto& a = *map.actions()[i];
        SCOPED_TRACE(actions[i].name);
        EXPECT_EQ(a.name(), actions[i].name);
        EXPECT_EQ(a.type(), actions[i].type);
        EXPECT_EQ(a.expectedControlType(), actions[i].expected);
        EXPECT_EQ(a.wantsInitialStateCheck(), actions[i].initialStateCheck);
    }

    // Composite: C; one of its parts: P.
    const std::string all = "Keyboard&Mouse;Gamepad;Touch;Joystick;XR";
    // A composite row is followed by the rows of its parts, whose name is the direction they feed,
    // while a plain binding has an empty name. Groups are compared as raw text, so ";Gamepad" with
    // its leading semicolon is not the same as "Gamepad".
    const struct {
        const char* action;
        const char* kind;  // "C", "P" or ""
        const char* name;
        const char* path;
        std::string groups;
    } bindings[] = {
        {"Navigate", "C", "Gamepad", "2DVector", ""},
        {"Navigate", "P", "up", "<Gamepad>/leftStick/up", ";Gamepad"},
        {"Navigate", "P", "up", "<Gamepad>/rightStick/up", ";Gamepad"},
        {"Navigate", "P", "down", "<Gamepad>/leftStick/down", ";Gamepad"},
        {"Navigate", "P", "down", "<Gamepad>/rightStick/down", ";Gamepad"},
        {"Navigate", "P", "left", "<Gamepad>/leftStick/left", ";Gamepad"},
        {"Navigate", "P", "left", "<Gamepad>/rightStick/left", ";Gamepad"},
        {"Navigate", "P", "right", "<Gamepad>/leftStick/right", ";Gamepad"},
        {"Navigate", "P", "right", "<Gamepad>/rightStick/right", ";Gamepad"},
        {"Navigate", "", "", "<Gamepad>/dpad", ";Gamepad"},
        {"Navigate", "C", "Joystick", "2DVector", ""},
        {"Navigate", "P", "up", "<Joystick>/stick/up", "Joystick"},
        {"Navigate", "P", "down", "<Joystick>/stick/down", "Joystick"},
        {"Navigate", "P", "left", "<Joystick>/stick/left", "Joystick"},
        {"Navigate", "P", "right", "<Joystick>/stick/right", "Joystick"},
        {"Navigate", "C", "Keyboard", "2DVector", ""},
        {"Navigate", "P", "up", "<Keyboard>/w", "Keyboard&Mouse"},
        {"Navigate", "P", "up", "<Keyboard>/upArrow", "Keyboard&Mouse"},
        {"Navigate", "P", "down", "<Keyboard>/s", "Keyboard&Mouse"},
        {"Navigate", "P", "down", "<Keyboard>/downArrow", "Keyboard&Mouse"},
        {"Navigate", "P", "left", "<Keyboard>/a", "Keyboard&Mouse"},
        {"Navigate", "P", "left", "<Keyboard>/leftArrow", "Keyboard&Mouse"},
        {"Navigate", "P", "right", "<Keyboard>/d", "Keyboard&Mouse"},
        {"Navigate", "P", "right", "<Keyboard>/rightArrow", "Keyboard&Mouse"},
        {"Submit", "", "", "*/{Submit}", all},
        {"Cancel", "", "", "*/{Cancel}", all},
        {"Point", "", "", "<Mouse>/position", "Keyboard&Mouse"},
        {"Point", "", "", "<Pen>/position", "Keyboard&Mouse"},
        {"Point", "", "", "<Touchscreen>/touch*/position", "Touch"},
        {"Click", "", "", "<Mouse>/leftButton", ";Keyboard&Mouse"},
        {"Click", "", "", "<Pen>/tip", ";Keyboard&Mouse"},
        {"Click", "", "", "<Touchscreen>/touch*/press", "Touch"},
        {"Click", "", "", "<XRController>/trigger", "XR"},
        {"ScrollWheel", "", "", "<Mouse>/scroll", ";Keyboard&Mouse"},
        {"RightClick", "", "", "<Mouse>/rightButton", "Keyboard&Mouse"},
        {"MiddleClick", "", "", "<Mouse>/middleButton", "Keyboard&Mouse"},
        {"TrackedDevicePosition", "", "", "<XRController>/devicePosition", "XR"},
        {"TrackedDeviceOrientation", "", "", "<XRController>/deviceRotation", "XR"},
    };
    ASSERT_EQ(map.bindings().size(), std::size(bindings));
    for (std::size_t i = 0; i < std::size(bindings); ++i) {
        const auto& b = map.bindings()[i];
        const auto& want = bindings[i];
        // Several rows share an action and a name, so the index and the path identify the failing
        // one.
        SCOPED_TRACE(std::to_string(i) + ": " + want.path);
        EXPECT_EQ(b.action, want.action);
        EXPECT_EQ(b.name, want.name);
        EXPECT_EQ(b.path, want.path);
        EXPECT_EQ(b.groups, want.groups);
        // The two flags exclude each other here, and an empty kind requires both to be false.
        EXPECT_EQ(b.isComposite, std::string(want.kind) == "C");
        EXPECT_EQ(b.isPartOfComposite, std::string(want.kind) == "P");
        EXPECT_TRUE(b.interactions.empty());
        EXPECT_TRUE(b.processors.empty());
    }
}

// A key event for the input system.
Host::Input::DeviceEvent KeyEvent(Host::Input::Key key, bool down) {
    Host::Input::DeviceEvent e;
    e.layout = Host::Input::Layout::Keyboard;
    // The control is the key's numeric value, and the value 1 or 0 is its pressed state. The event
    // is only data: a test must queue it and then step the loop for it to be delivered.
    e.control = static_cast<int>(key);
    e.value = {down ? 1.0f : 0.0f};
    return e;
}

TEST(UiActions, WNavigatesUpAndTheSetSwitchesBothMaps) {
    // The system is constructed from the loop, so the loop must be declared first; destruction in
    // reverse order then lets it outlive the system.
    Host::Testing::VirtualLoop loop;
    Host::Input::InputSystem system(loop);
    GameInputActions set;
    UiLog log;
    set.UI().AddCallbacks(&log);
    // A starting value that W cannot produce, so the later comparison with (0, 1) shows that the
    // handler ran.
    Host::Vector2 navigated{9, 9};
    set.UI().Navigate().performed +=
        [&](const CallbackContext& c) { navigated = c.ReadValue<Host::Vector2>(); };

    set.Enable();
    EXPECT_TRUE(set.Player().enabled());
    EXPECT_TRUE(set.UI().enabled());
    system.QueueEvent(KeyEvent(Host::Input::Key::w, true));
    loop.Step();
    // Navigate is a pass-through action: the press is expected to give Performed with no Started
    // before it.
    EXPECT_EQ(log.Take(), (Strings{"Navigate Performed"}));
    EXPECT_EQ(navigated, (Host::Vector2{0, 1}));
    system.QueueEvent(KeyEvent(Host::Input::Key::w, false));
    loop.Step();
    // Discards whatever the release wrote, so that the list read after Disable holds only what
    // disabling itself caused.
    log.Take();

    set.Disable();
    EXPECT_FALSE(set.Player().enabled());
    EXPECT_FALSE(set.UI().enabled());
    const Strings disabled = log.Take();
    // A pass-through action stays under way after its release; disabling ends it.
    EXPECT_EQ(disabled, Strings{"Navigate Canceled"});
    system.QueueEvent(KeyEvent(Host::Input::Key::w, true));
    loop.Step();
    EXPECT_TRUE(log.Take().empty()) << "a disabled map delivers nothing";
    // Releases the key while the map is still off, so that W is not held when the UI map is
    // enabled again below.
    system.QueueEvent(KeyEvent(Host::Input::Key::w, false));
    loop.Step();

    // A view switches its own map only.
    set.UI().Enable();
    // Player is still off after the UI map is enabled, and further down it stays on after the UI
    // map is disabled, so independence is checked in both directions.
    EXPECT_FALSE(set.Player().enabled());
    set.Player().Enable();
    set.UI().Disable();
    EXPECT_TRUE(set.Player().enabled());
    EXPECT_FALSE(set.UI().enabled());
}

TEST(UiActions, AReceiverGetsEveryPhaseOfAllTenActionsUntilItIsRemoved) {
    GameInputActions set;
    auto ui = set.UI();
    UiLog log;
    ui.AddCallbacks(&log);
    // Added twice on purpose: the receiver must be held once, or each event would write two lines
    // and the comparison below would see 60 instead of 30.
    ui.AddCallbacks(&log);
    EXPECT_EQ(set.UIReceivers(), std::vector<GameInputActions::IUIActions*>{&log});

    // Raises the events on the actions directly, so no input system, device or enabled map is
    // needed. The context's phase and the raised event are kept in agreement, because UiLog writes
    // the phase it is given.
    auto raiseAll = [&] {
        for (const char* name : kUiActions) {
            auto* action = ui.Get().FindAction(name);
            for (auto phase : {InputActionPhase::Started, InputActionPhase::Performed,
                               InputActionPhase::Canceled}) {
                CallbackContext c;
                c.action = action;
                c.phase = phase;
                if (phase == InputActionPhase::Started) action->started.Raise(c);
                if (phase == InputActionPhase::Performed) action->performed.Raise(c);
                if (phase == InputActionPhase::Canceled) action->canceled.Raise(c);
            }
        }
    };
    raiseAll();
    // Same nesting as raiseAll, action outside and phase inside, since the comparison includes the
    // order.
    Strings expected;
    for (const char* name : kUiActions) {
        for (const char* phase : {"Started", "Performed", "Canceled"}) {
            expected.push_back(std::string(name) + " " + phase);
        }
    }
    EXPECT_EQ(log.Take(), expected);

    UiLog other;
    ui.RemoveCallbacks(&other);  // never added: nothing
    raiseAll();
    // Ten actions times three phases: removing a receiver that was never added must not detach the
    // one that was.
    EXPECT_EQ(log.Take().size(), 30u);

    ui.RemoveCallbacks(&log);
    EXPECT_TRUE(set.UIReceivers().empty());
    raiseAll();
    EXPECT_TRUE(log.Take().empty());
    // An empty receiver list alone does not show that the handlers are gone, so the three events
    // of each action are checked too. This works because nothing else subscribes to them in this
    // test.
    for (const char* name : kUiActions) {
        const auto* action = ui.Get().FindAction(name);
        EXPECT_FALSE(action->started.HasHandlers() || action->performed.HasHandlers() ||
                     action->canceled.HasHandlers())
            << name;
    }

    ui.AddCallbacks(&other);
    // SetCallbacks replaces the receivers: other, added just before, must get nothing while log
    // gets its 30 lines.
    ui.SetCallbacks(&log);
    raiseAll();
    EXPECT_EQ(log.Take().size(), 30u);
    EXPECT_TRUE(other.Take().empty());
}

// The carried description with every quoted occurrence of `name` renamed.
std::string Without(const std::string& name) {
    std::string text(GameInputActions::Description());
    // The quotes are part of the search text, so renaming Drop leaves HardDrop alone, and renaming
    // Click leaves RightClick and MiddleClick alone.
    const std::string quoted = "\"" + name + "\"";
    const std::string renamed = "\"" + name + "Gone\"";
    for (auto at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at)) {
        text.replace(at, quoted.size(), renamed);
        // The search resumes after the inserted text, which is four characters longer than what it
        // replaced.
        at += renamed.size();
    }
    return text;
}

// Each case renames one name and leaves the others in place, so the error must name exactly that
// one. The constructor does the lookups, so it throws before a set exists.
TEST(UiActions, EachNameTheSetLooksUpIsRequired) {
    struct Case {
        std::string name;
        std::string message;
    };
    std::vector<Case> cases = {
        {"Player", "Cannot find action map 'Player' in 'GameInputActions'"},
        {"UI", "Cannot find action map 'UI' in 'GameInputActions'"},
    };
    for (const char* name : {"Move", "Rotate", "Drop", "HardDrop", "Shift"}) {
        cases.push_back({name, std::string("No action '") + name + "' in map 'Player'"});
    }
    for (const char* name : kUiActions) {
        cases.push_back({name, std::string("No action '") + name + "' in map 'UI'"});
    }
    // Two maps, five Player actions and ten UI actions.
    ASSERT_EQ(cases.size(), 17u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            GameInputActions set(Without(c.name));
            // Reached only when the constructor returns; without it a missing error would pass
            // silently. An exception of another type is not caught here and fails the test through
            // gtest.
            ADD_FAILURE() << "no error";
        } catch (const Host::ArgumentError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

}  // namespace
