#include "Host/Input/InputDevice.h"

#include <algorithm>
#include <cmath>

namespace Host::Input {

float Magnitude(const InputValue& value, ValueKind kind) {
    switch (kind) {
        case ValueKind::Button:
        case ValueKind::Axis:
            return std::fabs(value.x);
        case ValueKind::Vector2:
            return std::sqrt(value.x * value.x + value.y * value.y);
        case ValueKind::Vector3:
            return std::sqrt(value.x * value.x + value.y * value.y + value.z * value.z);
        case ValueKind::Quaternion:
            return std::sqrt(value.x * value.x + value.y * value.y + value.z * value.z +
                             value.w * value.w);
    }
    return 0;
}

namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

Vector2 DeadZone(Vector2 raw) {
    const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    if (length <= InputDevice::kStickDeadZoneMin) return {0, 0};
    const float scaled =
        std::min(1.0f, (length - InputDevice::kStickDeadZoneMin) /
                           (InputDevice::kStickDeadZoneMax - InputDevice::kStickDeadZoneMin));
    return {raw.x / length * scaled, raw.y / length * scaled};
}

}  // namespace

InputDevice::InputDevice(int id, Layout layout, std::int64_t source, std::string name)
    : id_(id),
      layout_(layout),
      source_(source),
      name_(LayoutName(layout)),
      product_(std::move(name)),
      values_(ControlsOf(layout).size()),
      rawSticks_(ControlsOf(layout).size()) {}

std::string InputDevice::ControlPath(int control) const {
    const auto controls = ControlsOf(layout_);
    std::string path = "/" + name_ + "/";
    if (control >= 0 && static_cast<std::size_t>(control) < controls.size())
        path += controls[static_cast<std::size_t>(control)].name;
    return path;
}

void InputDevice::Set(int control, InputValue value, std::vector<int>& changed) {
    auto& slot = values_[static_cast<std::size_t>(control)];
    if (slot == value) return;
    slot = value;
    changed.push_back(control);
}

void InputDevice::SetStickAxis(int axisControl, float value, std::vector<int>& changed) {
    const bool isX =
        EndsWith(ControlsOf(layout_)[static_cast<std::size_t>(axisControl)].name, "/x");
    const int stick = axisControl - (isX ? 1 : 2);
    Vector2& raw = rawSticks_[static_cast<std::size_t>(stick)];
    (isX ? raw.x : raw.y) = std::clamp(value, -1.0f, 1.0f);
    const Vector2 v = DeadZone(raw);
    Set(stick, {v.x, v.y}, changed);
    Set(stick + 1, {v.x}, changed);
    Set(stick + 2, {v.y}, changed);
    Set(stick + 3, {std::max(0.0f, v.y)}, changed);   // up
    Set(stick + 4, {std::max(0.0f, -v.y)}, changed);  // down
    Set(stick + 5, {std::max(0.0f, -v.x)}, changed);  // left
    Set(stick + 6, {std::max(0.0f, v.x)}, changed);   // right
}

// A direction button of a d-pad or hat ("dpad/up"): also sets the pad's vector.
void InputDevice::SetDpadButton(int control, float value, std::vector<int>& changed) {
    const auto name = ControlsOf(layout_)[static_cast<std::size_t>(control)].name;
    const std::string_view pad = name.substr(0, name.find('/'));
    const int base = ControlIndex(layout_, pad);
    Set(control, {value}, changed);
    const float up = values_[static_cast<std::size_t>(base + 1)].x;
    const float down = values_[static_cast<std::size_t>(base + 2)].x;
    const float left = values_[static_cast<std::size_t>(base + 3)].x;
    const float right = values_[static_cast<std::size_t>(base + 4)].x;
    Set(base, {right - left, up - down}, changed);
}

void InputDevice::Finger(const DeviceEvent& e, std::vector<int>& changed) {
    int slot = -1;
    for (int i = 0; i < kTouchSlots; ++i) {
        if (slotUsed_[i] && fingers_[i] == e.finger) slot = i;
    }
    if (e.type == DeviceEvent::Type::FingerDown && slot < 0) {
        for (int i = 0; i < kTouchSlots && slot < 0; ++i) {
            if (!slotUsed_[i]) {
                slot = i;
                slotUsed_[i] = true;
                fingers_[i] = e.finger;
            }
        }
        if (slot >= 0 && primarySlot_ < 0) primarySlot_ = slot;
    }
    if (slot < 0) return;  // more fingers than slots, or one that never went down here
    const bool up = e.type == DeviceEvent::Type::FingerUp;
    Set(Controls::TouchPosition(slot), {e.value.x, e.value.y}, changed);
    Set(Controls::TouchPress(slot), {up ? 0.0f : 1.0f}, changed);
    if (slot == primarySlot_) {
        Set(Controls::PrimaryTouchPosition(), {e.value.x, e.value.y}, changed);
        Set(Controls::PrimaryTouchPress(), {up ? 0.0f : 1.0f}, changed);
        Set(Controls::TouchscreenPosition(), {e.value.x, e.value.y}, changed);
        Set(Controls::TouchscreenPress(), {up ? 0.0f : 1.0f}, changed);
    }
    if (up) {
        slotUsed_[slot] = false;
        if (slot == primarySlot_) primarySlot_ = -1;
    }
}

void InputDevice::Apply(const DeviceEvent& e, std::vector<int>& changed) {
    using Type = DeviceEvent::Type;
    switch (e.type) {
        case Type::Control: {
            if (e.control < 0 || static_cast<std::size_t>(e.control) >= values_.size()) return;
            const auto name = ControlsOf(layout_)[static_cast<std::size_t>(e.control)].name;
            if (EndsWith(name, "/x") || EndsWith(name, "/y")) {
                SetStickAxis(e.control, e.value.x, changed);
            } else if (name.starts_with("dpad/") || name.starts_with("hat/")) {
                SetDpadButton(e.control, e.value.x, changed);
            } else {
                Set(e.control, e.value, changed);
                if (layout_ == Layout::Mouse && e.control == Controls::MouseLeft())
                    Set(Controls::MousePress(), e.value, changed);
            }
            return;
        }
        case Type::MouseMove: {
            const InputValue& old = values_[static_cast<std::size_t>(Controls::MousePosition())];
            Set(Controls::MouseDelta(), {e.value.x - old.x, e.value.y - old.y}, changed);
            Set(Controls::MousePosition(), {e.value.x, e.value.y}, changed);
            return;
        }
        case Type::Scroll:
            Set(Controls::MouseScroll(), {e.value.x, e.value.y}, changed);
            return;
        case Type::FingerDown:
        case Type::FingerMove:
        case Type::FingerUp:
            Finger(e, changed);
            return;
        case Type::Added:
        case Type::Removed:
            return;
    }
}

void InputDevice::Reset(std::vector<int>& changed) {
    for (std::size_t i = 0; i < values_.size(); ++i) Set(static_cast<int>(i), {}, changed);
    std::fill(rawSticks_.begin(), rawSticks_.end(), Vector2{});
    std::fill(std::begin(slotUsed_), std::end(slotUsed_), false);
    primarySlot_ = -1;
}

}  // namespace Host::Input
