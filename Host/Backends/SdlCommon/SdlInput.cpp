/*
 * Turns SDL events into the device events of the input system. Translate is the entry point: it
 * appends zero or more events for keys, mouse, touch, game controllers or joysticks and tells
 * whether the event was of a kind it handles. Key and button numbers go through tables, while axes
 * are scaled to -1..1 with up as positive. The sets of instance ids record which devices have been
 * announced, so each removal matches an addition and a game controller is not reported a second
 * time as a joystick. Handles opened on arrival are closed on removal or by the destructor.
 */
#include "Host/Backends/SdlCommon/SdlInput.h"

#include <algorithm>
#include <string>

namespace Host::Backends {

namespace {

using Input::DeviceEvent;
using Input::Key;
using Input::Layout;

struct KeyScancode {
    Key key;
    SDL_Scancode scancode;
};

// The rows must stand in the order of the Key enumeration, because ScancodeOfKey uses the key's
// value as the row number.
constexpr KeyScancode kKeys[] = {
    {Key::a, SDL_SCANCODE_A},
    {Key::b, SDL_SCANCODE_B},
    {Key::c, SDL_SCANCODE_C},
    {Key::d, SDL_SCANCODE_D},
    {Key::e, SDL_SCANCODE_E},
    {Key::f, SDL_SCANCODE_F},
    {Key::g, SDL_SCANCODE_G},
    {Key::h, SDL_SCANCODE_H},
    {Key::i, SDL_SCANCODE_I},
    {Key::j, SDL_SCANCODE_J},
    {Key::k, SDL_SCANCODE_K},
    {Key::l, SDL_SCANCODE_L},
    {Key::m, SDL_SCANCODE_M},
    {Key::n, SDL_SCANCODE_N},
    {Key::o, SDL_SCANCODE_O},
    {Key::p, SDL_SCANCODE_P},
    {Key::q, SDL_SCANCODE_Q},
    {Key::r, SDL_SCANCODE_R},
    {Key::s, SDL_SCANCODE_S},
    {Key::t, SDL_SCANCODE_T},
    {Key::u, SDL_SCANCODE_U},
    {Key::v, SDL_SCANCODE_V},
    {Key::w, SDL_SCANCODE_W},
    {Key::x, SDL_SCANCODE_X},
    {Key::y, SDL_SCANCODE_Y},
    {Key::z, SDL_SCANCODE_Z},
    {Key::digit0, SDL_SCANCODE_0},
    {Key::digit1, SDL_SCANCODE_1},
    {Key::digit2, SDL_SCANCODE_2},
    {Key::digit3, SDL_SCANCODE_3},
    {Key::digit4, SDL_SCANCODE_4},
    {Key::digit5, SDL_SCANCODE_5},
    {Key::digit6, SDL_SCANCODE_6},
    {Key::digit7, SDL_SCANCODE_7},
    {Key::digit8, SDL_SCANCODE_8},
    {Key::digit9, SDL_SCANCODE_9},
    {Key::space, SDL_SCANCODE_SPACE},
    {Key::enter, SDL_SCANCODE_RETURN},
    {Key::tab, SDL_SCANCODE_TAB},
    {Key::backquote, SDL_SCANCODE_GRAVE},
    {Key::quote, SDL_SCANCODE_APOSTROPHE},
    {Key::semicolon, SDL_SCANCODE_SEMICOLON},
    {Key::comma, SDL_SCANCODE_COMMA},
    {Key::period, SDL_SCANCODE_PERIOD},
    {Key::slash, SDL_SCANCODE_SLASH},
    {Key::backslash, SDL_SCANCODE_BACKSLASH},
    {Key::leftBracket, SDL_SCANCODE_LEFTBRACKET},
    {Key::rightBracket, SDL_SCANCODE_RIGHTBRACKET},
    {Key::minus, SDL_SCANCODE_MINUS},
    {Key::equals, SDL_SCANCODE_EQUALS},
    {Key::leftArrow, SDL_SCANCODE_LEFT},
    {Key::rightArrow, SDL_SCANCODE_RIGHT},
    {Key::upArrow, SDL_SCANCODE_UP},
    {Key::downArrow, SDL_SCANCODE_DOWN},
    {Key::escape, SDL_SCANCODE_ESCAPE},
    {Key::backspace, SDL_SCANCODE_BACKSPACE},
    {Key::leftShift, SDL_SCANCODE_LSHIFT},
    {Key::rightShift, SDL_SCANCODE_RSHIFT},
    {Key::leftCtrl, SDL_SCANCODE_LCTRL},
    {Key::rightCtrl, SDL_SCANCODE_RCTRL},
    {Key::leftAlt, SDL_SCANCODE_LALT},
    {Key::rightAlt, SDL_SCANCODE_RALT},
    {Key::leftMeta, SDL_SCANCODE_LGUI},
    {Key::rightMeta, SDL_SCANCODE_RGUI},
    {Key::contextMenu, SDL_SCANCODE_APPLICATION},
    {Key::pageUp, SDL_SCANCODE_PAGEUP},
    {Key::pageDown, SDL_SCANCODE_PAGEDOWN},
    {Key::home, SDL_SCANCODE_HOME},
    {Key::end, SDL_SCANCODE_END},
    {Key::insert, SDL_SCANCODE_INSERT},
    {Key::delete_, SDL_SCANCODE_DELETE},
    {Key::capsLock, SDL_SCANCODE_CAPSLOCK},
    {Key::numLock, SDL_SCANCODE_NUMLOCKCLEAR},
    {Key::printScreen, SDL_SCANCODE_PRINTSCREEN},
    {Key::scrollLock, SDL_SCANCODE_SCROLLLOCK},
    {Key::pause, SDL_SCANCODE_PAUSE},
    {Key::numpadEnter, SDL_SCANCODE_KP_ENTER},
    {Key::numpad0, SDL_SCANCODE_KP_0},
    {Key::numpad1, SDL_SCANCODE_KP_1},
    {Key::numpad2, SDL_SCANCODE_KP_2},
    {Key::numpad3, SDL_SCANCODE_KP_3},
    {Key::numpad4, SDL_SCANCODE_KP_4},
    {Key::numpad5, SDL_SCANCODE_KP_5},
    {Key::numpad6, SDL_SCANCODE_KP_6},
    {Key::numpad7, SDL_SCANCODE_KP_7},
    {Key::numpad8, SDL_SCANCODE_KP_8},
    {Key::numpad9, SDL_SCANCODE_KP_9},
    {Key::numpadDivide, SDL_SCANCODE_KP_DIVIDE},
    {Key::numpadMultiply, SDL_SCANCODE_KP_MULTIPLY},
    {Key::numpadMinus, SDL_SCANCODE_KP_MINUS},
    {Key::numpadPlus, SDL_SCANCODE_KP_PLUS},
    {Key::numpadPeriod, SDL_SCANCODE_KP_PERIOD},
    {Key::f1, SDL_SCANCODE_F1},
    {Key::f2, SDL_SCANCODE_F2},
    {Key::f3, SDL_SCANCODE_F3},
    {Key::f4, SDL_SCANCODE_F4},
    {Key::f5, SDL_SCANCODE_F5},
    {Key::f6, SDL_SCANCODE_F6},
    {Key::f7, SDL_SCANCODE_F7},
    {Key::f8, SDL_SCANCODE_F8},
    {Key::f9, SDL_SCANCODE_F9},
    {Key::f10, SDL_SCANCODE_F10},
    {Key::f11, SDL_SCANCODE_F11},
    {Key::f12, SDL_SCANCODE_F12},
};
// Checks the number of rows, not their order: a key added to the enumeration without a row stops
// the build.
static_assert(std::size(kKeys) == static_cast<std::size_t>(Key::Count), "every key has a scancode");

// Scancode -> key + 1 (0: no key).
struct ScancodeTable {
    // Entries that no row fills stay 0. The shift by one keeps the key whose value is 0 apart from
    // them: it is stored as 1.
    std::uint16_t keys[SDL_NUM_SCANCODES] = {};
    constexpr ScancodeTable() {
        for (const auto& k : kKeys)
            keys[k.scancode] = static_cast<std::uint16_t>(static_cast<int>(k.key) + 1);
    }
};
// Built at compile time from kKeys, so the reverse lookup costs one array access and cannot
// disagree with the rows.
constexpr ScancodeTable kScancodes;

int Gamepad(const char* name) {
    return Input::ControlIndex(Layout::Gamepad, name);
}

int Joystick(std::string_view name) {
    return Input::ControlIndex(Layout::Joystick, name);
}

// Sint16 reaches further down than up: -32768 / 32767 is slightly below -1, so it is clamped,
// while 32767 gives exactly 1.
float AxisValue(Sint16 raw) {
    return std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
}

// Builds the event for one control's new value; buttons use 1 for down and 0 for up.
DeviceEvent Control(Layout layout, std::int64_t source, int control, float value) {
    DeviceEvent e;
    e.type = DeviceEvent::Type::Control;
    e.layout = layout;
    e.source = source;
    e.control = control;
    e.value = {value};
    return e;
}

}  // namespace

// The range is checked before the table is read, so an unknown number gives no key rather than a
// read outside the array.
std::optional<Input::Key> KeyOfScancode(SDL_Scancode scancode) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES || kScancodes.keys[scancode] == 0)
        return std::nullopt;
    return static_cast<Key>(kScancodes.keys[scancode] - 1);
}

// Precondition: `key` is a real key, not Key::Count, as the value indexes kKeys directly.
SDL_Scancode ScancodeOfKey(Input::Key key) {
    return kKeys[static_cast<std::size_t>(key)].scancode;
}

int GamepadControlOfButton(int button) {
    // The entries follow SDL's button numbering, so button 0 (A) is buttonSouth. The names are
    // looked up once, at the first call. -1 stands for a button without a control, and callers
    // drop the event.
    static const int controls[SDL_CONTROLLER_BUTTON_MAX] = {
        Gamepad("buttonSouth"),  Gamepad("buttonEast"),     Gamepad("buttonWest"),
        Gamepad("buttonNorth"),  Gamepad("select"),         -1 /* guide */,
        Gamepad("start"),        Gamepad("leftStickPress"), Gamepad("rightStickPress"),
        Gamepad("leftShoulder"), Gamepad("rightShoulder"),  Gamepad("dpad/up"),
        Gamepad("dpad/down"),    Gamepad("dpad/left"),      Gamepad("dpad/right"),
    };
    return button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX ? controls[button] : -1;
}

// Must run while SDL's controller and joystick subsystems are still up, which is why SdlBackend
// resets its input_ before quitting them. No Removed events are produced here.
SdlInput::~SdlInput() {
    for (auto* c : openControllers_) SDL_GameControllerClose(c);
    for (auto* j : openJoysticks_) SDL_JoystickClose(j);
}

// Returns true for every event type with a case here, even when nothing is appended, for example
// for a key repeat; false means the type is not input. `out` is appended to, not cleared.
// `drawable` scales finger positions and `pixelsPerPoint` scales mouse positions, so both end up
// in drawable pixels.
bool SdlInput::Translate(const SDL_Event& ev, Vector2Int drawable, Vector2 pixelsPerPoint,
                         std::vector<Input::DeviceEvent>& out) {
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes the system send further key-down events; the control is already at
            // 1, so they add nothing.
            if (ev.key.repeat) return true;
            const auto key = KeyOfScancode(ev.key.keysym.scancode);
            if (!key) return true;  // a key the package does not name
            out.push_back(Control(Layout::Keyboard, 0, static_cast<int>(*key),
                                  ev.type == SDL_KEYDOWN ? 1.0f : 0.0f));
            return true;
        }
        case SDL_MOUSEMOTION: {
            // SDL can also report a touch as an imitated mouse under this id. The finger events
            // already carry the touch, so passing these on would count it twice.
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return true;
            DeviceEvent e;
            e.type = DeviceEvent::Type::MouseMove;
            e.layout = Layout::Mouse;
            // Window points become pixels: x = 100 with a scale of 2 gives 200.
            e.value = {static_cast<float>(ev.motion.x) * pixelsPerPoint.x,
                       static_cast<float>(ev.motion.y) * pixelsPerPoint.y};
            out.push_back(e);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) return true;
            // Buttons other than these three get -1 and are dropped just below.
            const int control =
                ev.button.button == SDL_BUTTON_LEFT     ? Input::Controls::MouseLeft()
                : ev.button.button == SDL_BUTTON_RIGHT  ? Input::Controls::MouseRight()
                : ev.button.button == SDL_BUTTON_MIDDLE ? Input::Controls::MouseMiddle()
                                                        : -1;
            if (control < 0) return true;
            // The position goes out ahead of the button, so that a press or release is handled
            // where it happened even if no motion event came before it.
            DeviceEvent move;
            move.type = DeviceEvent::Type::MouseMove;
            move.layout = Layout::Mouse;
            move.value = {static_cast<float>(ev.button.x) * pixelsPerPoint.x,
                          static_cast<float>(ev.button.y) * pixelsPerPoint.y};
            out.push_back(move);
            out.push_back(
                Control(Layout::Mouse, 0, control, ev.type == SDL_MOUSEBUTTONDOWN ? 1.0f : 0.0f));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return true;
            DeviceEvent e;
            e.type = DeviceEvent::Type::Scroll;
            e.layout = Layout::Mouse;
            // Wheel steps, not a position, so they are not scaled to pixels.
            e.value = {static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)};
            out.push_back(e);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            DeviceEvent e;
            e.type = ev.type == SDL_FINGERDOWN ? DeviceEvent::Type::FingerDown
                     : ev.type == SDL_FINGERUP ? DeviceEvent::Type::FingerUp
                                               : DeviceEvent::Type::FingerMove;
            e.layout = Layout::Touchscreen;
            // Device and finger ids are both passed on, so that several fingers down at once can
            // be told apart.
            e.source = ev.tfinger.touchId;
            e.finger = ev.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window: 0.5 on a drawable 1080 pixels
            // wide is 540.
            e.value = {ev.tfinger.x * static_cast<float>(drawable.x),
                       ev.tfinger.y * static_cast<float>(drawable.y)};
            out.push_back(e);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // In an added event `which` is a device index, while later events carry the instance
            // id. The index is therefore exchanged for the id once the device is open; with
            // openDevices_ off the number is used as the id unchanged.
            SDL_JoystickID id = ev.cdevice.which;
            std::string name = "Game controller";
            if (openDevices_) {
                SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which);
                // A controller that cannot be opened is not announced, so its later removal is
                // ignored too.
                if (!c) return true;
                id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                // The same device may be reported more than once. Opening it again only adds a
                // reference in SDL, and the close drops that extra one while the first handle
                // stays usable.
                if (controllers_.count(id)) {
                    SDL_GameControllerClose(c);
                    return true;
                }
                openControllers_.push_back(c);
                // SDL may have no name for the device; the general name set above then stays.
                if (const char* n = SDL_GameControllerName(c)) name = n;
            }
            controllers_.insert(id);
            DeviceEvent e;
            e.type = DeviceEvent::Type::Added;
            e.layout = Layout::Gamepad;
            e.source = id;
            e.name = name;
            out.push_back(e);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Here `which` is already the instance id, so it can be looked up directly.
            const SDL_JoystickID id = ev.cdevice.which;
            // Nothing erased means the device was never announced, so no Removed event goes out
            // for it.
            if (!controllers_.erase(id)) return true;
            auto it = std::find_if(openControllers_.begin(), openControllers_.end(), [&](auto* c) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
            });
            // With openDevices_ off there is no handle to close, but the Removed event below is
            // still sent.
            if (it != openControllers_.end()) {
                SDL_GameControllerClose(*it);
                openControllers_.erase(it);
            }
            DeviceEvent e;
            e.type = DeviceEvent::Type::Removed;
            e.layout = Layout::Gamepad;
            e.source = id;
            out.push_back(e);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int control = GamepadControlOfButton(ev.cbutton.button);
            if (control < 0) return true;
            out.push_back(Control(Layout::Gamepad, ev.cbutton.which, control,
                                  ev.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f));
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // Looked up once, at the first axis event. The vertical axis is taken as the index
            // after the horizontal one, so the gamepad layout must keep each stick's x and y side
            // by side in that order.
            static const int left = Gamepad("leftStick/x");
            static const int right = Gamepad("rightStick/x");
            static const int leftTrigger = Gamepad("leftTrigger");
            static const int rightTrigger = Gamepad("rightTrigger");
            const float v = AxisValue(ev.caxis.value);
            int control = -1;
            float value = v;
            switch (ev.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    control = left;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    control = left + 1;
                    // SDL counts down as positive, the layout up: a stick pushed fully up gives
                    // raw -32768, v = -1 and the value 1.
                    value = -v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    control = right;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    control = right + 1;
                    value = -v;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    control = leftTrigger;
                    // Triggers run from 0 at rest to 1 when fully pulled, so anything negative is
                    // cut to 0.
                    value = std::max(0.0f, v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    control = rightTrigger;
                    value = std::max(0.0f, v);
                    break;
                default:
                    return true;
            }
            out.push_back(Control(Layout::Gamepad, ev.caxis.which, control, value));
            return true;
        }
        case SDL_JOYDEVICEADDED: {
            // A device index at first and the instance id after opening, as for controllers.
            SDL_JoystickID id = ev.jdevice.which;
            std::string name = "Joystick";
            if (openDevices_) {
                // Must be asked with the device index, so this comes before the index is exchanged
                // for the instance id.
                if (SDL_IsGameController(ev.jdevice.which))
                    return true;  // the controller events say it
                SDL_Joystick* j = SDL_JoystickOpen(ev.jdevice.which);
                if (!j) return true;
                id = SDL_JoystickInstanceID(j);
                // A repeated report: the extra reference is dropped and no second Added event is
                // sent.
                if (joysticks_.count(id)) {
                    SDL_JoystickClose(j);
                    return true;
                }
                openJoysticks_.push_back(j);
                if (const char* n = SDL_JoystickName(j)) name = n;
            }
            joysticks_.insert(id);
            DeviceEvent e;
            e.type = DeviceEvent::Type::Added;
            e.layout = Layout::Joystick;
            e.source = id;
            e.name = name;
            out.push_back(e);
            return true;
        }
        case SDL_JOYDEVICEREMOVED: {
            const SDL_JoystickID id = ev.jdevice.which;
            if (!joysticks_.erase(id)) return true;  // a game controller, or never added
            // Finds the open handle by instance id, since the event does not carry the pointer.
            auto it = std::find_if(openJoysticks_.begin(), openJoysticks_.end(),
                                   [&](auto* j) { return SDL_JoystickInstanceID(j) == id; });
            if (it != openJoysticks_.end()) {
                SDL_JoystickClose(*it);
                openJoysticks_.erase(it);
            }
            DeviceEvent e;
            e.type = DeviceEvent::Type::Removed;
            e.layout = Layout::Joystick;
            e.source = id;
            out.push_back(e);
            return true;
        }
        case SDL_JOYAXISMOTION: {
            if (controllers_.count(ev.jaxis.which)) return true;  // its controller events say it
            static const int stickX = Joystick("stick/x");
            // Only the first two axes are used, as the stick's x and y; further ones, such as a
            // throttle, are ignored.
            if (ev.jaxis.axis > 1) return true;
            const float v = AxisValue(ev.jaxis.value);
            // Axis 0 lands on stick/x and axis 1 on the control after it, so the joystick layout
            // must keep the two adjacent. Axis 1 is negated to make up positive.
            out.push_back(Control(Layout::Joystick, ev.jaxis.which, stickX + ev.jaxis.axis,
                                  ev.jaxis.axis == 1 ? -v : v));
            return true;
        }
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: {
            // An opened game controller sends raw joystick events as well; its buttons already
            // arrive as controller events.
            if (controllers_.count(ev.jbutton.which)) return true;
            const int button = ev.jbutton.button;
            // SDL counts buttons from 0 and the layout's names from 1: button 0 is the trigger and
            // button 1 becomes "button2". A negative index means there is no control for it, and
            // the event is dropped.
            const int control =
                button == 0 ? Joystick("trigger") : Joystick("button" + std::to_string(button + 1));
            if (control < 0) return true;
            out.push_back(Control(Layout::Joystick, ev.jbutton.which, control,
                                  ev.type == SDL_JOYBUTTONDOWN ? 1.0f : 0.0f));
            return true;
        }
        case SDL_JOYHATMOTION: {
            // Only the first hat is used, and hats of game controllers arrive as their dpad
            // buttons.
            if (controllers_.count(ev.jhat.which) || ev.jhat.hat != 0) return true;
            // The other directions are reached by adding 1, 2 and 3, so the layout must list the
            // hat as up, down, left, right without a gap.
            static const int up = Joystick("hat/up");
            const Uint8 v = ev.jhat.value;
            // A hat event holds the whole position, not a change, so all four directions are sent
            // and those no longer held go back to 0. Up and right together give 1, 0, 0, 1 for up,
            // down, left, right.
            out.push_back(
                Control(Layout::Joystick, ev.jhat.which, up, (v & SDL_HAT_UP) ? 1.0f : 0.0f));
            out.push_back(
                Control(Layout::Joystick, ev.jhat.which, up + 1, (v & SDL_HAT_DOWN) ? 1.0f : 0.0f));
            out.push_back(
                Control(Layout::Joystick, ev.jhat.which, up + 2, (v & SDL_HAT_LEFT) ? 1.0f : 0.0f));
            out.push_back(Control(Layout::Joystick, ev.jhat.which, up + 3,
                                  (v & SDL_HAT_RIGHT) ? 1.0f : 0.0f));
            return true;
        }
        default:
            // Window, quit and other events end here and leave `out` untouched.
            return false;
    }
}

}  // namespace Host::Backends
