#pragma once
// The device layouts of the input-action package and their controls.
//
// A layout lists its controls by name ("space", "leftStick/left", "touch3/position"); a binding's
// control path names a layout and a pattern over those names:
//
//   <Keyboard>/space          one control of every keyboard
//   <Gamepad>/leftStick/left  the left half of the left stick (0..1)
//   <Touchscreen>/touch*/position   every touch slot's position ('*' matches within one part)
//   */{Submit}                every control, of any device, that carries the usage Submit
//
// Layouts that devices are: Keyboard, Mouse, Touchscreen, Gamepad, Joystick. Layouts that no device
// here is but that paths may name: Pointer (matched by mice and touchscreens), XInputController
// (matched by every gamepad: SDL gives each game controller the Xbox layout), Pen and XRController
// (no such device on this host: their bindings stay unbound).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Host::Input {

// The keys of a keyboard, by their control names.
// clang-format off
#define HOST_INPUT_KEYS(X)                                                                         \
    X(a) X(b) X(c) X(d) X(e) X(f) X(g) X(h) X(i) X(j) X(k) X(l) X(m) X(n) X(o) X(p) X(q) X(r)      \
    X(s) X(t) X(u) X(v) X(w) X(x) X(y) X(z) X(digit0) X(digit1) X(digit2) X(digit3) X(digit4)      \
    X(digit5) X(digit6) X(digit7) X(digit8) X(digit9) X(space) X(enter) X(tab) X(backquote)        \
    X(quote) X(semicolon) X(comma) X(period) X(slash) X(backslash) X(leftBracket)                  \
    X(rightBracket) X(minus) X(equals) X(leftArrow) X(rightArrow) X(upArrow) X(downArrow)          \
    X(escape) X(backspace) X(leftShift) X(rightShift) X(leftCtrl) X(rightCtrl) X(leftAlt)          \
    X(rightAlt) X(leftMeta) X(rightMeta) X(contextMenu) X(pageUp) X(pageDown) X(home) X(end)       \
    X(insert) X(delete_) X(capsLock) X(numLock) X(printScreen) X(scrollLock) X(pause)              \
    X(numpadEnter) X(numpad0) X(numpad1) X(numpad2) X(numpad3) X(numpad4) X(numpad5) X(numpad6)    \
    X(numpad7) X(numpad8) X(numpad9) X(numpadDivide) X(numpadMultiply) X(numpadMinus)              \
    X(numpadPlus) X(numpadPeriod) X(f1) X(f2) X(f3) X(f4) X(f5) X(f6) X(f7) X(f8) X(f9) X(f10)     \
    X(f11) X(f12)
// clang-format on

enum class Key : std::uint16_t {

#define HOST_INPUT_KEY_ENUM(name) name,
    HOST_INPUT_KEYS(HOST_INPUT_KEY_ENUM)
#undef HOST_INPUT_KEY_ENUM
        Count
};

// The control name of a key ("space", "delete"); its control index on a keyboard is the enum's.
std::string_view KeyName(Key key);

enum class Layout : std::uint8_t {
    Keyboard,
    Mouse,
    Touchscreen,
    Gamepad,
    Joystick,
    Pointer,
    XInputController,
    Pen,
    XRController,
};
constexpr int kLayoutCount = 9;

// The layout's name as paths write it ("Keyboard"); null-terminated.
std::string_view LayoutName(Layout layout);
// The layout named `name`, if it is one.
bool LayoutNamed(std::string_view name, Layout& out);

// What a control's value is.
enum class ValueKind : std::uint8_t { Button, Axis, Vector2, Vector3, Quaternion };
// The expected-control-type name of a kind ("Button", "Axis", "Vector2", ...).
std::string_view ValueKindName(ValueKind kind);

struct ControlInfo {
    std::string_view name;
    ValueKind kind = ValueKind::Button;
    std::string_view usage;  // "Submit", "Cancel" or empty
};

// The controls of a layout, in index order.
std::span<const ControlInfo> ControlsOf(Layout layout);
// The index of `name` among the controls of `layout`, or -1.
int ControlIndex(Layout layout, std::string_view name);

// Touch slots of a touchscreen (touch0 .. touch9).
constexpr int kTouchSlots = 10;

// Control indexes that the devices update, looked up once.
namespace Controls {
// Mouse
int MousePosition();
int MouseDelta();
int MouseScroll();
int MouseLeft();
int MouseRight();
int MouseMiddle();
int MousePress();
// Touchscreen: slot i's position is TouchPosition(i), its press TouchPress(i).
int TouchscreenPosition();
int TouchscreenPress();
int PrimaryTouchPosition();
int PrimaryTouchPress();
int TouchPosition(int slot);
int TouchPress(int slot);
}  // namespace Controls

// A parsed control path: a layout (or any) and a pattern over control names (or a usage).
struct ControlPath {
    bool anyLayout = false;
    Layout layout = Layout::Keyboard;
    std::string pattern;  // "leftStick/left", "touch*/position"; empty when usage is set
    std::string usage;    // "Submit" for "*/{Submit}"

    // Parses `path`; false with `error` set when it is not a control path this package knows.
    static bool Parse(std::string_view path, ControlPath& out, std::string& error);
    // Whether the control `index` of a device of layout `device` is one that this path names.
    bool Matches(Layout device, int index) const;
};

// Whether a device of layout `device` answers to paths that name `layout`.
bool DeviceMatchesLayout(Layout device, Layout layout);

// '*' in `pattern` matches any run of characters other than '/'.
bool GlobMatch(std::string_view pattern, std::string_view name);

}  // namespace Host::Input
