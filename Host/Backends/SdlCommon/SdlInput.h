#pragma once
// SDL events as devices of the input-action package (Host/Input/InputDevice.h): key scancodes as
// the package's keys, the mouse (position in drawable pixels, buttons, wheel), game controllers
// (SDL_GameController: every one has the Xbox layout, so a PlayStation or Switch pad plays as a
// gamepad), other joysticks (SDL_Joystick: axes 0 and 1 are the stick, button 0 the trigger,
// button n the control "button<n+1>", hat 0 the hat) and touch fingers (positions in drawable
// pixels). Stick y is turned up-positive. Key repeats and the mouse events that SDL makes up from
// touches are dropped; scancodes without a key are ignored. Private to the backends.
//
// With `openDevices` (the window backend), a device-added event opens the controller or joystick
// so that SDL sends its events, and a joystick that SDL knows as a game controller is left to the
// controller events. Without it (the headless backend) events carry instance ids directly.

#include <SDL.h>

#include <optional>
#include <set>
#include <vector>

#include "Host/Input/InputControls.h"
#include "Host/Input/InputDevice.h"
#include "Host/Math/Math.h"

namespace Host::Backends {

// The package's key of a scancode, if it has one.
std::optional<Input::Key> KeyOfScancode(SDL_Scancode scancode);
// The scancode of a key.
SDL_Scancode ScancodeOfKey(Input::Key key);
// The gamepad control of a controller button, or -1.
int GamepadControlOfButton(int sdlButton);

class SdlInput {
public:
    explicit SdlInput(bool openDevices) : openDevices_(openDevices) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Appends the device events that `event` is to `out`; true when it was one.
    bool Translate(const SDL_Event& event, Vector2Int drawable, Vector2 pixelsPerPoint,
                   std::vector<Input::DeviceEvent>& out);

private:
    bool openDevices_;
    std::set<SDL_JoystickID> controllers_;
    std::set<SDL_JoystickID> joysticks_;
    std::vector<SDL_GameController*> openControllers_;
    std::vector<SDL_Joystick*> openJoysticks_;
};

}  // namespace Host::Backends
