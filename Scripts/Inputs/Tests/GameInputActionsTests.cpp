// The game's input-action set: the carried description, the receivers of its maps, its control
// schemes, its lookups, and what a bad description does.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "Host/Core/Errors.h"
#include "Host/Input/InputSystem.h"
#include "Host/Testing/VirtualLoop.h"
#include "Scripts/Inputs/GameInputActions.h"
#include "Scripts/Inputs/Tests/InputTesting.h"

namespace {

using Host::Input::InputActionType;
using Inputs::Testing::PhaseLog;

// Binary mode keeps line endings untranslated, so the comparison with the embedded text is byte
// for byte. A file that cannot be opened gives an empty string, which then fails that comparison.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The counts fit together: 2 maps, 5 + 10 actions and 25 + 38 bindings make the 80 ids checked
// further down.
TEST(GameInputActions, CarriesTheDescriptionFileAndBuildsItsTwoMaps) {
    EXPECT_EQ(GameInputActions::Description(), ReadFile(INPUTS_DESCRIPTION_FILE));
    GameInputActions set;
    auto* asset = set.asset();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->name(), "GameInputActions");
    ASSERT_EQ(asset->actionMaps().size(), 2u);
    EXPECT_EQ(set.Player().Get().bindings().size(), 25u);
    EXPECT_EQ(set.UI().Get().bindings().size(), 38u);
    EXPECT_EQ(set.UI().Get().actions().size(), 10u);

    // The expected properties of one action; the rows are compared by position, so they must stand
    // in the order of the description.
    struct Row {
        const char* name;
        InputActionType type;
        const char* expected;
        bool check;
    };
    const Row player[] = {{"Move", InputActionType::Value, "Axis", true},
                          {"Rotate", InputActionType::Value, "Axis", true},
                          {"Drop", InputActionType::Button, "", false},
                          {"HardDrop", InputActionType::Button, "", false},
                          {"Shift", InputActionType::Button, "", false}};
    const auto& actions = set.Player().Get().actions();
    // Fatal on purpose: the loop below indexes five actions and would read past the end of a
    // shorter list.
    ASSERT_EQ(actions.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(player[i].name);
        EXPECT_EQ(actions[i]->name(), player[i].name);
        EXPECT_EQ(actions[i]->type(), player[i].type);
        EXPECT_EQ(actions[i]->expectedControlType(), player[i].expected);
        EXPECT_EQ(actions[i]->wantsInitialStateCheck(), player[i].check);
    }

    // 80 ids in the 8-4-4-4-12 form, none twice.
    const std::regex guid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    // A set drops repeats, so a size of 80 shows both that no id is missing and that none occurs
    // twice.
    std::set<std::string> ids;
    for (const auto& m : asset->actionMaps()) {
        ids.insert(m->id());
        for (const auto& a : m->actions()) ids.insert(a->id());
        for (const auto& b : m->bindings()) ids.insert(b.id);
    }
    EXPECT_EQ(ids.size(), 80u);
    for (const auto& id : ids) EXPECT_TRUE(std::regex_match(id, guid)) << id;

    std::vector<std::string> schemes;
    for (const auto& s : set.controlSchemes()) schemes.push_back(s.name + "=" + s.bindingGroup);
    // The order matters too, as a scheme's position here is the index that the scheme getters
    // cache.
    EXPECT_EQ(schemes, (std::vector<std::string>{"Keyboard&Mouse=Keyboard&Mouse", "Gamepad=Gamepad",
                                                 "Touch=Touch", "Joystick=Joystick", "XR=XR"}));
    EXPECT_FALSE(set.Player().enabled());
    EXPECT_FALSE(set.UI().enabled());
}

// Handler counts on the actions show what the receiver list alone cannot: whether subscriptions
// are added and removed in step with it.
TEST(GameInputActions, ReceiversAreRegisteredOnceAndReplacedWhole) {
    GameInputActions set;
    PhaseLog a;
    PhaseLog b;
    auto player = set.Player();
    player.AddCallbacks(&a);
    // Adding the same receiver again must not subscribe it twice, or Move's started count would be
    // 2.
    player.AddCallbacks(&a);
    EXPECT_EQ(set.PlayerReceivers().size(), 1u);
    EXPECT_EQ(player.Move().started.Count(), 1u);
    EXPECT_EQ(player.Shift().canceled.Count(), 1u);

    // Removing a stranger must leave the subscriptions of the registered receiver alone.
    player.RemoveCallbacks(&b);  // never added
    EXPECT_EQ(set.PlayerReceivers(), std::vector<GameInputActions::IPlayerActions*>{&a});
    EXPECT_EQ(player.HardDrop().performed.Count(), 1u);

    // With a and b both registered, SetCallbacks(&a) has to drop both before adding a, which
    // brings the count on Rotate from 2 back to 1.
    player.AddCallbacks(&b);
    player.SetCallbacks(&a);
    EXPECT_EQ(set.PlayerReceivers(), std::vector<GameInputActions::IPlayerActions*>{&a});
    EXPECT_EQ(player.Rotate().performed.Count(), 1u);

    // Null registers nobody but still clears the present receivers, so every phase of the five
    // actions ends without handlers.
    player.SetCallbacks(nullptr);
    EXPECT_TRUE(set.PlayerReceivers().empty());
    for (auto* action :
         {&player.Move(), &player.Rotate(), &player.Drop(), &player.HardDrop(), &player.Shift()}) {
        EXPECT_FALSE(action->started.HasHandlers());
        EXPECT_FALSE(action->performed.HasHandlers());
        EXPECT_FALSE(action->canceled.HasHandlers());
    }
}

TEST(GameInputActions, SchemesAreLookedUpOnceAndMatchTheirDevices) {
    GameInputActions set;
    EXPECT_EQ(set.SchemeIndexes(), (std::array<int, 5>{-1, -1, -1, -1, -1}));
    // The first call fills index 0; the second must return the very same element, hence the
    // comparison of addresses.
    const auto& km = set.KeyboardMouseScheme();
    EXPECT_EQ(set.SchemeIndexes()[0], 0);
    EXPECT_EQ(&set.KeyboardMouseScheme(), &km);
    EXPECT_EQ(set.XRScheme().name, "XR");
    // Only the schemes asked for have an index: XR is the last of five, so 4, while the three
    // between stay at -1.
    EXPECT_EQ(set.SchemeIndexes(), (std::array<int, 5>{0, -1, -1, -1, 4}));

    const Host::Input::InputDevice keyboard(1, Host::Input::Layout::Keyboard, 0, "");
    const Host::Input::InputDevice mouse(2, Host::Input::Layout::Mouse, 0, "");
    const Host::Input::InputDevice pad(3, Host::Input::Layout::Gamepad, 7, "");
    EXPECT_TRUE(km.SupportsDevices({&keyboard, &mouse}));
    // The scheme needs both of its devices, so a keyboard alone is not enough.
    EXPECT_FALSE(km.SupportsDevices({&keyboard}));
    EXPECT_TRUE(set.GamepadScheme().SupportsDevices({&pad}));
    EXPECT_FALSE(set.JoystickScheme().SupportsDevices({&pad, &keyboard}));
    EXPECT_FALSE(set.TouchScheme().SupportsDevices({}));
}

TEST(GameInputActions, LookupsFindByNameAndIdAndThrowTheNotFoundError) {
    GameInputActions set;
    // Three ways to name an action: map and action joined by a slash, the id in braces, and the
    // bare name, which is searched for beyond the first map.
    auto* drop = set.FindAction("Player/Drop", true);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop, &set.Player().Drop());
    EXPECT_EQ(set.FindAction("{" + drop->id() + "}"), drop);
    EXPECT_EQ(set.FindAction("Submit"), &set.UI().Submit());
    EXPECT_TRUE(set.Contains(drop));
    // Without the flag a failed lookup is a null result; with it, the same lookup throws.
    EXPECT_EQ(set.FindAction("Jump"), nullptr);
    try {
        set.FindAction("Jump", true);
        FAIL() << "no error";
    } catch (const Host::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Cannot find action 'Jump' in 'GameInputActions'");
    }
    Host::Input::InputAction* action = nullptr;
    Host::Input::InputBinding mask;
    // A mask with only a path set matches on the path alone. The call returns the binding's index
    // and puts the action it belongs to in the second argument.
    mask.path = "<XInputController>/buttonSouth";
    EXPECT_EQ(set.FindBinding(mask, action), 22);
    EXPECT_EQ(action, &set.Player().HardDrop());
    // 5 Player actions and 10 UI actions.
    EXPECT_EQ(set.GetEnumerator().size(), 15u);
}

TEST(GameInputActions, AfterDisposeEveryUseIsAnInvalidOperation) {
    GameInputActions set;
    PhaseLog receiver;
    // A receiver is still registered when the set is disposed, so Dispose is tried with live
    // subscriptions.
    set.Player().AddCallbacks(&receiver);
    set.Dispose();
    EXPECT_EQ(set.asset(), nullptr);
    set.Dispose();  // again: nothing
    Host::Input::InputAction* found = nullptr;
    // Wrapped in lambdas so that each call runs inside its own try block, and one that throws does
    // not keep the rest from being tried.
    const std::function<void()> uses[] = {
        [&] { set.Player().Enable(); },
        [&] { set.Player().Disable(); },
        [&] { (void)set.Player().enabled(); },
        [&] { (void)set.Player().Move(); },
        [&] { (void)set.Player().Shift(); },
        [&] { (void)set.Player().Get(); },
        [&] { set.Player().AddCallbacks(&receiver); },
        [&] { set.Player().RemoveCallbacks(&receiver); },
        [&] { set.Player().SetCallbacks(nullptr); },
        [&] { set.UI().Enable(); },
        [&] { (void)set.UI().Navigate(); },
        [&] { (void)set.UI().TrackedDeviceOrientation(); },
        [&] { set.UI().SetCallbacks(nullptr); },
        [&] { set.Enable(); },
        [&] { set.Disable(); },
        [&] { (void)set.FindAction("Move"); },
        [&] { (void)set.FindBinding({}, found); },
        [&] { (void)set.bindings(); },
        [&] { (void)set.controlSchemes(); },
        [&] { (void)set.Contains(nullptr); },
        [&] { (void)set.GetEnumerator(); },
        [&] { (void)set.KeyboardMouseScheme(); },
        [&] { set.SetDevices(std::nullopt); },
    };
    int i = 0;
    for (const auto& use : uses) {
        // The trace shows the position in the array, counted from 0, which is how a failing use is
        // identified.
        SCOPED_TRACE(i++);
        try {
            use();
            // Not fatal, unlike FAIL, so the loop goes on to the remaining uses.
            ADD_FAILURE() << "no error";
        } catch (const Host::InvalidOperationError& e) {
            EXPECT_STREQ(e.what(), "GameInputActions has been disposed");
        }
    }
}

// A description with `from` replaced by `to` (once).
std::string Edited(const std::string& from, const std::string& to) {
    std::string text(GameInputActions::Description());
    const auto at = text.find(from);
    // Guards the cases themselves: if the description changes and the text is no longer found, the
    // case fails here instead of testing an unedited description.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(GameInputActions, ABadDescriptionNamesWhatIsWrongAndChangesNothing) {
    // The loop is declared before the system that refers to it, so it is destroyed after it.
    Host::Testing::VirtualLoop loop;
    Host::Input::InputSystem system(loop);
    GameInputActions working;
    // One map is enabled beforehand, so the later comparison can show both that nothing was added
    // and that this map was not dropped.
    working.Player().Enable();
    const auto enabledBefore = Host::Input::InputSystem::EnabledMaps();

    struct Case {
        const char* what;
        std::string text;
        const char* message;  // part of the error's text
    };
    // Edited changes the first match only, which decides the place named in the message. The first
    // "Button" belongs to Drop, since Move and Rotate before it are of type Value, so the error
    // points at actions[2]. 1e309 is valid JSON syntax but exceeds the largest double, about
    // 1.8e308.
    const Case cases[] = {
        {"not JSON", "{\"name\": \"GameInputActions\", \"maps\": [",
         "Input description: it does not parse"},
        {"a number beyond the double range", "{\"name\": 1e309, \"maps\": []}",
         "Input description: it does not parse"},
        {"no name", Edited("\"name\": \"GameInputActions\",", ""),
         "Input description: \"name\" is missing"},
        {"empty name", Edited("\"name\": \"GameInputActions\"", "\"name\": \"\""),
         "\"name\" is empty"},
        {"no maps", "{\"name\": \"GameInputActions\"}", "\"maps\" is missing"},
        {"map without name", Edited("\"name\": \"UI\",", ""), "at maps[1]: \"name\" is missing"},
        {"a slash in a map's name", Edited("\"name\": \"UI\",", "\"name\": \"U/I\","),
         "at maps[1] (\"U/I\"): \"name\" holds a '/'"},
        {"action type", Edited("\"type\": \"Button\"", "\"type\": \"Toggle\""),
         "maps[0] (\"Player\").actions[2] (\"Drop\"): \"type\" 'Toggle' is none of"},
        {"unknown processor", Edited("\"processors\": \"\"", "\"processors\": \"invert\""),
         "unknown processor 'invert'"},
        {"unknown interaction", Edited("\"interactions\": \"\"", "\"interactions\": \"Hold\""),
         "unknown interaction 'Hold'"},
        {"binding to no action", Edited("\"action\": \"Shift\"", "\"action\": \"Swap\""),
         "\"action\" 'Swap' is no action of the map"},
        {"unknown key", Edited("<Keyboard>/space", "<Keyboard>/spacebar"),
         "'<Keyboard>/spacebar' names no control of its device layout"},
        {"unknown layout", Edited("<XInputController>/buttonSouth", "<Wheel>/buttonSouth"),
         "names an unknown device layout"},
        {"unknown composite", Edited("\"path\": \"1DAxis\"", "\"path\": \"3DVector\""),
         "composite kind '3DVector'"},
        {"unknown part", Edited("\"name\": \"negative\"", "\"name\": \"minus\""),
         "'minus' is no part of a 1DAxis composite"},
        {"scheme device", Edited("\"devicePath\": \"<Keyboard>\"", "\"devicePath\": \"Keyboard\""),
         "controlSchemes[0] (\"Keyboard&Mouse\").devices[0]: \"devicePath\" 'Keyboard'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            GameInputActions bad(c.text);
            ADD_FAILURE() << "no error";
        } catch (const Host::InvalidDataError& e) {
            // Only part of the message is compared, so the rows need not repeat the whole text.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A description without one of the names the set looks up fails with the not-found error.
    try {
        std::string text(GameInputActions::Description());
        // Every occurrence is renamed, so the bindings still name an existing action and the
        // description parses. Renaming only one gives the binding error of the table above
        // instead. The 7 is the length of "Shift" with its quotes, and the loop ends because the
        // replacement does not contain the searched text.
        for (auto at = text.find("\"Shift\""); at != std::string::npos; at = text.find("\"Shift\""))
            text.replace(at, 7, "\"Swap\"");
        GameInputActions bad(text);
        ADD_FAILURE() << "no error";
    } catch (const Host::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "No action 'Shift' in map 'Player'");
    }
    try {
        // One replacement is enough here: the description stays valid, and only the set's own
        // lookup of the map by name fails.
        GameInputActions bad(Edited("\"name\": \"UI\"", "\"name\": \"Menu\""));
        ADD_FAILURE() << "no error";
    } catch (const Host::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Cannot find action map 'UI' in 'GameInputActions'");
    }
    // Nothing of the failed sets was left enabled; the working set still plays.
    EXPECT_EQ(Host::Input::InputSystem::EnabledMaps(), enabledBefore);
    // Registered only now, so the log holds nothing but the key press below.
    PhaseLog log;
    working.Player().AddCallbacks(&log);
    Host::Input::DeviceEvent space;
    space.layout = Host::Input::Layout::Keyboard;
    space.control = static_cast<int>(Host::Input::Key::space);
    space.value = {1};
    // The event is only queued here; stepping the loop is what delivers it to the action.
    system.QueueEvent(space);
    loop.Step();
    // The key is pressed and not released, so there is a started and a performed phase but no
    // cancelled one.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"HardDrop Started", "HardDrop Performed"}));
}

}  // namespace
