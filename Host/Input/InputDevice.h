#pragma once
// Input devices and the raw events that change them.
//
// A device reports raw state only: one value per control of its layout
// (Host/Input/InputControls.h). The backends turn platform events into DeviceEvents and queue them
// on the InputSystem, which applies them in the input phase and lets the enabled action maps turn
// the changes into action phases. A stick's x and y update its vector and its four halves (up,
// down, left, right: 0..1), after a radial dead zone; a touchscreen's fingers take touch slots in
// the order they go down, and the first finger down is the primary touch. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "Host/Input/InputControls.h"
#include "Host/Math/Math.h"

namespace Host::Input {

// One control's value: a button or axis in x; a vector in x, y (z); a quaternion in x, y, z, w.
struct InputValue {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
    friend constexpr bool operator==(InputValue, InputValue) = default;
};

// The size of a value of `kind`: |x| for buttons and axes, the vector's length otherwise.
float Magnitude(const InputValue& value, ValueKind kind);

struct DeviceEvent {
    enum class Type : std::uint8_t {
        Added,       // a gamepad or joystick was plugged in (keyboards, mice, touchscreens appear
                     // with their first event)
        Removed,     // it went
        Control,     // control `control` now has `value` (buttons 0 or 1, axes -1..1)
        FingerDown,  // finger `finger` touched at `value` (pixels, x and y)
        FingerMove,
        FingerUp,
        MouseMove,  // the mouse is at `value` (pixels)
        Scroll,     // the wheel turned by `value` (x, y)
    };
    Type type = Type::Control;
    Layout layout = Layout::Keyboard;  // Keyboard, Mouse, Touchscreen, Gamepad or Joystick
    std::int64_t source = 0;  // the platform's id of the device (0 for the keyboard and mouse)
    int control = -1;
    InputValue value;
    std::int64_t finger = 0;
    std::string name;  // Added: the device's product name
};

// A finger change that the touch-gesture package reads: a touchscreen finger, or the mouse's left
// button and its moves while held.
struct FingerEvent {
    enum class Kind : std::uint8_t { Down, Move, Up };
    Kind kind = Kind::Move;
    bool fromMouse = false;
    std::int64_t finger = 0;
    Vector2 position;  // screen pixels, origin top left
};

class InputDevice {
public:
    // Radial dead zone of sticks: below the lower bound a stick reads 0, above the upper bound 1.
    static constexpr float kStickDeadZoneMin = 0.125f;
    static constexpr float kStickDeadZoneMax = 0.925f;

    InputDevice(int id, Layout layout, std::int64_t source, std::string name);

    int Id() const noexcept { return id_; }
    Layout DeviceLayout() const noexcept { return layout_; }
    std::int64_t Source() const noexcept { return source_; }
    // "Keyboard", "Gamepad", "Gamepad1", ...: unique among the devices of a run.
    const std::string& Name() const noexcept { return name_; }
    const std::string& ProductName() const noexcept { return product_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const InputValue& Value(int control) const {
        return values_[static_cast<std::size_t>(control)];
    }
    std::size_t ControlCount() const noexcept { return values_.size(); }
    // "/Gamepad1/buttonSouth".
    std::string ControlPath(int control) const;

    // Applies `event`; appends the controls whose value changed to `changed`.
    void Apply(const DeviceEvent& event, std::vector<int>& changed);
    // Every control back to rest; appends the controls that changed.
    void Reset(std::vector<int>& changed);

private:
    void Set(int control, InputValue value, std::vector<int>& changed);
    void SetStickAxis(int axisControl, float value, std::vector<int>& changed);
    void SetDpadButton(int control, float value, std::vector<int>& changed);
    void Finger(const DeviceEvent& event, std::vector<int>& changed);

    int id_;
    Layout layout_;
    std::int64_t source_;
    std::string name_;
    std::string product_;
    std::vector<InputValue> values_;
    std::vector<Vector2> rawSticks_;          // per control: the raw (x, y) before the dead zone
    std::int64_t fingers_[kTouchSlots] = {};  // the finger in each touch slot
    bool slotUsed_[kTouchSlots] = {};
    int primarySlot_ = -1;
};

}  // namespace Host::Input
