/*
 * Keeps one table of controls per device layout and resolves key names, control names and control
 * paths against these tables. The tables are built on first use and do not change afterwards; a
 * control's index is its position in the table of its layout, so reordering a table changes
 * indexes. ControlPath::Parse checks the text of a path against the tables and splits it up, and
 * Matches then tests the result against one control of one device. The layout names and the tables
 * are both looked up by the numeric value of Layout, so the two lists must stay in the same order
 * as that enum.
 */
#include "Host/Input/InputControls.h"

#include <initializer_list>
#include <vector>

namespace Host::Input {

namespace {

// KeyName reads this array by the number of a Key, and MakeKeyboard lays out the keyboard in the
// same order, so one number serves as both key and control index.
constexpr std::string_view kKeyNames[] = {
#define HOST_INPUT_KEY_NAME(name) #name,
    HOST_INPUT_KEYS(HOST_INPUT_KEY_NAME)
#undef HOST_INPUT_KEY_NAME
};

// The size is fixed by kLayoutCount, so an entry left out would not stop the build but leave an
// empty name at the end.
constexpr std::string_view kLayoutNames[kLayoutCount] = {
    "Keyboard",         "Mouse", "Touchscreen", "Gamepad", "Joystick", "Pointer",
    "XInputController", "Pen",   "XRController"};

// Drops a single trailing underscore, as a name needs when its bare form cannot be an identifier:
// "new_" becomes "new". The result is a view of the same characters, not a copy.
std::string_view StripUnderscore(std::string_view name) {
    return !name.empty() && name.back() == '_' ? name.substr(0, name.size() - 1) : name;
}

// A stick: its vector, then x, y, up, down, left and right.
void AddStick(std::vector<ControlInfo>& out, std::string_view stick,
              std::initializer_list<std::string_view> parts) {
    out.push_back({stick, ValueKind::Vector2, {}});
    // The parts come with their full names, such as "leftStick/up", and nothing is joined here.
    // Stick directions are Axis controls, while those of a dpad or hat are Buttons.
    for (auto p : parts) out.push_back({p, ValueKind::Axis, {}});
}

std::vector<ControlInfo> MakeKeyboard() {
    std::vector<ControlInfo> out;
    for (auto name : kKeyNames) {
        const auto n = StripUnderscore(name);
        // The third value is the usage. Both enter keys carry Submit, so a path ending in {Submit}
        // matches either of them.
        out.push_back({n, ValueKind::Button,
                       n == "enter" || n == "numpadEnter" ? "Submit"
                       : n == "escape"                    ? "Cancel"
                                                          : ""});
    }
    return out;
}

// The names position, delta and press are the ones the Pointer layout uses, which is what lets a
// "<Pointer>/..." path find them on a mouse.
std::vector<ControlInfo> MakeMouse() {
    return {{"position", ValueKind::Vector2, {}},   {"delta", ValueKind::Vector2, {}},
            {"scroll", ValueKind::Vector2, {}},     {"leftButton", ValueKind::Button, {}},
            {"rightButton", ValueKind::Button, {}}, {"middleButton", ValueKind::Button, {}},
            {"press", ValueKind::Button, {}}};
}

// Names that outlive the tables: touch slot controls are made once.
const std::vector<std::string>& TouchSlotNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        // Position and press of a slot stand side by side, so slot i has entries 2i and 2i + 1.
        // MakeTouchscreen walks the list in pairs, and TouchPosition and TouchPress do arithmetic
        // that relies on this order.
        for (int i = 0; i < kTouchSlots; ++i) {
            n.push_back("touch" + std::to_string(i) + "/position");
            n.push_back("touch" + std::to_string(i) + "/press");
        }
        return n;
    }();
    return names;
}

std::vector<ControlInfo> MakeTouchscreen() {
    std::vector<ControlInfo> out{{"position", ValueKind::Vector2, {}},
                                 {"press", ValueKind::Button, {}},
                                 {"primaryTouch/position", ValueKind::Vector2, {}},
                                 {"primaryTouch/press", ValueKind::Button, {}}};
    const auto& names = TouchSlotNames();
    for (std::size_t i = 0; i < names.size(); i += 2) {
        out.push_back({names[i], ValueKind::Vector2, {}});
        out.push_back({names[i + 1], ValueKind::Button, {}});
    }
    return out;
}

// Also builds the XInputController table, so a control has the same index on both layouts.
std::vector<ControlInfo> MakeGamepad() {
    std::vector<ControlInfo> out{
        {"buttonSouth", ValueKind::Button, "Submit"},
        {"buttonEast", ValueKind::Button, "Cancel"},
        {"buttonWest", ValueKind::Button, {}},
        {"buttonNorth", ValueKind::Button, {}},
        {"leftShoulder", ValueKind::Button, {}},
        {"rightShoulder", ValueKind::Button, {}},
        {"leftTrigger", ValueKind::Axis, {}},
        {"rightTrigger", ValueKind::Axis, {}},
        {"select", ValueKind::Button, {}},
        {"start", ValueKind::Button, {}},
        {"leftStickPress", ValueKind::Button, {}},
        {"rightStickPress", ValueKind::Button, {}},
        {"dpad", ValueKind::Vector2, {}},
        {"dpad/up", ValueKind::Button, {}},
        {"dpad/down", ValueKind::Button, {}},
        {"dpad/left", ValueKind::Button, {}},
        {"dpad/right", ValueKind::Button, {}},
    };
    AddStick(out, "leftStick",
             {"leftStick/x", "leftStick/y", "leftStick/up", "leftStick/down", "leftStick/left",
              "leftStick/right"});
    AddStick(out, "rightStick",
             {"rightStick/x", "rightStick/y", "rightStick/up", "rightStick/down", "rightStick/left",
              "rightStick/right"});
    return out;
}

const std::vector<std::string>& JoystickButtonNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        // Gives 15 names, button2 to button16. Like the touch names, they are kept in a static
        // list so that they outlive the table entries made from them.
        for (int i = 2; i <= 16; ++i) n.push_back("button" + std::to_string(i));
        return n;
    }();
    return names;
}

std::vector<ControlInfo> MakeJoystick() {
    std::vector<ControlInfo> out{
        {"stick", ValueKind::Vector2, {}},    {"stick/x", ValueKind::Axis, {}},
        {"stick/y", ValueKind::Axis, {}},     {"stick/up", ValueKind::Axis, {}},
        {"stick/down", ValueKind::Axis, {}},  {"stick/left", ValueKind::Axis, {}},
        {"stick/right", ValueKind::Axis, {}}, {"trigger", ValueKind::Button, "Submit"},
        {"hat", ValueKind::Vector2, {}},      {"hat/up", ValueKind::Button, {}},
        {"hat/down", ValueKind::Button, {}},  {"hat/left", ValueKind::Button, {}},
        {"hat/right", ValueKind::Button, {}}};
    for (const auto& n : JoystickButtonNames()) out.push_back({n, ValueKind::Button, {}});
    return out;
}

std::vector<ControlInfo> MakePointer() {
    return {{"position", ValueKind::Vector2, {}},
            {"delta", ValueKind::Vector2, {}},
            {"press", ValueKind::Button, {}}};
}

std::vector<ControlInfo> MakePen() {
    return {{"position", ValueKind::Vector2, {}},
            {"tip", ValueKind::Button, {}},
            {"pressure", ValueKind::Axis, {}},
            {"press", ValueKind::Button, {}}};
}

std::vector<ControlInfo> MakeXR() {
    return {{"trigger", ValueKind::Axis, {}},
            {"devicePosition", ValueKind::Vector3, {}},
            {"deviceRotation", ValueKind::Quaternion, {}}};
}

// The static is filled once, on the first call, and that is thread-safe in C++. The entries follow
// the order of Layout; the second MakeGamepad is the slot of XInputController.
const std::array<std::vector<ControlInfo>, kLayoutCount>& Tables() {
    static const std::array<std::vector<ControlInfo>, kLayoutCount> tables{
        MakeKeyboard(), MakeMouse(),   MakeTouchscreen(), MakeGamepad(), MakeJoystick(),
        MakePointer(),  MakeGamepad(), MakePen(),         MakeXR()};
    return tables;
}

// A name that is not in the table gives -1, and the functions in Controls would keep that for the
// whole run, so a renamed control has to be renamed there too.
int Lookup(Layout layout, std::string_view name) {
    const int i = ControlIndex(layout, name);
    return i;
}

}  // namespace

// A number past the last key gives an empty view instead of reading beyond the array.
std::string_view KeyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < std::size(kKeyNames) ? StripUnderscore(kKeyNames[i]) : std::string_view{};
}

// There is no range check: the layout must be one of the kLayoutCount real ones.
std::string_view LayoutName(Layout layout) {
    return kLayoutNames[static_cast<int>(layout)];
}

// The match is exact, including case. out is written only when the name is found.
bool LayoutNamed(std::string_view name, Layout& out) {
    for (int i = 0; i < kLayoutCount; ++i) {
        if (kLayoutNames[i] == name) {
            out = static_cast<Layout>(i);
            return true;
        }
    }
    return false;
}

std::string_view ValueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Button:
            return "Button";
        case ValueKind::Axis:
            return "Axis";
        case ValueKind::Vector2:
            return "Vector2";
        case ValueKind::Vector3:
            return "Vector3";
        case ValueKind::Quaternion:
            return "Quaternion";
    }
    // Reached only by a number that is none of the enumerators.
    return "Button";
}

std::span<const ControlInfo> ControlsOf(Layout layout) {
    return Tables()[static_cast<int>(layout)];
}

// A linear search in which the first equal name wins; -1 means the layout has no such control.
int ControlIndex(Layout layout, std::string_view name) {
    const auto controls = ControlsOf(layout);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

namespace Controls {
// Each function in this namespace that looks up a name does so on its first call and keeps the
// index in a static, which works because the tables do not change.
int MousePosition() {
    static const int i = Lookup(Layout::Mouse, "position");
    return i;
}
int MouseDelta() {
    static const int i = Lookup(Layout::Mouse, "delta");
    return i;
}
int MouseScroll() {
    static const int i = Lookup(Layout::Mouse, "scroll");
    return i;
}
int MouseLeft() {
    static const int i = Lookup(Layout::Mouse, "leftButton");
    return i;
}
int MouseRight() {
    static const int i = Lookup(Layout::Mouse, "rightButton");
    return i;
}
int MouseMiddle() {
    static const int i = Lookup(Layout::Mouse, "middleButton");
    return i;
}
int MousePress() {
    static const int i = Lookup(Layout::Mouse, "press");
    return i;
}
int TouchscreenPosition() {
    static const int i = Lookup(Layout::Touchscreen, "position");
    return i;
}
int TouchscreenPress() {
    static const int i = Lookup(Layout::Touchscreen, "press");
    return i;
}
int PrimaryTouchPosition() {
    static const int i = Lookup(Layout::Touchscreen, "primaryTouch/position");
    return i;
}
int PrimaryTouchPress() {
    static const int i = Lookup(Layout::Touchscreen, "primaryTouch/press");
    return i;
}
// Two controls per slot give the step of 2. touch0/position is at index 4, after the four general
// controls, so slot 3 has its position at 10 and its press at 11. The slot is not checked and must
// be from 0 to kTouchSlots - 1.
int TouchPosition(int slot) {
    static const int first = Lookup(Layout::Touchscreen, "touch0/position");
    return first + 2 * slot;
}
int TouchPress(int slot) {
    return TouchPosition(slot) + 1;
}
}  // namespace Controls

// The order of the arguments matters: a path for Pointer accepts a Mouse device, but a path for
// Mouse does not accept a Pointer device.
bool DeviceMatchesLayout(Layout device, Layout layout) {
    if (device == layout) return true;
    switch (layout) {
        case Layout::Pointer:
            return device == Layout::Mouse || device == Layout::Touchscreen ||
                   device == Layout::Pen;
        case Layout::XInputController:
            return device == Layout::Gamepad;
        default:
            return false;
    }
}

bool GlobMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing; starP and starN record where to resume if that
            // turns out too short.
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos && name[starN] != '/') {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left at the end have been skipped as empty; anything else left over means the name was
    // too short.
    return p == pattern.size();
}

// out is cleared first and may be partly filled when parsing fails, so it is meaningful only after
// true. error is written only on failure.
bool ControlPath::Parse(std::string_view path, ControlPath& out, std::string& error) {
    out = ControlPath{};
    const auto slash = path.find('/');
    // Refuses a path without a slash and one that ends at its first slash, such as "<Mouse>/".
    // Only the first slash divides, so "<Gamepad>/leftStick/x" has the control "leftStick/x".
    if (slash == std::string_view::npos || slash + 1 >= path.size()) {
        error = "control path '" + std::string(path) + "' names no control";
        return false;
    }
    const auto device = path.substr(0, slash);
    const auto control = path.substr(slash + 1);
    if (device == "*") {
        out.anyLayout = true;
    } else if (device.size() > 2 && device.front() == '<' && device.back() == '>') {
        if (!LayoutNamed(device.substr(1, device.size() - 2), out.layout)) {
            error = "control path '" + std::string(path) + "' names an unknown device layout";
            return false;
        }
    } else {
        error = "control path '" + std::string(path) + "' does not start with <Layout> or *";
        return false;
    }
    if (control.size() > 2 && control.front() == '{' && control.back() == '}') {
        // Submit and Cancel are the only usages the tables assign, so any other text in braces
        // could never match and is refused here.
        out.usage = std::string(control.substr(1, control.size() - 2));
        if (out.usage != "Submit" && out.usage != "Cancel") {
            error = "control path '" + std::string(path) + "' names an unknown usage";
            return false;
        }
        return true;
    }
    out.pattern = std::string(control);
    // The pattern must name a control of its layout (of some layout for '*').
    for (int l = 0; l < kLayoutCount; ++l) {
        const auto layout = static_cast<Layout>(l);
        // The check uses exactly the layout named, not the devices it also accepts:
        // "<Pointer>/leftButton" is refused although a mouse has that control.
        if (!out.anyLayout && layout != out.layout) continue;
        for (const auto& c : ControlsOf(layout)) {
            if (GlobMatch(out.pattern, c.name)) return true;
        }
    }
    error = "control path '" + std::string(path) + "' names no control of its device layout";
    return false;
}

// index counts in the table of the device, not in that of the path's layout, and the comparison
// goes by name. "<Pointer>/press" thus matches index 6 on a mouse and index 1 on a touchscreen.
bool ControlPath::Matches(Layout device, int index) const {
    if (!anyLayout && !DeviceMatchesLayout(device, layout)) return false;
    const auto controls = ControlsOf(device);
    // The negative test must come before the cast, which would turn -1 into a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= controls.size()) return false;
    const auto& c = controls[static_cast<std::size_t>(index)];
    if (!usage.empty()) return c.usage == usage;
    return GlobMatch(pattern, c.name);
}

}  // namespace Host::Input
