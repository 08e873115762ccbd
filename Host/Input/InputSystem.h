#pragma once
// Host::Input::InputSystem: the devices of the run and the input phase's first duty.
//
// Backends queue DeviceEvents in their pump (QueueEvent); the system's handler of the input phase,
// added when it is made (after the backend's pump, before the interface's event system), then in
// this order: runs the initial state check of maps enabled since the last update, applies each
// queued event to its device and hands the changed controls to every enabled action map, whose
// callbacks run right there. So a key that arrives before a frame acts within that frame.
//
// Keyboards, mice and touchscreens appear with their first event; gamepads and joysticks with
// their Added event, and go with Removed, which cancels the actions that their controls held.
// An event of a gamepad or joystick that was never added is dropped, with one warning per device.
// The finger events of the frame (touchscreen fingers, and the mouse's left button and its moves
// while held) are kept for the touch-gesture package until the next update (FingerEvents).
//
// One input system at a time; main thread only. Action maps enabled while none runs take effect
// when one does.

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Host/Frame/Loop.h"
#include "Host/Input/InputDevice.h"

namespace Host::Input {

class InputActionMap;

class InputSystem {
public:
    explicit InputSystem(Loop& loop);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The running input system, or null.
    static InputSystem* Current();

    // Queues a device event for the next update (from the backends, or tests).
    void QueueEvent(DeviceEvent event) { pending_.push_back(std::move(event)); }
    // Applies what was queued now (the input phase calls it).
    void Update();

    // The devices present, in the order they appeared.
    std::vector<const InputDevice*> Devices() const;
    const InputDevice* FindDevice(Layout layout, std::int64_t source) const;
    // Changes whenever a device appears or goes.
    std::uint64_t DevicesVersion() const noexcept { return version_; }

    // This frame's finger changes, for the touch-gesture package.
    const std::vector<FingerEvent>& FingerEvents() const noexcept { return fingers_; }

    // The maps enabled now, in the order they were enabled (kept across input systems).
    static std::vector<InputActionMap*>& EnabledMaps();

private:
    void Apply(const DeviceEvent& event);
    InputDevice* Find(Layout layout, std::int64_t source);
    InputDevice& Add(Layout layout, std::int64_t source, std::string product);
    void Remove(Layout layout, std::int64_t source);
    void Notify(const InputDevice& device, const std::vector<int>& changed);
    void RecordFinger(const DeviceEvent& event);

    Loop& loop_;
    Loop::HandlerId handler_;
    std::vector<DeviceEvent> pending_;
    std::vector<std::unique_ptr<InputDevice>> devices_;
    std::vector<std::unique_ptr<InputDevice>> retired_;  // removed during this update
    std::vector<FingerEvent> fingers_;
    std::vector<int> changed_;
    std::set<std::pair<int, std::int64_t>> warnedUnknown_;
    std::uint64_t version_ = 1;
    int nextId_ = 1;
    bool mouseHeld_ = false;
    InputSystem* previous_;
};

}  // namespace Host::Input
